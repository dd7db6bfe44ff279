/*
 * Keeps the last flags and fan bytes of a module and derives its status values from them in
 * update. Replies replace the bytes, while timer ticks only advance the two voltage fault counters
 * and run update again, so a fault can mature between replies.
 */
#include "Q47Frontpanel.h"

#include <algorithm>
#include <exception>

#include "platform/debug_output.h"
#include "platform/text.h"

namespace q47 {

Q47Frontpanel::Q47Frontpanel(std::uint8_t module, zelk::Attributes& moduleStatus, events::TimerEvent& frontPanelUpdate)
    : module_(module), status_(moduleStatus), timer_(frontPanelUpdate) {
  timer_.addEventSink(this);
}

Q47Frontpanel::~Q47Frontpanel() { timer_.removeEventSink(this); }

void Q47Frontpanel::status(std::span<const std::uint8_t> payload) {
  if (payload.size() != 2) return;
  flags_ = payload[0];
  fan_ = payload[1];
  if ((flags_ & 0x01) == 0 && listener_ != nullptr) listener_->moduleRestarted(module_);
  update();
}

void Q47Frontpanel::onEvent(events::EventSink*) {
  try {
    if ((flags_ & 0x02) != 0) {
      // Stops at kDebounceTicks, so a lasting fault cannot overflow the counter.
      digitalCount_ = std::min(digitalCount_ + 1, kDebounceTicks);
      update();
    }
    if ((flags_ & 0x04) != 0) {
      analogCount_ = std::min(analogCount_ + 1, kDebounceTicks);
      update();
    }
  } catch (const std::exception& e) {
    plat::debugOutput(L"Q47Frontpanel: " + plat::fromUtf8(e.what()) + L"\n");
  }
}

void Q47Frontpanel::update() {
  // Gives -1 for an absent supply, 1 for a good one and 0 for a faulty one: flags 0x18 give 0 for
  // the first and -1 for the second.
  auto supply = [&](int presentBit, int faultBit) -> std::int32_t {
    if ((flags_ & (1 << presentBit)) == 0) return -1;
    return (flags_ & (1 << faultBit)) == 0 ? 1 : 0;
  };
  zelk::Attribute& supplies = status_.find("Power Supplies");
  zelk::LongArray values = supplies.getValueAsLongArray();
  values.resize(std::max<std::size_t>(values.size(), 2), -1);
  values[0] = supply(3, 4);
  values[1] = supply(5, 6);
  supplies.setValue(values);

  auto voltage = [&](const char* name, std::uint8_t bit, int& count) {
    if ((flags_ & bit) != 0) {
      if (count >= kDebounceTicks) status_.find(name).setValue(std::int32_t{0});
    } else {
      count = 0;
      status_.find(name).setValue(std::int32_t{1});
    }
  };
  voltage("Voltage Digital", 0x02, digitalCount_);
  voltage("Voltage Analog", 0x04, analogCount_);

  // The fan value changes only when bits 0 and 1 differ. With 0x09 they do, and bit 3 without bit
  // 4 means 1 for a stage box but 0 for module 0.
  if (((fan_ ^ (fan_ >> 1)) & 0x01) != 0) {
    const bool bit3 = (fan_ & 0x08) != 0;
    const bool bit4 = (fan_ & 0x10) != 0;
    const bool ok = module_ == 0 ? (!bit3 && !bit4) : (bit3 && !bit4);
    status_.find("Fan").setValue(std::int32_t{ok ? 1 : 0});
  }
}

}  // namespace q47
