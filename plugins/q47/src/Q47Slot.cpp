/*
 * Creates, feeds and removes the card of each slot as the module's replies arrive, and mirrors the
 * result in the status attributes. A status reply gives the card type; the slot builds a matching
 * card from the channels it holds at that moment, then applies the reply to it. Allocation replies
 * remove the cards and deal the channels out again, so a card returns only with a later status
 * reply. Left and right slots are partners because some card kinds take channels from both.
 * Changes to a slot's card or flags end in a refresh of its status values.
 */
#include "Q47Slot.h"

#include <algorithm>
#include <bit>
#include <exception>

#include "platform/debug_output.h"
#include "platform/text.h"

namespace q47 {

Q47Slot::Q47Slot(std::uint8_t module, std::uint8_t slot, Q47SlotSide side, Q47ModuleContext& context)
    : module_(module), slot_(slot), side_(side), context_(context) {
  if (context_.selector != nullptr) context_.selector->addEventSink(this);
}

// Reads the selector from the context again, so the context must outlive the slot and its selector
// pointer must not change in between. The card goes while selector_, whose address it may have
// been given, still exists.
Q47Slot::~Q47Slot() {
  if (context_.selector != nullptr) context_.selector->removeEventSink(this);
  removeCard();
}

// The sender's result is dropped: a request lost at a closed gate is not repeated here.
// sendCommandField, in contrast, reports the loss to the card.
void Q47Slot::send(const Q47MessageFromHostBase& message) {
  if (context_.sender != nullptr) context_.sender->send(message);
}

bool Q47Slot::sendCommandField(std::span<const std::uint8_t> bytes) {
  return context_.sender != nullptr && context_.sender->send(Q47SetCommandFieldMessage(module_, slot_, bytes));
}

void Q47Slot::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    // Stored before the refresh, so a card given the address of selector_ can already read the new
    // value while the row is written.
    selector_ = attribute.getValueAsLong();
    refreshStatus();
  } catch (const std::exception& e) {
    plat::debugOutput(L"Q47Slot: selector: " + plat::fromUtf8(e.what()) + L"\n");
  }
}

bool Q47Slot::accepts(Q47SlotKind kind) const {
  switch (side_) {
    case Q47SlotSide::Left:
      return kind == Q47SlotKind::Any || kind == Q47SlotKind::Even || kind == Q47SlotKind::EvenHalf ||
             kind == Q47SlotKind::Gpio;
    case Q47SlotSide::Right:
      return kind == Q47SlotKind::Any || kind == Q47SlotKind::OddHalf || kind == Q47SlotKind::Gpio;
    case Q47SlotSide::Gpio:
      return kind == Q47SlotKind::Gpio;
  }
  return false;
}

// True only when a card of this type is in place, so that the caller may apply the payload to it.
// An unknown type, a kind this side does not accept or a missing card context leaves the slot
// empty.
bool Q47Slot::ensureCard(std::uint8_t type) {
  if (card_ == nullptr) {
    const Q47CardType* row = findQ47CardType(type);
    if (row == nullptr || !accepts(row->slot) || context_.cards == nullptr) return false;
    Q47CardArguments arguments;
    switch (row->slot) {
      case Q47SlotKind::Even:
        arguments.coreIds = coreIds_;
        arguments.targets = targets_;
        arguments.gains = gains_;
        // An Even card serves the whole double slot: its own channels come first, then the right
        // slot's. With 8 Core Ids on each side it gets 16.
        if (partner_ != nullptr) {
          arguments.coreIds.insert(arguments.coreIds.end(), partner_->coreIds_.begin(), partner_->coreIds_.end());
          arguments.targets.insert(arguments.targets.end(), partner_->targets_.begin(), partner_->targets_.end());
          arguments.gains.insert(arguments.gains.end(), partner_->gains_.begin(), partner_->gains_.end());
        }
        arguments.stageboxMode = stageboxAttached_;
        arguments.selector = &selector_;
        break;
      case Q47SlotKind::EvenHalf:
        // The two half kinds share the left slot's Core Ids, which must number exactly 8: EvenHalf
        // takes entries 0 to 3, OddHalf entries 4 to 7. Only the left half gets targets and gains.
        if (coreIds_.size() != 8) return false;
        arguments.coreIds.assign(coreIds_.begin(), coreIds_.begin() + 4);
        arguments.targets = targets_;
        arguments.gains = gains_;
        break;
      case Q47SlotKind::OddHalf:
        if (partner_ == nullptr || partner_->coreIds_.size() != 8) return false;
        arguments.coreIds.assign(partner_->coreIds_.begin() + 4, partner_->coreIds_.end());
        break;
      default:
        // Cards with Gpio behaviour get no channels, even in a card slot.
        if (row->behaviour != Q47Behaviour::Gpio) {
          arguments.coreIds = coreIds_;
          arguments.targets = targets_;
          arguments.gains = gains_;
        }
        break;
    }
    card_ = makeQ47Card(*row, module_, slot_, *context_.cards, std::move(arguments));
    if (card_ != nullptr) card_->setSlot(this);
    return card_ != nullptr;
  }
  // The same type keeps its card, so repeated status replies do not rebuild it. Another type
  // removes it and asks for the allocation again, field 1 first because that one restarts the
  // dealing. The false result keeps the current payload from being applied; a later status reply
  // builds the new card.
  if (card_->classType() == type) return true;
  removeCard();
  send(Q47ReqSlotCommandFieldMessage(module_, kAllocationField1));
  send(Q47ReqSlotCommandFieldMessage(module_, kAllocationField2));
  return false;
}

void Q47Slot::removeCard() {
  if (card_ == nullptr) return;
  // The card loses its way back to the slot before its teardown starts, so it cannot send through
  // a slot that is letting it go.
  card_->setSlot(nullptr);
  card_->removeBeforeDelete();
  card_.reset();
}

void Q47Slot::statusReceived(std::span<const std::uint8_t> payload) {
  // A payload under 4 bytes is not decoded; the slot then keeps its card and only rewrites its
  // status.
  if (payload.size() >= 4 && ensureCard(Q47Card::decodeType(payload, module_, slot_)))
    card_->applyStatus(payload, context_.largeConsole);
  refreshStatus();
}

void Q47Slot::commandFieldReceived(std::span<const std::uint8_t> payload) {
  // A command field never creates a card; without one it is ignored.
  if (card_ != nullptr) card_->processCommandField(payload);
}

void Q47Slot::fumbleReceived(const Q47FumbleMessageToHost& reply) {
  flagA_ = reply.firstSlotFlag();
  flagB_ = reply.secondSlotFlag();
  // The status reply to this request is what creates or updates the card.
  send(Q47ReqSlotStatusMessage(module_, slot_));
  refreshStatus();
}

// Leaves the slot without a card but "ok", whereas moduleReset leaves it at "error" until a fumble
// reply or an allocation sets flagB_.
void Q47Slot::allocationChanged() {
  flagA_ = false;
  flagB_ = true;
  removeCard();
  refreshStatus();
}

void Q47Slot::moduleReset() {
  flagA_ = false;
  flagB_ = false;
  removeCard();
  refreshStatus();
}

void Q47Slot::requestFumble() { send(Q47ReqFumbleMessage(module_, slot_)); }

void Q47Slot::setStageboxAttached(bool attached) {
  // Kept as well as passed on: an existing card is told directly, while an Even card built later
  // gets the flag as its stageboxMode.
  stageboxAttached_ = attached;
  if (card_ != nullptr) {
    if (attached) {
      card_->stageboxAttached();
    } else {
      card_->stageboxDetached();
    }
  }
  refreshStatus();
}

void Q47Slot::refreshStatus() {
  if (context_.status == nullptr) return;
  if (side_ == Q47SlotSide::Gpio) {
    writeGpioValues();
  } else {
    writeRow();
  }
}

namespace {

template <class Array, class Value>
void setQ47RowElement(zelk::Attributes& status, const char* name, std::size_t slot, const Value& value) {
  // Arrays are read, changed in one element and written back whole, so the other slots' entries
  // survive. A missing attribute is skipped, and a short array grows to kCardSlots, which covers
  // the index because only card slots write rows.
  zelk::Attribute* attribute = status.lookup(name);
  if (attribute == nullptr) return;
  Array values;
  if constexpr (std::is_same_v<Array, zelk::StringArray>) {
    values = attribute->getValueAsStringArray();
  } else {
    values = attribute->getValueAsLongArray();
  }
  if (values.size() <= slot) values.resize(kCardSlots);
  values[slot] = value;
  attribute->setValue(values);
}

void setQ47Value(zelk::Attributes& status, const char* name, std::int32_t value) {
  if (zelk::Attribute* attribute = status.lookup(name)) attribute->setValue(value);
}

void setQ47Value(zelk::Attributes& status, const char* name, const std::wstring& value) {
  if (zelk::Attribute* attribute = status.lookup(name)) attribute->setValue(value);
}

}  // namespace

void Q47Slot::writeRow() {
  auto& status = *context_.status;
  const Q47Card* card = card_.get();
  std::wstring state = L"error";
  // Without flagB_ the state stays "error" even with a card present. With it, a card that has
  // fewer ports than channels is "blocked", for instance 4 source ports for 8 inputs, and an empty
  // slot is "ok".
  if (flagB_) {
    state = card != nullptr && (card->sourcePortCount() < card->inputs() || card->targetPortCount() < card->outputs())
                ? L"blocked"
                : L"ok";
  }
  setQ47RowElement<zelk::StringArray>(status, "Card Types", slot_, card != nullptr ? card->name() : std::wstring());
  setQ47RowElement<zelk::LongArray>(status, "Card Ids", slot_, card != nullptr ? std::int32_t{card->classType()} : 0);
  setQ47RowElement<zelk::StringArray>(status, "Card States", slot_, state);
  setQ47RowElement<zelk::LongArray>(status, "Card Inputs", slot_, card != nullptr ? card->sourcePortCount() : 0);
  setQ47RowElement<zelk::LongArray>(status, "Card Outputs", slot_,
                                    card != nullptr ? std::min(card->targetPortCount(), card->outputs()) : 0);
  setQ47RowElement<zelk::LongArray>(status, "Card Width", slot_, card != nullptr ? card->width() : 1);
}

void Q47Slot::writeGpioValues() {
  auto& status = *context_.status;
  const Q47Card* card = card_.get();
  setQ47Value(status, "GPIO Type", card != nullptr ? card->name() : std::wstring());
  setQ47Value(status, "GPIO Id", card != nullptr ? std::int32_t{card->classType()} : 0);
  setQ47Value(status, "GPIO State", std::wstring(flagB_ ? L"ok" : L"error"));
  setQ47Value(status, "GPIO Inputs", card != nullptr ? card->inputs() : 0);
  setQ47Value(status, "GPIO Outputs", card != nullptr ? card->outputs() : 0);
  setQ47Value(status, "GPIO Width", card != nullptr ? card->width() : 1);
}

void Q47SlotAllocation::apply(std::uint8_t field, std::span<const std::uint8_t> payload,
                              std::span<Q47Slot* const> slots) {
  std::uint64_t words[2] = {0, 0};
  // The bytes are joined most significant first. A payload of another length leaves both words at
  // zero, so the slots are still reset but receive no channels.
  if (payload.size() == 16) {
    for (int w = 0; w < 2; ++w)
      for (int i = 0; i < 8; ++i)
        words[w] = (words[w] << 8) | payload[static_cast<std::size_t>(w * 8 + i)];
  }
  if (field == kAllocationField1) nextCoreId_ = nextTarget_ = nextGain_ = 0;
  auto counts = [](std::uint64_t word, std::size_t k) {
    // Group 0 is the top 10 bits (shift 54) and group 5 ends at bit 4. A set flag means 8 channels
    // whatever the nibble; otherwise each nibble bit is worth 8. Group 0x031 gives left 16 and
    // right 8, group 0x230 gives left 8 and right 0.
    const auto group = static_cast<std::uint32_t>((word >> (54 - 10 * k)) & 0x3FF);
    auto count = [](bool flag, std::uint32_t nibble) -> std::size_t {
      return flag ? 8 : 8 * static_cast<std::size_t>(std::popcount(nibble));
    };
    return std::pair{count((group & 0x200) != 0, (group >> 4) & 0x0F), count((group & 0x100) != 0, group & 0x0F)};
  };
  auto take = [](const Q47AttributeList& from, std::size_t& next, std::size_t count) {
    Q47AttributeList taken;
    // Stops at the end of the list, so a slot may get fewer than its count: with 20 entries and 16
    // already dealt, a request for 8 yields 4 and later slots get none.
    for (; count > 0 && next < from.size(); --count)
      taken.push_back(from[next++]);
    return taken;
  };
  for (std::size_t k = 0; k < 6 && 2 * k + 1 < slots.size(); ++k) {
    Q47Slot& left = *slots[2 * k];
    Q47Slot& right = *slots[2 * k + 1];
    // The cards are removed before the lists change, since they were built from the old channels.
    left.allocationChanged();
    right.allocationChanged();
    const auto [leftIds, rightIds] = counts(words[0], k);
    const auto [leftOut, rightOut] = counts(words[1], k);
    Q47AttributeList taken[2][3];
    // The order of these calls decides who gets which channel, as each call advances a shared
    // counter: left before right, pair after pair. Targets and gains have separate counters but
    // use the same counts from the second word.
    taken[0][0] = take(coreIds_, nextCoreId_, leftIds);
    taken[1][0] = take(coreIds_, nextCoreId_, rightIds);
    taken[0][1] = take(targets_, nextTarget_, leftOut);
    taken[1][1] = take(targets_, nextTarget_, rightOut);
    taken[0][2] = take(gains_, nextGain_, leftOut);
    taken[1][2] = take(gains_, nextGain_, rightOut);
    Q47Slot* pair[2] = {&left, &right};
    for (int side = 0; side < 2; ++side) {
      Q47AttributeList* lists[3] = {&pair[side]->coreIds(), &pair[side]->targets(), &pair[side]->gains()};
      for (int list = 0; list < 3; ++list) {
        // Field 1 replaces the slot's lists and field 2 appends to them, so a slot given 8 Core
        // Ids by each ends up with 16.
        if (field == kAllocationField1) lists[list]->clear();
        lists[list]->insert(lists[list]->end(), taken[side][list].begin(), taken[side][list].end());
      }
    }
  }
}

Q47ModuleSlots::Q47ModuleSlots(std::uint8_t module, Q47ModuleContext& context, Q47AttributeList coreIds,
                               Q47AttributeList targets, Q47AttributeList gains)
    : module_(module), allocation_(std::move(coreIds), std::move(targets), std::move(gains)) {
  for (std::uint8_t n = 0; n < kCardSlots; ++n) {
    slots_[n] = std::make_unique<Q47Slot>(module, n, n % 2 == 0 ? Q47SlotSide::Left : Q47SlotSide::Right, context);
    // cardSlots_ omits the GPIO slot, which keeps allocation and reset away from it.
    cardSlots_[n] = slots_[n].get();
  }
  slots_[kGpioSlot] = std::make_unique<Q47Slot>(module, kGpioSlot, Q47SlotSide::Gpio, context);
  for (std::uint8_t n = 0; n < kCardSlots; n += 2) {
    slots_[n]->setPartner(slots_[n + 1].get());
    slots_[n + 1]->setPartner(slots_[n].get());
  }
}

Q47ModuleSlots::~Q47ModuleSlots() = default;

void Q47ModuleSlots::status(const Q47StatusMessageToHost& reply) {
  if (reply.slot() <= kGpioSlot) slots_[reply.slot()]->statusReceived(reply.payload());
}

void Q47ModuleSlots::command(const Q47CommandMessageToHost& reply) {
  // Tested first because the allocation fields arrive as command replies too, with their field
  // number in place of a slot.
  if (reply.slot() == kAllocationField1 || reply.slot() == kAllocationField2) {
    allocation_.apply(reply.slot(), reply.payload(), cardSlots_);
  } else if (reply.slot() <= kGpioSlot) {
    slots_[reply.slot()]->commandFieldReceived(reply.payload());
  }
}

void Q47ModuleSlots::fumble(const Q47FumbleMessageToHost& reply) {
  if (reply.slot() <= kGpioSlot) slots_[reply.slot()]->fumbleReceived(reply);
}

// k runs from 0 to 5; beyond that, at() throws. List 0 selects the Core Ids, 1 the targets and any
// other value the gains.
Q47AttributeList Q47ModuleSlots::doubleSlotList(std::size_t k, int list) const {
  Q47AttributeList joined;
  for (std::size_t side = 0; side < 2; ++side) {
    Q47Slot& slot = *slots_.at(2 * k + side);
    const Q47AttributeList& part = list == 0 ? slot.coreIds() : list == 1 ? slot.targets() : slot.gains();
    joined.insert(joined.end(), part.begin(), part.end());
  }
  return joined;
}

void Q47ModuleSlots::requestFumbles() {
  for (auto& slot : slots_)
    slot->requestFumble();
}

void Q47ModuleSlots::reset() {
  for (Q47Slot* slot : cardSlots_)
    slot->moduleReset();
}

}  // namespace q47
