/*
 * Drives a stack against a receiver that exists only as datagrams: fed bytes enter through
 * rlpReceive, and what the stack sends is taken from the recording sockets and parsed back. SetUp
 * brings the stack up and registers the callbacks that fill events and dmpCalls, and
 * connectReceiver then plays the handshake on top. Each sent() empties the recorder, so a step
 * sees just what went out since the last call. The two receiver counters are shared by the JOIN
 * and both wrapper builders, so wrappers are meant to be fed in the order they are built.
 */
#include "AcnFixture.h"

namespace shurelink::acn::test {

AcnFixture::AcnFixture() : stack(std::make_unique<Stack>(net)) {}

void AcnFixture::SetUp()
{
    ASSERT_TRUE(stack->netxSelectAdapter("zelk0"));
    ASSERT_EQ(stack->netxStartup(), 0);
    stack->setPacketLayer(true);
    stack->rlpInitBuffers();
    stack->sdtInitTables();
    stack->setSdtCallback([this](int e, Component* a, Component* b, Session* s) { events.push_back({e, a, b, s}); });
    // The bytes are copied during the call. Null data is recorded as an empty value with hadData
    // false, which keeps it apart from a value of size zero.
    stack->setDmpCallback([this](int v, Component*, Component*, Session*, std::uint32_t address,
                                 const std::uint8_t* data, std::uint16_t size) {
        dmpCalls.push_back({v, address, data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>{},
                            data != nullptr});
    });
    stack->setSizeCallback([this](std::uint32_t address, Component*, const Cid&) -> std::uint16_t {
        // Looked up at each call, so a test may set sizeOf after SetUp. Without it, 0xFF gives 0,
        // 0x100 and 0x2FFF give 4, and 0x3000 gives 0xFFFF.
        if (sizeOf)
            return sizeOf(address);
        return address >= 0x3000 ? 0xFFFF : address >= 0x100 ? 4 : 0;
    });
    ASSERT_EQ(stack->sdtStartup(), 0);
    const Cid ownCid = toCid(ownId);
    own = stack->sdtAddComponent(&ownCid, nullptr, true, 3);
    ASSERT_NE(own, nullptr);
    own->state = 1;
    const Cid rxCid = toCid(rxId);
    const Cid rxDcidCid = toCid(rxDcid);
    rx = stack->sdtAddComponent(&rxCid, &rxDcidCid, false, 1);
    // The same address and port that feedRaw names as the source.
    rx->adhoc = {kRxAddress, kSdtAdhocPort};
    rx->state = 3;
}

void AcnFixture::feedRaw(const w::Bytes& datagram, std::uint32_t destination)
{
    fed.push_back(datagram);
    // The destination decides which socket the datagram arrives on; the source stays the
    // receiver's even when feed() puts another CID in the root layer.
    SocketEntry* socket = isMulticast(destination) ? stack->multicastSocket() : stack->adhocSocket();
    stack->rlpReceive(socket, datagram.data(), datagram.size(), destination, {kRxAddress, kSdtAdhocPort});
}

void AcnFixture::feed(const w::Bytes& sdtPdus, std::uint32_t destination, const w::Id* from)
{
    feedRaw(w::rootPacket(from ? *from : rxId, sdtPdus), destination);
}

std::vector<Sent> AcnFixture::sent()
{
    std::vector<Sent> out;
    for (auto& d : net->take()) {
        auto root = w::parseRoot(d.bytes.data(), d.bytes.size());
        EXPECT_TRUE(root.has_value()) << "a datagram the stack sent is not a root-layer packet";
        // An unreadable datagram fails the test but is left out, so callers can use root without
        // checking it.
        if (root)
            out.push_back({d.to, *root, d.bytes});
    }
    return out;
}

std::vector<Sent> AcnFixture::withVector(const std::vector<Sent>& all, std::uint8_t vector)
{
    std::vector<Sent> out;
    for (const auto& s : all)
        if (!s.root.pdus.empty() && s.root.pdus[0].vector == vector)
            out.push_back(s);
    return out;
}

void AcnFixture::tick(int times)
{
    for (int i = 0; i < times; ++i)
        stack->sdtTick();
}

w::Bytes AcnFixture::rxWrapper(bool reliable, std::uint16_t mid, std::uint32_t protocol, std::uint16_t association,
                               const w::Bytes& data, std::uint16_t firstMak, std::uint16_t lastMak)
{
    // The total counts each wrapper, the reliable number just the reliable ones: from 1000/1000 a
    // reliable wrapper carries 1001/1001 and an unreliable one after it 1002/1001.
    ++rxTotal;
    if (reliable)
        ++rxReliable;
    return w::wrapper(reliable, kRxChannel, rxTotal, rxReliable, 990, firstMak, lastMak,
                      w::clientPdu(mid, protocol, association, data));
}

w::Bytes AcnFixture::rxEmptyWrapper(bool reliable, std::uint16_t firstMak, std::uint16_t lastMak)
{
    ++rxTotal;
    if (reliable)
        ++rxReliable;
    return w::wrapper(reliable, kRxChannel, rxTotal, rxReliable, 990, firstMak, lastMak, {});
}

// A failed ASSERT here leaves only this function; the calling test runs on.
void AcnFixture::connectReceiver(bool incomingToo)
{
    session = stack->sdtConnectDevice(own, rx);
    ASSERT_NE(session, nullptr);
    auto joins = withVector(sent(), 4);
    ASSERT_EQ(joins.size(), 1u);
    const auto& join = joins[0].root.pdus[0].data;
    ASSERT_EQ(join.size(), 46u);
    // The answers below have to echo the MID and channel number from the stack's JOIN, so they are
    // read out of it.
    rxMidInOwn = w::get16(join.data() + 16);
    ownChannel = w::get16(join.data() + 18);

    feed(w::joinAccept(ownId, ownChannel, rxMidInOwn, 0, kRxChannel));
    EXPECT_TRUE(sent().empty());
    feed(w::join(ownId, kRxMid, kRxChannel, ownChannel, rxTotal, rxReliable, 0, 0, 0));
    auto answers = sent();
    ASSERT_EQ(withVector(answers, 6).size(), 1u) << "JOIN_ACCEPT";
    ASSERT_EQ(withVector(answers, 2).size(), 1u) << "ACK of the receiver's channel";
    // The receiver's ACK of the console's channel: CONNECT follows.
    Channel* channel = stack->findChannel(own, ownChannel);
    ASSERT_NE(channel, nullptr);
    w::Bytes ack;
    w::put32(ack, channel->reliableSequence);
    feed(rxWrapper(false, kRxMid, 1, ownChannel, w::innerSdt(14, ack)));
    auto connects = withVector(sent(), 1);
    ASSERT_EQ(connects.size(), 1u) << "CONNECT in a reliable wrapper";
    feed(rxWrapper(true, kRxMid, 1, ownChannel, w::innerSdt(10, {0, 0, 0, 2})));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, sdt_event::kOutgoingUp);
    EXPECT_EQ(events[0].session, session);
    if (incomingToo) {
        feed(rxWrapper(true, kRxMid, 1, 0, w::innerSdt(9, {0, 0, 0, 2})));
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].event, sdt_event::kIncomingUp);
        EXPECT_EQ(withVector(sent(), 1).size(), 1u) << "CONNECT_ACCEPT";
    }
    // Drops what is left, so the test starts with an empty recorder.
    sent();
}

}  // namespace shurelink::acn::test
