#pragma once

// The plug-in "ComServer": keeps an outside automation server alive on its own
// thread "ZelkComServer" for as long as the host runs and hands it the host
// object. The server was a registered COM class, which has no form on this
// platform: the thread finds none, says so once in the message log
// (SYSWARNING "ZelkComServerInterface not registered!") and ends.

#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace comserver {

class ZELK_EXPORT ZelkComServer : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"ComServer";

 protected:
  ~ZelkComServer() override = default;
};

}  // namespace comserver
