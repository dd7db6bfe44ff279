#pragma once

// The working part of the plug-in "Signaling": the GPI and GPO definitions,
// the four port lists (GPI "Local I/O", GPI "Stagebox", GPO "Local I/O", GPO
// "Stagebox") and the GPIO tree's cards and virtual GPIOs sorted into them: a
// card whose name holds ":LOC:" and every virtual GPIO go to the local lists,
// other cards to the stage-box lists; a port whose "Direction" is "Input" to
// the GPI list, any other to the GPO list. Cards and virtual GPIOs present at
// start are taken in as well as later ones. Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "SignalingDefinition.h"
#include "SignalingPorts.h"
#include "gpio/GPIO.h"
#include "signaling/ZelkSignaling.h"
#include "zelk/DynamicCollection.h"

namespace zelk {
class Plugins;
}

namespace signaling {

class SignalingImpl final : public zelk::DynamicCollectionEventSink<gpio::GPIOVirtual>,
                            public zelk::DynamicCollectionEventSink<gpio::GPIOCard> {
 public:
  SignalingImpl() = default;
  ~SignalingImpl();
  SignalingImpl(const SignalingImpl&) = delete;
  SignalingImpl& operator=(const SignalingImpl&) = delete;

  // Builds everything; without one of the plug-ins it needs, or when the
  // configuration cannot be read, it stays inert (traced).
  void start(zelk::Plugins& host);
  // Leaves the GPIO tree (the virtual GPIOs it added go with it) and drops the
  // lists and definitions.
  void stop();

  SignalingSummary summary() const;
  std::vector<std::wstring> unresolvedTargets() const;

  void added(gpio::GPIOVirtual* item) override;
  void removing(gpio::GPIOVirtual* item) override;
  void renamed(gpio::GPIOVirtual* /*item*/) override {}
  void added(gpio::GPIOCard* item) override;
  void removing(gpio::GPIOCard* item) override;
  void renamed(gpio::GPIOCard* /*item*/) override {}

 private:
  enum List { kGpiLocal, kGpiStagebox, kGpoLocal, kGpoStagebox };
  void build(zelk::Plugins& host);
  void takeIn(gpio::GPIOPorts& ports, bool local);
  void letGo(gpio::GPIOPorts& ports, bool local);
  SignalingPorts& listFor(const gpio::GPIOPort& port, bool local);

  gpio::GPIO* gpio_ = nullptr;
  std::unique_ptr<SignalingDefinition> gpi_;
  std::unique_ptr<SignalingDefinition> gpo_;
  std::array<std::unique_ptr<SignalingPorts>, 4> lists_;
  std::vector<std::string> virtualTypes_;  // the virtual GPIOs this start added
};

}  // namespace signaling
