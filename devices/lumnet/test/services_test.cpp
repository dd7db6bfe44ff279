// What the consumer and provider sinks make of received messages, and what
// the services send.

#include <gtest/gtest.h>

#include "ClassNames.h"
#include "FakeTransport.h"
#include "RecordingSinks.h"
#include "Services.h"
#include "lumnet/Builders.h"

namespace lumnettest {
namespace {

struct ProviderCalls : ProviderEventSink {
    std::vector<std::wstring> calls;
    static std::wstring text(const LumnetAddress& a)
    {
        return std::to_wstring(a.device()) + L"." + std::to_wstring(a.virtualDevice()) + L"." +
               std::to_wstring(a.object());
    }
    void subscribeAll(const LumnetAddress& d, const LumnetAddress& s, bool f) override
    {
        calls.push_back(L"subscribeAll " + text(d) + L" " + text(s) + (f ? L" 1" : L" 0"));
    }
    void unsubscribeAll(const LumnetAddress& d, const LumnetAddress& s) override
    {
        calls.push_back(L"unsubscribeAll " + text(d) + L" " + text(s));
    }
    void locate(const LumnetAddress& d, std::uint16_t v) override
    {
        calls.push_back(L"locate " + text(d) + L" " + std::to_wstring(v));
    }
    void getVirtualDeviceList(const LumnetAddress& r) override { calls.push_back(L"getVDList " + text(r)); }
    void setValue(const LumnetAddress& d, std::uint16_t id, const std::wstring& v) override
    {
        calls.push_back(L"set " + text(d) + L" " + std::to_wstring(id) + L"=" + v);
    }
    void setValue(const LumnetAddress& d, std::uint16_t id, double v) override
    {
        calls.push_back(L"set " + text(d) + L" " + std::to_wstring(id) + L"=" + std::to_wstring(v));
    }
    void setValue(const LumnetAddress& d, std::uint16_t id, std::int32_t v) override
    {
        calls.push_back(L"set " + text(d) + L" " + std::to_wstring(id) + L"=" + std::to_wstring(v));
    }
    void getValue(const LumnetAddress& d, const LumnetAddress& r, std::uint16_t id) override
    {
        calls.push_back(L"get " + text(d) + L" " + text(r) + L" " + std::to_wstring(id));
    }
    void getAttributes(const LumnetAddress& d, const LumnetAddress& r, const std::uint16_t*, std::int32_t n) override
    {
        calls.push_back(L"getAttributes " + text(d) + L" " + text(r) + L" " + std::to_wstring(n));
    }
};

const LumnetAddressImpl kDevice(7, 1, 2);
const LumnetAddressImpl kOwn(1);

std::vector<std::wstring> consumerCalls(const LumnetMessage& message)
{
    RecordingConsumer sink;
    consumerDispatch(*readMessage(message.bytes()).message, sink);
    return sink.calls;
}

std::vector<std::wstring> providerCalls(const LumnetMessage& message)
{
    ProviderCalls sink;
    providerDispatch(*readMessage(message.bytes()).message, sink);
    return sink.calls;
}

TEST(ConsumerDispatch, AValuesReplyGivesOneCallPerValueWithItsSource)
{
    EntryList list;
    makeSVInfo(list, 3, kTypeInt16, -2);
    makeSVInfo(list, 4, kTypeString, std::wstring(L"on"));
    const MultiSVGetInformation reply(kDevice, kOwn, list);
    EXPECT_EQ(consumerCalls(reply), (std::vector<std::wstring>{L"value 3=-2 7.1.2", L"value 4=on 7.1.2"}));
    // The request itself is not a consumer's business.
    EXPECT_TRUE(consumerCalls(makeGetValues(kDevice, kOwn, {3, 4})).empty());
}

TEST(ConsumerDispatch, ObjectSetsCarryTheEntrysObjectAndBlocksArriveAsHexText)
{
    EntryList first;
    makeSVInfo(first, 1, kTypeInt32, 10);
    EntryList second;
    second.add(SVInfo(2, TypedValue(BLOCK{0x0A, 0xFF, 0x00})));
    MultiObjectSVSet::Collection collection;
    collection.add(0x000001, first);
    collection.add(0x000102, second);
    const MultiObjectSVSet set(kDevice, kOwn, collection);
    EXPECT_EQ(consumerCalls(set), (std::vector<std::wstring>{L"value 1=10 7.1.1", L"value 2=0a:ff:00 7.1.258"}));
}

TEST(ConsumerDispatch, ListsAndAttributesAreReportedByEntry)
{
    const auto vdCalls = consumerCalls(makeVDListReply(kDevice, kOwn, {0, 1}, {200, 201}));
    EXPECT_EQ(vdCalls, (std::vector<std::wstring>{L"vd 0/200 7.1.2", L"vd 1/201 7.1.2"}));
    PendingAttributes pending;
    pending.add(0, kTypeString, std::wstring(L"Hub"));
    pending.add(1, kTypeFloat, 1.5);
    const auto reply = pending.takeReply(kDevice, kOwn);
    EXPECT_EQ(consumerCalls(*reply),
              (std::vector<std::wstring>{L"attribute 0=Hub 7.1.2", L"attribute 1=1.500000 7.1.2"}));
    EXPECT_TRUE(consumerCalls(makeShortAttributeQuery(kDevice, kOwn)).empty());
}

TEST(ProviderDispatch, RequestsBecomeSinkCallsInOrder)
{
    EXPECT_EQ(providerCalls(makeGetValues(kDevice, kOwn, {5, 3, 9})),
              (std::vector<std::wstring>{L"get 1.0.0 7.1.2 5", L"get 1.0.0 7.1.2 3", L"get 1.0.0 7.1.2 9"}));
    EXPECT_EQ(providerCalls(makeSetValue(kDevice, LumnetAddressImpl(1, 3, 4), 12, kTypeDouble, 2.5)),
              (std::vector<std::wstring>{L"set 1.3.4 12=2.500000"}));
    EXPECT_EQ(providerCalls(makeGetValuesAnswer(kDevice, kOwn, 6, kTypeInt32, 8)),
              (std::vector<std::wstring>{L"set 1.0.0 6=8"}));
    EXPECT_EQ(providerCalls(makeSubscribeAll(kDevice, kOwn, true)),
              (std::vector<std::wstring>{L"subscribeAll 1.0.0 7.1.2 1"}));
    EXPECT_EQ(providerCalls(makeVDListQuery(kDevice, kOwn)), (std::vector<std::wstring>{L"getVDList 7.1.2"}));
    EXPECT_EQ(providerCalls(Locate(kDevice, kOwn, 3, BLOCK{})), (std::vector<std::wstring>{L"locate 1.0.0 3"}));
    EXPECT_EQ(providerCalls(makeDeviceAttributeQuery(kDevice, kOwn)),
              (std::vector<std::wstring>{L"getAttributes 1.0.0 7.1.2 23"}));
    PendingAttributes pending;
    pending.add(0, kTypeString, std::wstring(L"x"));
    EXPECT_TRUE(providerCalls(*pending.takeReply(kDevice, kOwn)).empty());
}

TEST(ClassNames, LookUpWithAndWithoutABuffer)
{
    boost::asio::io_context io;
    NetworkThreadMarker marker(io);
    ManualClock clock;
    FakeTransport transport;
    LumnetAddressImpl own(1);
    NetworkInfo info;
    BLOCK serial(16, 0);
    NodeContext context{own, info, serial, clock, transport};
    RecordingReports reports;
    Nodes nodes(context, reports, 4);
    MessageHandler handler;
    ConsumerImpl consumer(handler, nodes, own, marker);

    EXPECT_EQ(consumer.stateVariableClassName(38, nullptr, 0), 10);
    wchar_t buffer[32];
    EXPECT_EQ(consumer.stateVariableClassName(5, buffer, 32), 12);
    EXPECT_EQ(std::wstring(buffer), L"SVClassGain");
    consumer.stateVariableClassName(106, buffer, 32);
    EXPECT_EQ(std::wstring(buffer), L"SVClassGain");
    // A short buffer is filled, never overrun.
    wchar_t small[5] = {L'x', L'x', L'x', L'x', L'!'};
    EXPECT_EQ(consumer.stateVariableClassName(5, small, 4), 4);
    EXPECT_EQ(std::wstring(small), L"SVC");
    EXPECT_EQ(small[4], L'!');
    EXPECT_EQ(stateVariableClassNames().size(), 283u);
}

struct Services : ::testing::Test {
    boost::asio::io_context io;
    NetworkThreadMarker marker{io};
    ManualClock clock;
    FakeTransport transport;
    LumnetAddressImpl own{1};
    NetworkInfo info;
    BLOCK serial = BLOCK(16, 0);
    NodeContext context{own, info, serial, clock, transport};
    RecordingReports reports;
    Nodes nodes{context, reports, 4};
    MessageHandler handler;
    ConsumerImpl consumer{handler, nodes, own, marker};
    ProviderImpl provider{handler, nodes, own, marker};
    RecallImpl recall{transport, own, marker};

    FakeStream* stream = nullptr;

    void SetUp() override
    {
        marker.set();
        nodes.start("10.0.0.1", 5);
        NetworkInfo peer;
        peer.ipAddress = 0x0A000007;
        const Bytes disco = DiscoInfo(LumnetAddressImpl(7), allDevices(), BLOCK{1}, peer, 10000).bytes();
        nodes.onDatagram(disco);
        stream = transport.streams.back();
        stream->raiseConnected();
        stream->sent.clear();
        transport.datagramsSent.clear();
    }
};

TEST_F(Services, CallsForADeviceWithoutANodeSendNothing)
{
    consumer.getValue(LumnetAddressImpl(99), 1);
    consumer.subscribeAll(LumnetAddressImpl(99), true);
    provider.sendValue(own, LumnetAddressImpl(99), 1, kTypeInt32, 3);
    EXPECT_TRUE(stream->sent.empty());
    EXPECT_TRUE(transport.datagramsSent.empty());
}

TEST_F(Services, AnEmptyIdListStillSendsAnEmptyGet)
{
    consumer.getValues(kDevice, nullptr, 0);
    auto sent = stream->take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->id(), MultiSVGet::kId);
    EXPECT_EQ(dynamic_cast<EntryListMessage&>(*sent[0]).count(), 0u);
}

TEST_F(Services, AttributesAreSentOnceAndOnlyWhenCollected)
{
    provider.sendAttributes(own, kDevice);
    provider.addAttribute(kDevice, 0, kTypeString, std::int32_t{5});  // does not fit: nothing added
    provider.sendAttributes(own, kDevice);
    EXPECT_TRUE(stream->sent.empty());
    provider.addAttribute(kDevice, 0, kTypeString, std::wstring(L"Console"));
    provider.addAttribute(kDevice, 1, kTypeUInt16, std::int32_t{3});
    provider.sendAttributes(own, kDevice);
    provider.sendAttributes(own, kDevice);
    auto sent = stream->take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0]->header().isInformation());
    EXPECT_EQ(dynamic_cast<EntryListMessage&>(*sent[0]).count(), 2u);
}

TEST_F(Services, RequestsToAnUnconnectedNodeGoOutAsDatagrams)
{
    stream->raiseClosed();
    consumer.getVirtualDeviceList(kDevice);
    consumer.getDeviceAttributes(kDevice);
    EXPECT_TRUE(stream->sent.empty());
    ASSERT_EQ(transport.datagramsSent.size(), 2u);
    EXPECT_EQ(MessageHeader(transport.datagramsSent[0]).messageId(), GetVDList::kId);
    EXPECT_EQ(MessageHeader(transport.datagramsSent[0]).destination().virtualDevice(), 0);
}

TEST_F(Services, VenueRecallGoesToEveryDeviceAsKindFive)
{
    recall.recallVenue(3);
    ASSERT_EQ(transport.datagramsSent.size(), 1u);
    const auto message = readMessage(transport.datagramsSent[0]).message;
    const auto& venue = dynamic_cast<const RecallMessage&>(*message);
    EXPECT_EQ(venue.kind(), 5);
    EXPECT_EQ(venue.number(), 3);
    EXPECT_EQ(venue.destination().device(), kAllDevices);
}

TEST_F(Services, RecallsGoAsDatagramsToTheAddressWithTheirKind)
{
    recall.recallType0(kDevice, 1);
    recall.recallType2(kDevice, 2);
    recall.recallType4(LumnetAddressImpl(99), 4);
    ASSERT_EQ(transport.datagramsSent.size(), 3u);
    const std::uint8_t kinds[] = {0, 2, 4};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto message = readMessage(transport.datagramsSent[i]).message;
        const auto& sent = dynamic_cast<const RecallMessage&>(*message);
        EXPECT_EQ(sent.kind(), kinds[i]);
        EXPECT_EQ(sent.number(), kinds[i] == 0 ? 1 : kinds[i]);
        EXPECT_EQ(sent.source().device(), 1);
    }
    EXPECT_TRUE(stream->sent.empty());
}

TEST_F(Services, CallsFromAnotherThreadWaitForTheNetworkThread)
{
    marker.clear();
    consumer.getValue(kDevice, 4);
    EXPECT_TRUE(stream->sent.empty());
    marker.set();
    io.run();
    EXPECT_EQ(stream->sent.size(), 1u);
}

}  // namespace
}  // namespace lumnettest
