#pragma once

// The plug-in "Labels": keeps the label texts of every mixer channel (the
// parameters "Fixed", "User", "Short User", "Inherited" and "Background
// Colour" of its function "Labels") coherent. At its start it writes each
// channel's defaults from its name and kind; from then on it copies the short
// label into the "Channel Label" display of the paired virtual strip, keeps an
// input's inherited label equal to what feeds it (the oscillator, a patched
// wireless receiver or the patch point on the selected input), and relabels
// buses and masters when their bus type or width changes, keeping the texts
// the user edited.
//
// It owns no tree and offers no service: it works on the Mixer and
// VirtualDesk trees only. Depends on "Mixer", "Patch", "VirtualDesk" and
// "Status", and starts after "ChannelGrouping" where that is loaded. Main
// thread only.

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace labels {

class ZELK_EXPORT ZelkLabels : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Labels";

 protected:
  ~ZelkLabels() override = default;
};

}  // namespace labels
