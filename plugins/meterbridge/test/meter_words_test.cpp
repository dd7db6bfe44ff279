// The channel words and the datagram: level, peak and gain-reduction bytes,
// the gate and overload bits, unmapped and missing slots, the order and the
// byte order of the 164 words, and the blank datagram; the client that sends
// a datagram whole or not at all.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "MeterEncoder.h"
#include "Meters.h"
#include "UDPClient.h"
#include "platform/debug_output.h"
#include "zelk/AttributeImpl.h"

namespace meterbridge_words {

using meterbridge::Datagram;
using meterbridge::MeterGroup;
using meterbridge::Meters;
using Long = AttributeLongImpl<1>;

// Puts the bytes together by hand, lowest first, so the result does not depend on the byte order
// of the machine. The top byte is widened to unsigned before its shift, because a value of 0x80 or
// more shifted by 24 would not fit a signed int.
std::uint32_t wordAt(const Datagram& datagram, std::size_t slot) {
  const std::uint8_t* at = datagram.data() + slot * 4;
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// One channel of the map with the categories a case gives values for.
struct ChannelCase {
  const char* what;
  std::vector<std::pair<const char*, std::int32_t>> values;
  // From the lowest byte up: level, peak, gain reduction, then the gate and overload bits. A
  // category without an item leaves 0xFF in its byte, or no bit in the top one. Level 1 gives 127
  // - 1 = 0x7E, but level 27 gives 0x63, which is 99 and not 100, because the conversion
  // truncates. Gain reduction 9 is sent as 9 * 4 = 0x24.
  std::uint32_t word;
};

class ChannelWord : public testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelWord, EncodesTheCategoriesItHas) {
  const ChannelCase& c = GetParam();
  std::vector<std::unique_ptr<Long>> attributes;  // outlive the items that follow them
  Meters meters;
  for (const auto& [category, value] : c.values) {
    attributes.push_back(std::make_unique<Long>("Value", value));
    ASSERT_TRUE(meters.add(MeterGroup::inputs, 0, category, *attributes.back()));
  }
  meters.subscribeAll(true);  // takes the current values
  // Starts zeroed, so each 0xFF expected in a word must have been written by the encoder.
  Datagram datagram{};
  meterbridge::encodeMeters(meters, datagram);
  EXPECT_EQ(wordAt(datagram, 0), c.word) << std::hex << wordAt(datagram, 0);
}

// The gate bits need the "Gate On/Off" item: its value 0 gives 0x08 whatever the gate says, its
// value 1 gives 0x01, 0x02 or 0x04 for gate states 0, 1 and 2. Overload adds 0x10 only at exactly
// 1, so with gate state 1 the top byte is 0x10 + 0x02 = 0x12, and with the gate off 0x18. Tests
// are named by index because the descriptions contain spaces, which gtest does not accept in a
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelWord,
    testing::Values(
        ChannelCase{"level 0 is the bottom", {{"Level", 0}}, 0x00FFFF7Fu},
        ChannelCase{"level 1", {{"Level", 1}}, 0x00FFFF7Eu},
        ChannelCase{"level 27 truncates one lower", {{"Level", 27}}, 0x00FFFF63u},
        ChannelCase{"level 127 is full scale", {{"Level", 127}}, 0x00FFFF00u},
        ChannelCase{"peak in byte 1", {{"Level", 127}, {"Peak", 27}}, 0x00FF6300u},
        ChannelCase{"grm times four", {{"Level", 0}, {"Peak", 0}, {"Grm", 9}}, 0x00247F7Fu},
        ChannelCase{"no grm item sends 0xFF", {{"Level", 0}, {"Peak", 0}}, 0x00FF7F7Fu},
        ChannelCase{"gate off whatever the gate", {{"Gate", 1}, {"Gate On/Off", 0}}, 0x08FFFFFFu},
        ChannelCase{"gate on, state 0", {{"Gate", 0}, {"Gate On/Off", 1}}, 0x01FFFFFFu},
        ChannelCase{"gate on, state 1", {{"Gate", 1}, {"Gate On/Off", 1}}, 0x02FFFFFFu},
        ChannelCase{"gate on, state 2", {{"Gate", 2}, {"Gate On/Off", 1}}, 0x04FFFFFFu},
        ChannelCase{"gate on, unknown state", {{"Gate", 3}, {"Gate On/Off", 1}}, 0x00FFFFFFu},
        ChannelCase{"gate without its switch", {{"Gate", 1}}, 0x00FFFFFFu},
        ChannelCase{"overload with a gate bit", {{"Gate", 1}, {"Gate On/Off", 1}, {"Overload", 1}}, 0x12FFFFFFu},
        ChannelCase{"overload with gate off", {{"Gate", 0}, {"Gate On/Off", 0}, {"Overload", 1}}, 0x18FFFFFFu},
        ChannelCase{"overload other than 1", {{"Overload", 2}}, 0x00FFFFFFu}),
    [](const testing::TestParamInfo<ChannelCase>& info) { return "Case" + std::to_string(info.index); });

// Inputs fill slots 0 to 127, buses 128 to 159 and masters start at 160. An unmapped slot reads
// 0x0000FFFF, which differs from a mapped channel without gain reduction in byte 2: 0x00 there
// instead of 0xFF.
TEST(MeterDatagram, PlacesInputsBusesAndMastersAndMarksUnmappedSlots) {
  // Declared before the meters and so destroyed after them, because the items refer to these
  // attributes.
  Long input("Value", 127), lastInput("Value", 127), bus("Value", 0), lateBus("Value", 0), master("Value", 127);
  Meters meters;
  meters.add(MeterGroup::inputs, 0, "Level", input);
  meters.add(MeterGroup::inputs, 127, "Level", lastInput);
  meters.add(MeterGroup::buses, 31, "Level", bus);
  meters.add(MeterGroup::buses, 32, "Level", lateBus);  // beyond the 32 buses sent
  meters.add(MeterGroup::masters, 2, "Level", master);
  meters.subscribeAll(true);
  Datagram datagram{};
  meterbridge::encodeMeters(meters, datagram);
  EXPECT_EQ(wordAt(datagram, 0), 0x00FFFF00u);
  EXPECT_EQ(wordAt(datagram, 1), 0x0000FFFFu);
  EXPECT_EQ(wordAt(datagram, 127), 0x00FFFF00u);
  EXPECT_EQ(wordAt(datagram, 128), 0x0000FFFFu);
  EXPECT_EQ(wordAt(datagram, 159), 0x00FFFF7Fu);
  // Bus index 32 would fall on 128 + 32 = 160, the first master, if the encoder did not stop after
  // 32 buses.
  EXPECT_EQ(wordAt(datagram, 160), 0x0000FFFFu);
  EXPECT_EQ(wordAt(datagram, 162), 0x00FFFF00u);
  // The last word follows the three masters and carries the blank value even in a datagram with
  // meters.
  EXPECT_EQ(wordAt(datagram, 163), 0x000000FFu);
  // Little-endian, level first.
  EXPECT_EQ(datagram[0], 0x00);
  // These checks read the raw bytes, because wordAt assumes the very order they are meant to
  // prove.
  EXPECT_EQ(datagram[1], 0xFF);
  EXPECT_EQ(datagram[2], 0xFF);
  EXPECT_EQ(datagram[3], 0x00);
}

// Missing buses must not let the masters move up: the receiver finds a channel only by its
// position.
TEST(MeterDatagram, WithoutBusesSendsUnmappedWordsInTheirPlaceAndBlankIsAllDark) {
  Long input("Value", 0);
  Meters meters;
  meters.add(MeterGroup::inputs, 0, "Level", input);
  Datagram datagram{};
  meterbridge::encodeMeters(meters, datagram);
  for (std::size_t slot = 128; slot < 160; ++slot)
    EXPECT_EQ(wordAt(datagram, slot), 0x0000FFFFu) << slot;
  // Encodes over the datagram just filled, so a word that the blank skipped would still show its
  // old value.
  meterbridge::encodeBlank(datagram);
  for (std::size_t slot = 0; slot < meterbridge::kDatagramWords; ++slot) {
    EXPECT_EQ(wordAt(datagram, slot), 0x000000FFu) << slot;
  }
}

TEST(MeterItems, FollowTheirAttributesOnlyWhileSubscribed) {
  Long level("Value", 5);
  Meters meters;
  meters.add(MeterGroup::inputs, 0, "Level", level);
  const meterbridge::MeterItem& item = *meters.items()[0];
  // The attribute already holds 5, but an item reads 0 until it is subscribed. Encoding before
  // subscribeAll(true) would therefore show every meter at 0.
  EXPECT_EQ(item.value(), 0);
  meters.subscribeAll(true);
  EXPECT_EQ(item.value(), 5);
  level.setValue(std::int32_t{90});
  EXPECT_EQ(item.value(), 90);
  meters.subscribeAll(false);
  level.setValue(std::int32_t{12});
  // Unsubscribing freezes the item at the last value it took; it neither follows to 12 nor falls
  // back to 0.
  EXPECT_EQ(item.value(), 90);
}

TEST(MeterItems, AnUnknownCategoryOrAChannelBeforeAnyGroupAddsNothing) {
  Long value("Value", 1);
  Meters meters;
  // Has to exist before the rejected add, since it is searched below for the trace of the unknown
  // category.
  plat::DebugOutputCapture trace;
  EXPECT_FALSE(meters.add(MeterGroup::inputs, 0, "Loudness", value));
  // The group is none until a channel name has been met, so a meter found that early has no slot
  // to go to.
  EXPECT_FALSE(meters.add(MeterGroup::none, 0, "Level", value));
  EXPECT_EQ(meters.count(), 0u);
  EXPECT_EQ(meters.channel(MeterGroup::inputs, 0), nullptr);
  EXPECT_NE(trace.text().find(L"meter type 'Loudness'"), std::wstring::npos);
}

TEST(MeterItems, ALaterItemOfACategoryReplacesTheEarlierInItsSlot) {
  Long first("Value", 0), second("Value", 127);
  Meters meters;
  meters.add(MeterGroup::inputs, 4, "Level", first);
  meters.add(MeterGroup::inputs, 4, "Level", second);
  meters.subscribeAll(true);
  // The replaced item is still counted; only the slot of the channel points to the later one. The
  // word shows which one is used: value 127 gives 0x00, while the first item's 0 would give 0x7F.
  EXPECT_EQ(meters.count(), 2u);
  EXPECT_EQ(meters.channel(MeterGroup::inputs, 4)->word() & 0xFFu, 0u);
}

// A transport that records each datagram and answers as the case says.
class RecordingTransport final : public meterbridge::DatagramTransport {
 public:
  // The trailing underscore is there because short is a keyword.
  enum class Answer { whole, short_, error };
  explicit RecordingTransport(Answer answer) : answer_(answer) {}
  std::size_t sendTo(const std::uint8_t*, std::size_t length, const std::string& address, std::uint16_t port) override {
    // Recorded before the throw, so a failed attempt counts as a call too.
    calls.push_back(address + ":" + std::to_string(port) + " " + std::to_string(length));
    if (answer_ == Answer::error) throw std::runtime_error("network is unreachable");
    return answer_ == Answer::short_ ? length / 2 : length;
  }
  std::vector<std::string> calls;

 private:
  Answer answer_;
};

// Only the full length counts as sent. A short count and an exception from the transport both come
// back as false with a trace, and the exception does not leave send.
TEST(UDPClient, SendsADatagramWholeOrNotAtAllAndNothingWhileClosed) {
  const std::vector<std::uint8_t> bytes(meterbridge::kDatagramBytes, 0xFF);
  for (auto answer :
       {RecordingTransport::Answer::whole, RecordingTransport::Answer::short_, RecordingTransport::Answer::error}) {
    auto transport = std::make_unique<RecordingTransport>(answer);
    // Taken before the move. Moving the pointer leaves the transport where it is, so the reference
    // holds for as long as the client lives.
    RecordingTransport& seen = *transport;
    meterbridge::UDPClient client(std::move(transport));
    plat::DebugOutputCapture trace;
    EXPECT_FALSE(client.send(bytes.data(), bytes.size()));  // closed
    client.open("10.0.0.255");
    const bool sent = client.send(bytes.data(), bytes.size());
    EXPECT_EQ(sent, answer == RecordingTransport::Answer::whole);
    // One attempt only: the rest of a short send is never sent as a datagram of its own.
    EXPECT_EQ(seen.calls, std::vector<std::string>{"10.0.0.255:3333 656"});
    if (!sent) {
      EXPECT_NE(trace.text().find(L"Meterbridge-UDPClient : send"), std::wstring::npos);
    }
    client.close();
    EXPECT_FALSE(client.send(bytes.data(), bytes.size()));
    // The count is still one: neither the send before open nor the one after close reached the
    // transport.
    EXPECT_EQ(seen.calls.size(), 1u);
  }
}

}  // namespace meterbridge_words
