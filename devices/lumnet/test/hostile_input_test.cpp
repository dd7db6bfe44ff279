// Received bytes that do not hold what they claim are refused whole, with a
// reason, and never read past their end (the test build runs under ASan).

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "GoldenMessages.h"
#include "TestAddresses.h"
#include "lumnet/Builders.h"
#include "platform/text.h"

using namespace lumnetlibrary;

namespace {

using lumnettest::kOwn;
using lumnettest::kRemote;

void setMessageLength(Bytes& bytes, std::uint32_t length)
{
    bytes[2] = static_cast<std::uint8_t>(length >> 24);
    bytes[3] = static_cast<std::uint8_t>(length >> 16);
    bytes[4] = static_cast<std::uint8_t>(length >> 8);
    bytes[5] = static_cast<std::uint8_t>(length);
}

// Reads a copy that holds exactly the bytes given, so ASan sees any read past them.
ReadResult readExactly(const Bytes& bytes, std::size_t size)
{
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    copy.shrink_to_fit();
    return readMessage(ReceivedBytes(copy.data(), copy.size()));
}

void expectRefused(const ReadResult& result, const std::string& where)
{
    EXPECT_FALSE(result.message) << where;
    EXPECT_FALSE(result.refusal.empty()) << where;
}

TEST(LumnetHostileInput, TruncationAtEveryLengthIsRefused)
{
    for (const auto& [name, message] : lumnettest::goldenMessages()) {
        const Bytes bytes = message->bytes();
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            // As received: fewer bytes than the message length claims.
            expectRefused(readExactly(bytes, size), name + " cut to " + std::to_string(size));
            // As sent by a faulty peer: the message length itself says the shorter size.
            if (size >= 6) {
                Bytes shortened(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
                setMessageLength(shortened, static_cast<std::uint32_t>(size));
                expectRefused(readExactly(shortened, size), name + " claiming " + std::to_string(size));
            }
        }
    }
}

TEST(LumnetHostileInput, StringByteCountsBelowTwoOrOddAreRefused)
{
    const Bytes good = GetVDList(kOwn, kRemote, L"ab").bytes();
    ASSERT_EQ(good[25], 0x00);
    ASSERT_EQ(good[26], 0x06);
    for (const std::uint8_t count : {0, 1, 3, 5}) {
        Bytes bad = good;
        bad[26] = count;
        const ReadResult result = readExactly(bad, bad.size());
        expectRefused(result, "count " + std::to_string(count));
        EXPECT_NE(plat::toUtf8(result.refusal).find("byte count"), std::string::npos);
    }
    // The same rule holds for the error text of a header.
    Goodbye withError(kOwn, kRemote, 1);
    withError.setError(1, L"ab");
    Bytes bad = withError.bytes();
    bad[28] = 1;
    expectRefused(readExactly(bad, bad.size()), "error text count 1");
}

TEST(LumnetHostileInput, HeaderLengthBytesThatContradictTheMessageAreRefused)
{
    const Bytes good = makeGetValues(kOwn, kRemote, {1, 2}).bytes();
    for (const std::uint8_t headerLength : {0, 1, 24, 255}) {
        Bytes bad = good;
        bad[1] = headerLength;
        expectRefused(readExactly(bad, bad.size()), "header length " + std::to_string(headerLength));
    }
    // Flags that need a longer header than the byte gives.
    Bytes session = good;
    session[21] = 0x00;
    session[20] = 0x01;  // flag 0x0100 without the two bytes of a session number
    expectRefused(readExactly(session, session.size()), "session flag in a 25-byte header");
    // A message length shorter than a header, or beyond the bytes.
    for (const std::uint32_t length : {0u, 24u, 34u, 0xFFFFFFFFu}) {
        Bytes bad = good;
        setMessageLength(bad, length);
        expectRefused(readExactly(bad, bad.size()), "message length " + std::to_string(length));
    }
}

TEST(LumnetHostileInput, CountsBeyondThePayloadAreRefused)
{
    struct Case {
        const char* what;
        Bytes bytes;
        std::size_t countOffset;
    };
    ValueGroupsCollectionImpl<std::uint32_t> objects;
    objects.add(1, EntryList());
    const std::vector<Case> cases = {
        {"id list", makeGetValues(kOwn, kRemote, {1, 2}).bytes(), 25},
        {"typed list", makeSetValue(kOwn, kRemote, 1, 4, std::int32_t{1}).bytes(), 25},
        {"collection", MultiObjectSVSet(kOwn, kRemote, objects).bytes(), 25},
        {"records", makeSubscribe(kOwn, kRemote, {1}, 0).bytes(), 25},
        {"event-log records", RequestEventLogInformation(kOwn, kRemote, {}).bytes(), 25},
    };
    for (const auto& c : cases) {
        Bytes bad = c.bytes;
        bad[c.countOffset] = 0xFF;
        bad[c.countOffset + 1] = 0xFF;
        expectRefused(readExactly(bad, bad.size()), c.what);
    }
    // A BLOCK longer than the bytes left.
    Bytes block = FlashWrite(kOwn, kRemote, 1, {1, 2, 3}).bytes();
    block[30] = 0x04;
    expectRefused(readExactly(block, block.size()), "BLOCK count");
}

TEST(LumnetHostileInput, UnknownMessageIdsAreRefused)
{
    for (const std::uint16_t id : {0x0001, 0x0003, 0x0009, 0x0108, 0x0116, 0x0128, 0x0131, 0xFFFF}) {
        Bytes bad = AddressUsed(kOwn, kRemote).bytes();
        bad[18] = static_cast<std::uint8_t>(id >> 8);
        bad[19] = static_cast<std::uint8_t>(id);
        const ReadResult result = readExactly(bad, bad.size());
        expectRefused(result, "id " + std::to_string(id));
    }
}

// A typed entry with an unknown code ends its list: what came before stays.
TEST(LumnetHostileInput, UnknownDataTypeEndsTheList)
{
    EntryList list;
    makeSVInfo(list, 1, 4, std::int32_t{7});
    makeSVInfo(list, 2, 4, std::int32_t{8});
    makeSVInfo(list, 3, 4, std::int32_t{9});
    Bytes bytes = MultiSVSet(kOwn, kRemote, list).bytes();
    bytes[25 + 2 + 7 + 2] = 12;  // the second entry's code
    const ReadResult result = readExactly(bytes, bytes.size());
    ASSERT_TRUE(result.message) << plat::toUtf8(result.refusal);
    const auto& set = dynamic_cast<const MultiSVSet&>(*result.message);
    ASSERT_EQ(set.count(), 1u);
    EXPECT_EQ(set.entry(0).id(), 1);
    EXPECT_FALSE(set.complete());

    // In a collection the item keeps its entries so far and no later item is read.
    ValueGroupsCollectionImpl<std::uint32_t> objects;
    objects.add(5, list);
    objects.add(6, list);
    Bytes keyed = MultiObjectSVSet(kOwn, kRemote, objects).bytes();
    keyed[25 + 2 + 4 + 2 + 2] = 200;  // the first entry's code of the first object
    const ReadResult keyedResult = readExactly(keyed, keyed.size());
    ASSERT_TRUE(keyedResult.message);
    const auto& multi = dynamic_cast<const MultiObjectSVSet&>(*keyedResult.message);
    ASSERT_EQ(multi.objectCount(), 1u);
    EXPECT_EQ(multi.key(0), 5u);
    EXPECT_EQ(multi.entries(0).count(), 0u);
    EXPECT_FALSE(multi.complete());
}

TEST(LumnetHostileInput, UnknownVenueActionTypeReadsNoItems)
{
    VenueRecallActions actions;
    actions.add(VenueRecallAction<std::uint16_t>(5, 1, 0));
    VenueRecallMappings table(3);
    table.add(1, actions);
    Bytes bytes = SetVenueTable(kOwn, kRemote, table).bytes();
    bytes[27] = 7;
    const ReadResult result = readExactly(bytes, bytes.size());
    ASSERT_TRUE(result.message);
    EXPECT_EQ(dynamic_cast<const SetVenueTable&>(*result.message).table().count(), 0u);
}

// Mutations of every golden message: bit flips, bytes set to edge values,
// length and count fields rewritten, cuts and splices. Each result is either a
// message within the bytes given or a refusal with a reason; ASan and UBSan
// check that no read goes astray.
TEST(LumnetHostileInput, SeededMutationsOfEveryGoldenMessage)
{
    const auto golden = lumnettest::goldenMessages();
    std::vector<Bytes> seeds;
    for (const auto& entry : golden) {
        seeds.push_back(entry.message->bytes());
    }
    std::mt19937 random(20261217);
    auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const std::uint8_t edges[] = {0x00, 0x01, 0x02, 0x03, 0x7F, 0x80, 0xFE, 0xFF};
    std::size_t accepted = 0;
    std::size_t refused = 0;
    constexpr int kRounds = 60000;
    for (int round = 0; round < kRounds; ++round) {
        Bytes bytes = seeds[pick(seeds.size())];
        const int mutations = 1 + static_cast<int>(pick(4));
        for (int m = 0; m < mutations && !bytes.empty(); ++m) {
            switch (pick(7)) {
            case 0: bytes[pick(bytes.size())] ^= static_cast<std::uint8_t>(1u << pick(8)); break;
            case 1: bytes[pick(bytes.size())] = edges[pick(sizeof edges)]; break;
            case 2: bytes.resize(pick(bytes.size() + 1)); break;
            case 3: {
                const Bytes& other = seeds[pick(seeds.size())];
                const std::size_t from = pick(other.size());
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pick(bytes.size() + 1)),
                             other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
                break;
            }
            case 4:
                if (bytes.size() > 26) {
                    // A count or string length in the payload.
                    const std::size_t at = 25 + pick(bytes.size() - 26);
                    bytes[at] = edges[pick(sizeof edges)];
                    bytes[at + 1] = edges[pick(sizeof edges)];
                }
                break;
            case 5:
                if (bytes.size() >= 6) {
                    setMessageLength(bytes, static_cast<std::uint32_t>(pick(bytes.size() + 8)));
                }
                break;
            case 6:
                if (bytes.size() >= 22) {
                    bytes[20] = edges[pick(sizeof edges)];
                    bytes[21] = edges[pick(sizeof edges)];
                }
                break;
            }
        }
        const ReadResult result = readExactly(bytes, bytes.size());
        if (result.message) {
            ++accepted;
            ASSERT_TRUE(result.refusal.empty());
            ASSERT_LE(result.message->header().messageLength(), bytes.size());
            ASSERT_GE(result.message->header().headerLength(), kFixedHeaderLength);
            // What was read can be written again.
            Bytes again;
            result.message->write(again);
            ASSERT_GE(again.size(), kFixedHeaderLength);
        } else {
            ++refused;
            ASSERT_FALSE(result.refusal.empty());
        }
    }
    // Both outcomes occur, so the mutations reach past the header checks.
    EXPECT_GT(accepted, kRounds / 20);
    EXPECT_GT(refused, kRounds / 20);
}

}  // namespace
