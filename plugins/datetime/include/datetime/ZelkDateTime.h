#pragma once

// The plug-in "DateTime": the local date and time in "System Information" /
// "Date Time", copied from the clock ten times a second while the setup page
// is not being edited, and the clock set from those values by the page's
// Apply button (on a console only). It owns no tree and offers no service.

#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace datetime {

class ZELK_EXPORT ZelkDateTime : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"DateTime";

 protected:
  ~ZelkDateTime() override = default;
};

}  // namespace datetime
