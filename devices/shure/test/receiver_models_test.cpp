// The model table: which DCIDs are tracked and what each model subscribes to
// and reads.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CidText.h"
#include "shurelink/DmpAddresses.h"
#include "shurelink/ReceiverModels.h"

namespace shurelink {
namespace {

using acn::test::cidOf;

// Each test gets its own freshly filled table. Expectations go through infoOf, so a missing model
// fails the test without stopping it.
class ReceiverModels : public ::testing::Test {
protected:
    void SetUp() override { fillModelTable(table); }
    // Uses EXPECT because the ASSERT macros need a function that returns void. When the model is
    // missing, the failure is recorded and an empty record is returned, so the caller's checks run
    // without a null pointer.
    const DeviceReqInfo_t& infoOf(const char* dcid)
    {
        const DeviceReqInfo_t* info = table.find(cidOf(dcid));
        EXPECT_NE(info, nullptr) << dcid;
        // Static because the function returns a reference, which would dangle if this were an
        // ordinary local.
        static const DeviceReqInfo_t none;
        return info ? *info : none;
    }
    ModelTable table;
};

TEST_F(ReceiverModels, EveryListedReceiverIsTrackedButNotTheTransmitter)
{
    std::size_t receivers = 0;
    for (const DcidModelRow& row : dcidModelRows()) {
        bool transmitter = std::string(row.model) == "PSM1000 Rack Transmitter";
        // Comparing two booleans checks both directions at once: a receiver must be found and the
        // transmitter must not.
        EXPECT_EQ(table.find(cidOf(row.dcid)) == nullptr, transmitter) << row.dcid << " " << row.model;
        receivers += transmitter ? 0 : 1;
    }
    // Equal counts also rule out entries that no row accounts for, and two receiver rows sharing
    // one DCID, since adding a DCID twice leaves a single entry.
    EXPECT_EQ(table.size(), receivers);
    EXPECT_EQ(table.find(cidOf("CCC93646-E139-11DF-81B4-0015C5F3F612")), nullptr);
    EXPECT_EQ(table.find(acn::Cid{}), nullptr);
    // Filling again starts from an empty table.
    fillModelTable(table);
    EXPECT_EQ(table.size(), receivers);
}

TEST_F(ReceiverModels, EveryListedDcidHasAModelName)
{
    // Name lookup needs no sink, so the decoder is built with a null one here.
    DmpAddressDecoder decoder(nullptr);
    std::set<std::string> models;
    for (const DcidModelRow& row : dcidModelRows()) {
        EXPECT_EQ(decoder.modelName(cidOf(row.dcid)), row.model);
        // Converting to bytes and back must reproduce the row exactly, which pins the spelling
        // used in the list.
        EXPECT_EQ(acn::cidToText(cidOf(row.dcid)), row.dcid) << "not upper-case with dashes";
        models.insert(row.model);
    }
    // The set drops repeats, so this counts distinct names, the transmitter's included, and not
    // rows. A new model has to raise the number.
    EXPECT_EQ(models.size(), 12u);
}

// The counts follow the channel number. The ULXD rows fit one device-wide address plus seven per
// channel in the first set and four per channel in the second: for four channels 1 + 28 = 29 and
// 16, with 45 read in all. The Axient Digital rows fit 1 + 4 and 8 per channel and read one
// address more than they subscribe to: 9 + 16 = 25 against 26. Changing a model's requests means
// updating its row.
TEST_F(ReceiverModels, RequestSetSizesPerModel)
{
    struct Case {
        const char* dcid;
        std::uint32_t family;
        std::size_t get, first, second;
    };
    const Case cases[] = {
        {"CCD3A842-E139-11DF-8DA7-0015C5F3F612", 3, 45, 29, 16},  // ULXD Quad
        {"CD282D40-E139-11DF-8481-0015C5F3F612", 4, 26, 9, 16},   // Axient Digital Dual
        {"CD28E12C-E139-11DF-8153-0015C5F3F612", 4, 50, 17, 32},  // Axient Digital Quad
        {"CCCED3F8-E139-11DF-9A61-0015C5F3F612", 3, 12, 8, 4},    // ULXD Single
        {"CCD145AC-E139-11DF-851D-0015C5F3F612", 3, 23, 15, 8},   // ULXD Dual
        {"CCE8D7E4-E139-11DF-86E4-0015C5F3F612", 3, 12, 8, 4},    // QLXD Single
        {"CCE5DA76-E139-11DF-87B6-0015C5F3F612", 1, 23, 15, 8},   // Axient
        {"0457DC12-FD5A-11E3-9038-0015C5F3F612", 5, 12, 8, 4},    // SLXD Single
        {"044BFA1E-FD5A-11E3-8939-0015C5F3F612", 5, 23, 15, 8},   // SLXD Dual
        {"32135D5E-2932-11ED-8BBF-0015C5F3F612", 5, 45, 29, 16},  // SLXD Quad
        {"3217D262-2932-11ED-8BBF-0015C5F3F612", 5, 45, 29, 16},  // SLXD w/Dante Quad
    };
    for (const Case& c : cases) {
        const DeviceReqInfo_t& info = infoOf(c.dcid);
        EXPECT_EQ(info.familyCode, c.family) << c.dcid;
        EXPECT_EQ(info.getSet.size(), c.get) << c.dcid;
        EXPECT_EQ(info.firstSubscriptions.size(), c.first) << c.dcid;
        EXPECT_EQ(info.secondSubscriptions.size(), c.second) << c.dcid;
        // Everything subscribed is also read.
        for (const auto* set : {&info.firstSubscriptions, &info.secondSubscriptions})
            for (std::uint32_t a : *set)
                EXPECT_TRUE(info.getSet.count(a)) << c.dcid << " " << std::hex << a;
    }
}

TEST_F(ReceiverModels, UlxdQuadAddressesEveryChannel)
{
    const DeviceReqInfo_t& info = infoOf("CCD3A842-E139-11DF-8DA7-0015C5F3F612");
    for (std::uint32_t ch = 0; ch < 4; ++ch) {
        // The shift binds tighter than the or, so channel 3 gives 0x2030102. Channels count from
        // zero.
        EXPECT_TRUE(info.getSet.count(0x2000102 | ch << 16));
        EXPECT_TRUE(info.firstSubscriptions.count(0x2000102 | ch << 16));
        EXPECT_TRUE(info.secondSubscriptions.count(0x2000114 | ch << 16));
        EXPECT_FALSE(info.firstSubscriptions.count(0x2000114 | ch << 16));
    }
    // This would be a fifth channel, so the model must stop at four.
    EXPECT_FALSE(info.getSet.count(0x2040102));
    EXPECT_TRUE(info.firstSubscriptions.count(0x1000012));
    EXPECT_FALSE(info.getSet.count(0x1010012)) << "a device-wide address is added once";
}

TEST_F(ReceiverModels, AxientDigitalDualReadsItsNameAndNoChannelName)
{
    const DeviceReqInfo_t& info = infoOf("CD282D40-E139-11DF-8481-0015C5F3F612");
    // The address is read but not part of the first subscription set, the reverse of the usual
    // pairing in which a subscribed address is also read.
    EXPECT_TRUE(info.getSet.count(0x1000000));
    EXPECT_FALSE(info.firstSubscriptions.count(0x1000000));
    // All three sets are searched for both channels, because the address could slip in through any
    // one of them.
    for (const auto* set : {&info.getSet, &info.firstSubscriptions, &info.secondSubscriptions}) {
        EXPECT_FALSE(set->count(0x2000802));
        EXPECT_FALSE(set->count(0x2010802));
    }
    EXPECT_TRUE(info.secondSubscriptions.count(0x201081B));
    EXPECT_TRUE(info.secondSubscriptions.count(0x2010101));
}

TEST_F(ReceiverModels, SlxdWithDanteIsAnSlxdQuad)
{
    const DeviceReqInfo_t& dante = infoOf("3217D262-2932-11ED-8BBF-0015C5F3F612");
    const DeviceReqInfo_t& quad = infoOf("32135D5E-2932-11ED-8BBF-0015C5F3F612");
    EXPECT_EQ(dante, quad);
    // Both quads have the set sizes 45, 29 and 16, so sizes cannot tell them apart; the family
    // codes are 5 and 3.
    EXPECT_NE(quad, infoOf("CCD3A842-E139-11DF-8DA7-0015C5F3F612")) << "family code differs from ULXD Quad";
}

TEST(ModelTableList, AddKeepsTheFirstEntry)
{
    ModelTable table;
    acn::Cid dcid = cidOf("ABCDEF01-0000-0000-0000-000000000001");  // synthetic
    DeviceReqInfo_t first;
    first.familyCode = 3;
    DeviceReqInfo_t second;
    second.familyCode = 5;
    // The second add is silently ignored: the size stays at one and the family code stays at 3,
    // not 5. Whoever lists a DCID twice keeps the earlier record.
    table.add(dcid, first);
    table.add(dcid, second);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.find(dcid)->familyCode, 3u);
    // Ordering is by unsigned bytes: 0x80 sorts after 0x7F.
    acn::Cid high = dcid, low = dcid;
    // The copies differ in the last byte alone, so the comparison has to run through all sixteen.
    // With signed bytes 0x80 would be -128 and the order would turn round.
    high.bytes[15] = 0x80;
    low.bytes[15] = 0x7F;
    EXPECT_TRUE(CidLess{}(low, high));
    EXPECT_FALSE(CidLess{}(high, low));
}

TEST(ShureDeviceRequests, ChannelCountsAndChannelBits)
{
    ShureDevice device;
    DeviceReqInfo_t info;
    // A count of zero adds nothing, even with both subscription flags set.
    device.addRequests(info, 0x2000804, 0, true, true);
    EXPECT_TRUE(info.getSet.empty());
    // A count of three yields channels 0 to 2. The addresses enter the read set whatever the flags
    // say; the first flag selects the first subscription set and the second flag the second.
    device.addRequests(info, 0x2000804, 3, false, true);
    EXPECT_EQ(info.getSet, (std::set<std::uint32_t>{0x2000804, 0x2010804, 0x2020804}));
    EXPECT_TRUE(info.firstSubscriptions.empty());
    EXPECT_EQ(info.secondSubscriptions, info.getSet);
    // The channel is cut to eight bits: 0x1FF becomes 0xFF. Without that the ninth bit would spill
    // into the address and give 0x3FF0102.
    EXPECT_EQ(device.channelAddress(0x2000102, 0x1FF), 0x2FF0102u);
}

}  // namespace
}  // namespace shurelink
