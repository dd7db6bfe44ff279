// SDT: the join handshake, the JOIN table, expiry, NAK and resending,
// retention and sessions, fed as datagrams from a receiver.

#include "AcnFixture.h"

namespace shurelink::acn::test {
namespace {

// The tests play the receiver: feed() hands a datagram to the stack and sent() takes what the
// stack has sent since the last call. A bare sent() throws away earlier traffic so that the next
// check sees new packets alone.
class Sdt : public AcnFixture {
protected:
    // Looked up by number on each call, so ownChannel must have been set by the handshake first.
    Channel* ownChannelRecord() { return stack->findChannel(own, ownChannel); }
    w::Bytes ownWrapper(const Sent& s) { return s.root.pdus[0].data; }
    // LEAVING messages, vector 8, filtered by their last byte, which holds the reason.
    static std::vector<Sent> leavings(const std::vector<Sent>& all, std::uint8_t reason)
    {
        std::vector<Sent> out;
        for (const auto& s : withVector(all, 8))
            if (s.root.pdus[0].data.back() == reason)
                out.push_back(s);
        return out;
    }
    // Inner SDT vectors carried by the wrappers sent.
    static std::vector<std::uint8_t> innerVectors(const std::vector<Sent>& all)
    {
        std::vector<std::uint8_t> out;
        for (const auto& s : all) {
            const auto& pdu = s.root.pdus[0];
            // Vectors 1 and 2 are the reliable and the unreliable wrapper. The wrapper header
            // takes 20 bytes, so data of that size or less carries no client block to parse.
            if ((pdu.vector != 1 && pdu.vector != 2) || pdu.data.size() <= 20)
                continue;
            for (const auto& c : w::parseClientBlock(pdu.data.data() + 20, pdu.data.size() - 20))
                if (c.protocol == 1)
                    for (const auto& inner : w::parseSmallPdus(c.data.data(), c.data.size(), false))
                        out.push_back(inner.vector);
        }
        return out;
    }
};

// The receiver's side is fed step by step, since each answer depends on the one before: JOIN,
// accept and return JOIN, ACK, CONNECT, CONNECT ACCEPT. Expected packets are built from the
// channel's current counters because their starting values are not fixed.
TEST_F(Sdt, HandshakeSendsTheTabledPdus)
{
    session = stack->sdtConnectDevice(own, rx);
    ASSERT_NE(session, nullptr);
    auto first = sent();
    ASSERT_EQ(first.size(), 1u);
    Channel* channel = session->channel;
    ownChannel = channel->number;
    // The low ten bits vary from channel to channel; the rest must be the base derived from the
    // adapter.
    EXPECT_EQ(channel->destination.ip & 0xFFFFFC00u, stack->multicastBase());
    EXPECT_EQ(first[0].bytes, w::rootPacket(ownId, w::join(rxId, 1, ownChannel, 0, channel->totalSequence,
                                                            channel->reliableSequence, 1, 5568,
                                                            channel->destination.ip)));
    EXPECT_EQ(first[0].bytes.size(), 38u + 49u);

    // The receiver accepts first and then sends a JOIN for its own channel, naming ownChannel as
    // the reciprocal. This ties the two directions together.
    feed(w::joinAccept(ownId, ownChannel, 1, 0, kRxChannel));
    feed(w::join(ownId, kRxMid, kRxChannel, ownChannel, 1000, 1000, 0, 0, 0));
    auto answers = sent();
    // The accept goes straight to the receiver's ad hoc port, while the ACK travels in a wrapper
    // on the own channel's multicast address.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].bytes, w::rootPacket(ownId, w::joinAccept(rxId, kRxChannel, kRxMid, 1000, ownChannel)));
    EXPECT_EQ(answers[0].to, (TransportAddress{kRxAddress, kSdtAdhocPort}));
    w::Bytes ackData;
    // The ACK carries 1000, the reliable sequence number that the receiver's JOIN announced.
    w::put32(ackData, 1000);
    EXPECT_EQ(answers[1].bytes,
              w::rootPacket(ownId, w::wrapper(false, ownChannel, channel->totalSequence, channel->reliableSequence,
                                              channel->oldestAvailable, 0xFFFF, 0xFFFF,
                                              w::clientPdu(1, 1, kRxChannel, w::innerSdt(14, ackData)))));
    EXPECT_EQ(answers[1].to, channel->destination);

    // Acknowledging the own channel is what triggers the CONNECT. It goes out in a reliable
    // wrapper, so it can be resent.
    w::Bytes ack;
    w::put32(ack, channel->reliableSequence);
    feed(rxWrapper(false, kRxMid, 1, ownChannel, w::innerSdt(14, ack)));
    auto connect = sent();
    ASSERT_EQ(connect.size(), 1u);
    EXPECT_EQ(connect[0].bytes,
              w::rootPacket(ownId, w::wrapper(true, ownChannel, channel->totalSequence, channel->reliableSequence,
                                              channel->oldestAvailable, 0xFFFF, 0xFFFF,
                                              w::clientPdu(1, 1, 0, w::innerSdt(9, {0, 0, 0, 2})))));
    EXPECT_EQ(stack->findMember(channel, rx)->state, 4);
    // The outgoing direction counts as up once the receiver accepts the CONNECT, not when the
    // channel is joined.
    feed(rxWrapper(true, kRxMid, 1, ownChannel, w::innerSdt(10, {0, 0, 0, 2})));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, sdt_event::kOutgoingUp);
    EXPECT_EQ(events[0].a, own);
    EXPECT_EQ(events[0].b, rx);
}

TEST_F(Sdt, JoinFromALeaderIsAcceptedAndAnsweredWithTheOwnJoin)
{
    feed(w::join(ownId, 3, 700, 0, 50, 50, 0, 0, 0));
    auto answers = sent();
    ASSERT_EQ(answers.size(), 2u);
    // The stack picks the number of the channel it makes in return, so the test reads it from the
    // accept: sixteen bytes of identifier, then channel, MID and sequence number come before it.
    const std::uint16_t made = w::get16(answers[0].root.pdus[0].data.data() + 24);
    EXPECT_EQ(answers[0].bytes, w::rootPacket(ownId, w::joinAccept(rxId, 700, 3, 50, made)));
    Channel* channel = stack->findChannel(own, made);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->kind, 2);
    // The return JOIN names 700 as its reciprocal and uses address type 0, which has no port and
    // IP address: six bytes fewer, 43 instead of 49.
    EXPECT_EQ(answers[1].bytes, w::rootPacket(ownId, w::join(rxId, 1, made, 700, channel->totalSequence,
                                                              channel->reliableSequence, 0, 0, 0)));
    EXPECT_EQ(answers[1].bytes.size(), 38u + 43u);
}

// Three outcomes are told apart: an accept, a refusal with a code, and silence. The first two rows
// depend on channel 700 having been joined here with MID 3.
TEST_F(Sdt, JoinTable)
{
    feed(w::join(ownId, 3, 700, 0, 50, 50, 0, 0, 0));
    ASSERT_EQ(withVector(sent(), 6).size(), 1u);

    // A size of 43 bytes would suit a JOIN without an address, but this one still says type 1,
    // which needs 49. The length byte is corrected as well, so the type is the one thing that does
    // not fit.
    w::Bytes shortType1 = w::join(ownId, 3, 705, 0, 1, 1, 1, 5568, 0xEF000001);
    shortType1.resize(3 + 40);
    shortType1[1] = 43;
    struct Case {
        const char* what;
        w::Bytes join;
        int refuseCode;  // -1: no answer at all
    } cases[] = {
        {"repeat", w::join(ownId, 3, 700, 0, 50, 50, 0, 0, 0), -1},
        {"another MID", w::join(ownId, 4, 700, 0, 50, 50, 0, 0, 0), 4},
        {"address type 2", w::join(ownId, 3, 701, 0, 1, 1, 2, 0, 0), 5},
        {"unknown reciprocal", w::join(ownId, 3, 702, 999, 1, 1, 0, 0, 0), 6},
        {"type 1 unicast", w::join(ownId, 3, 703, 0, 1, 1, 1, 5568, 0x0A000099), -1},
        {"type 1 shorter than its address", shortType1, -1},
        {"unknown member", w::join(makeId(0x77), 3, 704, 0, 1, 1, 0, 0, 0), -1},
    };
    // Counted after the accepted JOIN, so that the later comparison covers the refused and ignored
    // ones alone.
    const std::size_t channelsBefore = [&] {
        std::size_t n = 0;
        for (Channel* c = own->channels; c; c = c->next)
            ++n;
        return n;
    }();
    for (const auto& c : cases) {
        feed(c.join);
        const auto answers = sent();
        if (c.refuseCode < 0) {
            EXPECT_TRUE(answers.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(answers.size(), 1u) << c.what;
        // Offsets into the JOIN PDU: three bytes of flags, length and vector, then the
        // sixteen-byte member identifier, then the MID at 19 and the channel number at 21. A
        // refusal has to repeat both.
        const std::uint16_t mid = w::get16(c.join.data() + 19);
        const std::uint16_t number = w::get16(c.join.data() + 21);
        EXPECT_EQ(answers[0].bytes, w::rootPacket(ownId, w::joinRefuse(rxId, number, mid, 1u == 1 ? w::get32(c.join.data() + 29) : 0,
                                                                        std::uint8_t(c.refuseCode))))
            << c.what;
    }
    std::size_t channelsAfter = 0;
    for (Channel* c = own->channels; c; c = c->next)
        ++channelsAfter;
    EXPECT_EQ(channelsAfter, channelsBefore) << "refusals undo what the JOIN made";
}

TEST_F(Sdt, PdusShorterThanTheirHeaderEndEveryWalk)
{
    connectReceiver();
    dmpCalls.clear();
    // A data-only PDU of length 0 or 1 would never move its walk on and,
    // inheriting the previous data, repeat the previous PDU for ever.
    for (std::uint8_t length : {0, 1}) {
        // A new channel in each round; a repeated one would get no accept and hide the result of
        // the walk.
        const std::uint16_t channel = std::uint16_t(800 + length);
        w::Bytes sdt = w::join(ownId, 3, channel, 0, 1, 1, 0, 0, 0);
        sdt.insert(sdt.end(), {0x10, length, 0, 0});
        feed(sdt);
        EXPECT_EQ(withVector(sent(), 6).size(), 1u) << "SDT walk, length " << int(length);

        w::Bytes client = w::clientPdu(kRxMid, 2, 0, w::dmpPdu(4, 0x100, {0, 0, 0, 1}));
        client.insert(client.end(), {0x10, length, 0, 0});
        // The wrapper is put together by hand, so both counters have to be advanced here. A number
        // out of step would be treated as a repeat or a gap, and the DMP call would not come.
        ++rxTotal;
        ++rxReliable;
        feed(w::wrapper(true, kRxChannel, rxTotal, rxReliable, 990, 0, 0, client));
        EXPECT_EQ(dmpCalls.size(), 1u) << "client block walk, length " << int(length);

        w::Bytes dmp = w::dmpPdu(4, 0x100, {0, 0, 0, 2});
        dmp.insert(dmp.end(), {0x10, length, 0, 0});
        feed(rxWrapper(true, kRxMid, 2, 0, dmp));
        // Two calls in total: one from the client block above and one from this message. A third
        // would mean that the short PDU had inherited the data before it.
        EXPECT_EQ(dmpCalls.size(), 2u) << "DMP walk, length " << int(length);

        w::Bytes inner = w::innerSdt(14, {0, 0, 0, 1});
        inner.insert(inner.end(), {0x10, length, 0, 0});
        // There is nothing to compare for this walk: getting past the call shows that it ended.
        feed(rxWrapper(false, kRxMid, 1, ownChannel, inner));
        dmpCalls.clear();
        sent();
    }
}

// The limit is exact: twelve ticks pass without an event and the next one reports the failure,
// with the receiver as the second component.
TEST_F(Sdt, UnansweredJoinFailsOnTheThirteenthTick)
{
    stack->sdtConnectDevice(own, rx);
    tick(12);
    EXPECT_TRUE(events.empty());
    tick();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, sdt_event::kConnectFailed);
    EXPECT_EQ(events[0].b, rx);
}

TEST_F(Sdt, SilentRemoteChannelExpiresWithLeaving7)
{
    feed(w::join(ownId, 3, 700, 0, 50, 50, 0, 0, 0, /*expiry*/ 1));
    sent();
    // An expiry of 1 lasts ten ticks: nothing is sent during the first nine, and the tenth sends
    // LEAVING to the leader's ad hoc port.
    tick(9);
    EXPECT_TRUE(leavings(sent(), 7).empty());
    tick();
    const auto leaving = leavings(sent(), 7);
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_EQ(leaving[0].bytes, w::rootPacket(ownId, w::leaving(rxId, 700, 3, 50, 7)));
    EXPECT_EQ(leaving[0].to, (TransportAddress{kRxAddress, kSdtAdhocPort}));
}

TEST_F(Sdt, LongExpiryIsHeldAtTheCountdownCeiling)
{
    feed(w::join(ownId, 3, 700, 0, 50, 50, 0, 0, 0, /*expiry*/ 255));
    Channel* remote = stack->findChannel(rx, 700);
    ASSERT_NE(remote, nullptr);
    // The stack is itself a member of the remote channel, and that entry holds the countdown until
    // the leader counts as silent.
    Member* ownEntry = stack->findMember(remote, own);
    ASSERT_NE(ownEntry, nullptr);
    EXPECT_EQ(ownEntry->expiryCountdown, 32767) << "not wrapped to a negative, stopped countdown";
    // A wrapper from the leader restarts the countdown, and this path must apply the same ceiling
    // as the JOIN did. 32767 is the largest signed 16-bit value.
    feed(w::wrapper(false, 700, 51, 50, 40, 0, 0, {}));
    EXPECT_EQ(ownEntry->expiryCountdown, 32767);
}

TEST_F(Sdt, MemberExpiresAfterFourUnansweredKeepAlives)
{
    connectReceiver();
    int keepAlives = 0;
    // Two events are there once the connection is up, so the loop ends as soon as another arrives.
    // The limit of 100 ticks keeps a missing expiry from hanging the test.
    for (int i = 0; i < 100 && events.size() == 2; ++i) {
        tick();
        for (const auto& s : sent()) {
            const auto& pdu = s.root.pdus[0];
            // A keep-alive is an unreliable wrapper that is all header, 20 bytes, and names member
            // 1 as the first that has to acknowledge.
            if (pdu.vector == 2 && pdu.data.size() == 20 && w::get16(pdu.data.data() + 14) == 1)
                ++keepAlives;
        }
        // The receiver's channel stays alive with wrappers that ask nothing of the console.
        if (i % 10 == 0)
            feed(rxEmptyWrapper(false, 1, 1));
    }
    EXPECT_EQ(keepAlives, 4);
    ASSERT_EQ(events.size(), 4u);
    // Losing the member takes down both directions, the incoming one first.
    EXPECT_EQ(events[2].event, sdt_event::kIncomingDown);
    EXPECT_EQ(events[3].event, sdt_event::kOutgoingDown);
}

TEST_F(Sdt, ReliableGapIsNakedOnTheNextTick)
{
    connectReceiver();
    const std::uint32_t lastAccepted = rxReliable;
    // Both counters skip one number. If N was the last accepted, N + 1 is lost and the wrapper fed
    // next carries N + 2.
    rxTotal += 1;
    rxReliable += 1;  // one reliable wrapper never arrives
    feed(rxWrapper(true, kRxMid, 2, 0, w::dmpPdu(4, 0x100, {0, 0, 0, 1})));
    EXPECT_TRUE(dmpCalls.empty()) << "the wrapper after the gap is dropped";
    // The NAK waits for the tick. It asks for N + 1 up to N + 2, because the wrapper after the gap
    // was dropped and has to be sent again as well.
    tick();
    const auto naks = withVector(sent(), 15);
    ASSERT_EQ(naks.size(), 1u);
    EXPECT_EQ(naks[0].bytes,
              w::rootPacket(ownId, w::nak(rxId, kRxChannel, kRxMid, lastAccepted, lastAccepted + 1, rxReliable)));
    EXPECT_EQ(naks[0].bytes.size(), 38u + 35u);
}

TEST_F(Sdt, LostSequenceLeavesWithReason8)
{
    connectReceiver();
    rxTotal += 5;
    rxReliable += 5;
    // The sender says that its oldest available number is one below this wrapper. With N the last
    // accepted, this is N + 5 and the oldest is N + 4, so N + 1 to N + 3 can no longer be asked
    // for and the stack leaves instead of sending a NAK.
    auto bytes = w::wrapper(true, kRxChannel, rxTotal, rxReliable, rxReliable - 1, 0xFFFF, 0xFFFF, {});
    feed(bytes);
    const auto all = sent();
    EXPECT_EQ(leavings(all, 8).size(), 1u);
    // One new event: the incoming direction goes down and the outgoing one is not reported as
    // lost.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].event, sdt_event::kIncomingDown);
}

TEST_F(Sdt, NakResendsRetainedWrappersAndAsksForAckOtherwise)
{
    connectReceiver();
    Channel* channel = ownChannelRecord();
    const std::uint32_t last = channel->reliableSequence;  // CONNECT and CONNECT_ACCEPT are retained
    // Asks for the last two reliable wrappers. The NAK only marks them; they go out on the next
    // tick, the newest first.
    feed(w::nak(ownId, ownChannel, rxMidInOwn, 0, last - 1, last));
    EXPECT_TRUE(sent().empty());
    tick();
    std::vector<std::uint32_t> resent;
    // The reliable sequence number lies six bytes into the wrapper, after the channel number and
    // the total sequence number.
    for (const auto& s : withVector(sent(), 1))
        resent.push_back(w::get32(s.root.pdus[0].data.data() + 6));
    EXPECT_EQ(resent, (std::vector<std::uint32_t>{last, last - 1}));

    // These numbers have not been sent yet, so there is nothing to resend. The stack answers at
    // once with an empty wrapper whose MID range covers just this member, asking it to
    // acknowledge.
    feed(w::nak(ownId, ownChannel, rxMidInOwn, 0, last + 3, last + 3));
    const auto request = withVector(sent(), 2);
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(w::get16(request[0].root.pdus[0].data.data() + 14), rxMidInOwn);
    EXPECT_EQ(w::get16(request[0].root.pdus[0].data.data() + 16), rxMidInOwn);
    EXPECT_EQ(request[0].root.pdus[0].data.size(), 20u);

    // The range starts below the oldest available number. The whole request is dropped, including
    // the part that is still retained.
    feed(w::nak(ownId, ownChannel, rxMidInOwn, 0, channel->oldestAvailable - 1, last));
    tick();
    EXPECT_TRUE(withVector(sent(), 1).empty()) << "numbers below the oldest available are ignored";
}

TEST_F(Sdt, The257thRetainedWrapperEvictsTheOldest)
{
    connectReceiver();
    Channel* channel = ownChannelRecord();
    const std::uint32_t before = channel->reliableSequence;
    const std::size_t already = stack->retainedCount();
    // Tops the store up to one more than it can hold, counting what the handshake left there: with
    // 2 retained and room for 256, 255 wrappers are sent.
    for (std::size_t i = 0; i < StackLimits::kRetention + 1 - already; ++i) {
        // The request is flushed at once so that each round makes a wrapper of its own.
        stack->dmpGetProperty(own, rx, session, DmpAddress{0, 2, 0x100, 0, 1, true, false});
        stack->dmpFlush(own, rx, session);
    }
    EXPECT_EQ(stack->retainedCount(), StackLimits::kRetention);
    EXPECT_GE(channel->oldestAvailable, before - already + 1) << "the evicted number becomes the oldest available";
    sent();
}

TEST_F(Sdt, EmptyWrapperResetsExpiryAndAsksForAck)
{
    connectReceiver();
    // Lets part of the expiry time run down first, so that the restart by the next wrapper can be
    // observed.
    tick(30);
    sent();
    feed(rxEmptyWrapper(false, kRxMid, kRxMid));
    tick();
    // Vector 14 is the ACK. It is sent on the tick after the request, and it is the one inner
    // message.
    EXPECT_EQ(innerVectors(sent()), std::vector<std::uint8_t>{14});
    // 56 ticks have now passed since the connection was made, but 26 since the last wrapper. No
    // LEAVING for reason 7 shows that an empty wrapper restarts the countdown.
    tick(25);
    EXPECT_TRUE(leavings(sent(), 7).empty());
}

TEST_F(Sdt, ConnectProtocols)
{
    // The argument holds back the incoming CONNECT, so the test can send its own.
    connectReceiver(false);
    feed(rxWrapper(true, kRxMid, 1, 0, w::innerSdt(9, {0, 0, 0, 3})));
    auto refused = sent();
    ASSERT_EQ(innerVectors(refused), std::vector<std::uint8_t>{11});
    const auto block = w::parseClientBlock(refused[0].root.pdus[0].data.data() + 20, refused[0].root.pdus[0].data.size() - 20);
    EXPECT_EQ(block[0].association, kRxChannel);
    // The refusal repeats the protocol number and adds code 1. The association in the block names
    // the receiver's channel, which says whose CONNECT is being answered.
    EXPECT_EQ(block[0].data, w::innerSdt(11, {0, 0, 0, 3, 1}));
    feed(rxWrapper(true, kRxMid, 1, 0, w::innerSdt(9, {0, 0, 0, 42})));
    EXPECT_EQ(innerVectors(sent()), std::vector<std::uint8_t>{10});
    EXPECT_EQ(events.back().event, sdt_event::kIncomingUp);
}

TEST_F(Sdt, LeavingReceiverLeavesTheSessionChannelInPlace)
{
    connectReceiver();
    feed(w::leaving(ownId, ownChannel, rxMidInOwn, 0, 11));
    EXPECT_EQ(events.back().event, sdt_event::kOutgoingDown);
    EXPECT_EQ(innerVectors(sent()), std::vector<std::uint8_t>{12}) << "DISCONNECT";
    // Gives work done on the tick a chance to remove the channel, which has lost its member.
    tick(2);
    ASSERT_EQ(stack->findChannel(own, ownChannel), session->channel);
    EXPECT_TRUE(session->inUse);
    // The same session can take the receiver back, and a new JOIN, vector 4, goes out on the
    // channel that was kept.
    EXPECT_TRUE(stack->sdtAddDeviceToSession(session, rx));
    EXPECT_EQ(withVector(sent(), 4).size(), 1u);
}

TEST_F(Sdt, ShutdownDisconnectsAndLeaves)
{
    connectReceiver();
    stack->sdtShutdown();
    // Taken once and kept, because reading the sent packets empties the list and several checks
    // need them.
    const auto all = sent();
    EXPECT_EQ(leavings(all, 1).size(), 1u);
    const auto inner = innerVectors(all);
    EXPECT_NE(std::find(inner.begin(), inner.end(), 12), inner.end()) << "DISCONNECT";
    EXPECT_NE(std::find(inner.begin(), inner.end(), 13), inner.end()) << "DISCONNECTING";
    EXPECT_NE(std::find(inner.begin(), inner.end(), 7), inner.end()) << "LEAVE";
    // Everything is released: no components, no tables and no packet descriptor still held. The
    // component and session pointers from the handshake must not be used after this.
    EXPECT_EQ(stack->componentList(), nullptr);
    EXPECT_EQ(stack->sdtState(), 0);
    EXPECT_FALSE(stack->sdtTablesInitialised());
    EXPECT_EQ(stack->packetsInUse(), 0u);
}

}  // namespace
}  // namespace shurelink::acn::test
