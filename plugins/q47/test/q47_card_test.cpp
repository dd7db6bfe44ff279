// The card base: the status header, the model card it enters, the link
// cards' stage-box mode, and the GPIO cards' contacts.

#include "q47/Q47Frame.h"
#include "q47_fixture.h"

namespace q47test {
namespace {

using Cards = Q47CardFixture;

// The low six bits of byte 0 carry the type's low bits, and bits 5 and 6 of byte 3 its two high
// bits: 0x39 is 57, 0x20 shifted left by one is 64, together 121. The value 56 reads as 72 in
// module 0, slot 7 only, not in module 1 or slot 5. Three bytes are too short for a header and
// give 0.
TEST_F(Cards, StatusHeaderGivesTypeAndChannelCounts) {
  struct Header {
    Bytes payload;
    std::uint8_t module, slot, type;
  };
  for (const Header& h :
       {Header{{0x00, 0x21, 0, 0}, 0, 1, 0}, Header{{0x98, 0x21, 1, 6}, 0, 2, 24}, Header{{0x38, 0x11, 0, 0}, 0, 7, 72},
        Header{{0x38, 0x11, 0, 0}, 1, 7, 56}, Header{{0x38, 0x11, 0, 0}, 0, 5, 56},
        Header{{0x39, 0x11, 0, 0x20}, 0, 3, 121}, Header{{0x98, 0x21, 1}, 0, 2, 0}}) {
    EXPECT_EQ(q47::Q47Card::decodeType(h.payload, h.module, h.slot), h.type)
        << int{h.payload[0]} << " in " << int{h.module} << "/" << int{h.slot};
  }
  auto madi = card(24, 16, 8);
  // Bit 7 of the first byte makes the counts units of eight: 0x21 is 2 * 8 = 16 inputs and 1 * 8 =
  // 8 outputs. Without it, the same byte below gives 2 * 2 and 1 * 2.
  madi->applyStatus(Bytes{0x98, 0x21, 1, 6}, false);
  EXPECT_EQ(madi->inputs(), 16);
  EXPECT_EQ(madi->outputs(), 8);
  madi->applyStatus(Bytes{0x18, 0x21, 1, 6}, false);  // counted in pairs
  EXPECT_EQ(madi->inputs(), 4);
  EXPECT_EQ(madi->outputs(), 2);
  // The port counts stay at the 16 and 8 core channels the card was made with, although the header
  // now announces only 4 and 2.
  EXPECT_EQ(madi->sourcePortCount(), 16);
  EXPECT_EQ(madi->targetPortCount(), 8);
  madi->removeBeforeDelete();
}

// The header 0x20 stands for two pairs of inputs, which is what card(22, 4) already reported.
// Command fields leave on the timer, so they are counted after a tick.
TEST_F(Cards, TheSameStatusTwiceUpdatesAndSendsTheImageAgain) {
  auto mic = card(22, 4);
  tick();
  ASSERT_EQ(cardEvents_.fields.size(), 1U);
  EXPECT_EQ(io_->cards().size(), 1U);
  mic->applyStatus(statusHeader(22, 0x20, 8, 0), false);
  EXPECT_EQ(io_->cards().size(), 1U) << "update, not a second card";
  tick();
  EXPECT_EQ(cardEvents_.fields.size(), 2U);
  // Takes the card out of the I/O model, as the count below shows, and has to be called while the
  // card object still exists.
  mic->removeBeforeDelete();
  EXPECT_EQ(io_->cards().size(), 0U);
}

// Attaching a stage box removes the model card and changes the name; detaching brings both back.
// The name is saved first, to compare it with the one after the return.
TEST_F(Cards, MadiCardLeavesTheTreeWhileAStageBoxUsesIt) {
  auto madi = card(24, 16, 16);
  ASSERT_EQ(io_->cards().size(), 1U);
  const std::wstring name = madi->name();
  madi->stageboxAttached();
  EXPECT_EQ(io_->cards().size(), 0U);
  EXPECT_EQ(madi->name(), L"MADI - STAGE BOX");
  EXPECT_EQ(madi->sourcePortCount(), madi->inputs());
  madi->stageboxDetached();
  EXPECT_EQ(io_->cards().size(), 1U);
  EXPECT_EQ(madi->name(), name);
  madi->removeBeforeDelete();
}

TEST_F(Cards, DanteMadiCardFollowsTheSelectorAndGoesWithItsModelCard) {
  const q47::Q47CardType& row = *q47::findQ47CardType(67);
  // The card keeps the address of this variable, so a new value shows in name() without another
  // status reply. It must outlive the cards made below.
  std::int32_t selector = 0;
  for (bool stagebox : {false, true}) {
    q47::Q47CardArguments arguments{core(16), core(16), core(16), stagebox, &selector};
    auto link = q47::makeQ47Card(row, 0, 0, cards_, arguments);
    // Type 67 is split into 3 in byte 0 and 0x20 in byte 3. 0x88 with the eights flag announces 8
    // * 8 = 64 channels each way.
    link->applyStatus(statusHeader(67, 0x88, 1, 6, true), false);
    EXPECT_EQ(io_->cards().size(), stagebox ? 0U : 1U);
    // The pass before left the selector at 5.
    selector = 0;
    EXPECT_EQ(link->name(), stagebox ? L"DANTE Stagebox" : L"[DANTE] / MADI");
    selector = 1;
    EXPECT_EQ(link->name(), stagebox ? L"MADI Stagebox" : L"DANTE / [MADI]");
    // Neither 0 nor 1: no side is bracketed, and the stage-box card gets the same name.
    selector = 5;
    EXPECT_EQ(link->name(), L"DANTE / MADI");
    if (!stagebox) {
      link->stageboxAttached();  // keeps its model card
      EXPECT_EQ(io_->cards().size(), 1U);
      EXPECT_EQ(link->sourcePortCount(), link->inputs());
    }
    link->removeBeforeDelete();
    EXPECT_EQ(io_->cards().size(), 0U) << "no card left behind";
  }
  // Without a selector the name is the one for value 0.
  q47::Q47CardArguments noSelector{core(16), core(16), core(16)};
  auto link = q47::makeQ47Card(row, 0, 0, cards_, noSelector);
  link->applyStatus(statusHeader(67, 0x88, 1, 6, true), false);
  EXPECT_EQ(link->name(), L"[DANTE] / MADI");
  link->removeBeforeDelete();
}

// Ports are counted inputs first: on the type 7 card 0 to 15 are inputs and 16 to 31 outputs, so
// 16 + 9 is output 9.
zelk::Attribute& contact(gpio::GPIOCard& card, std::size_t port) {
  return card.ports().getAt(port).getAttributes().find("Contact");
}

TEST_F(Cards, GpioCardContactsInAndOut) {
  auto gpioCard = card(7, 0);
  // The cast is not checked at run time; it holds because type 7 is a GPIO card.
  auto* item = static_cast<q47::Q47GPIOCardBase&>(*gpioCard).item();
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->ports().getCount(), 32U);
  Bytes reply = statusHeader(7, 0, 2, 2);
  // A contact is closed when its bit is 0, and the first byte holds inputs 0 to 7: 0xFE has only
  // bit 0 clear, so only input 0 reads 1.
  reply.insert(reply.end(), {0xFE, 0xFF});
  gpioCard->applyStatus(reply, false);
  EXPECT_EQ(contact(*item, 0).getValueAsLong(), 1);
  for (std::size_t input = 1; input < 16; ++input)
    EXPECT_EQ(contact(*item, input).getValueAsLong(), 0) << input;
  reply.push_back(0);  // three bytes: not this card's field
  gpioCard->applyStatus(Bytes{reply.begin(), reply.end()}, false);
  EXPECT_EQ(contact(*item, 0).getValueAsLong(), 1);

  // Lets the field still waiting from the set-up go out, so that it is not counted below.
  tick();
  cardEvents_.fields.clear();
  // With 0 the tick sends nothing, but the change is kept: after the switch back to 1 the next
  // tick sends it. Output 9 is bit 9 of 16, 0x0200, and leaves as 0x02, 0x00.
  sendQ47mCommand_->setValue(std::int32_t{0});
  contact(*item, 16 + 9).setValue(std::int32_t{1});
  tick();
  EXPECT_TRUE(cardEvents_.fields.empty());
  sendQ47mCommand_->setValue(std::int32_t{1});
  tick();
  EXPECT_EQ(cardEvents_.fields, (std::vector<Bytes>{{0x02, 0x00}}));
  // The module's own outputs, highest byte first, replace the image.
  gpioCard->processCommandField(Bytes{0x80, 0x01});
  // The field sent next no longer has output 9 set, as 0x8001 has taken the place of 0x0200.
  gpioCard->update();
  tick();
  EXPECT_EQ(cardEvents_.fields.back(), (Bytes{0x80, 0x01}));
  gpioCard->removeBeforeDelete();
  EXPECT_EQ(gpio_->cards().size(), 0U);
}

// Module and slot together form the key: the repeated call for module 0 posts nothing, while the
// same slot in module 3 posts again. Module 0 is named "Local I/O", module 3 "Stagebox R03".
TEST_F(Cards, ACardTheModelRefusesIsToldOncePerSlot) {
  std::vector<std::wstring> posted;
  q47::Q47ModelWarnings warnings(
      [&](const std::wstring& category, const std::wstring& text) { posted.push_back(category + L": " + text); });
  warnings.refused("LUMNET LINK", 0, 4);
  warnings.refused("LUMNET LINK", 0, 4);
  warnings.refused("LUMNET LINK", 3, 4);
  ASSERT_EQ(posted.size(), 2U);
  EXPECT_EQ(posted[0], L"Local I/O: card \"LUMNET LINK\" in slot 4 has no definition");
  EXPECT_EQ(posted[1].substr(0, 13), L"Stagebox R03:");
}

}  // namespace
}  // namespace q47test
