#pragma once

// The bays' input: the decoders of the input records of kinds 1 to 5 and the
// input elements, each of which sets the "Value" of one physical-desk control.
// Decoding runs on the reading thread; every value reaches the tree through
// the attribute's asynchronous setter (context: the long 1), so it is stored
// and announced on the main thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "zelk/Attribute.h"

namespace rizeduzuvu {

class DeskReadElement {
 public:
  explicit DeskReadElement(zelk::Attribute* attribute) : attribute_(attribute) {}
  virtual ~DeskReadElement() = default;
  // Turns the record's payload into the value it sets (or sets nothing).
  virtual void process(std::int32_t payload) = 0;
  zelk::Attribute* attribute() const { return attribute_; }

 protected:
  void set(std::int32_t value);

 private:
  zelk::Attribute* attribute_;
};

// Buttons and touches: state codes 0..4 set 1, 0, -1, 3, 2; others nothing.
class DeskReadElementButton : public DeskReadElement {
 public:
  using DeskReadElement::DeskReadElement;
  void process(std::int32_t payload) override;
  // The value a state code sets, or false when it sets none.
  static bool valueOfState(std::int32_t state, std::int32_t& value);
};

// Faders: the position as it comes.
class DeskReadElementGeneric : public DeskReadElement {
 public:
  using DeskReadElement::DeskReadElement;
  void process(std::int32_t payload) override;
};

// Encoders: the step times the sensitivity, truncated toward zero (also 0).
class DeskReadElementKnob : public DeskReadElement {
 public:
  using DeskReadElement::DeskReadElement;
  void process(std::int32_t payload) override;
  virtual std::wstring sensitivityName() const { return L"Knob"; }
  double sensitivity = 1.0;
};

class DeskReadElementTactronixKnob : public DeskReadElementKnob {
 public:
  using DeskReadElementKnob::DeskReadElementKnob;
  std::wstring sensitivityName() const override { return L"TactronixKnob"; }
};

using ElementTable = std::unordered_map<std::int16_t, std::unique_ptr<DeskReadElement>>;

// A bay object's three tables; filled by the mapping before reading starts.
struct InputTables {
  ElementTable buttons;  // buttons and touches
  ElementTable faders;
  ElementTable encoders;
};

// The desk lock of the bay that produced a record: the flag follows
// "Lock Desk" (main thread), the set is filled once at start.
struct InputLock {
  std::atomic<bool> locked{false};
  std::set<std::uint16_t> ignoreLock;
};

enum class RecordOutcome { handled, nudgeMotorFaders };

// Decodes one record of kinds 1 to 5 into the target tables under the lock
// of the source bay. A kind 5 record under lock sets nothing and asks the
// caller to nudge the motor faders; every other kind is ignored here.
RecordOutcome decodeInputRecord(std::uint8_t kind, std::uint16_t value, const InputLock& lock, InputTables& tables);

// Position 0..519 of a kind 5 record's ten raw bits.
std::int32_t widePosition(std::uint16_t raw);

}  // namespace rizeduzuvu
