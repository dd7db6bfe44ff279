#pragma once

// A test double of the I/O system's modules on the far end of the data
// events: it takes every frame fired on "Q47DataSend", answers the requests
// of the modules it holds (module type, wellness, the allocation fields 13
// and 14 built from its cards, fumble, slot and front-panel status) and
// records the set-command-field frames. Replies wait until deliver() fires
// them on "Q47DataReceive", in one chunk or byte by byte. It builds its
// frames by hand, apart from the plug-in's codec.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "events/DataEvent.h"
#include "events/EventSinks.h"

namespace q47test {

struct RackCard {
  std::uint8_t type = 0;
  std::uint8_t inOut = 0;  // header byte 1
  bool eights = false;     // channel unit: eights
  std::uint8_t commandLength = 0;
  std::uint8_t statusLength = 0;
  std::vector<std::uint8_t> statusData;
};

struct RackModule {
  std::uint8_t moduleType = 24;
  std::array<RackCard, 13> slots{};
  std::vector<std::uint8_t> allocation13, allocation14;  // 16 bytes each
  std::uint8_t frontFlags = 0x01;                        // running
  std::uint8_t fan = 0x00;
  std::uint8_t wellnessFlags = 0x00;
};

class TestRack final : public events::DataEventSink {
 public:
  TestRack(events::DataEvent& send, events::DataEvent& receive);
  ~TestRack();

  void onData(const events::LogmessageData&) override {}
  void onData(const events::StringData&) override {}
  void onData(const events::Data& data) override;

  // Fires the waiting replies (and those they set off) until none is left;
  // the number of rounds.
  int deliver(bool byteByByte = false);
  // A frame of a module with these data bytes, queued as it is.
  void queue(std::uint8_t module, const std::vector<std::uint8_t>& data);
  // Card data as nibble pairs.
  static std::vector<std::uint8_t> nibbles(const std::vector<std::uint8_t>& bytes);

  std::map<std::uint8_t, RackModule> modules;
  // Every frame the console sent, as "module kind code [slot]" text.
  std::vector<std::string> requests;
  // The command fields set, per module and slot, as sent.
  std::map<std::pair<std::uint8_t, std::uint8_t>, std::vector<std::vector<std::uint8_t>>> commandFields;

 private:
  void answer(const std::vector<std::uint8_t>& frame);

  events::DataEvent& send_;
  events::DataEvent& receive_;
  std::vector<std::uint8_t> waiting_;
};

}  // namespace q47test
