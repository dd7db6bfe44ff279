#pragma once

// The card and slot code on the shipped IO and GPIO definitions
// (build/out/system), with the core's I/O-system attributes, a module's
// status rows and the card command gate as attributes of the test's own, a
// sender that records every frame, and the card tick under the test's hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Q47Card.h"
#include "Q47Slot.h"
#include "gpio/GPIOService.h"
#include "io/IOService.h"
#include "zelk/CollectionImpl.h"
#include "zelktest/manual_events.h"

namespace q47test {

using Bytes = std::vector<std::uint8_t>;

// The shipped IO and GPIO trees, built afresh for each test.
io::OwnedIO shippedIO();
gpio::OwnedGPIO shippedGPIO();

// Records the frames sent while its gate is open.
class RecordingSender final : public q47::Q47Sender {
 public:
  bool send(const q47::Q47MessageFromHostBase& message) override;
  // The set-command-field payloads sent for a slot, rebuilt from the nibbles.
  std::vector<Bytes> commandFields(std::uint8_t slot) const;
  std::vector<Bytes> frames;
  bool open = true;
};

// A card's slot that records the command fields it is given.
class RecordingCardEvents final : public q47::Q47CardEvents {
 public:
  bool sendCommandField(std::span<const std::uint8_t> bytes) override {
    if (!open) return false;
    fields.emplace_back(bytes.begin(), bytes.end());
    return true;
  }
  std::vector<Bytes> fields;
  bool open = true;
};

// A status header of a card type: channel unit flag, units in and out,
// command and status lengths; then the status bytes.
Bytes statusHeader(std::uint8_t type, std::uint8_t inOut, std::uint8_t commandLength, std::uint8_t statusLength,
                   bool eights = false);

class Q47CardFixture : public testing::Test {
 protected:
  Q47CardFixture();
  ~Q47CardFixture() override;

  // count long attributes of the core (ids, targets, gains).
  q47::Q47AttributeList core(std::size_t count);
  std::wstring typeAt(std::size_t slot) { return status_.find("Card Types").getValueAsStringArray().at(slot); }
  std::wstring stateAt(std::size_t slot) { return status_.find("Card States").getValueAsStringArray().at(slot); }
  std::int32_t rowAt(const char* name, std::size_t slot) { return status_.find(name).getValueAsLongArray().at(slot); }
  // The port control's "AudioValue" of an IO card.
  static zelk::Attribute& control(io::IOCard& card, std::size_t port, const char* name);
  void tick() { events_.tick("Q47SendCommand"); }
  // A card of the type made as its slot would, with inputs Core Ids and
  // outputs Targets and Gains, told a status header that reports them (in
  // pairs); it sends into cardEvents_.
  std::unique_ptr<q47::Q47Card> card(std::uint8_t type, std::size_t inputs, std::size_t outputs = 0,
                                     std::uint8_t module = 0, std::uint8_t slot = 0);

  zelktest::ManualEvents events_;
  io::OwnedIO io_;
  gpio::OwnedGPIO gpio_;
  AttributesImpl<1> coreAttributes_;
  AttributesImpl<1> status_;
  zelk::Attribute* sendQ47mCommand_ = nullptr;
  zelk::Attribute* selector_ = nullptr;
  q47::Q47ModelWarnings warnings_;
  q47::Q47CardContext cards_;
  q47::Q47ModuleContext module_;
  RecordingSender sender_;
  RecordingCardEvents cardEvents_;
};

}  // namespace q47test
