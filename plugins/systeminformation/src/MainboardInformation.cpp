/*
 * Copies mainboard readings into status attributes at each timer event, in one class through a
 * SensorKit and in the other through a BoardKit without fans. Each constructor starts its kit and
 * registers with the timer only if that succeeds; otherwise the object stays idle. The destructors
 * unregister first and then shut the kit down.
 */
#include "MainboardInformation.h"

#include "events/Events.h"
#include "events/TimerEvent.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/HandlerGuard.h"

namespace systeminformation {

namespace mainboard {
constexpr char kTimer[] = "DeskMainboard:UptimeTimer";
constexpr std::int32_t kPeriodMs = 2000;
constexpr std::int32_t kReadyMask = 0xFF00;
}  // namespace mainboard

// Both classes share this timer by name. Whoever comes first creates it with 2000 ms; one that
// already exists keeps its period.
events::TimerEvent& mainboardTimer(events::TimerEvents& timers) {
  if (timers.contains(mainboard::kTimer)) {
    return timers.find(mainboard::kTimer);
  }
  return *timers.create(mainboard::kTimer, mainboard::kPeriodMs);
}

MainboardInformation::MainboardInformation(std::unique_ptr<SensorKit> kit, events::TimerEvents& timers,
                                           zelk::Attributes& board) {
  // Only bits 8 to 15 count as failure: 0x0100 is refused, 0x0001 is accepted.
  if (!kit || (kit->initial() & mainboard::kReadyMask) != 0) {
    // The refused kit never reaches the member, so the destructor wouldn't release it.
    if (kit) kit->release();
    return;
  }
  fan1_ = &board.find("Fan 1");
  fan2_ = &board.find("Fan 2");
  systemTemperature_ = &board.find("System Temperature");
  cpuTemperature_ = &board.find("CPU Temperature");
  kit_ = std::move(kit);
  timer_ = &mainboardTimer(timers);
  // Registered last, because onEvent uses the kit and the attributes without checking them.
  timer_->addEventSink(this);
}

MainboardInformation::~MainboardInformation() {
  if (timer_ != nullptr) timer_->removeEventSink(this);
  if (kit_) kit_->release();
}

void MainboardInformation::onEvent(events::EventSink*) {
  zelk::runGuarded(L"SystemInformation", L"the mainboard was not read", [this] {
    fan1_->setValue(kit_->fan1());
    fan2_->setValue(kit_->fan2());
    systemTemperature_->setValue(kit_->sysTemp());
    cpuTemperature_->setValue(kit_->cpuTemp());
  });
}

MainboardInformationKe1::MainboardInformationKe1(std::unique_ptr<BoardKit> kit, events::TimerEvents& timers,
                                                 zelk::Attributes& board) {
  if (!kit || kit->open() != 1) {
    if (kit) kit->close();
    return;
  }
  systemTemperature_ = &board.find("System Temperature");
  cpuTemperature_ = &board.find("CPU Temperature");
  kit_ = std::move(kit);
  timer_ = &mainboardTimer(timers);
  timer_->addEventSink(this);
}

MainboardInformationKe1::~MainboardInformationKe1() {
  if (timer_ != nullptr) timer_->removeEventSink(this);
  if (kit_) kit_->close();
}

void MainboardInformationKe1::onEvent(events::EventSink*) {
  zelk::runGuarded(L"SystemInformation", L"the mainboard was not read", [this] {
    // Preset because the kit may leave the reading untouched for an index it doesn't know.
    std::int32_t system = 0;
    kit_->thermSensorValue(1, system);
    systemTemperature_->setValue(system);
    std::int32_t cpu = 0;
    kit_->thermSensorValue(0, cpu);
    cpuTemperature_->setValue(cpu);
  });
}

}  // namespace systeminformation
