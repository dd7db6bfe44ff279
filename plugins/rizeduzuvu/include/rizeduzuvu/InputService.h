#pragma once

// A bay's input without the plug-in, for programs that link the plug-in's
// code (target zelk_code_RizeDuzuvu): benchmarks and tools that decode input
// reports into attributes of their own. The decoding is the reading
// thread's, on whichever thread calls it: every value leaves through the
// attribute's asynchronous setter and is stored once the main thread (the
// one that loaded the attribute library) runs its messages.

#include <cstdint>
#include <memory>
#include <span>

namespace zelk {
class Attribute;
}

namespace rizeduzuvu {

// The input controls, as the desk mapping makes them: buttons and touches
// share one table, encoders (plain and Tactronix) another.
enum class InputControl { button, fader, knob, tactronixKnob };

class InputService {
 public:
  virtual ~InputService() = default;

  // Records of the control's kind and id set the attribute (the caller's; it
  // outlives this object), with the encoders' sensitivity 1.0. Another
  // control of the same table and id replaces the first. Before decoding.
  virtual void addControl(InputControl control, std::int16_t id, zelk::Attribute& value) = 0;
  // One input report as a bay delivers it: 60 bytes, twenty records of a kind
  // byte and a big-endian value, decoded as for an unlocked bay. Records of
  // other kinds set nothing here (status records have no message log to go
  // to); a report of another length is dropped.
  virtual void decodeReport(std::span<const std::uint8_t> report) = 0;
};

std::unique_ptr<InputService> createInputService();

}  // namespace rizeduzuvu
