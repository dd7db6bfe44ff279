#pragma once

// The plug-in "Metering": turns the meter readings the core publishes as
// mixer parameters ("AudioValue" of "Input Meter", "After Fader Meter", the
// gain-reduction and dynamic-EQ meters, in dB) into the table indices the
// meters of the virtual desk show ("Value", and "Peak" of the decaying
// meters). At its start it reads "system\Metering\meterlinks.xml" (the meter
// kinds: table, decay rate, class) and "system\Metering\meters.xml" (per
// channel type the meter links: source, target, kind) and binds one link per
// configured meter to every mixer channel (virtual strip i stands for mixer
// channel i) and every dynamic-EQ effect. Decaying bars, held peaks and held
// overloads advance on the shared 40 ms timer event "40ms"; every other link
// works only when its source changes. A change of "Expanded Stereo Busses
// Mode" rebuilds every link, so the stereo bus pairs follow the mode.
//
// It owns no tree. Its one service is read-only: the links as bound, for the
// checks of a running console. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/Attribute.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace metering {

// One bound link: the channel or effect it was bound on, its configured name,
// the attribute it follows and the meter "Value" it writes.
struct BoundMeterLink {
  std::string owner;
  std::string name;
  const zelk::Attribute* source = nullptr;
  const zelk::Attribute* target = nullptr;
  bool ticking = false;
};

class ZELK_EXPORT Metering {
 public:
  // Every link as bound, in build order; empty before a start and after a stop.
  virtual std::vector<BoundMeterLink> boundLinks() const = 0;
  // How many of them advance on the 40 ms tick.
  virtual std::size_t tickingCount() const = 0;

 protected:
  ~Metering() = default;
};

class ZELK_EXPORT ZelkMetering : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Metering";

  virtual Metering& metering() = 0;

 protected:
  ~ZelkMetering() override = default;
};

// The service of the loaded plug-in "Metering"; null when it is not loaded.
inline Metering* findMetering(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkMetering>(host);
  return plugin != nullptr ? &plugin->metering() : nullptr;
}

}  // namespace metering
