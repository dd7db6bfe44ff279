/*
 * Listens on the console's send event: each frame fired there is logged by answer(), which looks
 * up the module and, for a request it knows, has queue() append the reply to waiting_. Nothing
 * travels back until a test calls deliver(). Tests fill the modules map first, since a frame for a
 * module not in it is logged but gets no reply.
 */
#include "q47_test_rack.h"

namespace q47test {

TestRack::TestRack(events::DataEvent& send, events::DataEvent& receive) : send_(send), receive_(receive) {
  send_.addEventSink(this);
}

// The event was given a pointer to this rack, so the rack must leave it here, while the event
// still exists.
TestRack::~TestRack() { send_.removeEventSink(this); }

std::vector<std::uint8_t> TestRack::nibbles(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> out;
  for (std::uint8_t b : bytes) {
    out.push_back(static_cast<std::uint8_t>(b / 16));
    out.push_back(static_cast<std::uint8_t>(b % 16));
  }
  return out;
}

void TestRack::queue(std::uint8_t module, const std::vector<std::uint8_t>& data) {
  unsigned sum = 0;
  waiting_.push_back(static_cast<std::uint8_t>(0x80 + module));
  for (std::uint8_t b : data) {
    waiting_.push_back(b);
    sum += b;
  }
  // The sum covers the data bytes, not the start byte: 1, 0, 24 add up to 25, so the end byte is
  // 0xC0 + 38 = 0xE6.
  waiting_.push_back(static_cast<std::uint8_t>(0xC0 + (63 - (sum % 64))));
}

void TestRack::onData(const events::Data& data) { answer(data.bytes); }

int TestRack::deliver(bool byteByByte) {
  int rounds = 0;
  while (!waiting_.empty() && rounds < 1000) {
    ++rounds;
    std::vector<std::uint8_t> bytes;
    // Emptied before firing, because the console's answers can queue new replies during the loop;
    // those make the next round. The cap of 1000 ends an exchange that never settles.
    bytes.swap(waiting_);
    if (byteByByte) {
      for (std::uint8_t b : bytes)
        receive_.fire(events::Data{{b}});
    } else {
      receive_.fire(events::Data{bytes});
    }
  }
  return rounds;
}

void TestRack::answer(const std::vector<std::uint8_t>& frame) {
  if (frame.size() < 3) return;
  const std::uint8_t module = frame[0] - 0x80;
  const std::uint8_t kind = frame[1];
  // The last byte is the checksum, so a three-byte frame has no code, and a slot needs five bytes.
  const std::uint8_t code = frame.size() > 3 ? frame[2] : 0;
  std::string text = std::to_string(module) + " " + std::to_string(kind) + " " + std::to_string(code);
  if (frame.size() > 4) text += " " + std::to_string(frame[3]);
  requests.push_back(text);
  auto found = modules.find(module);
  if (found == modules.end() || kind == 0) return;
  RackModule& rack = found->second;
  if (kind == 2 && code == 81 && frame.size() >= 5) {
    std::vector<std::uint8_t> field;
    // Pairs start after the slot; the bound keeps the end byte out of the last pair.
    for (std::size_t i = 4; i + 2 < frame.size(); i += 2)
      field.push_back(static_cast<std::uint8_t>(frame[i] * 16 + frame[i + 1]));
    commandFields[{module, frame[3]}].push_back(field);
    return;
  }
  if (kind != 1) return;
  const std::uint8_t slot = frame.size() > 4 ? frame[3] : 0;
  switch (code) {
    case 1:
      queue(module, {1, 0, rack.moduleType});
      break;
    case 120:
      queue(module, {120, 0, rack.wellnessFlags});
      break;
    case 81: {
      if (slot != 13 && slot != 14) break;
      std::vector<std::uint8_t> data{81, slot};
      const auto field = nibbles(slot == 13 ? rack.allocation13 : rack.allocation14);
      if (field.empty()) break;
      data.insert(data.end(), field.begin(), field.end());
      queue(module, data);
      break;
    }
    case 84:
      queue(module, {84, static_cast<std::uint8_t>(slot | 0x30)});
      break;
    case 80: {
      std::vector<std::uint8_t> payload;
      if (slot == 15) {
        payload = {rack.frontFlags, rack.fan};
      } else if (slot <= 12) {
        const RackCard& card = rack.slots[slot];
        // The type is split: 72 (0x48) sends 0x08 here and its bit 6 as 0x20 in the length byte.
        payload = {static_cast<std::uint8_t>(card.type == 0 ? 0 : (card.type & 0x3F) | (card.eights ? 0x80 : 0)),
                   card.inOut, card.commandLength,
                   static_cast<std::uint8_t>((card.statusLength & 0x1F) | ((card.type >> 1) & 0x60))};
        payload.insert(payload.end(), card.statusData.begin(), card.statusData.end());
      } else {
        break;
      }
      std::vector<std::uint8_t> data{80, slot};
      const auto field = nibbles(payload);
      data.insert(data.end(), field.begin(), field.end());
      queue(module, data);
      break;
    }
    default:
      break;
  }
}

}  // namespace q47test
