#pragma once

// The simulation without the plug-in, for benchmarks and tools that link its
// code (target zelk_code_Q47Simulation): the service on the caller's XML
// service and (optionally) status tree, its replies handed to the caller.
// And the replies of an I/O module as the console reads them, for every
// program that stands in for modules (the simulation, the simulated racks):
// a slot's status bytes from its card, the channel allocation of a module's
// twelve card slots, and the reply frame that carries them.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "q47/Q47Frame.h"
#include "q47simulation/Q47Simulation.h"
#include "status/Status.h"
#include "xml/Xml.h"

namespace q47simulation {

// What is known of a card type ("Q47Cards.xml").
struct Q47CardDescription {
  std::uint8_t type = 0;
  bool eights = false;  // counts channels in units of eight, else of two
  std::uint8_t commandLength = 0;
  std::uint8_t statusLength = 0;
};

using Q47CardDescriptions = std::map<std::uint8_t, Q47CardDescription>;

// The description of a type; all zero for a type not described.
inline const Q47CardDescription& q47DescriptionOf(const Q47CardDescriptions& descriptions, std::uint8_t type) {
  static const Q47CardDescription kUndescribed{};
  const auto found = descriptions.find(type);
  return found != descriptions.end() ? found->second : kUndescribed;
}

// Channels in the card's units (eights or pairs).
constexpr std::int32_t q47ChannelUnits(std::int32_t channels, bool eights) {
  return eights ? channels / 8 : channels / 2;
}

// A status reply carries the units of each direction in four bits.
constexpr std::int32_t kQ47MaxUnits = 15;

// Takes every reply frame, whole.
using Q47ReplySink = std::function<void(const std::vector<std::uint8_t>&)>;

struct Q47SimulatedCard {
  std::uint8_t type = 0;  // 0: the slot is empty
  std::int32_t inputs = 0;
  std::int32_t outputs = 0;
  bool hasChannels() const { return inputs > 0 || outputs > 0; }
  bool operator==(const Q47SimulatedCard&) const = default;
};

// A frame of the module with these data bytes (the parameter code first),
// each masked to seven bits, closed by its checksum.
inline std::vector<std::uint8_t> q47ReplyFrame(std::uint8_t module, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(data.size() + 2);
  bytes.push_back(static_cast<std::uint8_t>((module & 0x3F) | 0x80));
  for (std::uint8_t byte : data)
    bytes.push_back(static_cast<std::uint8_t>(byte & 0x7F));
  bytes.push_back(q47::endByte(std::span<const std::uint8_t>(bytes).subspan(1)));
  return bytes;
}

// The frame of a slot reply: the code, the slot and each payload byte as its two nibbles.
inline std::vector<std::uint8_t> q47SlotReplyFrame(std::uint8_t module, std::uint8_t code, std::uint8_t slot,
                                                   std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> data{code, slot};
  data.reserve(2 + 2 * payload.size());
  for (std::uint8_t byte : payload) {
    data.push_back(static_cast<std::uint8_t>(byte >> 4));
    data.push_back(static_cast<std::uint8_t>(byte & 0x0F));
  }
  return q47ReplyFrame(module, data);
}

// The status bytes of a slot holding the card (before their nibble split):
// type and unit flag, units in and out, the field lengths, the status field.
inline std::vector<std::uint8_t> q47SlotStatus(const Q47SimulatedCard& card, const Q47CardDescription& description) {
  const std::uint8_t type = card.type;
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>((type & 0x3F) | 0x40 | (description.eights ? 0x80 : 0)),
                                  static_cast<std::uint8_t>((q47ChannelUnits(card.inputs, description.eights) << 4) |
                                                            (q47ChannelUnits(card.outputs, description.eights) & 0x0F)),
                                  description.commandLength,
                                  static_cast<std::uint8_t>(((type >> 1) & 0x60) | description.statusLength)};
  bytes.resize(bytes.size() + description.statusLength, 0);
  return bytes;
}

namespace detail {

// Bits of the unit mask of an eight-channel card with that many channels.
inline std::uint64_t q47UnitMask(std::int32_t channels) {
  std::uint64_t mask = 0;
  if (channels > 7) mask |= 1;
  if (channels > 15) mask |= 2;
  if (channels >= 24) mask |= 4;
  if (channels >= 32) mask |= 8;
  return mask;
}

// The ten bits of a double slot in one direction: left flag, right flag,
// left unit mask, right unit mask.
inline std::uint64_t q47DoubleSlotGroup(std::int32_t left, bool leftEights, std::int32_t right, bool rightEights) {
  constexpr std::uint64_t kLeftFlag = 0x200, kRightFlag = 0x100;
  std::uint64_t group = 0;
  if (leftEights) {
    group |= q47UnitMask(left) << 4;
    if (left > 32) group |= q47UnitMask(left - 32);
  } else {
    if (left > 8) group |= kRightFlag;
    if (left > 0) group |= kLeftFlag;
  }
  if (rightEights) {
    group |= q47UnitMask(right);
  } else if (right != 0 && right != 4) {
    group |= kRightFlag;
  }
  return group;
}

}  // namespace detail

// The 16 bytes of the channel allocation of a module's twelve card slots
// (command field of slot 13): the input word and the output word, most
// significant byte first; double slot d owns bits 63 - 10d down to 54 - 10d.
inline std::vector<std::uint8_t> q47ChannelAllocation(const std::array<Q47SimulatedCard, 12>& cards,
                                                      const Q47CardDescriptions& descriptions) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(16);
  for (const bool inputs : {true, false}) {
    std::uint64_t word = 0;
    for (std::size_t d = 0; d < 6; ++d) {
      const Q47SimulatedCard& left = cards[2 * d];
      const Q47SimulatedCard& right = cards[2 * d + 1];
      word |= detail::q47DoubleSlotGroup(
                  inputs ? left.inputs : left.outputs, q47DescriptionOf(descriptions, left.type).eights,
                  inputs ? right.inputs : right.outputs, q47DescriptionOf(descriptions, right.type).eights)
              << (54 - 10 * d);
    }
    for (int i = 7; i >= 0; --i)
      bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
  }
  return bytes;
}

class Q47SimulationService : public Q47Simulation {
 public:
  virtual ~Q47SimulationService() = default;
};

// Reads "system\q47simulation\Q47Cards.xml" under mainDirectory. Without a
// status tree no module counts as connected and saveFrames writes no frame.
// Everything given outlives the service.
std::unique_ptr<Q47SimulationService> createQ47Simulation(xml::Xml& xml, status::Status* status, Q47ReplySink replies,
                                                          const std::wstring& mainDirectory,
                                                          const std::wstring& productName);

}  // namespace q47simulation
