// What a node builds: discovery answers, addressing, replies, subscriptions,
// event-log texts and recalls.

#include <gtest/gtest.h>

#include "TestAddresses.h"
#include "lumnet/Builders.h"

using namespace lumnetlibrary;

namespace {

using lumnettest::kOwn;
using lumnettest::kRemote;

template <class M>
M readBack(const LumnetMessage& message)
{
    const ReadResult read = readMessage(message.bytes());
    return dynamic_cast<const M&>(*read.message);
}

TEST(LumnetBuilders, DiscoReplyCarriesTheRepliersOwnRecord)
{
    NetworkInfo info;
    info.ipAddress = 0x0A000001;
    const BLOCK serial{1, 2, 3};
    const DiscoInfo reply = readBack<DiscoInfo>(makeDiscoReply(LumnetAddressImpl(7), kRemote, serial, info));
    EXPECT_TRUE(reply.header().isInformation());
    EXPECT_EQ(reply.destination(), kRemote);
    EXPECT_EQ(reply.deviceNumber(), 7);
    EXPECT_EQ(reply.serialNumber(), serial);
    EXPECT_EQ(reply.networkInfo(), info);
    EXPECT_EQ(reply.keepAlivePeriod(), 10000);
    EXPECT_EQ(reply.field32(), 0x8000u);
    EXPECT_EQ(makeHello(kOwn, kRemote, 3).flagMask(), 0x012F);
}

TEST(LumnetBuilders, SetAddressForms)
{
    EXPECT_EQ(parseDottedAddress(L"10.0.0.255"), std::optional<std::uint32_t>(0x0A0000FF));
    for (const wchar_t* bad : {L"", L"10.0.0", L"10.0.0.256", L"10.0.0.1.", L"a.b.c.d", L"1..2.3", L"1.2.3.4 "}) {
        EXPECT_EQ(parseDottedAddress(bad), std::nullopt) << bad;
    }
    const NetworkInfo dhcp = dhcpNetworkInfo();
    EXPECT_TRUE(dhcp.dhcp);
    EXPECT_EQ(dhcp.ipAddress, 0u);

    NetworkInfo recorded;
    recorded.mac[0] = 0x42;
    recorded.dhcp = true;
    const auto manual = manualNetworkInfo(recorded, L"192.168.1.10", L"255.255.255.0", L"192.168.1.1");
    ASSERT_TRUE(manual);
    EXPECT_FALSE(manual->dhcp);
    EXPECT_EQ(manual->mac[0], 0x42);
    EXPECT_EQ(manual->ipAddress, 0xC0A8010Au);
    EXPECT_EQ(manualNetworkInfo(recorded, L"192.168.1.10", L"mask", L"192.168.1.1"), std::nullopt);

    const SetAddress set = readBack<SetAddress>(makeSetAddress(kOwn, kRemote, {9, 9}, 44, *manual));
    EXPECT_EQ(set.newDeviceNumber(), 44);
    EXPECT_EQ(set.byteField(), 1);
    EXPECT_EQ(set.networkInfo(), *manual);
}

TEST(LumnetBuilders, SetValueWithAMismatchedCodeIsStillAMessage)
{
    const MultiSVSet set = makeSetValue(kOwn, kRemote, 3, 9, 1.0);
    EXPECT_EQ(set.count(), 0u);
    EXPECT_EQ(set.header().messageLength(), 27u);
    const MultiSVGetInformation answer = makeGetValuesAnswer(kOwn, kRemote, 3, 9, std::wstring(L"-inf"));
    EXPECT_TRUE(answer.header().isInformation());
    ASSERT_EQ(answer.count(), 1u);
    EXPECT_EQ(answer.entry(0).dataType(), 9);
}

TEST(LumnetBuilders, AttributeReplyIsSentOnlyWithPendingValues)
{
    PendingAttributes pending;
    EXPECT_EQ(pending.takeReply(kOwn, kRemote), nullptr);
    EXPECT_TRUE(pending.add(0, 9, std::wstring(L"Console")));
    EXPECT_TRUE(pending.add(1, 4, std::int32_t{42}));
    EXPECT_FALSE(pending.add(2, 4, std::wstring(L"no")));
    auto reply = pending.takeReply(kOwn, kRemote);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->count(), 2u);
    EXPECT_TRUE(reply->header().isInformation());
    EXPECT_EQ(reply->destination(), kRemote);
    EXPECT_EQ(pending.takeReply(kOwn, kRemote), nullptr);
    EXPECT_TRUE(pending.add(3, 7, 0.5));
    EXPECT_NE(pending.takeReply(kOwn, kRemote), nullptr);
}

TEST(LumnetBuilders, VirtualDeviceListReplyPairsInOrder)
{
    const auto reply = readBack<GetVDListInformation>(makeVDListReply(kOwn, kRemote, {1, 2, 3}, {10, 20}));
    EXPECT_EQ(reply.text(), L"");
    ASSERT_EQ(reply.records().count(), 2u);
    EXPECT_EQ(reply.records().at(1).virtualDevice, 2);
    EXPECT_EQ(reply.records().at(1).classId, 20);
}

TEST(LumnetBuilders, SubscriptionsNameTheOwnAddress)
{
    const auto unsubscribe = readBack<MultiSVUnSubscribe>(makeUnsubscribe(kOwn, kRemote, {1, 2}));
    EXPECT_EQ(unsubscribe.subscriber(), kOwn);
    ASSERT_EQ(unsubscribe.records().count(), 2u);
    EXPECT_EQ(unsubscribe.records().at(1).id, 2);
    EXPECT_EQ(unsubscribe.records().at(1).subscriberId, 2);

    const SVSubscribeAll all = makeSubscribeAll(kOwn, kRemote, true);
    EXPECT_EQ(all.type(), 1);
    EXPECT_EQ(all.value(), 50);
    EXPECT_TRUE(all.optionSet());
    const SVSubscribeAll received =
        readBack<SVSubscribeAll>(SVSubscribeAll(kRemote, kOwn, kRemote, 1, 50, 0x0003));
    EXPECT_TRUE(received.optionSet());
    EXPECT_FALSE(readBack<SVSubscribeAll>(SVSubscribeAll(kRemote, kOwn, kRemote, 1, 50, 0x0002)).optionSet());
    EXPECT_EQ(makeUnsubscribeAll(kOwn, kRemote).type(), 1);
}

TEST(LumnetBuilders, EventLogTextsFromLevelZeroRecords)
{
    RequestEventLogInformation::List records;
    for (const std::uint8_t level : {0, 2, 0}) {
        EventLogInfo record;
        record.level = level;
        record.message = level == 0 ? L"Overload" : L"Quiet";
        records.add(record);
    }
    records.add(EventLogInfo());
    const auto received = readBack<RequestEventLogInformation>(
        RequestEventLogInformation(LumnetAddressImpl(12), kOwn, records));
    const auto texts = eventLogTexts(received);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], L"Node 12 reported: Overload");
    EXPECT_EQ(texts[1], L"Node 12 reported: Overload");
    EXPECT_EQ(texts[2], L"Node 12 reported: ");
    EXPECT_EQ(RequestEventLog(kOwn, kRemote).flags(), Flag0001);
}

TEST(LumnetBuilders, RecallsAndVenueRecall)
{
    const RecallMessage venue = makeVenueRecall(kOwn, 3);
    EXPECT_EQ(venue.destination(), LumnetAddressImpl(0xFFFF, 0, 0));
    EXPECT_EQ(venue.kind(), 5);
    EXPECT_EQ(venue.number(), 3);
    EXPECT_EQ(venue.payloadLength(), 8);
    const RecallMessage two = readBack<RecallMessage>(makeRecall(kOwn, kRemote, 2, 7));
    EXPECT_EQ(two.kind(), 2);
    EXPECT_EQ(two.number(), 7);
    EXPECT_EQ(two.text(), L"");
}

}  // namespace
