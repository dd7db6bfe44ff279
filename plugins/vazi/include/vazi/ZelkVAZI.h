#pragma once

// The plug-in "VAZI": gain compensation of the mono input channels. While the
// status parameter "Settings" / "VAZI" has "On/Off" set, a move of an input's
// "Mic Gain" or "Corvel Gain", or a switch of its "Pad", moves the channel's
// "Trim" (mode 0) or its direct-output "Gain" (mode 1) by the opposite amount,
// so the level after the input stage stays where it was. A change made with
// the long context 100 (a change the system makes itself) and every change
// during a snapshot recall stay uncompensated. It owns no tree and offers no
// service.

#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace vazi {

class ZELK_EXPORT ZelkVAZI : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"VAZI";

 protected:
  ~ZelkVAZI() override = default;
};

}  // namespace vazi
