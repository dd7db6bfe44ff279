#pragma once

// "Desk Mainboard": the fans and temperatures every period of the timer event
// "DeskMainboard:UptimeTimer" (made with 2000 ms when the events configuration
// does not declare it). MainboardInformation reads the SensorKit (every model
// but the Ke1), MainboardInformationKe1 the BoardKit (temperatures only). A
// kit that is not ready leaves the object inert: no timer, no writes. Main
// thread only.

#include <memory>

#include "SensorKits.h"
#include "events/EventSinks.h"

namespace events {
class TimerEvents;
class TimerEvent;
}  // namespace events
namespace zelk {
class Attribute;
class Attributes;
}  // namespace zelk

namespace systeminformation {

// The timer of the readings: the declared one, else one made with 2000 ms.
events::TimerEvent& mainboardTimer(events::TimerEvents& timers);

class MainboardInformation final : public events::EventSink {
 public:
  // board: the attributes of the status parameter "Desk Mainboard".
  MainboardInformation(std::unique_ptr<SensorKit> kit, events::TimerEvents& timers, zelk::Attributes& board);
  ~MainboardInformation();
  MainboardInformation(const MainboardInformation&) = delete;
  MainboardInformation& operator=(const MainboardInformation&) = delete;

  bool isRunning() const { return timer_ != nullptr; }
  void onEvent(events::EventSink* origin) override;

 private:
  std::unique_ptr<SensorKit> kit_;  // null while inert
  events::TimerEvent* timer_ = nullptr;
  zelk::Attribute* fan1_ = nullptr;
  zelk::Attribute* fan2_ = nullptr;
  zelk::Attribute* systemTemperature_ = nullptr;
  zelk::Attribute* cpuTemperature_ = nullptr;
};

class MainboardInformationKe1 final : public events::EventSink {
 public:
  MainboardInformationKe1(std::unique_ptr<BoardKit> kit, events::TimerEvents& timers, zelk::Attributes& board);
  ~MainboardInformationKe1();
  MainboardInformationKe1(const MainboardInformationKe1&) = delete;
  MainboardInformationKe1& operator=(const MainboardInformationKe1&) = delete;

  bool isRunning() const { return timer_ != nullptr; }
  void onEvent(events::EventSink* origin) override;

 private:
  std::unique_ptr<BoardKit> kit_;  // null while inert
  events::TimerEvent* timer_ = nullptr;
  zelk::Attribute* systemTemperature_ = nullptr;
  zelk::Attribute* cpuTemperature_ = nullptr;
};

}  // namespace systeminformation
