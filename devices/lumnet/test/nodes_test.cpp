// The node table and the sessions on an in-memory transport and a manual clock.

#include <gtest/gtest.h>

#include "Clock.h"
#include "FakeTransport.h"
#include "Nodes.h"
#include "lumnet/Builders.h"

namespace lumnettest {
namespace {

constexpr std::uint16_t kOwnDevice = 1;
constexpr std::uint16_t kPeer = 7;
constexpr std::uint16_t kPeerSession = 0x1234;
constexpr std::uint32_t kPeerIp = 0x0A000007;  // 10.0.0.7

NetworkInfo peerInfo()
{
    NetworkInfo info;
    info.ipAddress = kPeerIp;
    return info;
}

DiscoInfo peerDisco(std::uint16_t device = kPeer, bool information = true)
{
    DiscoInfo disco(LumnetAddressImpl(device), allDevices(), BLOCK{1, 2, 3}, peerInfo(), kKeepAlivePeriod);
    disco.setInformation(information);
    return disco;
}

Hello peerHello(bool information)
{
    Hello hello = makeHello(LumnetAddressImpl(kPeer), LumnetAddressImpl(kOwnDevice), kPeerSession);
    hello.setInformation(information);
    return hello;
}

struct Table : ::testing::Test {
    LumnetAddressImpl own{kOwnDevice};
    NetworkInfo info;
    BLOCK serial = BLOCK(16, 0x41);
    ManualClock clock;
    FakeTransport transport;
    NodeContext context{own, info, serial, clock, transport};
    RecordingReports reports;
    Nodes nodes{context, reports, 8};

    void SetUp() override { nodes.start("10.0.0.1", 321); }

    void datagram(const LumnetMessage& message)
    {
        const Bytes bytes = message.bytes();
        nodes.onDatagram(bytes);
    }
    std::vector<std::uint16_t> datagramIds(bool* allInformationAfterFirst = nullptr)
    {
        std::vector<std::uint16_t> ids;
        for (const Bytes& bytes : transport.datagramsSent) {
            ids.push_back(MessageHeader(bytes).messageId());
        }
        (void)allInformationAfterFirst;
        return ids;
    }
    // A node for the peer that connected and said Hello back: Started.
    FakeStream& startedPeer()
    {
        datagram(peerDisco());
        FakeStream& stream = *transport.streams.back();
        stream.raiseConnected();
        stream.receive(peerHello(true));
        stream.sent.clear();
        return stream;
    }
};

TEST_F(Table, FiveDiscoInfoBroadcastsInTheFirstTenSecondsThenAQueryEveryMinute)
{
    clock.advance(10000);
    ASSERT_EQ(transport.datagramsSent.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const MessageHeader header(transport.datagramsSent[i]);
        EXPECT_EQ(header.messageId(), DiscoInfo::kId);
        EXPECT_EQ(header.isInformation(), i > 0) << i;
        EXPECT_EQ(header.destination().device(), kAllDevices);
    }
    clock.advance(50000);
    ASSERT_EQ(transport.datagramsSent.size(), 6u);
    EXPECT_FALSE(MessageHeader(transport.datagramsSent[5]).isInformation());
}

TEST_F(Table, OneNodePerDeviceNumberAndTheOwnNumberIsIgnored)
{
    transport.datagramsSent.clear();
    datagram(peerDisco(kPeer, false));
    datagram(peerDisco(kPeer, true));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(transport.streams.at(0)->connects, 1);
    EXPECT_EQ(transport.streams.at(0)->remote, "10.0.0.7");
    // The query was answered, as information to its sender.
    ASSERT_EQ(transport.datagramsSent.size(), 1u);
    EXPECT_TRUE(MessageHeader(transport.datagramsSent[0]).isInformation());
    EXPECT_EQ(MessageHeader(transport.datagramsSent[0]).destination().device(), kPeer);

    datagram(peerDisco(kOwnDevice, false));
    EXPECT_EQ(nodes.size(), 1u);
    EXPECT_EQ(transport.datagramsSent.size(), 1u);
}

TEST_F(Table, ConnectingSideSaysHelloAndSubscribesToTheEventLogOnceStarted)
{
    datagram(peerDisco());
    FakeStream& stream = *transport.streams.back();
    stream.raiseConnected();
    ASSERT_EQ(reports.events.size(), 1u);
    EXPECT_EQ(reports.events[0], std::make_pair(NodeEvent::connected, kPeer));
    auto first = stream.take();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->id(), DiscoInfo::kId);
    EXPECT_TRUE(first[0]->header().isInformation());
    EXPECT_EQ(first[1]->id(), Hello::kId);
    EXPECT_FALSE(first[1]->header().isInformation());
    EXPECT_EQ(dynamic_cast<Hello&>(*first[1]).sessionNumber(), 321);
    EXPECT_EQ(nodes.node(0).state().name(), std::wstring(L"WaitForHello"));

    stream.receive(peerHello(true));
    EXPECT_EQ(nodes.node(0).state().name(), std::wstring(L"Started"));
    auto after = stream.take();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0]->id(), SubscribeEventLog::kId);
    EXPECT_EQ(after[1]->id(), DiscoInfo::kId);
    for (const auto& message : after) {
        EXPECT_EQ(message->flags() & 0x0120, 0x0120);
        EXPECT_EQ(message->header().sessionNumber(), kPeerSession);
    }
}

TEST_F(Table, AcceptingSideAnswersHelloWithoutSubscribingAndIsIdentifiedByDiscoInfo)
{
    transport.server->onAccept(transport.accepted("10.0.0.7"));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_FALSE(nodes.node(0).identified());
    FakeStream& stream = *transport.streams.back();

    stream.receive(peerDisco());
    EXPECT_TRUE(nodes.node(0).identified());
    ASSERT_EQ(reports.events.size(), 1u);
    EXPECT_EQ(reports.events[0], std::make_pair(NodeEvent::connected, kPeer));
    EXPECT_EQ(nodes.size(), 1u);

    stream.receive(peerHello(false));
    EXPECT_EQ(nodes.node(0).state().name(), std::wstring(L"Started"));
    auto sent = stream.take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->id(), Hello::kId);
    EXPECT_TRUE(sent[0]->header().isInformation());
    EXPECT_EQ(sent[1]->id(), DiscoInfo::kId);
}

TEST_F(Table, SessionNumbersAreCheckedOnceStarted)
{
    FakeStream& stream = startedPeer();
    MultiSVSet ours = makeSetValue(LumnetAddressImpl(kPeer), own, 3, kTypeInt32, 5);
    ours.setFlags(ours.flags() | kFlagSession);
    ours.setSessionNumber(321);
    stream.receive(ours);
    EXPECT_EQ(reports.messages.size(), 1u);
    EXPECT_TRUE(stream.sent.empty());

    MultiSVSet wrong = makeSetValue(LumnetAddressImpl(kPeer), own, 3, kTypeInt32, 5);
    wrong.setFlags(wrong.flags() | kFlagSession);
    wrong.setSessionNumber(322);
    stream.receive(wrong);
    EXPECT_EQ(reports.messages.size(), 1u);
    auto answer = stream.take();
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0]->id(), Goodbye::kId);
    EXPECT_EQ(nodes.node(0).state().name(), std::wstring(L"Started"));
}

TEST_F(Table, SessionMessagesAreDroppedSilentlyBeforeTheHello)
{
    datagram(peerDisco());
    FakeStream& stream = *transport.streams.back();
    stream.raiseConnected();
    stream.sent.clear();
    MultiSVSet message = makeSetValue(LumnetAddressImpl(kPeer), own, 3, kTypeInt32, 5);
    message.setFlags(message.flags() | kFlagSession);
    message.setSessionNumber(321);
    stream.receive(message);
    EXPECT_TRUE(reports.messages.empty());
    EXPECT_TRUE(stream.sent.empty());
}

TEST_F(Table, ASilentNodeIsClosedAndReconnectedByItsNextDiscoInfo)
{
    FakeStream& stream = startedPeer();
    clock.advance(11999);
    EXPECT_EQ(stream.stops, 0);
    clock.advance(1);
    EXPECT_EQ(stream.stops, 1);
    EXPECT_EQ(nodes.node(0).state().name(), std::wstring(L"Closed"));
    stream.raiseClosed();
    EXPECT_EQ(reports.events.back(), std::make_pair(NodeEvent::disconnected, kPeer));

    datagram(peerDisco());
    EXPECT_EQ(stream.connects, 2);
    EXPECT_EQ(nodes.size(), 1u);
}

TEST_F(Table, TrafficKeepsANodeAlive)
{
    FakeStream& stream = startedPeer();
    for (int i = 0; i < 5; ++i) {
        clock.advance(8000);
        stream.receive(peerDisco());
    }
    EXPECT_EQ(stream.stops, 0);
    // Keep-alive DiscoInfo went out meanwhile, in the session's form.
    auto sent = stream.take();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0]->id(), DiscoInfo::kId);
    EXPECT_EQ(sent[0]->header().sessionNumber(), kPeerSession);
}

TEST_F(Table, StopSaysGoodbyeAndUnsubscribesStartedNodesOnly)
{
    FakeStream& started = startedPeer();
    datagram(peerDisco(9));
    FakeStream& waiting = *transport.streams.back();
    waiting.raiseConnected();
    waiting.sent.clear();

    nodes.stop();
    auto fromStarted = started.take();
    ASSERT_EQ(fromStarted.size(), 2u);
    EXPECT_EQ(fromStarted[0]->id(), UnSubscribeEventLog::kId);
    EXPECT_EQ(fromStarted[1]->id(), Goodbye::kId);
    auto fromWaiting = waiting.take();
    ASSERT_EQ(fromWaiting.size(), 1u);
    EXPECT_EQ(fromWaiting[0]->id(), Goodbye::kId);
    EXPECT_EQ(started.stops, 1);
    EXPECT_FALSE(transport.udpStarted);
    EXPECT_EQ(transport.server, nullptr);
}

TEST_F(Table, GoodbyeFromThePeerClosesWithoutAnswer)
{
    FakeStream& stream = startedPeer();
    stream.receive(Goodbye(LumnetAddressImpl(kPeer), own, kPeer));
    EXPECT_TRUE(stream.sent.empty());
    EXPECT_EQ(stream.stops, 1);
    EXPECT_EQ(nodes.node(0).state().name(), std::wstring(L"Closed"));
    // A Goodbye datagram for a device without a node does nothing.
    datagram(Goodbye(LumnetAddressImpl(55), own, 55));
}

TEST_F(Table, AHelloWithTheErrorFlagAsksForValuesAndChangesNothingElse)
{
    FakeStream& stream = startedPeer();
    Hello hello = peerHello(false);
    hello.setError(1, L"busy");
    stream.receive(hello);
    auto sent = stream.take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->id(), MultiSVGet::kId);
    EXPECT_EQ(dynamic_cast<EntryListMessage&>(*sent[0]).count(), 0u);
    EXPECT_EQ(nodes.node(0).state().name(), std::wstring(L"Started"));
}

TEST_F(Table, TheNodeTableIsBounded)
{
    for (std::uint16_t device = 100; device < 120; ++device) {
        datagram(peerDisco(device));
    }
    EXPECT_EQ(nodes.size(), 8u);
}

// Connections that never say who they are neither fill the table for good
// nor stand in the way of a real device.
TEST_F(Table, UnidentifiedConnectionsGiveWayWhenTheTableIsFullAndAgeOut)
{
    for (int i = 0; i < 20; ++i) {
        transport.server->onAccept(transport.accepted("10.0.1." + std::to_string(i)));
    }
    EXPECT_EQ(nodes.size(), 8u);
    clock.advance(1000);
    datagram(peerDisco());
    EXPECT_EQ(nodes.size(), 8u);
    ASSERT_NE(nodes.findNode(kPeer), nullptr);
    EXPECT_TRUE(nodes.findNode(kPeer)->identified());

    clock.advance(Nodes::kHelloTimeout - 1001);
    EXPECT_EQ(nodes.size(), 8u);
    clock.advance(1);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes.node(0).deviceNumber(), kPeer);
    for (const auto& event : reports.events) {
        EXPECT_NE(event.first, NodeEvent::removed);
    }
}

TEST_F(Table, AnIdentifiedConnectionStaysAndAnIdleOneDoesNotBlockTheNext)
{
    transport.server->onAccept(transport.accepted("10.0.0.99"));
    transport.server->onAccept(transport.accepted("10.0.0.7"));
    FakeStream& peer = *transport.streams.back();
    peer.receive(peerDisco());
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_FALSE(nodes.node(0).identified());
    EXPECT_TRUE(nodes.node(1).identified());
    ASSERT_EQ(reports.events.size(), 1u);
    EXPECT_EQ(reports.events[0], std::make_pair(NodeEvent::connected, kPeer));

    clock.advance(Nodes::kHelloTimeout);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes.node(0).deviceNumber(), kPeer);
}

TEST_F(Table, DroppingAllNodesReportsOnlyIdentifiedOnes)
{
    datagram(peerDisco());
    transport.server->onAccept(transport.accepted("10.0.0.99"));
    reports.events.clear();
    nodes.dropAllNodes();
    ASSERT_EQ(reports.events.size(), 1u);
    EXPECT_EQ(reports.events[0], std::make_pair(NodeEvent::removed, kPeer));
    EXPECT_EQ(nodes.size(), 0u);
}

TEST_F(Table, OtherDatagramsGoToTheCallersAndGetNetworkInfoIsAnsweredOnlyOnTcp)
{
    datagram(GetNetworkInfo(LumnetAddressImpl(kPeer), own, BLOCK{}));
    EXPECT_EQ(reports.messages.size(), 1u);
    FakeStream& stream = startedPeer();
    stream.receive(GetNetworkInfo(LumnetAddressImpl(kPeer), own, BLOCK{}));
    auto sent = stream.take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->id(), GetNetworkInfoBase::kId);
    EXPECT_TRUE(sent[0]->header().isInformation());
}

}  // namespace
}  // namespace lumnettest
