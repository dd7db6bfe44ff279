// The property map: value sizes, conversions and the sink operation of each
// address, and model names of device class identifiers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CidText.h"
#include "shurelink/DmpAddresses.h"

namespace shurelink {
namespace {

using acn::test::cidOf;

// Records every call as one line: "operation cid [channel] value".
class RecordingEvents : public IShureLinkEvents {
public:
    // Lines are kept in call order. The tests compare whole vectors or check the size first, so an
    // extra call fails a test just as a missing one does.
    std::vector<std::string> calls;

    // The text is kept verbatim, so a newline at the end of a log message is part of the recorded
    // line and has to appear in the expected string.
    void onLog(std::string text) override { calls.push_back("onLog " + text); }
    void onDeviceConnected(std::string c, std::string m) override { dev("onDeviceConnected", c, m); }
    void onDeviceDisconnected(std::string c, std::string m) override { dev("onDeviceDisconnected", c, m); }
    void onDeviceRefused(std::string c, std::string m) override { dev("onDeviceRefused", c, m); }
    void onTick() override { calls.push_back("onTick"); }
    void onDeviceText1000000(std::string c, std::string t) override { dev("onDeviceText1000000", c, t); }
    void onDeviceText1000012(std::string c, std::string t) override { dev("onDeviceText1000012", c, t); }
    void onDeviceTextReserved(std::string c, std::string t) override { dev("onDeviceTextReserved", c, t); }
    void onChannelText2000001(std::string c, std::uint8_t ch, std::string t) override { chan("onChannelText2000001", c, ch, t); }
    void onChannelByte2000102(std::string c, std::uint8_t ch, std::uint8_t v) override { chan("onChannelByte2000102", c, ch, v); }
    void onChannelByte2000104(std::string c, std::uint8_t ch, std::uint8_t v) override { chan("onChannelByte2000104", c, ch, v); }
    void onChannelLong2000114(std::string c, std::uint8_t ch, std::uint32_t v) override { chan("onChannelLong2000114", c, ch, v); }
    void onChannelLong2000118(std::string c, std::uint8_t ch, std::uint32_t v) override { chan("onChannelLong2000118", c, ch, v); }
    void onChannelLong200011A(std::string c, std::uint8_t ch, std::uint32_t v) override { chan("onChannelLong200011A", c, ch, v); }
    void onChannelByte2000120(std::string c, std::uint8_t ch, std::uint8_t v) override { chan("onChannelByte2000120", c, ch, v); }
    void onChannelByte2000610(std::string c, std::uint8_t ch, std::uint8_t v) override { chan("onChannelByte2000610", c, ch, v); }
    void onChannelValueReserved(std::string c, std::uint8_t ch, std::uint32_t v) override { chan("onChannelValueReserved", c, ch, v); }
    void onChannelByte2000613(std::string c, std::uint8_t ch, std::uint8_t v) override { chan("onChannelByte2000613", c, ch, v); }
    void onChannelText2000802(std::string c, std::uint8_t ch, std::string t) override { chan("onChannelText2000802", c, ch, t); }
    void onChannelLong2000804(std::string c, std::uint8_t ch, std::uint32_t v) override { chan("onChannelLong2000804", c, ch, v); }
    void onChannelByte200080E(std::string c, std::uint8_t ch, std::uint8_t v) override { chan("onChannelByte200080E", c, ch, v); }
    void onChannelWord2000810(std::string c, std::uint8_t ch, std::uint16_t v) override { chan("onChannelWord2000810", c, ch, v); }
    void onChannelWord2000812(std::string c, std::uint8_t ch, std::uint16_t v) override { chan("onChannelWord2000812", c, ch, v); }
    void onChannelWord2000813(std::string c, std::uint8_t ch, std::uint16_t v) override { chan("onChannelWord2000813", c, ch, v); }
    void onChannelByte2000815(std::string c, std::uint8_t ch, std::uint8_t v) override { chan("onChannelByte2000815", c, ch, v); }
    void onChannelByte2001100(std::string c, std::uint8_t ch, std::uint8_t v) override { chan("onChannelByte2001100", c, ch, v); }
    void onChannelWord200110A(std::string c, std::uint8_t ch, std::uint16_t v) override { chan("onChannelWord200110A", c, ch, v); }
    void onChannelByte200081B(std::string c, std::uint8_t ch, std::uint8_t v) override { chan("onChannelByte200081B", c, ch, v); }

private:
    // Device operations record no channel field, which tells them apart from channel operations
    // even where the text is the same.
    void dev(const char* op, const std::string& cid, const std::string& text)
    {
        calls.push_back(std::string(op) + " " + cid + " " + text);
    }
    // Text values and numbers both end up in this overload. An empty text still leaves the space
    // after the channel, so the expected line then ends in a blank.
    void chan(const char* op, const std::string& cid, unsigned ch, const std::string& text)
    {
        calls.push_back(std::string(op) + " " + cid + " " + std::to_string(ch) + " " + text);
    }
    // Chosen by overload resolution for every integer value. Bytes and words widen to 32 bits and
    // are printed in decimal, so 0xFE is recorded as 254 and not as a character.
    void chan(const char* op, const std::string& cid, unsigned ch, std::uint32_t value)
    {
        chan(op, cid, ch, std::to_string(value));
    }
};

// Upper-case with dashes on purpose: the expected lines are built from this text, so the decoder
// has to hand the sink the identifier in exactly this form.
const char* kCid = "00112233-4455-6677-8899-AABBCCDDEEFF";

// GoogleTest builds a new fixture for each test, so no recorded call carries over from one test to
// the next.
class PropertyMap : public ::testing::Test {
protected:
    // Has to stay ahead of the decoder, whose initialiser takes its address. Members are built in
    // this order and destroyed in reverse, so the sink outlives the decoder that points at it.
    RecordingEvents events;
    DmpAddressDecoder decoder{&events};

    // Feeds one property value to the decoder and returns just the lines this call produced; the
    // list is cleared first. The byte vector may be empty, which passes a length of zero.
    std::vector<std::string> dispatch(std::uint32_t address, std::vector<std::uint8_t> bytes)
    {
        events.calls.clear();
        // A true result says nothing about whether an operation was called: it is expected for
        // silent and unknown addresses too.
        EXPECT_TRUE(decoder.dispatch(cidOf(kCid), address, bytes.data(), bytes.size()));
        return events.calls;
    }
};

// Bits 16 to 23 of a 0x2 address hold the channel and must not affect the size. 0x2FF0104 is
// channel 255 of 0x2000104 and has the same size, 1.
TEST_F(PropertyMap, SizesWithAndWithoutChannelBits)
{
    struct Case {
        std::uint32_t address;
        std::uint16_t size;
    };
    // 0xFFFF is what the text addresses, such as 0x1000000 and 0x2000802, report in place of a
    // fixed size. It is not a byte count: texts are cut at 256 bytes.
    const Case cases[] = {
        {0x1000000, 0xFFFF}, {0x1000004, 8},      {0x1000012, 0xFFFF}, {0x1000021, 1},
        {0x1000027, 1},      {0x1400112, 0xFFFF}, {0x2000001, 0xFFFF}, {0x2010001, 0xFFFF},
        {0x2000101, 4},      {0x2020102, 1},      {0x2FF0104, 1},      {0x2030113, 4},
        {0x2010114, 4},      {0x2000118, 4},      {0x200011A, 4},      {0x2000120, 1},
        {0x2000610, 1},      {0x2000612, 1},      {0x2010613, 2},      {0x2000802, 0xFFFF},
        {0x2000804, 4},      {0x200080E, 1},      {0x2000810, 2},      {0x2000812, 2},
        {0x2000813, 2},      {0x2000815, 1},      {0x200081B, 1},      {0x2001100, 1},
        {0x203110A, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decoder.valueSize(c.address), c.size) << std::hex << c.address;
    // Looking up a known size must leave the sink alone; a log line here would mean that one of
    // the addresses above was not recognised.
    EXPECT_TRUE(events.calls.empty());
}

TEST_F(PropertyMap, UnknownAddressesGiveZeroAndAreLoggedEachTime)
{
    // A device-wide address carrying a channel number is not a device-wide property.
    const std::uint32_t unknown[] = {0x1010004, 0x1000001, 0x2000103, 0x3000102, 0x0};
    for (std::uint32_t address : unknown) {
        // Cleared for each address, so that the size check below proves one log line per lookup
        // and not a running total.
        events.calls.clear();
        EXPECT_EQ(decoder.valueSize(address), 0) << std::hex << address;
        // ASSERT and not EXPECT, because the next check reads the first element and the list may
        // be empty.
        ASSERT_EQ(events.calls.size(), 1u);
        EXPECT_EQ(events.calls[0],
                  "onLog PROT : Unimplemented DMP address :" + DmpAddressDecoder::addressText(address) + "\n");
    }
    // The same address twice gives two identical lines: the decoder does not remember what it has
    // already reported.
    events.calls.clear();
    decoder.valueSize(0x1010004);
    decoder.valueSize(0x1010004);
    EXPECT_EQ(events.calls, std::vector<std::string>(2, "onLog PROT : Unimplemented DMP address :1010004\n"));
    // Address text is lower-case hex with no prefix and no padding, so zero is a single digit.
    EXPECT_EQ(DmpAddressDecoder::addressText(0x200011A), "200011a");
    EXPECT_EQ(DmpAddressDecoder::addressText(0), "0");
}

// Values arrive with the high byte first: 00 00 01 2C is 300. The channel comes from bits 16 to 23
// and goes to the sink as its own argument, so the operation is the same for every channel.
TEST_F(PropertyMap, ValuesReachTheirOperationsConverted)
{
    const std::string c = kCid;
    struct Case {
        std::uint32_t address;
        std::vector<std::uint8_t> bytes;
        std::string call;
    };
    // Two rows differ from the plain pattern. Address 0x2010612 reports through the operation
    // named after 2000104. Address 0x2000613 has size 2 but a byte operation, which receives the
    // high byte: 12 34 gives 0x12, or 18. Short input is filled up at the low end, so 01 02 for a
    // four-byte value becomes 0x01020000, or 16908288.
    const Case cases[] = {
        {0x2010114, {0x00, 0x00, 0x01, 0x2C}, "onChannelLong2000114 " + c + " 1 300"},
        {0x2010612, {0x05}, "onChannelByte2000104 " + c + " 1 5"},
        {0x2020104, {0xFE}, "onChannelByte2000104 " + c + " 2 254"},
        {0x2000102, {0x80}, "onChannelByte2000102 " + c + " 0 128"},
        {0x2030118, {0xFF, 0xFF, 0xFF, 0xFF}, "onChannelLong2000118 " + c + " 3 4294967295"},
        {0x200011A, {0x01, 0x02, 0x03, 0x04}, "onChannelLong200011A " + c + " 0 16909060"},
        {0x2000120, {0x07}, "onChannelByte2000120 " + c + " 0 7"},
        {0x2010610, {0xA5}, "onChannelByte2000610 " + c + " 1 165"},
        {0x2000613, {0x12, 0x34}, "onChannelByte2000613 " + c + " 0 18"},
        {0x2010804, {0x00, 0x01, 0x00, 0x00}, "onChannelLong2000804 " + c + " 1 65536"},
        {0x200080E, {0x09}, "onChannelByte200080E " + c + " 0 9"},
        {0x2000810, {0x12, 0x34}, "onChannelWord2000810 " + c + " 0 4660"},
        {0x2010812, {0xFF, 0x00}, "onChannelWord2000812 " + c + " 1 65280"},
        {0x2020813, {0x00, 0xFF}, "onChannelWord2000813 " + c + " 2 255"},
        {0x2030815, {0x03}, "onChannelByte2000815 " + c + " 3 3"},
        {0x200081B, {0x01}, "onChannelByte200081B " + c + " 0 1"},
        {0x2FF1100, {0x02}, "onChannelByte2001100 " + c + " 255 2"},
        {0x200110A, {0x01, 0x00}, "onChannelWord200110A " + c + " 0 256"},
        // Bytes the size does not supply count as zero.
        {0x2000114, {0x01, 0x02}, "onChannelLong2000114 " + c + " 0 16908288"},
        {0x2000810, {0x7F}, "onChannelWord2000810 " + c + " 0 32512"},
        {0x2000102, {}, "onChannelByte2000102 " + c + " 0 0"},
        // Texts end at the first zero byte.
        {0x1000000, {'A', 'B', 'C', 0, 'D'}, "onDeviceText1000000 " + c + " ABC"},
        {0x1000012, {'R', 'x'}, "onDeviceText1000012 " + c + " Rx"},
        {0x2010001, {'V', 'o', 'c', 0}, "onChannelText2000001 " + c + " 1 Voc"},
        {0x2020802, {0, 'X'}, "onChannelText2000802 " + c + " 2 "},
    };
    // Comparing with a one-element vector also proves that no second operation and no log line
    // came with the value.
    for (const Case& k : cases)
        EXPECT_EQ(dispatch(k.address, k.bytes), std::vector<std::string>{k.call}) << std::hex << k.address;
}

TEST_F(PropertyMap, LongTextsAreCutAt256Bytes)
{
    // No zero byte anywhere, so the length limit alone can end the text. The running alphabet
    // would expose a cut that keeps the wrong part.
    std::vector<std::uint8_t> bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>('a' + i % 26);
    auto calls = dispatch(0x2000802, bytes);
    ASSERT_EQ(calls.size(), 1u);
    std::string expected(bytes.begin(), bytes.begin() + 256);
    EXPECT_EQ(calls[0], "onChannelText2000802 " + std::string(kCid) + " 0 " + expected);
    // Exactly 256 bytes with no terminator pass whole, so the limit does not set a byte aside for
    // one.
    calls = dispatch(0x1000000, std::vector<std::uint8_t>(256, 'z'));
    EXPECT_EQ(calls, std::vector<std::string>{"onDeviceText1000000 " + std::string(kCid) + " " + std::string(256, 'z')});
}

TEST_F(PropertyMap, SilentAndUnknownAddressesCallNothing)
{
    // The first six addresses have a size but no sink operation; the last three are unknown.
    // Unlike valueSize, dispatch does not log the unknown ones. 0x1010000 also shows that channel
    // bits keep a device-wide address from reaching its operation.
    const std::uint32_t addresses[] = {0x2000101, 0x1000004, 0x1000021, 0x1000027, 0x1400112, 0x2010113,
                                       0x2000103, 0x1010000, 0x3000114};
    for (std::uint32_t address : addresses)
        EXPECT_TRUE(dispatch(address, {1, 2, 3, 4}).empty()) << std::hex << address;
}

TEST_F(PropertyMap, ModelNames)
{
    EXPECT_EQ(decoder.modelName(cidOf("CCB90E10-E139-11DF-8E92-0015C5F3F612")), "Axient Receiver");
    // Lower-case text names the same identifier: the lookup works on the sixteen parsed bytes, not
    // on the spelling.
    EXPECT_EQ(decoder.modelName(cidOf("ccd3a842-e139-11df-8da7-0015c5f3f612")), "ULXD Quad Receiver");
    EXPECT_EQ(decoder.modelName(cidOf("CCC93646-E139-11DF-81B4-0015C5F3F612")), "PSM1000 Rack Transmitter");
    EXPECT_EQ(decoder.modelName(cidOf("3217D262-2932-11ED-8BBF-0015C5F3F612")), "SLXD w/Dante Quad");
    EXPECT_EQ(decoder.modelName(acn::Cid{}), "Unknown Device");
    // Differs from the first identifier in its last byte alone, so a match on a shared prefix
    // would fail here.
    EXPECT_EQ(decoder.modelName(cidOf("CCB90E10-E139-11DF-8E92-0015C5F3F613")), "Unknown Device");
}

}  // namespace
}  // namespace shurelink
