#pragma once

// The plug-in "SystemInformation": fills the status category "System
// Information" (product, operating system, versions, uptime, removable drives
// and the mainboard's fans and temperatures). It owns no tree and offers no
// service; plug-ins that read "Embedded" of "OS Information" name it as a
// dependency so the values are in place before their own start.

#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace systeminformation {

class ZELK_EXPORT ZelkSystemInformation : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"SystemInformation";

 protected:
  ~ZelkSystemInformation() override = default;
};

}  // namespace systeminformation
