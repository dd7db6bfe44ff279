#pragma once

// The plug-in "CoreDriverTCP": the link between the core model and the DSP
// core of the consoles that reach their core over Ethernet (Ta2, Ru2r, Zo4,
// Ze4v, Ke5k, Di6, Ta6r, Ke7k). It has no item tree; what it does shows in
// the status tree ("System Information" / "Core") and in the core's words.

#include "platform/api.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace coredrivertcp {

class ZELK_EXPORT ZelkCoreDriverTCP : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"CoreDriverTCP";

 protected:
  ~ZelkCoreDriverTCP() override = default;
};

}  // namespace coredrivertcp
