#include "DeskReadElements.h"

#include <cmath>

#include "zelk/AsyncAttributes.h"

namespace rizeduzuvu {

void DeskReadElement::set(std::int32_t value) {
  zelk::SetAsyncLong(attribute_, value, zelk::Attribute::Value(std::int32_t{1}));
}

bool DeskReadElementButton::valueOfState(std::int32_t state, std::int32_t& value) {
  static constexpr std::int32_t kValues[] = {1, 0, -1, 3, 2};
  if (state < 0 || state > 4)
    return false;
  value = kValues[state];
  return true;
}

void DeskReadElementButton::process(std::int32_t payload) {
  std::int32_t value = 0;
  if (valueOfState(payload, value))
    set(value);
}

void DeskReadElementGeneric::process(std::int32_t payload) { set(payload); }

void DeskReadElementKnob::process(std::int32_t payload) {
  set(static_cast<std::int32_t>(std::trunc(static_cast<double>(payload) * sensitivity)));
}

std::int32_t widePosition(std::uint16_t raw) {
  return static_cast<std::int32_t>(static_cast<double>(raw & 0x3FF) * (1.0 / 1024.0) * 520.0 + 0.5);
}

namespace readdecoding {

void processIn(ElementTable& table, std::int32_t id, std::int32_t payload) {
  const auto found = table.find(static_cast<std::int16_t>(id));
  if (found != table.end())
    found->second->process(payload);
}

bool passesLock(const InputLock& lock, std::uint16_t id) {
  return !lock.locked.load(std::memory_order_relaxed) || lock.ignoreLock.count(id) != 0;
}

}  // namespace readdecoding

using readdecoding::passesLock;
using readdecoding::processIn;

RecordOutcome decodeInputRecord(std::uint8_t kind, std::uint16_t value, const InputLock& lock, InputTables& tables) {
  const bool locked = lock.locked.load(std::memory_order_relaxed);
  switch (kind) {
    case 1:
      if (!locked)
        processIn(tables.faders, value & 0xF, value >> 4);
      break;
    case 2:
      if (passesLock(lock, value & 0xFFF))
        processIn(tables.buttons, value & 0xFFF, (value >> 12) & 0xF);
      break;
    case 3:
      if (!locked)
        processIn(tables.encoders, value & 0xFF, static_cast<std::int8_t>(value >> 8));
      break;
    case 4:
      if (passesLock(lock, value & 0x1FFF))
        processIn(tables.buttons, value & 0x1FFF, (value >> 13) & 7);
      break;
    case 5:
      if (locked)
        return RecordOutcome::nudgeMotorFaders;
      processIn(tables.faders, value >> 10, widePosition(value));
      break;
    default:
      break;
  }
  return RecordOutcome::handled;
}

}  // namespace rizeduzuvu
