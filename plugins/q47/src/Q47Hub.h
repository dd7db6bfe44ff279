#pragma once

// One I/O system: the local I/O unit (module 0) with its slots, front panel,
// status and link, and the stage boxes 1..6 behind it. Every reply the
// parser hands on is routed by its module address; the hub asks the modules
// for their state with the request sequence (on connect and on a module's
// restart) and with the fumble and status requests the replies set off.
//
// Threads: main thread only; no locks.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Q47Communication.h"
#include "Q47Frontpanel.h"
#include "Q47SerialData.h"
#include "Q47Slot.h"
#include "Q47Status.h"
#include "events/Events.h"
#include "status/Status.h"

namespace q47 {

// Posts (type, category, text) to the message log; empty: nothing posted.
using Q47Poster = std::function<void(std::int32_t, const std::wstring&, const std::wstring&)>;

// What the hub is built on; every root outlives it.
struct Q47HubRoots {
  events::Events* events = nullptr;
  io::IO* io = nullptr;
  gpio::GPIO* gpio = nullptr;
  status::Status* status = nullptr;
  Q47Poster poster;
};

// The core's I/O-system channels: its patch sources' "Core Id", and the
// "AudioValue" of its "* Target" and "* Gain" parameters, of every
// "Q47mInOut" interface in tree order.
struct Q47CoreParameters {
  Q47AttributeList coreIds, targets, gains;
};

class Q47Hub;

// A stage box (modules 1..6): its slots, front panel, status and link.
class Q47Stagebox final : public Q47FrontpanelEvents, public Q47CommunicationEvents {
 public:
  Q47Stagebox(std::uint8_t module, Q47Hub& hub, const Q47CoreParameters& lists);
  ~Q47Stagebox();

  void status(const Q47StatusMessageToHost& reply);
  void command(const Q47CommandMessageToHost& reply);
  void fumble(const Q47FumbleMessageToHost& reply) { slots_->fumble(reply); }
  void wellness(const Q47WellnessMessageToHost& reply);
  void error(const Q47ErrorMessageToHost& reply);
  void suppressLostConnection() { suppressLost_ = true; }
  void requestSequence();

  void moduleRestarted(std::uint8_t module) override;
  void connected(std::uint8_t module) override;
  void disconnected(std::uint8_t module) override;

 private:
  std::uint8_t module_;
  Q47Hub& hub_;
  zelk::Attributes& item_;
  Q47ModuleContext context_;
  std::unique_ptr<Q47Frontpanel> frontpanel_;
  std::unique_ptr<Q47ModuleSlots> slots_;
  std::unique_ptr<Q47Status> status_;
  std::unique_ptr<Q47Communication> communication_;
  std::vector<std::uint8_t> lastAllocation_;
  bool suppressLost_ = false;
};

class Q47Hub final : public Q47MessageToHostEvents, public Q47FrontpanelEvents, public Q47CommunicationEvents {
 public:
  // Binds the data events, timers and status values it needs; a missing one
  // throws (zelk::NotFoundException) and nothing is left subscribed.
  Q47Hub(Q47HubRoots roots, Q47CoreParameters lists);
  ~Q47Hub();
  Q47Hub(const Q47Hub&) = delete;
  Q47Hub& operator=(const Q47Hub&) = delete;

  void prepareHibernate(std::int32_t phase);
  void resume();

  void onModType(const Q47ModTypeMessageToHost& m) override;
  void onFwVer(const Q47FwVerMessageToHost& m) override;
  void onStatus(const Q47StatusMessageToHost& m) override;
  void onCommand(const Q47CommandMessageToHost& m) override;
  void onFumble(const Q47FumbleMessageToHost& m) override;
  void onWellness(const Q47WellnessMessageToHost& m) override;
  void onError(const Q47ErrorMessageToHost& m) override;
  void moduleRestarted(std::uint8_t module) override;
  void connected(std::uint8_t module) override;
  void disconnected(std::uint8_t module) override;

  // What the stage boxes reach.
  Q47SerialData& serial() { return *serial_; }
  Q47CardContext& cards() { return cards_; }
  zelk::Attributes& moduleItem(std::uint8_t module);
  zelk::Attribute& q47Communication() { return *q47Communication_; }
  zelk::Attribute& firstSnapshotApplied() { return *firstSnapshot_; }
  events::TimerEvent& frontPanelTimer() { return *frontPanelTimer_; }
  zelk::Attribute* coreStatus() { return coreStatus_; }
  const Q47ModuleContext& localContext() const { return context_; }
  void post(std::int32_t type, const std::wstring& category, const std::wstring& text);

  // The stage box of an address 1..6, made on its first reply; null for
  // another address.
  Q47Stagebox* stagebox(std::uint8_t module, bool create = true);
  Q47ModuleSlots& localSlots() { return *slots_; }

 private:
  void requestSequence();
  void localAllocation(const Q47CommandMessageToHost& m);
  void removeStagebox(std::uint8_t module);
  void removeStageboxes();
  void requestMissingStageboxes();

  Q47HubRoots roots_;
  Q47CoreParameters lists_;
  zelk::Attribute* q47Communication_ = nullptr;
  zelk::Attribute* firstSnapshot_ = nullptr;
  zelk::Attribute* coreStatus_ = nullptr;
  events::TimerEvent* frontPanelTimer_ = nullptr;
  Q47ModelWarnings warnings_;
  Q47CardContext cards_;
  Q47ModuleContext context_;
  std::unique_ptr<Q47SerialData> serial_;
  std::unique_ptr<Q47Frontpanel> frontpanel_;
  std::unique_ptr<Q47ModuleSlots> slots_;
  std::array<std::unique_ptr<Q47Stagebox>, kStageboxCount + 1> stageboxes_;
  std::unique_ptr<Q47Status> status_;
  std::unique_ptr<Q47Communication> communication_;
  std::vector<std::uint8_t> lastAllocation_[2];
  bool suppressLost_ = false;
  bool restartHandled_ = false;
};

}  // namespace q47
