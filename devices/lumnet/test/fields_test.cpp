// Field codecs, value groups and header rules beyond the byte examples:
// limits of the writers, the reader's handling of received lengths.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "TestAddresses.h"
#include "lumnet/Builders.h"
#include "platform/text.h"

using namespace lumnetlibrary;

namespace {

using lumnettest::kOwn;
using lumnettest::kRemote;

// Builds fields, value groups and messages at the edges of what they can hold and checks which
// ones the writers and builders refuse. The reader side works on hand-written bytes or on built
// messages with single bytes patched, which are then passed to readMessage and examined as the
// concrete message type. The patches rely on fixed offsets: header length at byte 1, big-endian
// message length at bytes 2 to 5, and the payload at 25 when no optional field is present. The
// thread test uses the sequence counter that all written messages share, so it resets that counter
// first.
TEST(LumnetFields, ReceivedStringOfByteCountTwoIsEmpty)
{
    // The byte count 00 02 covers just the terminator 00 00, so the text is empty. The offset must
    // stop at 4 and leave the trailing 0x7F unread.
    const std::uint8_t bytes[] = {0x00, 0x02, 0x00, 0x00, 0x7F};
    Reader in(bytes, sizeof bytes);
    EXPECT_EQ(in.string(), L"");
    EXPECT_EQ(in.offset(), 4u);
}

TEST(LumnetFields, ReaderRefusesAFieldPastTheBytes)
{
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03};
    Reader in(bytes, sizeof bytes);
    // A refused read must not move the offset. u32 wants four of three bytes and throws, yet u16
    // still reads 01 02 from the start. The same holds for the last byte after the second u16
    // fails.
    EXPECT_THROW(in.u32(), MessageError);
    EXPECT_EQ(in.u16(), 0x0102);
    EXPECT_THROW(in.u16(), MessageError);
    EXPECT_EQ(in.u8(), 0x03);
    EXPECT_THROW(in.u8(), MessageError);
}

TEST(LumnetFields, WritersRefuseWhatTheirLengthFieldCannotHold)
{
    Bytes out;
    EXPECT_NO_THROW(writeString(std::wstring(kMaxStringUnits, L'a'), out));
    EXPECT_THROW(writeString(std::wstring(kMaxStringUnits + 1, L'a'), out), MessageError);
    // Characters beyond the BMP count two code units.
    EXPECT_NO_THROW(writeString(std::wstring(kMaxStringUnits / 2, L'\U0001F600'), out));
    // The string has far fewer wide characters than kMaxStringUnits, so a check of its size alone
    // would let it through. It is the count in UTF-16 units, two for each character here, that
    // passes the limit.
    EXPECT_THROW(writeString(std::wstring(kMaxStringUnits / 2 + 1, L'\U0001F600'), out), MessageError);
    EXPECT_THROW(writeBlock(BLOCK(kMaxBlockBytes + 1), out), MessageError);

    // A payload past 65535 bytes is refused when the message is built.
    EXPECT_NO_THROW(FlashWrite(kOwn, kRemote, 0, BLOCK(kMaxPayloadLength - 6)));
    // Besides the data, the payload holds four bytes for the number and two for the BLOCK count.
    // Six bytes below the limit therefore fits exactly, and five below is one byte too many.
    EXPECT_THROW(FlashWrite(kOwn, kRemote, 0, BLOCK(kMaxPayloadLength - 5)), MessageError);
    // An id list takes 2 + 2 * n bytes: 32766 ids make 65534, which fits in 65535, and one more
    // makes 65536.
    std::vector<std::uint16_t> ids(32766, 1);
    EXPECT_NO_THROW(makeGetValues(kOwn, kRemote, ids));
    ids.push_back(1);
    EXPECT_THROW(makeGetValues(kOwn, kRemote, ids), MessageError);

    // An 8-bit-count list never wraps.
    VenueRecallActions actions;
    // Adding the 256th action succeeds; the refusal comes from write, because a one-byte count
    // would turn 256 into 0.
    for (int i = 0; i < 256; ++i) {
        actions.add(VenueRecallAction<std::uint16_t>(1, 0, 0));
    }
    EXPECT_THROW(actions.write(out), MessageError);
}

TEST(LumnetFields, ErrorTextIsCutSoTheHeaderFits)
{
    Goodbye plain(kOwn, kRemote, 1);
    plain.setError(1, std::wstring(300, L'e'));
    // The error part takes 2 * (n + 3) bytes: code, byte count, n units and terminator. With n =
    // 112 the header is 255 bytes, the most its one-byte length can say; 113 would need 257.
    EXPECT_EQ(plain.header().headerLength(), 25 + 2 * (112 + 3));
    EXPECT_EQ(plain.header().errorText(), std::wstring(112, L'e'));

    // With every optional field on, and never inside a surrogate pair.
    Goodbye full(kOwn, kRemote, 1);
    full.setFlags(kFlagMultiPart);
    full.setError(1, std::wstring(100, L'\U0001F600'));
    // The 100 characters are 200 units. 54 whole pairs remain, which are 108 units or 222 bytes,
    // so with the fixed 25 bytes the header stands at 247 before its other optional fields.
    EXPECT_EQ(full.header().errorText(), std::wstring(54, L'\U0001F600'));
    // The session flag lengthens the header after the text was cut, so the cut must already have
    // left room for it.
    full.setFlags(full.flags() | kFlagSession);
    EXPECT_LE(full.header().headerLength(), 255);

    const ReadResult read = readMessage(full.bytes());
    ASSERT_TRUE(read.message) << plat::toUtf8(read.refusal);
    EXPECT_EQ(read.message->header().errorText(), full.header().errorText());
    EXPECT_EQ(read.message->header().headerLength(), full.header().headerLength());
}

TEST(LumnetFields, PayloadStartsWhereTheHeaderLengthSays)
{
    Bytes bytes = makeGetValues(kOwn, kRemote, {1, 2}).bytes();
    // Three extra bytes go between the fixed header and the payload. A reader that assumed offset
    // 25 would take 0xEEEE as the id count.
    bytes.insert(bytes.begin() + 25, {0xEE, 0xEE, 0xEE});
    bytes[1] = 28;
    // The message is 25 + 3 + 6 = 34 bytes long, so patching the lowest byte of the length is
    // enough.
    bytes[5] = static_cast<std::uint8_t>(bytes.size());
    const ReadResult read = readMessage(bytes);
    ASSERT_TRUE(read.message) << plat::toUtf8(read.refusal);
    const auto& get = dynamic_cast<const MultiSVGet&>(*read.message);
    ASSERT_EQ(get.count(), 2u);
    EXPECT_EQ(get.entry(0).id(), 1);
    EXPECT_EQ(get.entry(1).id(), 2);
}

TEST(LumnetFields, FlagsKeepTheLengthsConsistent)
{
    MultiSVGet get = makeGetValues(kOwn, kRemote, {1});
    get.setFlags(0x8001);
    // Information is bit 0x0004: switching it turns 0x8001 into 0x8005 and back without touching
    // the other bits or the length.
    get.setInformation(true);
    EXPECT_EQ(get.flags(), 0x8005);
    EXPECT_EQ(get.header().messageLength(), 25u + 4u);
    get.setInformation(false);
    EXPECT_EQ(get.flags(), 0x8001);
    get.setSessionNumber(5);
    // The session flag adds two header bytes and Flag0020 adds none, so the length goes from 29 to
    // 31.
    get.setFlags(get.flags() | kFlagSession | Flag0020);
    EXPECT_EQ(get.header().messageLength(), 27u + 4u);
    const Bytes bytes = get.bytes();
    EXPECT_EQ(bytes.size(), 31u);
    EXPECT_EQ(bytes[25], 0x00);
    EXPECT_EQ(bytes[26], 0x05);

    EXPECT_EQ(peekHeaderLength(bytes), std::optional<std::uint8_t>(27));
    EXPECT_EQ(peekMessageLength(bytes), std::optional<std::uint32_t>(31));
    // Each peek needs the bytes up to the end of its field: two for the header length, six for the
    // message length. One byte fewer gives no value.
    EXPECT_EQ(peekHeaderLength(ReceivedBytes(bytes.data(), 1)), std::nullopt);
    EXPECT_EQ(peekMessageLength(ReceivedBytes(bytes.data(), 5)), std::nullopt);
}

TEST(LumnetFields, ReceivedListsAndKeys)
{
    // A MultiSVSet with count 0 carries no entries.
    Bytes empty = MultiSVSet(kOwn, kRemote, EntryList()).bytes();
    ASSERT_EQ(empty.size(), 27u);
    const ReadResult none = readMessage(empty);
    ASSERT_TRUE(none.message);
    EXPECT_EQ(dynamic_cast<const MultiSVSet&>(*none.message).count(), 0u);

    // Collection keys travel little-endian.
    ValueGroupsCollectionImpl<std::uint32_t> objects;
    objects.add(0, EntryList());
    Bytes keyed = MultiObjectSVSet(kOwn, kRemote, objects).bytes();
    // Bytes 25 and 26 hold the object count, so the key starts at 27. Patching it tests the reader
    // against fixed bytes instead of against the writer's own order.
    keyed[27] = 0x03;
    keyed[28] = 0x02;
    keyed[29] = 0x01;
    keyed[30] = 0x00;
    const ReadResult read = readMessage(keyed);
    ASSERT_TRUE(read.message);
    const auto& multi = dynamic_cast<const MultiObjectSVSet&>(*read.message);
    ASSERT_EQ(multi.objectCount(), 1u);
    EXPECT_EQ(multi.key(0), 0x010203u);
    EXPECT_EQ(multi.entries(0).count(), 0u);
}

TEST(LumnetFields, FactoriesBuildOnlyWhatTheCodeHolds)
{
    struct Row {
        std::uint8_t code;
        std::int32_t value;
        TypedValue expected;
    };
    // Integers are cut to the low bits of the target type: 0x1FF leaves 0xFF, which is -1 signed
    // and 255 unsigned, and 0x18000 leaves 0x8000. Wider targets are sign-extended first, so -1
    // fills all 64 bits. The variant index equals the type code.
    const Row rows[] = {
        {0, 0x1FF, TypedValue(std::in_place_index<0>, std::int8_t{-1})},
        {1, 0x1FF, TypedValue(std::in_place_index<1>, std::uint8_t{0xFF})},
        {2, 0x18000, TypedValue(std::in_place_index<2>, std::int16_t{-32768})},
        {5, -1, TypedValue(std::in_place_index<5>, std::uint32_t{0xFFFFFFFF})},
        {10, -2, TypedValue(std::in_place_index<10>, std::int64_t{-2})},
        {11, -1, TypedValue(std::in_place_index<11>, std::uint64_t{0xFFFFFFFFFFFFFFFF})},
    };
    for (const auto& row : rows) {
        EntryList list;
        ASSERT_TRUE(makeSVInfo(list, 1, row.code, row.value)) << int{row.code};
        EXPECT_EQ(*list.at(0).typedValue(), row.expected) << int{row.code};
    }
    EntryList list;
    // The kind of the C++ value must suit the code, and code 12 does not exist. A refused call
    // adds nothing, which the count of 0 confirms.
    EXPECT_FALSE(makeSVInfo(list, 1, 6, std::int32_t{1}));
    EXPECT_FALSE(makeSVInfo(list, 1, 9, 1.0));
    EXPECT_FALSE(makeSVInfo(list, 1, 12, std::int32_t{1}));
    EXPECT_FALSE(makeSVInfo(list, 1, 8, std::wstring(L"x")));
    EXPECT_FALSE(makeAttributeInfo(list, 1, 9, BLOCK{1}));
    EXPECT_EQ(list.count(), 0u);
    EXPECT_TRUE(makeAttributeInfo(list, 1, 8, BLOCK{1}));
    EXPECT_NE(dynamic_cast<const AttributeInfo*>(&list.at(0)), nullptr);
}

TEST(LumnetFields, ListsOwnCopies)
{
    EntryList source;
    makeSVInfo(source, 1, 9, std::wstring(L"one"));
    EntryList copy(source);
    source.clear();
    ASSERT_EQ(copy.count(), 1u);
    EXPECT_EQ(std::get<kTypeString>(*copy.at(0).typedValue()), L"one");
    EXPECT_THROW(copy.at(1), std::out_of_range);
}

// Writers on several threads never take the same number (the recall
// operations write on the caller's thread beside the network thread).
TEST(LumnetFields, SequenceNumbersAreUniqueAcrossThreads)
{
    // The final check expects numbers from 0, and the 8000 taken stay below the wrap at 65536.
    resetSequenceCounter();
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    std::vector<std::vector<int>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&taken, t] {
            const AddressUsed message(kOwn, kRemote);
            for (int i = 0; i < kEach; ++i) {
                const Bytes bytes = message.bytes();
                // Each thread appends only to its own inner vector, and the outer one was sized
                // beforehand, so no lock is needed.
                taken[t].push_back((bytes[23] << 8) | bytes[24]);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::vector<int> all;
    for (const auto& numbers : taken) {
        all.insert(all.end(), numbers.begin(), numbers.end());
    }
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), std::size_t{kThreads * kEach});
    for (std::size_t i = 0; i < all.size(); ++i) {
        // After sorting, a value equal to its index rules out duplicates and gaps together.
        ASSERT_EQ(all[i], static_cast<int>(i));
    }
}

}  // namespace
