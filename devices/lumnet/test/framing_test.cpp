// Cutting the TCP stream into messages and the one-message rule of datagrams.

#include <gtest/gtest.h>

#include "Framing.h"
#include "lumnet/Builders.h"

namespace lumnettest {
namespace {

using namespace lumnetlibrary;

// Feeds a StreamFramer whole, joined, split and falsified messages and checks whether next hands
// out a message, asks for more bytes or declares the stream broken. All inputs derive from one
// small set-value message of 34 bytes, whose header fields are overwritten where a false length is
// wanted. The last test puts the same bytes to isSingleMessage, which unlike the framer accepts no
// remainder.
Bytes sample(std::uint16_t id)
{
    return makeSetValue(LumnetAddressImpl(2), LumnetAddressImpl(3), id, kTypeInt32, 7).bytes();
}

// Only the header claims change; the buffer keeps its 34 bytes whatever length is written into it.
Bytes withLength(std::uint32_t length, std::uint8_t headerLength = 25)
{
    Bytes bytes = sample(1);
    bytes[1] = headerLength;
    bytes[2] = static_cast<std::uint8_t>(length >> 24);
    bytes[3] = static_cast<std::uint8_t>(length >> 16);
    bytes[4] = static_cast<std::uint8_t>(length >> 8);
    bytes[5] = static_cast<std::uint8_t>(length);
    return bytes;
}

TEST(Framing, TwoMessagesInOneReadComeOutAsTwoInOrder)
{
    // Each build takes a new sequence number, so the comparisons below need these stored bytes,
    // not a second call of sample.
    const Bytes a = sample(1);
    const Bytes b = sample(2);
    Bytes both = a;
    both.insert(both.end(), b.begin(), b.end());
    StreamFramer framer;
    framer.append(both.data(), both.size());
    Bytes message;
    ASSERT_EQ(framer.next(message), StreamFramer::Result::message);
    EXPECT_EQ(message, a);
    ASSERT_EQ(framer.next(message), StreamFramer::Result::message);
    EXPECT_EQ(message, b);
    EXPECT_EQ(framer.next(message), StreamFramer::Result::more);
    EXPECT_EQ(framer.buffered(), 0u);
}

TEST(Framing, AMessageInThreeReadsComesOutOnceAfterTheThird)
{
    const Bytes a = sample(1);
    StreamFramer framer;
    Bytes message;
    // The first cut falls inside the length field at bytes 2 to 5, the second after it but before
    // the end of the header.
    const std::size_t cuts[] = {0, 3, 20, a.size()};
    for (int part = 0; part < 3; ++part) {
        framer.append(a.data() + cuts[part], cuts[part + 1] - cuts[part]);
        const auto result = framer.next(message);
        EXPECT_EQ(result, part < 2 ? StreamFramer::Result::more : StreamFramer::Result::message) << part;
    }
    EXPECT_EQ(message, a);
}

TEST(Framing, FourBytesDeliverNothing)
{
    const Bytes a = sample(1);
    StreamFramer framer;
    framer.append(a.data(), 4);
    Bytes message;
    EXPECT_EQ(framer.next(message), StreamFramer::Result::more);
    EXPECT_EQ(framer.buffered(), 4u);
}

TEST(Framing, LengthsNoMessageCanHaveBreakTheStream)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The third case passes the 25-byte minimum with 30 and fails only against its own header
    // length of 40.
    const Case cases[] = {
        {"zero", withLength(0)},
        {"below a header", withLength(24)},
        {"below its own header length", withLength(30, 40)},
        {"beyond any message", withLength(kMaxMessageLength + 1)},
    };
    for (const Case& c : cases) {
        StreamFramer framer;
        framer.append(c.bytes.data(), c.bytes.size());
        Bytes message;
        EXPECT_EQ(framer.next(message), StreamFramer::Result::broken) << c.name;
    }
    // The longest message is still waited for.
    StreamFramer framer;
    // One byte less than the refused case above, this claim is valid, and with 34 bytes present
    // the framer must wait.
    const Bytes longest = withLength(kMaxMessageLength);
    framer.append(longest.data(), longest.size());
    Bytes message;
    EXPECT_EQ(framer.next(message), StreamFramer::Result::more);
}

TEST(Framing, ADatagramIsDeliveredOnlyWhenItHoldsExactlyOneMessage)
{
    const Bytes one = sample(1);
    Bytes two = one;
    two.insert(two.end(), one.begin(), one.end());
    const Bytes cut(one.begin(), one.end() - 1);
    EXPECT_TRUE(isSingleMessage(one));
    EXPECT_FALSE(isSingleMessage(two));
    EXPECT_FALSE(isSingleMessage(cut));
    // Five bytes end before the length field is complete, so no length can be read from them.
    EXPECT_FALSE(isSingleMessage(Bytes(5, 0)));
}

}  // namespace
}  // namespace lumnettest
