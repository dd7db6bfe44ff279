// The microphone cards' command images: what each control does to the
// bytes, the gain limits written back, the two-step gain change of the half
// cards, and when an image leaves.

#include <cmath>

#include "Q47MicCards.h"
#include "q47_fixture.h"

namespace q47test {
namespace {

using MicCards = Q47CardFixture;

// Sets the port controls of one card at a time, fires the card tick and checks the command field
// that the recording slot received. A control change only marks the card's image; the field leaves
// on the next tick, so nothing is sent between ticks. Helpers pick a channel's word out of the
// field and compute the expected gain bits, and masks keep gain and switch bits apart.
io::IOCard& itemOf(const q47::Q47Card& card) { return *static_cast<const q47::Q47IOCardBase&>(card).item(); }

// The gain code bits of a half card's channel word.
std::uint16_t halfCardGainBits(std::int32_t gainDb) {
  // The low eight bits of the ten-bit code fill the high byte, bit 9 goes to bit 5 and bit 8 to
  // bit 0. For 8 dB, 0b0111010110 becomes 0xD601. The mask 0xFF21 used below selects just these
  // positions.
  const std::uint16_t code = q47::q47GainCode(gainDb);
  return static_cast<std::uint16_t>(((code & 0xFF) << 8) | (((code >> 9) & 1) << 5) | ((code >> 8) & 1));
}

std::uint16_t wordOf(const Bytes& field, std::size_t channel) {  // channel 3 comes first
  // Channel 0 sits in bytes 6 and 7, high byte first. A field that is too short makes at() throw.
  const std::size_t at = 2 * (3 - channel);
  return static_cast<std::uint16_t>((field.at(at) << 8) | field.at(at + 1));
}

// A gain outside -26 to 60 gets the code of -26, and an unknown code reads back as -26. The round
// trip also proves that the 87 codes differ from each other.
TEST_F(MicCards, GainCodeTableRoundTrips) {
  EXPECT_EQ(q47::q47GainCode(-26), 0b1010000100);
  EXPECT_EQ(q47::q47GainCode(8), 0b0111010110);
  EXPECT_EQ(q47::q47GainCode(60), 0b0110111011);
  EXPECT_EQ(q47::q47GainCode(61), q47::q47GainCode(-26));
  for (std::int32_t gain = -26; gain <= 60; ++gain)
    EXPECT_EQ(q47::q47GainOfCode(q47::q47GainCode(gain)), gain);
  EXPECT_EQ(q47::q47GainOfCode(0), -26);
}

TEST_F(MicCards, HalfCardFoldsEveryControlAndLimitsTheGain) {
  auto mic = card(22, 4);
  ASSERT_NE(mic, nullptr);
  auto& item = itemOf(*mic);
  struct GainCase {
    double audioValue;
    std::int32_t gain;
  };
  // The gain is the control value less 19, cut to a whole number and limited to -26 to 60: 25.9
  // gives 6.9 and so 6, while 100 gives 81 and so 60.
  for (GainCase c : {GainCase{25.9, 6}, GainCase{0, -19}, GainCase{100, 60}, GainCase{-80, -26}}) {
    control(item, 1, "Mic Gain").setValue(c.audioValue);
    tick();  // a step across the range switch takes a second frame
    tick();
    ASSERT_FALSE(cardEvents_.fields.empty());
    EXPECT_EQ(wordOf(cardEvents_.fields.back(), 1) & 0xFF21, halfCardGainBits(c.gain)) << c.audioValue;
    EXPECT_DOUBLE_EQ(control(item, 1, "Mic Gain").getValueAsDouble(), c.audioValue) << "not written back";
    cardEvents_.fields.clear();
  }
  control(item, 2, "48V").setValue(std::int32_t{1});
  control(item, 2, "HPF").setValue(std::int32_t{1});
  control(item, 2, "Limiter").setValue(std::int32_t{1});
  control(item, 2, "Insert").setValue(std::int32_t{3});
  tick();
  ASSERT_EQ(cardEvents_.fields.size(), 1U);
  // 0xDE leaves out bits 5 and 0, which belong to the gain. The 48V switch is 0x40, and Insert
  // uses 0x10 for on and 0x08 for off.
  EXPECT_EQ(wordOf(cardEvents_.fields[0], 2) & 0xDE, 0x80 | 0x40 | 0x10 | 0x04);
  control(item, 2, "Insert").setValue(std::int32_t{2});  // neither on nor off
  tick();
  EXPECT_EQ(wordOf(cardEvents_.fields.back(), 2) & 0x18, 0);
  EXPECT_EQ(wordOf(cardEvents_.fields.back(), 0) & 0xDE, 0x08) << "untouched channels: insert off";
}

// A change from one side of 8 dB to the other must pass through 8 dB in a frame of its own.
// Leaving from 8 dB itself takes one frame.
TEST_F(MicCards, HalfCardStepsAcrossTheRangeSwitchInTwoFrames) {
  auto mic = card(22, 4);
  auto& item = itemOf(*mic);
  for (std::size_t channel = 0; channel < 4; ++channel)
    control(item, channel, "Mic Gain").setValue(27.0);  // 8 dB
  tick();
  cardEvents_.fields.clear();
  // 8 dB to 20 dB: at once.
  control(item, 0, "Mic Gain").setValue(39.0);
  tick();
  ASSERT_EQ(cardEvents_.fields.size(), 1U);
  EXPECT_EQ(wordOf(cardEvents_.fields[0], 0) & 0xFF21, halfCardGainBits(20));
  // 20 dB down to 5 dB, then up again to 20 dB from 5: each through 8 dB, 50 ms apart.
  control(item, 0, "Mic Gain").setValue(24.0);
  tick();
  tick();
  control(item, 0, "Mic Gain").setValue(39.0);
  tick();
  tick();
  // The second change is complete after two ticks, so this third one adds no frame and the total
  // stays at 1 + 2 + 2.
  tick();
  ASSERT_EQ(cardEvents_.fields.size(), 5U);
  EXPECT_EQ(wordOf(cardEvents_.fields[1], 0) & 0xFF21, halfCardGainBits(8));
  EXPECT_EQ(wordOf(cardEvents_.fields[2], 0) & 0xFF21, halfCardGainBits(5));
  EXPECT_EQ(wordOf(cardEvents_.fields[3], 0) & 0xFF21, halfCardGainBits(8));
  EXPECT_EQ(wordOf(cardEvents_.fields[4], 0) & 0xFF21, halfCardGainBits(20));
  EXPECT_EQ(wordOf(cardEvents_.fields[3], 1) & 0xFF21, halfCardGainBits(8)) << "the other channels as they were";
}

TEST_F(MicCards, AHalfCardWithTwoPortsFoldsTwoChannels) {
  auto mic = card(22, 2);
  auto* image = dynamic_cast<q47::Q47CommandImageCard*>(mic.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->watchedChannels(), 2U);
  control(itemOf(*mic), 1, "48V").setValue(std::int32_t{1});
  tick();
  ASSERT_EQ(cardEvents_.fields.size(), 1U);
  EXPECT_EQ(wordOf(cardEvents_.fields[0], 1) & 0x40, 0x40);
  // Channel 3 has no port, so its word stays at insert off with the code for -26 dB, 0x8428.
  EXPECT_EQ(wordOf(cardEvents_.fields[0], 3), static_cast<std::uint16_t>(0x0008 | halfCardGainBits(-26)))
      << "an unwatched channel keeps its construction value";
}

TEST_F(MicCards, HQCardGainPadAndHpfFlags) {
  auto hq = card(57, 16);
  auto& item = itemOf(*hq);
  control(item, 0, "Pad").setValue(std::int32_t{1});
  control(item, 0, "Mic Gain").setValue(70.4);
  // This card writes the limited value back to the control, unlike the half cards.
  EXPECT_DOUBLE_EQ(control(item, 0, "Mic Gain").getValueAsDouble(), 65.0);
  control(item, 0, "HPF").setValue(std::int32_t{1});
  control(item, 9, "HPF").setValue(std::int32_t{1});
  control(item, 3, "48V").setValue(std::int32_t{1});
  tick();
  ASSERT_EQ(cardEvents_.fields.size(), 1U);
  const Bytes& field = cardEvents_.fields[0];
  ASSERT_EQ(field.size(), 18U);
  // With the pad, 65 dB gives k = 65 - 8 = 57, 0b0111001 in seven bits and 0b1001110 reversed. Bit
  // 0 of the same byte is the 48V switch.
  EXPECT_EQ(field[0] >> 1, 0b1001110) << "k = 57 in reversed bit order";
  EXPECT_EQ(field[3] & 1, 1);
  // Two bytes of HPF flags follow the sixteen channel bytes, one bit per channel: channel 0 is bit
  // 0 of the first, channel 9 is bit 1 of the second.
  EXPECT_EQ(field[16], 0x01);
  EXPECT_EQ(field[17], 0x02);
  // The hardware's own bytes replace the channel bytes only, and do not mark a send.
  Bytes readBack(16, 0x00);
  hq->processCommandField(readBack);
  tick();
  EXPECT_EQ(cardEvents_.fields.size(), 1U);
  // update() marks the image, so the next tick sends the bytes read back together with the HPF
  // flags kept from before.
  hq->update();
  tick();
  EXPECT_EQ(cardEvents_.fields.back(), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x02}));
}

TEST_F(MicCards, OtherCardsImagesAndLimits) {
  auto fullRange = card(73, 8);
  control(itemOf(*fullRange), 0, "48V").setValue(std::int32_t{1});
  control(itemOf(*fullRange), 7, "48V").setValue(std::int32_t{1});
  tick();
  // This card has one bit per channel and nothing else, so channels 0 and 7 give 0x81.
  EXPECT_EQ(cardEvents_.fields.back(), Bytes{0x81});
  // The card must go before the next one is made, as both would send into the same recorder.
  fullRange.reset();

  struct Limit {
    std::uint8_t type;
    double set;
    double shown;
    std::uint16_t bits;  // of the channel's word or byte
  };
  // Stage box: d = gain - 9 in reversed order in bits 7..2; Ke1/Ke3k: c = gain + 5;
  // Ke3k HQ: k = gain - 8 with the pad.
  for (Limit c : {Limit{26, 9.9, 10.0, 0x80}, Limit{26, 66.0, 65.0, 0x1C}, Limit{26, 40.7, 40.7, 0xF8},
                  Limit{41, -6.0, -5.0, 0x00}, Limit{105, 58.5, 58.5, 0xFC}, Limit{121, 30.6, 30.0, 0x68}}) {
    cardEvents_.fields.clear();
    auto mic = card(c.type, 16);
    auto& item = itemOf(*mic);
    if (c.type == 121) control(item, 0, "Pad").setValue(std::int32_t{1});
    control(item, 0, "Mic Gain").setValue(c.set);
    EXPECT_DOUBLE_EQ(control(item, 0, "Mic Gain").getValueAsDouble(), c.shown) << int{c.type} << " " << c.set;
    tick();
    ASSERT_FALSE(cardEvents_.fields.empty());
    const Bytes& field = cardEvents_.fields.back();
    const std::uint8_t byte = c.type == 26 ? field.at(1) : field.at(0);
    // Type 121 has seven gain bits, the others six.
    const std::uint8_t mask = c.type == 121 ? 0xFE : 0xFC;
    EXPECT_EQ(byte & mask, c.bits) << int{c.type} << " " << c.set;
  }
}

// The image stays pending until the slot accepts the field. A closed attribute gate or a refused
// send loses nothing, and one accepted send ends the pending state, so the last tick adds no
// frame.
TEST_F(MicCards, TheImageWaitsForBothGates) {
  sendQ47mCommand_->setValue(std::int32_t{0});
  auto mic = card(22, 4);
  control(itemOf(*mic), 0, "48V").setValue(std::int32_t{1});
  tick();
  EXPECT_TRUE(cardEvents_.fields.empty()) << "SendQ47mCommand not 1";
  sendQ47mCommand_->setValue(std::int32_t{1});
  cardEvents_.open = false;  // the send gate drops the frame
  tick();
  EXPECT_TRUE(cardEvents_.fields.empty());
  cardEvents_.open = true;
  tick();
  ASSERT_EQ(cardEvents_.fields.size(), 1U) << "kept pending while the frame was dropped";
  EXPECT_EQ(wordOf(cardEvents_.fields[0], 0) & 0x40, 0x40);
  tick();
  EXPECT_EQ(cardEvents_.fields.size(), 1U);
}

}  // namespace
}  // namespace q47test
