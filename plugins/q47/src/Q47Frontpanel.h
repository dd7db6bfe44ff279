#pragma once

// The front panel of a module (the status reply of its slot 15: a flags
// byte F and a fan byte G) turned into the module's status values "Power
// Supplies", "Voltage Digital", "Voltage Analog" and "Fan". A voltage fault
// is shown only once it has been reported for eight ticks of
// "Q47FrontPanelUpdate" in a row; a reply without it clears it at once. F
// bit 0 clear means the module has restarted.
//
// Threads: main thread only.

#include <cstdint>
#include <span>

#include "events/EventSinks.h"
#include "events/TimerEvent.h"
#include "zelk/Collection.h"

namespace q47 {

class Q47FrontpanelEvents {
 public:
  virtual void moduleRestarted(std::uint8_t module) = 0;

 protected:
  ~Q47FrontpanelEvents() = default;
};

class Q47Frontpanel final : public events::EventSink {
 public:
  static constexpr int kDebounceTicks = 8;

  // moduleStatus: the attributes of the module's status item; both it and
  // the timer must outlive the object.
  Q47Frontpanel(std::uint8_t module, zelk::Attributes& moduleStatus, events::TimerEvent& frontPanelUpdate);
  ~Q47Frontpanel();
  Q47Frontpanel(const Q47Frontpanel&) = delete;
  Q47Frontpanel& operator=(const Q47Frontpanel&) = delete;

  void setListener(Q47FrontpanelEvents* listener) { listener_ = listener; }
  void clearListener() { listener_ = nullptr; }
  // The payload of a slot-15 status reply; only two bytes count.
  void status(std::span<const std::uint8_t> payload);
  void onEvent(events::EventSink* originator) override;

 private:
  void update();

  std::uint8_t module_;
  zelk::Attributes& status_;
  events::TimerEvent& timer_;
  Q47FrontpanelEvents* listener_ = nullptr;
  std::uint8_t flags_ = 0;
  std::uint8_t fan_ = 0;
  int digitalCount_ = 0;
  int analogCount_ = 0;
};

}  // namespace q47
