#pragma once

// The clock and sample-rate status of the DSP core over USB: the status word
// of every clock status block goes into the status tree's "System
// Information" / "Core" attributes. At construction it writes the core card
// attributes' first values.
//
// Threads: built on the main thread; onStatusBlock runs on the link's control
// thread and changes the tree only through the asynchronous setters.

#include <cstdint>
#include <span>

#include "coredriver/CoreStatus.h"
#include "coredriverusb/SpiFrame.h"
#include "zelk/Attribute.h"

namespace coredriverusb {

class SystemStatus {
 public:
  // Binds the attributes and writes "Sample Rate" 1, "Card Types" {"DSP"},
  // "Card States" {"ok"}, "Card Revisions" {1} and the FX card "Count" 1.
  // An empty lookup (no plug-in "Status") binds nothing; every block is then
  // ignored. A missing attribute throws the lookup's NotFoundException.
  explicit SystemStatus(const coredriver::StatusLookup& lookup);
  virtual ~SystemStatus() = default;
  SystemStatus(const SystemStatus&) = delete;
  SystemStatus& operator=(const SystemStatus&) = delete;

  // A clock status block (kind 4) writes all six clock attributes from the
  // last word of its data (0 without data); any other kind changes nothing.
  void onStatusBlock(const BlockRecord& record, std::span<const std::uint8_t> received);

  // The six values of a status word, in the order they are written.
  struct ClockStatus {
    std::int32_t clockSyncSource;
    std::int32_t sampleRate;
    std::int32_t wordClockConnected;
    std::int32_t wordClockSampleRate;
    std::int32_t danteSetAsMaster;
    std::int32_t danteClockSampleRate;
    bool operator==(const ClockStatus&) const = default;
  };
  static ClockStatus decode(std::uint32_t word);

 private:
  bool bound_ = false;
  zelk::Attribute* clockSyncSource_ = nullptr;
  zelk::Attribute* sampleRate_ = nullptr;
  zelk::Attribute* wordClockConnected_ = nullptr;
  zelk::Attribute* wordClockSampleRate_ = nullptr;
  zelk::Attribute* danteSetAsMaster_ = nullptr;
  zelk::Attribute* danteClockSampleRate_ = nullptr;
};

}  // namespace coredriverusb
