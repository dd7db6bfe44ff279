#pragma once

// The I/O system's code without the plug-in, for benchmarks and tools that
// link the plug-in's code (target zelk_code_Q47): the receive parser
// counting the modules' messages, and the card slots of all seven modules
// on IO and GPIO trees of the caller's own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gpio/GPIO.h"
#include "io/IO.h"
#include "zelk/Attribute.h"

namespace q47 {

class Q47MessageCounter {
 public:
  Q47MessageCounter();
  ~Q47MessageCounter();
  Q47MessageCounter(const Q47MessageCounter&) = delete;
  Q47MessageCounter& operator=(const Q47MessageCounter&) = delete;

  // Feeds the bytes (a frame may go on in the next call); the messages found
  // so far.
  std::size_t feed(std::span<const std::uint8_t> bytes);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// The slots of modules 0..6 with the cards their replies report, each
// module's slots given the same Core Ids, Targets and Gains. The frames the
// cards send are counted, not sent. Main thread only.
class Q47SlotRig {
 public:
  // sendQ47mCommand: the card command gate; every argument outlives the rig.
  Q47SlotRig(io::IO* io, gpio::GPIO* gpio, zelk::Attribute& sendQ47mCommand, std::vector<zelk::Attribute*> coreIds,
             std::vector<zelk::Attribute*> targets, std::vector<zelk::Attribute*> gains);
  ~Q47SlotRig();
  Q47SlotRig(const Q47SlotRig&) = delete;
  Q47SlotRig& operator=(const Q47SlotRig&) = delete;

  // The modules' replies, as the core driver hands them on.
  void receive(std::span<const std::uint8_t> bytes);
  // One tick of "Q47SendCommand" to every card.
  void tick();
  // Every card marks its command field to be sent again.
  void markAllPending();
  std::size_t cards() const;
  std::size_t framesSent() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace q47
