// Root layer, components and identifiers.

#include "AcnFixture.h"

namespace shurelink::acn::test {
namespace {

// Tests of the outer packet layer. They use JOINs as probes: an answer means that the PDU passed
// the root layer, silence means that it was dropped on the way.
class RootLayer : public AcnFixture {
protected:
    // A JOIN for an unknown member: the stack answers nothing, but a JOIN for
    // the own component is answered, which shows the PDU was delivered.
    w::Bytes probeJoin(std::uint16_t channel)
    {
        // Pass a channel number not yet used in the test. A repeated JOIN for the same channel
        // gets no answer, which would look like a dropped datagram.
        return w::join(ownId, 3, channel, 0, 1, 1, 0, 0, 0);
    }
    // Counts JOIN ACCEPTs, vector 6. Reading the sent packets also takes them away, so each call
    // covers what was sent since the last one.
    std::size_t answers() { return withVector(sent(), 6).size(); }
};

TEST_F(RootLayer, PacketSentCarriesPreambleRootHeaderAndSender)
{
    stack->sdtConnectDevice(own, rx);
    const auto all = net->take();
    ASSERT_EQ(all.size(), 1u);
    const auto& b = all[0].bytes;
    // Sixteen bytes of preamble, then flags 0x7 with the length, then vector 1. The length counts
    // from its own two bytes: 2 + 4 for the vector + 16 for the sender make 22, plus 49 for the
    // JOIN. The preamble is not counted, so the datagram is 38 + 49 bytes.
    const std::vector<std::uint8_t> head = {0x00, 0x10, 0x00, 0x00, 'A', 'S', 'C', '-', 'E', '1', '.',
                                            '1',  '7',  0,    0,    0,   0x70, 22 + 49, 0, 0, 0, 1};
    ASSERT_EQ(b.size(), 38u + 49u);
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + 22), head);
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 22, b.begin() + 38), std::vector<std::uint8_t>(ownId.begin(), ownId.end()));
    EXPECT_EQ(all[0].to, (TransportAddress{kRxAddress, kSdtAdhocPort}));
}

TEST_F(RootLayer, MalformedDatagramsAreDropped)
{
    const w::Bytes good = w::rootPacket(rxId, probeJoin(900));
    // The control case: without an answer here, the silence checked below would prove nothing.
    feedRaw(good);
    ASSERT_EQ(answers(), 1u) << "the well-formed datagram is answered";

    struct Case {
        const char* what;
        w::Bytes bytes;
    };
    // Every altered datagram carries its own channel number, so none can be ignored as a repeat of
    // an earlier JOIN.
    std::vector<Case> cases;
    // One byte less than the 38 that the preamble and a full root header need.
    cases.push_back({"37 bytes", w::Bytes(good.begin(), good.begin() + 37)});
    w::Bytes flagsF = w::rootPacket(rxId, probeJoin(901));
    // The flags share their byte with the top four bits of the length, which are kept so that the
    // flags are the one thing changed.
    flagsF[16] = std::uint8_t(0xF0 | (flagsF[16] & 0x0F));
    cases.push_back({"flags 0xF", flagsF});
    w::Bytes flags3 = w::rootPacket(rxId, probeJoin(902));
    flags3[16] = std::uint8_t(0x30 | (flags3[16] & 0x0F));
    cases.push_back({"flags 0x3", flags3});
    w::Bytes noPreamble = w::rootPacket(rxId, probeJoin(903));
    noPreamble[5] = 'X';
    cases.push_back({"preamble", noPreamble});
    w::Bytes tooLong = w::rootPacket(rxId, probeJoin(904));
    // The length now claims one byte more than was received, so reading the PDU would run past the
    // buffer.
    tooLong[17] = std::uint8_t(tooLong[17] + 1);
    cases.push_back({"root PDU past the datagram", tooLong});
    for (const auto& c : cases) {
        feedRaw(c.bytes);
        EXPECT_EQ(answers(), 0u) << c.what;
    }
}

// A valid PDU comes first and must still be answered. The broken one after it has to end the loop;
// with length 0 the walk would otherwise stay at the same place.
TEST_F(RootLayer, PduShorterThanItsHeaderEndsTheWalk)
{
    for (std::uint16_t length : {0, 1, 5}) {
        w::Bytes datagram = w::rootPacket(rxId, probeJoin(std::uint16_t(910 + length)));
        // A second root PDU with only the data flag and a length below its header.
        datagram.push_back(std::uint8_t(0x10 | (length >> 8)));
        datagram.push_back(std::uint8_t(length));
        // Filler, so that the claimed length still lies inside the datagram and the end of the
        // buffer is not what stops the walk.
        datagram.insert(datagram.end(), 10, 0);
        feedRaw(datagram);
        EXPECT_EQ(answers(), 1u) << "length " << length;
    }
}

TEST_F(RootLayer, DataOnlyRootPduInheritsVectorAndSender)
{
    const w::Bytes first = probeJoin(920);
    const w::Bytes second = probeJoin(921);
    w::Bytes datagram = w::rootPacket(rxId, first);
    // The header is just the two bytes of flags and length: 0x10 announces data alone, so vector
    // and sender are taken over from the PDU before. For a 43-byte JOIN the length is 45.
    const std::size_t length = 2 + second.size();
    datagram.push_back(std::uint8_t(0x10 | (length >> 8)));
    datagram.push_back(std::uint8_t(length));
    datagram.insert(datagram.end(), second.begin(), second.end());
    feedRaw(datagram);
    const auto accepts = withVector(sent(), 6);
    ASSERT_EQ(accepts.size(), 2u);
    for (const auto& a : accepts)
        EXPECT_EQ(a.root.sender, ownId);
    // In a JOIN ACCEPT the channel number follows the sixteen-byte leader identifier. Finding 921
    // shows that the second answer belongs to the second PDU and is not a repeat of the first.
    EXPECT_EQ(w::get16(accepts[1].root.pdus[0].data.data() + 16), 921);
}

TEST_F(RootLayer, DestinationsSelectTheGroupRecord)
{
    feed(probeJoin(930), 0x0A000001);
    EXPECT_EQ(answers(), 1u) << "unicast to the adapter arrives through the record for address 0";
    feed(probeJoin(931), 0xEFC00001);
    EXPECT_EQ(answers(), 0u) << "a group never joined on that socket";
}

TEST_F(RootLayer, SocketTableHoldsFourEntries)
{
    // Opening a port that is already open returns the existing socket and uses no entry. Two more
    // ports fill the table, so the stack holds two entries before the test starts.
    EXPECT_EQ(stack->netxOpenPort(kSdtAdhocPort), stack->adhocSocket());
    EXPECT_NE(stack->netxOpenPort(1000), nullptr);
    EXPECT_NE(stack->netxOpenPort(1001), nullptr);
    EXPECT_EQ(stack->netxOpenPort(1002), nullptr);
    EXPECT_EQ(stack->netxOpenPort(0), nullptr);
}

TEST_F(RootLayer, PacketDescriptorsRunOutAndComeBack)
{
    std::vector<Packet*> taken;
    while (Packet* p = stack->rlpNewPacket(own))
        taken.push_back(p);
    EXPECT_EQ(taken.size(), StackLimits::kPackets);
    // The session is created although its JOIN cannot be sent. Callers therefore cannot read a
    // non-null session as proof that a packet went out.
    EXPECT_EQ(stack->sdtConnectDevice(own, rx) != nullptr, true);
    EXPECT_TRUE(net->take().empty()) << "no descriptor: nothing is sent";
    stack->rlpReleasePacket(taken.back());
    EXPECT_NE(stack->rlpNewPacket(own), nullptr);
}

// A leading zero, a missing or extra part, a value above 255 and a trailing blank are all
// rejected. A lone 0 is a valid part.
TEST(Ipv4Text, ParsesOnlyFourPlainParts)
{
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"10.1.2.3", true},   {"010.1.2.3", false}, {"1.2.3", false},  {"1.2.3.256", false},
                 {"1.2.3.4.5", false}, {"", false},          {"1..2.3", false}, {"0.0.0.0", true},
                 {"1.2.3.4 ", false}};
    for (const auto& c : cases) {
        // A marker value: it must survive every failed parse, so callers may keep a default in the
        // output.
        std::uint32_t out = 77;
        EXPECT_EQ(parseIpv4(c.text, out), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(out, 77u) << c.text;
        }
    }
    std::uint32_t out = 0;
    ASSERT_TRUE(parseIpv4("10.1.2.3", out));
    EXPECT_EQ(out, 0x0A010203u);
}

TEST(CidText, RoundTripsAndFailsAsDocumented)
{
    Cid cid;
    for (int i = 0; i < 16; ++i)
        cid.bytes[i] = std::uint8_t(i);
    EXPECT_EQ(cidToText(cid), "00010203-0405-0607-0809-0A0B0C0D0E0F");
    Cid back;
    EXPECT_EQ(cidFromText("00010203-0405-0607-0809-0a0b0c0d0e0f", back), 0);
    EXPECT_EQ(back, cid);
    Cid braced = cid;
    // Unlike the IPv4 parser, a failure here overwrites the output. Parsing stops at the brace
    // before any byte is read, so the identifier ends up null.
    EXPECT_EQ(cidFromText("{00010203-0405-0607-0809-0A0B0C0D0E0F}", braced), -1);
    EXPECT_TRUE(braced.isNull());
    Cid shortText = cid;
    // The marker in the last byte must be gone afterwards. Ten bytes are parsed from the short
    // text and the remaining six are set to zero.
    shortText.bytes[15] = 0xEE;
    EXPECT_EQ(cidFromText("00010203-0405-0607-0809", shortText), -1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(shortText.bytes[i], i);
    for (int i = 10; i < 16; ++i)
        EXPECT_EQ(shortText.bytes[i], 0);
}

TEST_F(RootLayer, ComponentTableIsFullAt540)
{
    const Cid again = toCid(rxId);
    Component* same = stack->sdtAddComponent(&again, nullptr, true, 2);
    EXPECT_EQ(same, rx);
    EXPECT_EQ(rx->role, 1) << "an existing component is returned unchanged";
    EXPECT_FALSE(rx->local);
    // Starts at 2 because the own component and the receiver already take two entries; 538 more
    // make 540. The counter is spread over two bytes, as 539 does not fit in one and duplicates
    // would return an existing component.
    for (int i = 2; i < 540; ++i) {
        Cid c;
        c.bytes[0] = 0xAA;
        c.bytes[1] = std::uint8_t(i >> 8);
        c.bytes[2] = std::uint8_t(i);
        ASSERT_NE(stack->sdtAddComponent(&c, nullptr, false, 0), nullptr) << i;
    }
    Cid extra;
    extra.bytes[0] = 0xBB;
    EXPECT_EQ(stack->sdtAddComponent(&extra, nullptr, false, 0), nullptr);
    // A JOIN from an unknown host is then refused with code 3.
    const w::Id stranger = makeId(0x90);
    feed(w::join(ownId, 1, 600, 0, 1, 1, 0, 0, 0), 0x0A000001, &stranger);
    const auto refusals = withVector(sent(), 5);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].root.pdus[0].data.back(), 3);
}

// Builds its own stack, because the adapter address has to be set before the adapter is selected.
// The base matches the last address byte, 50, shifted left by ten: 0x32 becomes 0xC800, which
// leaves ten low bits free.
TEST(MulticastPlan, FollowsTheAdapterAndTheCid)
{
    auto net = std::make_shared<RecordingSockets>();
    net->adapterAddress = 0xC0A80132;  // 192.168.1.50
    Stack stack(net);
    stack.netxSelectAdapter("zelk0");
    stack.setPacketLayer(true);
    stack.rlpInitBuffers();
    stack.sdtInitTables();
    Cid a;
    a.bytes = {0x12, 0x34, 0x56, 0x78, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAB, 0xCD};
    Component* own = stack.sdtAddComponent(&a, nullptr, true, 3);
    EXPECT_EQ(stack.multicastBase(), 0xEFC0C800u);  // 239.192.200.0
    // The counter starts from the first four bytes of the identifier xor the last four, cut to the
    // ten bits left free by the base: 0x5678 ^ 0xABCD is 0xFDB5, which gives 0x1B5, or 437.
    EXPECT_EQ(own->multicastCounter, (0x12345678u ^ 0xABCDu) & 0x3FF);
}

}  // namespace
}  // namespace shurelink::acn::test
