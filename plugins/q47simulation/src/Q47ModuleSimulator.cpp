#include "Q47ModuleSimulator.h"

#include <algorithm>

#include "q47/Q47Frame.h"

namespace q47simulation {

const Q47CardDescription& q47DescriptionOf(const Q47CardDescriptions& descriptions, std::uint8_t type) {
  static const Q47CardDescription kUndescribed{};
  const auto found = descriptions.find(type);
  return found != descriptions.end() ? found->second : kUndescribed;
}

std::vector<std::uint8_t> q47ReplyFrame(std::uint8_t module, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(data.size() + 2);
  bytes.push_back(static_cast<std::uint8_t>((module & 0x3F) | 0x80));
  for (std::uint8_t byte : data)
    bytes.push_back(static_cast<std::uint8_t>(byte & 0x7F));
  bytes.push_back(q47::endByte(std::span<const std::uint8_t>(bytes).subspan(1)));
  return bytes;
}

std::vector<std::uint8_t> q47SlotStatus(const Q47SimulatedCard& card, const Q47CardDescription& description) {
  const std::uint8_t type = card.type;
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>((type & 0x3F) | 0x40 | (description.eights ? 0x80 : 0)),
                                  static_cast<std::uint8_t>((q47ChannelUnits(card.inputs, description.eights) << 4) |
                                                            (q47ChannelUnits(card.outputs, description.eights) & 0x0F)),
                                  description.commandLength,
                                  static_cast<std::uint8_t>(((type >> 1) & 0x60) | description.statusLength)};
  bytes.resize(bytes.size() + description.statusLength, 0);
  return bytes;
}

namespace {

// Bits of the unit mask of an eight-channel card with that many channels.
std::uint64_t q47UnitMask(std::int32_t channels) {
  std::uint64_t mask = 0;
  if (channels > 7) mask |= 1;
  if (channels > 15) mask |= 2;
  if (channels >= 24) mask |= 4;
  if (channels >= 32) mask |= 8;
  return mask;
}

// The ten bits of double slot d in one direction: left flag, right flag,
// left unit mask, right unit mask.
std::uint64_t q47DoubleSlotGroup(std::int32_t left, bool leftEights, std::int32_t right, bool rightEights) {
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

}  // namespace

std::vector<std::uint8_t> q47ChannelAllocation(const std::array<Q47SimulatedCard, 12>& cards,
                                               const Q47CardDescriptions& descriptions) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(16);
  for (const bool inputs : {true, false}) {
    std::uint64_t word = 0;
    for (std::size_t d = 0; d < 6; ++d) {
      const Q47SimulatedCard& left = cards[2 * d];
      const Q47SimulatedCard& right = cards[2 * d + 1];
      const std::uint64_t group =
          q47DoubleSlotGroup(inputs ? left.inputs : left.outputs, q47DescriptionOf(descriptions, left.type).eights,
                             inputs ? right.inputs : right.outputs, q47DescriptionOf(descriptions, right.type).eights);
      word |= group << (54 - 10 * d);
    }
    for (int i = 7; i >= 0; --i)
      bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
  }
  return bytes;
}

Q47ModuleSimulator::Q47ModuleSimulator(std::uint8_t module, const Q47CardDescriptions& descriptions,
                                       const Q47ReplySink& sink)
    : module_(module), descriptions_(descriptions), sink_(sink) {}

void Q47ModuleSimulator::update(const Q47ModuleCards* cards) {
  if (cards == nullptr) {
    previous_ = current_;
    previousGpio_ = gpio_;
    current_ = {};
    gpio_ = {};
    const bool had = previousGpio_.hasChannels() ||
                     std::any_of(previous_.begin(), previous_.end(), [](const auto& c) { return c.hasChannels(); });
    // Flag bit 0: the module is gone.
    if (had) send({q47::kWellness, 0x00, 0x01});
    return;
  }
  if (cards->hasCards) {
    previous_ = current_;
    current_ = cards->cards;
  }
  if (cards->hasGpio) {
    previousGpio_ = gpio_;
    gpio_ = cards->gpio;
  }
  if (gpio_.hasChannels() ||
      std::any_of(current_.begin(), current_.end(), [](const auto& c) { return c.hasChannels(); }))
    sendAll();
}

void Q47ModuleSimulator::send(std::initializer_list<std::uint8_t> head, std::span<const std::uint8_t> payload) const {
  std::vector<std::uint8_t> data(head);
  data.reserve(head.size() + 2 * payload.size());
  for (std::uint8_t byte : payload) {
    data.push_back(static_cast<std::uint8_t>(byte >> 4));
    data.push_back(static_cast<std::uint8_t>(byte & 0x0F));
  }
  if (sink_) sink_(q47ReplyFrame(module_, data));
}

void Q47ModuleSimulator::sendAll() const {
  send({q47::kCommandField, q47::kAllocationField1}, q47ChannelAllocation(current_, descriptions_));
  for (std::uint8_t slot = 0; slot <= q47::kGpioSlot; ++slot) {
    const Q47SimulatedCard& held = card(slot);
    send({q47::kFumble, static_cast<std::uint8_t>((slot % 16) | 0x30)});
    send({q47::kSlotStatus, slot}, q47SlotStatus(held, q47DescriptionOf(descriptions_, held.type)));
  }
}

}  // namespace q47simulation
