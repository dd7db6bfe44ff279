// The slots of a module fed with the module's replies: the allocation of
// the core's channels, which slot creates which card, type changes,
// restarts and the status rows.

#include "Q47MessagesToHost.h"
#include "q47/Q47Frame.h"
#include "q47_fixture.h"

namespace q47test {
namespace {

// The data bytes of a slot reply: the slot, then the payload as nibbles.
Bytes slotReply(std::uint8_t slot, const Bytes& payload) {
  Bytes data{slot};
  for (std::uint8_t byte : payload) {
    data.push_back(static_cast<std::uint8_t>(byte >> 4));
    data.push_back(static_cast<std::uint8_t>(byte & 0x0F));
  }
  return data;
}

// An allocation field: word 1 (Core Ids) and word 2 (Targets, Gains), each
// with the ten-bit groups of double slots 0..5 (left flag, right flag, left
// nibble, right nibble).
Bytes allocation(const std::array<std::uint16_t, 6>& ids, const std::array<std::uint16_t, 6>& outputs) {
  Bytes bytes;
  for (const auto* groups : {&ids, &outputs}) {
    std::uint64_t word = 0;
    // Group 0 lands in bits 63 to 54, group 5 in bits 13 to 4, and the low four bits stay zero.
    // With group 0 at 0x205 and group 1 at 0 the word starts with the bytes 0x81, 0x40.
    for (std::size_t k = 0; k < 6; ++k)
      word |= std::uint64_t{(*groups)[k] & 0x3FFU} << (54 - 10 * k);
    for (int i = 7; i >= 0; --i)
      bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
  }
  return bytes;
}

// Flags of a ten-bit group; each gives eight channels to its slot of the pair, so kBoth8 in group
// 2 serves slots 4 and 5.
constexpr std::uint16_t kLeft8 = 0x200;
constexpr std::uint16_t kRight8 = 0x100;
constexpr std::uint16_t kBoth8 = 0x300;

// Feeds parsed messages straight into Q47ModuleSlots and reads the outcome from the slots, the
// status rows and the frames kept in sender_. The base fixture is built first, so the initialisers
// may call core().
class Slots : public Q47CardFixture {
 protected:
  Slots() : ids_(core(96)), targets_(core(96)), gains_(core(96)) {}

  std::unique_ptr<q47::Q47ModuleSlots> module(std::uint8_t number = 0) {
    return std::make_unique<q47::Q47ModuleSlots>(number, module_, ids_, targets_, gains_);
  }
  void status(q47::Q47ModuleSlots& slots, std::uint8_t slot, const Bytes& payload) {
    slots.status(q47::Q47StatusMessageToHost(slots.module(), slotReply(slot, payload)));
  }
  void allocate(q47::Q47ModuleSlots& slots, std::uint8_t field, const Bytes& payload) {
    slots.command(q47::Q47CommandMessageToHost(slots.module(), slotReply(field, payload)));
  }
  // One data byte, not split into nibbles: the slot in the low bits, 0x20 added for a good slot,
  // so slot 3 gives 0x23 or 0x03.
  void fumble(q47::Q47ModuleSlots& slots, std::uint8_t slot, bool ok) {
    slots.fumble(q47::Q47FumbleMessageToHost(slots.module(), static_cast<std::uint8_t>(slot | (ok ? 0x20 : 0))));
  }
  // An id that is not in the list gives the list's size, 96, so a comparison with a real index
  // fails.
  std::size_t indexOf(zelk::Attribute* id) const {
    return static_cast<std::size_t>(std::find(ids_.begin(), ids_.end(), id) - ids_.begin());
  }
  bool sent(const q47::Q47MessageFromHostBase& message) const {
    return std::find(sender_.frames.begin(), sender_.frames.end(), message.bytes()) != sender_.frames.end();
  }

  q47::Q47AttributeList ids_, targets_, gains_;
};

TEST_F(Slots, AllocationDealsTheChannelsOutInSlotOrder) {
  auto slots = module();
  // The left flag gives slot 0 the ids 0 to 7. The right nibble 0101 has two bits set, so slot 1
  // takes 16, ids 8 to 23. Group 2 then gives 24 to 31 to slot 4 and 32 to 39 to slot 5.
  allocate(*slots, q47::kAllocationField1, allocation({kLeft8 | 0x05, 0, kBoth8}, {0, 0x010, 0}));
  EXPECT_EQ(slots->slot(0).coreIds().size(), 8U);
  EXPECT_EQ(slots->slot(1).coreIds().size(), 16U);
  EXPECT_EQ(indexOf(slots->slot(1).coreIds().front()), 8U);
  EXPECT_EQ(slots->slot(4).coreIds().size(), 8U);
  EXPECT_EQ(indexOf(slots->slot(5).coreIds().front()), 32U);
  EXPECT_EQ(slots->slot(2).targets().size(), 8U) << "left nibble 0001 of group 1";
  EXPECT_EQ(slots->slot(2).gains().size(), 8U);
  EXPECT_EQ(stateAt(0), L"ok") << "an allocation marks every slot usable";

  // Field 14 continues the counters and adds to the lists.
  allocate(*slots, q47::kAllocationField2, allocation({kLeft8}, {}));
  // The first field dealt out 40 ids, so slot 0 gains 40 to 47 beside its first eight.
  EXPECT_EQ(slots->slot(0).coreIds().size(), 16U);
  EXPECT_EQ(indexOf(slots->slot(0).coreIds().back()), 47U);
  // A field of another length counts as two zero words; beyond the list's end a slot gets fewer.
  allocate(*slots, q47::kAllocationField1, Bytes{1, 2, 3});
  EXPECT_TRUE(slots->slot(0).coreIds().empty());
  // Field 13 starts over at id 0: slots 0 and 1 take 32 each, slot 2 takes the last 32, and the 32
  // asked for slot 5 find none left.
  allocate(*slots, q47::kAllocationField1, allocation({0xFF, 0xF0, 0x0F}, {}));
  EXPECT_EQ(slots->slot(2).coreIds().size(), 32U);
  EXPECT_EQ(slots->slot(5).coreIds().size(), 0U) << "96 ids: the list ends before slot 5";
}

TEST_F(Slots, DoubleCardsHalvesAndTheirIds) {
  auto slots = module();
  allocate(*slots, q47::kAllocationField1, allocation({0, kBoth8, kLeft8, kLeft8}, {}));
  status(*slots, 3, statusHeader(24, 0x88, 1, 6, true));
  EXPECT_EQ(slots->slot(3).card(), nullptr) << "a double card in an odd slot";
  // Units are pairs here, so 0x88 reports 16 channels in and 16 out. Slots 2 and 3 hold eight ids
  // each, and the card in the even slot takes both sets.
  status(*slots, 2, statusHeader(4, 0x88, 0, 0));
  ASSERT_NE(slots->slot(2).card(), nullptr);
  EXPECT_EQ(slots->slot(2).card()->sourcePortCount(), 16) << "the ids of slots 2 and 3 joined";
  EXPECT_EQ(rowAt("Card Width", 2), 2);

  // Codes 22 and 23 are a left and a right half. Slot 5 has no ids of its own: the eight of slot
  // 4, ids 16 to 23, are split four and four.
  status(*slots, 4, statusHeader(22, 0x20, 8, 0));
  status(*slots, 5, statusHeader(23, 0x20, 8, 0));
  auto* left = dynamic_cast<q47::Q47IOCardBase*>(slots->slot(4).card());
  auto* right = dynamic_cast<q47::Q47IOCardBase*>(slots->slot(5).card());
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->coreIds(), q47::Q47AttributeList(ids_.begin() + 16, ids_.begin() + 20));
  EXPECT_EQ(right->coreIds(), q47::Q47AttributeList(ids_.begin() + 20, ids_.begin() + 24));

  // Six ids in the left slot: neither half.
  slots->slot(6).coreIds().resize(6);
  status(*slots, 6, statusHeader(22, 0x20, 8, 0));
  status(*slots, 7, statusHeader(23, 0x20, 8, 0));
  EXPECT_EQ(slots->slot(6).card(), nullptr);
  EXPECT_EQ(slots->slot(7).card(), nullptr);
  EXPECT_EQ(typeAt(6), L"");
  EXPECT_EQ(rowAt("Card Ids", 6), 0);
  EXPECT_EQ(stateAt(6), L"ok");
}

TEST_F(Slots, ATypeChangeEmptiesTheSlotAndAsksForTheAllocation) {
  auto slots = module();
  allocate(*slots, q47::kAllocationField1, allocation({0, 0, kLeft8}, {}));
  status(*slots, 4, statusHeader(22, 0x20, 8, 0));
  ASSERT_NE(slots->slot(4).card(), nullptr);
  EXPECT_EQ(rowAt("Card Ids", 4), 22);
  sender_.frames.clear();
  // A status with another code only removes the old card and asks for fields 13 and 14, in that
  // order; the new card is built on the next status with that code.
  status(*slots, 4, statusHeader(20, 0x20, 8, 0));
  EXPECT_EQ(slots->slot(4).card(), nullptr);
  EXPECT_EQ(io_->cards().size(), 0U);
  EXPECT_EQ(sender_.frames, (std::vector<Bytes>{q47::Q47ReqSlotCommandFieldMessage(0, 13).bytes(),
                                                q47::Q47ReqSlotCommandFieldMessage(0, 14).bytes()}));
  status(*slots, 4, statusHeader(20, 0x20, 8, 0));
  ASSERT_NE(slots->slot(4).card(), nullptr);
  EXPECT_EQ(slots->slot(4).card()->classType(), 20);
}

TEST_F(Slots, RestartFumblesAndStates) {
  auto slots = module();
  allocate(*slots, q47::kAllocationField1, allocation({kLeft8}, {kLeft8}));
  // Four units of eight make 32 inputs, but the slot holds eight ids: the card is still made, with
  // eight inputs, and the state is blocked.
  status(*slots, 0, statusHeader(2, 0x40, 0, 0, true));  // 32 inputs reported, 8 ports
  EXPECT_EQ(stateAt(0), L"blocked");
  EXPECT_EQ(rowAt("Card Inputs", 0), 8);
  slots->reset();
  EXPECT_EQ(io_->cards().size(), 0U);
  for (std::size_t slot = 0; slot < 12; ++slot)
    EXPECT_EQ(stateAt(slot), L"error") << slot;
  // After a reset a good fumble reply makes the slot ok again and asks for its status, from which
  // a card can be built; a bad one leaves it in error.
  fumble(*slots, 3, true);
  fumble(*slots, 5, false);
  EXPECT_EQ(stateAt(3), L"ok");
  EXPECT_EQ(stateAt(5), L"error");
  EXPECT_TRUE(sent(q47::Q47ReqSlotStatusMessage(0, 3)));
  sender_.frames.clear();
  slots->requestFumbles();
  // One request for each card slot 0 to 11, then one for the GPIO slot 12.
  EXPECT_EQ(sender_.frames.size(), 13U);
  EXPECT_EQ(sender_.frames.back(), q47::Q47ReqFumbleMessage(0, 12).bytes());
}

TEST_F(Slots, PlkxInSlotSevenOfTheLocalUnit) {
  for (std::uint8_t number : {0, 2}) {
    auto slots = module(number);
    allocate(*slots, q47::kAllocationField1, allocation({0, 0, 0, kRight8}, {}));
    status(*slots, 7, statusHeader(56, 0x10, 0, 0, true));
    ASSERT_NE(slots->slot(7).card(), nullptr);
    EXPECT_EQ(slots->slot(7).card()->classType(), number == 0 ? 72 : 56);
    // The module of the round before is destroyed by now, so a count of one also shows that it
    // took its card out of io_.
    EXPECT_EQ(io_->cards().size(), 1U);
  }
}

// Every type code with a class, in a slot that may hold it: the card exists,
// its model card is built, and its row shows its code and width.
TEST_F(Slots, EveryClassInItsSlot) {
  for (const q47::Q47CardType& row : q47::q47CardTypes()) {
    auto slots = module();
    // Eight ids and eight outputs for each of twelve slots use up the 96 entries exactly, so no
    // slot runs short.
    allocate(
        *slots, q47::kAllocationField1,
        allocation({kBoth8, kBoth8, kBoth8, kBoth8, kBoth8, kBoth8}, {kBoth8, kBoth8, kBoth8, kBoth8, kBoth8, kBoth8}));
    std::uint8_t slot = 2;
    if (row.slot == q47::Q47SlotKind::OddHalf) slot = 3;
    if (row.slot == q47::Q47SlotKind::Gpio) slot = 12;
    // The left half, one code lower (22 for 23), goes into slot 2 before the right half arrives in
    // slot 3.
    if (row.slot == q47::Q47SlotKind::OddHalf)
      status(*slots, 2, statusHeader(static_cast<std::uint8_t>(row.code - 1), 0x20, 8, 0));
    // A negative length in the table counts as 0; cast straight to a byte, -1 would become 255.
    const auto commandLength = static_cast<std::uint8_t>(std::max(row.commandLength, 0));
    const auto statusLength = static_cast<std::uint8_t>(std::max(row.statusLength, 0));
    status(*slots, slot, statusHeader(row.code, 0x11, commandLength, statusLength));
    const q47::Q47Card* made = slots->slot(slot).card();
    if (row.behaviour == q47::Q47Behaviour::None) {
      EXPECT_EQ(made, nullptr) << int{row.code};
      continue;
    }
    ASSERT_NE(made, nullptr) << int{row.code} << " " << row.className;
    EXPECT_EQ(made->classType(), row.code);
    EXPECT_EQ(made->width(), row.width);
    EXPECT_TRUE(made->isCreated()) << int{row.code} << " " << row.typeName;
    if (slot == 12) {
      EXPECT_EQ(status_.find("GPIO Id").getValueAsLong(), row.code);
      EXPECT_EQ(status_.find("GPIO Inputs").getValueAsLong(), row.gpioInputs);
    } else {
      EXPECT_EQ(rowAt("Card Ids", slot), row.code);
      EXPECT_EQ(rowAt("Card Width", slot), row.width);
      EXPECT_NE(typeAt(slot), L"");
    }
    // A GPIO slot takes only the GPIO cards; a right slot takes no double card.
    auto other = module();
    status(*other, row.slot == q47::Q47SlotKind::Gpio ? 3 : 12,
           statusHeader(row.code, 0x11, commandLength, statusLength));
    // Checked in both directions, in a module that got no allocation: a GPIO code makes a card in
    // slot 3 too, while the other codes make none in slot 12.
    EXPECT_EQ(other->slot(row.slot == q47::Q47SlotKind::Gpio ? 3 : 12).card() != nullptr,
              row.slot == q47::Q47SlotKind::Gpio)
        << int{row.code};
  }
}

}  // namespace
}  // namespace q47test
