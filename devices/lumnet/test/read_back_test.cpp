// Every message class reads back what it writes: the bytes read and written
// again are the bytes first written, and the class read is the class built.

#include <gtest/gtest.h>

#include <typeinfo>

#include "GoldenMessages.h"
#include "lumnet/Builders.h"
#include "platform/text.h"

using namespace lumnetlibrary;

namespace {

TEST(LumnetReadBack, EveryClassRebuildsItsOwnBytes)
{
    const auto golden = lumnettest::goldenMessages();
    for (const auto& [name, message] : golden) {
        SCOPED_TRACE(name);
        const Bytes written = lumnettest::stableBytes(*message);
        ASSERT_EQ(written.size(), message->header().messageLength());
        ASSERT_EQ(written[1], message->header().headerLength());

        const ReadResult read = readMessage(written);
        ASSERT_TRUE(read.message) << plat::toUtf8(read.refusal);
        EXPECT_TRUE(read.refusal.empty());
        EXPECT_EQ(typeid(*read.message), typeid(*message));
        EXPECT_EQ(lumnettest::stableBytes(*read.message), written);
    }
}

TEST(LumnetReadBack, HeaderFieldsSurviveTheRoundTrip)
{
    const auto golden = lumnettest::goldenMessages();
    const LumnetMessage& sent = *golden.back().message;
    const ReadResult read = readMessage(sent.bytes());
    ASSERT_TRUE(read.message);
    const MessageHeader& header = read.message->header();
    EXPECT_EQ(header.version(), 2);
    EXPECT_EQ(header.hopCount(), 8);
    EXPECT_EQ(header.errorCode(), 17);
    EXPECT_EQ(header.errorText(), L"Busy");
    EXPECT_EQ(header.multiPartWord(), 5);
    EXPECT_EQ(header.multiPartLong(), 0x01020304u);
    EXPECT_EQ(header.sessionNumber(), 99);
    EXPECT_TRUE(header.isError());
    EXPECT_TRUE(header.hasSession());
    EXPECT_FALSE(header.isInformation());
    EXPECT_EQ(header.source(), LumnetAddressImpl(1, 0, 0));
    EXPECT_EQ(header.destination(), LumnetAddressImpl(0x1234, 2, 0x010203));
}

TEST(LumnetReadBack, TypedValuesOfEveryCodeKeepTheirValue)
{
    const auto golden = lumnettest::goldenMessages();
    for (const auto& [name, message] : golden) {
        if (name != "MultiSVSet") {
            continue;
        }
        const ReadResult read = readMessage(message->bytes());
        const auto& set = dynamic_cast<const MultiSVSet&>(*read.message);
        const auto& built = dynamic_cast<const MultiSVSet&>(*message);
        ASSERT_EQ(set.count(), 12u);
        for (std::size_t i = 0; i < set.count(); ++i) {
            EXPECT_EQ(set.entry(i).dataType(), i);
            EXPECT_EQ(set.entry(i).id(), built.entry(i).id());
            EXPECT_EQ(*set.entry(i).typedValue(), *built.entry(i).typedValue());
            EXPECT_NE(dynamic_cast<const SVInfo*>(&set.entry(i)), nullptr);
        }
        EXPECT_EQ(std::get<kTypeString>(*set.entry(9).typedValue()), L"Gain \U0001D11E");
        EXPECT_TRUE(set.complete());
    }
}

}  // namespace
