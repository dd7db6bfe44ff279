#pragma once

// The plug-in "MirakSolo": the console's solo logic. It keeps one solo object
// per input channel, VCA, output bus, dynamics side-chain and dynamic-EQ band,
// turns the strips' solo keys into solos, decides which solos cancel which,
// whether the solo listens pre-fader (PFL), after the fader (AFL) or in place,
// and publishes the result in the status category "Solo" and on the control
// bay's "Solo Clear", "PFL" and "AFL" LEDs.
//
// It owns no tree and offers no service: it works on the Mixer, VirtualDesk
// and Status trees, with the ChannelGrouping service for links and gangs and
// the timer "BusOnOff" of Events for the blinking assign keys. Its start needs
// all five; when one is missing it succeeds and stays inert. Main thread only.

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace miraksolo {

class ZELK_EXPORT ZelkMirakSolo : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"MirakSolo";

 protected:
  ~ZelkMirakSolo() override = default;
};

}  // namespace miraksolo
