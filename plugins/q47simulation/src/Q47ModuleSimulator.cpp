/*
 * Turns a module's card list into the reply frames that module would send, and hands each to the
 * sink. update() keeps the cards between calls and decides what goes out: the full set from
 * sendAll(), a single wellness frame when the module goes, or nothing when no channels are
 * involved.
 */
#include "Q47ModuleSimulator.h"

#include <algorithm>

#include "q47/Q47Frame.h"

namespace q47simulation {

Q47ModuleSimulator::Q47ModuleSimulator(std::uint8_t module, const Q47CardDescriptions& descriptions,
                                       const Q47ReplySink& sink)
    : module_(module), descriptions_(descriptions), sink_(sink) {}

void Q47ModuleSimulator::update(const Q47ModuleCards* cards) {
  if (cards == nullptr) {
    previous_ = current_;
    previousGpio_ = gpio_;
    current_ = {};
    gpio_ = {};
    // A second null update finds no channels left, so the module is reported gone once.
    const bool had = previousGpio_.hasChannels() ||
                     std::any_of(previous_.begin(), previous_.end(), [](const auto& c) { return c.hasChannels(); });
    // Flag bit 0: the module is gone.
    if (had) send(q47ReplyFrame(module_, std::vector<std::uint8_t>{q47::kWellness, 0x00, 0x01}));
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

void Q47ModuleSimulator::send(const std::vector<std::uint8_t>& frame) const {
  if (sink_) sink_(frame);
}

void Q47ModuleSimulator::sendAll() const {
  // The allocation goes first, so the slots have their channels when the status replies arrive to
  // build cards from them.
  send(q47SlotReplyFrame(module_, q47::kCommandField, q47::kAllocationField1,
                         q47ChannelAllocation(current_, descriptions_)));
  for (std::uint8_t slot = 0; slot <= q47::kGpioSlot; ++slot) {
    const Q47SimulatedCard& held = card(slot);
    send(
        q47ReplyFrame(module_, std::vector<std::uint8_t>{q47::kFumble, static_cast<std::uint8_t>((slot % 16) | 0x30)}));
    send(q47SlotReplyFrame(module_, q47::kSlotStatus, slot,
                           q47SlotStatus(held, q47DescriptionOf(descriptions_, held.type))));
  }
}

}  // namespace q47simulation
