// SDT sessions: CONNECT and its answers, the connection events and the
// client data queue of each channel.

#include <cstring>

#include "Wire.h"
#include "shurelink/AcnStack.h"

namespace shurelink::acn {

using namespace wire;

namespace {
// Manages the sessions carried inside SDT channels and the client data sent over them.
// sdtConnectDevice makes a multicast channel with a session we lead and starts the JOIN;
// sendConnect then adds the joined receiver, and the receive functions turn its answers into
// member states and events. A session a peer leads is recorded by receiveConnect under our own
// component, so the leader field tells outgoing from incoming. Client PDUs collect in per-receiver
// records on the channel until clientFlush sends them.
constexpr std::uint8_t kConnect = 9, kConnectAccept = 10, kConnectRefuse = 11, kDisconnect = 12,
                       kDisconnecting = 13;
// The final 10 is the block header clientFlush writes: 2 bytes of flags and length, 2 of mid, 4 of
// protocol and 2 of association.
constexpr std::size_t kQueueOverhead = 38 + 23 + 10;
}  // namespace

// The first component is the session's leader and the second its receiver, for outgoing and
// incoming events alike. The session may be null. Callers in the tick, shutdown and receive paths
// hold lock_, so the callback runs under it.
void Stack::raiseSdt(int event, Component* a, Component* b, Session* session)
{
    if (sdtCallback_)
        sdtCallback_(event, a, b, session);
}

// Takes a free record and links it to the holder, which need not be the leader. The channel number
// is copied here, and the find functions compare that copy, so the channel must already have its
// final number.
Session* Stack::newSession(Component* holder, const Cid& leader, Channel* channel, std::uint32_t protocol)
{
    for (auto& s : sessions_) {
        if (s.inUse)
            continue;
        s = Session{};
        s.inUse = true;
        s.leader = leader;
        s.channel = channel;
        s.channelNumber = channel->number;
        s.protocol = protocol;
        s.next = holder->sessions;
        holder->sessions = &s;
        return &s;
    }
    return nullptr;
}

void Stack::freeSession(Component* holder, Session* session)
{
    for (Session** link = &holder->sessions; *link; link = &(*link)->next)
        if (*link == session) {
            *link = session->next;
            break;
        }
    while (SessionMember* m = session->members) {
        session->members = m->next;
        *m = SessionMember{};
    }
    *session = Session{};
}

// Adding a CID that is already a member only updates its reciprocal number, so a repeated connect
// uses no second record.
SessionMember* Stack::addSessionMember(Session* session, const Cid& cid, std::uint16_t reciprocal)
{
    for (SessionMember* m = session->members; m; m = m->next)
        if (m->cid == cid) {
            m->reciprocal = reciprocal;
            return m;
        }
    for (auto& m : sessionMembers_) {
        if (m.inUse)
            continue;
        m = SessionMember{true, reciprocal, cid, session->members};
        session->members = &m;
        return &m;
    }
    return nullptr;
}

// A session led by someone else is freed with its last member, so callers must not use the pointer
// afterwards. One the holder leads stays, empty, and can take new receivers.
void Stack::removeSessionMember(Component* holder, Session* session, const Cid& cid)
{
    for (SessionMember** link = &session->members; *link; link = &(*link)->next)
        if ((*link)->cid == cid) {
            SessionMember* m = *link;
            *link = m->next;
            *m = SessionMember{};
            break;
        }
    if (!session->members && !(session->leader == holder->cid))
        freeSession(holder, session);
}

Session* Stack::findOutgoingSession(Component* holder, Component* other, Channel* channel, bool needMember)
{
    if (!holder || !channel)
        return nullptr;
    for (Session* s = holder->sessions; s; s = s->next) {
        if (s->channelNumber != channel->number || !(s->leader == holder->cid))
            continue;
        // Before sendConnect has run, the receiver is not yet a member, and the session can be
        // found only by its leader and channel.
        if (!needMember)
            return s;
        for (SessionMember* m = s->members; m; m = m->next)
            if (other && m->cid == other->cid)
                return s;
    }
    return nullptr;
}

// An incoming session is one the other side leads and in which the holder itself is listed as a
// member.
Session* Stack::findIncomingSession(Component* holder, Component* other, Channel* remoteChannel)
{
    if (!holder || !other || !remoteChannel)
        return nullptr;
    for (Session* s = holder->sessions; s; s = s->next) {
        if (s->channelNumber != remoteChannel->number || !(s->leader == other->cid))
            continue;
        for (SessionMember* m = s->members; m; m = m->next)
            if (m->cid == holder->cid)
                return s;
    }
    return nullptr;
}

void Stack::closeIncomingSession(Component* own, Component* remote, Channel* remoteChannel, std::uint8_t reason)
{
    Session* session = findIncomingSession(own, remote, remoteChannel);
    if (!session)
        return;
    // The answer must travel on our own channel, whose number receiveConnect stored as the
    // reciprocal of our membership. If that channel or the peer's entry is gone, no message is
    // sent but the session is still closed.
    std::uint16_t reciprocal = 0;
    for (SessionMember* m = session->members; m; m = m->next)
        if (m->cid == own->cid)
            reciprocal = m->reciprocal;
    Channel* ownChannel = reciprocal ? findChannel(own, reciprocal) : nullptr;
    if (Member* leaderEntry = findMember(ownChannel, remote)) {
        std::uint8_t data[5];
        put32(data, session->protocol);
        data[4] = reason;
        sendInnerSdt(own, ownChannel, true, leaderEntry->mid, remoteChannel->number, kDisconnecting, data, 5);
    }
    removeSessionMember(own, session, own->cid);
}

// Tells the receiver with a DISCONNECT, if it is still in the channel, and takes it out of the
// session. Without such a membership nothing is sent, so calling it for a connection that never
// got as far as CONNECT is harmless.
void Stack::removeFromOutgoingSession(Component* own, Component* receiver, Channel* ownChannel)
{
    Session* session = findOutgoingSession(own, receiver, ownChannel, true);
    if (!session)
        return;
    if (Member* entry = findMember(ownChannel, receiver)) {
        std::uint8_t data[4];
        put32(data, session->protocol);
        sendInnerSdt(own, ownChannel, true, entry->mid, 0, kDisconnect, data, 4);
    }
    removeSessionMember(own, session, receiver->cid);
}

int Stack::sendConnect(Component* own, Component* receiver, Channel* ownChannel, Member* receiverEntry)
{
    Session* session = findOutgoingSession(own, receiver, ownChannel, false);
    if (!session)
        return -1;
    if (!addSessionMember(session, receiver->cid, receiverEntry->reciprocal))
        return -1;
    std::uint8_t data[4];
    put32(data, session->protocol);
    if (sendInnerSdt(own, ownChannel, true, receiverEntry->mid, 0, kConnect, data, 4) != 0)
        return -1;
    // The full 1200 ms start again here, giving the answer to CONNECT its own time instead of what
    // the JOIN left over.
    receiverEntry->joinCountdown = 1200;
    return 0;
}

// Accepts or refuses a session offered by a peer. The answer goes out on our own channel, so
// nothing happens unless the peer is a member there.
void Stack::receiveConnect(std::uint32_t protocol, Component* sender, Channel* senderChannel, Component* own,
                           Channel* ownChannel, Member* ownEntry)
{
    if (!ownEntry)
        return;
    Member* senderEntry = findMember(ownChannel, sender);
    if (!senderEntry)
        return;
    Session* session = findIncomingSession(own, sender, senderChannel);
    bool made = false;
    if (!session) {
        session = newSession(own, sender->cid, senderChannel, protocol);
        if (!session)
            return;
        if (!addSessionMember(session, own->cid, ownChannel->number)) {
            freeSession(own, session);
            return;
        }
        made = true;
    }
    const bool supported = protocol == 2 || protocol == 42;
    // Protocols other than 2 and 42 are refused, as is one that differs from the session already
    // open on this channel. Only a session made by this call is freed, so a refused second offer
    // leaves the first intact.
    if (!supported || session->protocol != protocol) {
        if (made)
            freeSession(own, session);
        std::uint8_t data[5];
        put32(data, protocol);
        data[4] = 1;
        sendInnerSdt(own, ownChannel, true, senderEntry->mid, senderChannel->number, kConnectRefuse, data, 5);
        return;
    }
    std::uint8_t data[4];
    put32(data, protocol);
    sendInnerSdt(own, ownChannel, true, senderEntry->mid, senderChannel->number, kConnectAccept, data, 4);
    ownEntry->state = 5;
    raiseSdt(sdt_event::kIncomingUp, sender, own, session);
}

void Stack::receiveConnectAccept(std::uint32_t protocol, Component* sender, Channel* /*senderChannel*/,
                                 Component* own, Channel* ownChannel)
{
    if (protocol != 2 && protocol != 42)
        return;
    Member* senderEntry = findMember(ownChannel, sender);
    if (!senderEntry)
        return;
    senderEntry->state = 5;
    // Clearing wantConnect stops the join countdown in sdtTick, which would otherwise be free to
    // report a failure.
    senderEntry->wantConnect = false;
    raiseSdt(sdt_event::kOutgoingUp, own, sender, findOutgoingSession(own, sender, ownChannel, true));
}

void Stack::receiveConnectRefuse(Component* sender, Component* own, Channel* ownChannel)
{
    Member* senderEntry = findMember(ownChannel, sender);
    if (!senderEntry)
        return;
    senderEntry->wantConnect = false;
    if (Session* session = findOutgoingSession(own, sender, ownChannel, true)) {
        raiseSdt(sdt_event::kRefused, own, sender, session);
        removeSessionMember(own, session, sender->cid);
    }
    // A refused connection also ends the membership, so the peer is told and the entry is left for
    // sdtTick to free.
    sendInnerSdt(own, ownChannel, true, senderEntry->mid, 0, 7, nullptr, 0);
    senderEntry->state = -1;
}

void Stack::receiveDisconnect(Component* sender, Channel* senderChannel, Component* own, Member* ownEntry)
{
    if (Session* session = findIncomingSession(own, sender, senderChannel)) {
        raiseSdt(sdt_event::kIncomingDown, sender, own, session);
        removeSessionMember(own, session, own->cid);
    }
    // State 3 ends the session but keeps the membership, so the channel itself stays up.
    ownEntry->state = 3;
}

void Stack::receiveDisconnecting(Component* sender, Component* own, Channel* ownChannel)
{
    if (Session* session = findOutgoingSession(own, sender, ownChannel, true)) {
        raiseSdt(sdt_event::kOutgoingDown, own, sender, session);
        removeSessionMember(own, session, sender->cid);
    }
    if (Member* senderEntry = findMember(ownChannel, sender))
        senderEntry->state = 3;
}

// Returns the session once its channel and record exist, which says nothing yet about the receiver
// having joined. Null means bad arguments or a full table.
Session* Stack::sdtConnectDevice(Component* own, Component* receiver)
{
    std::lock_guard guard(lock_);
    if (!own || !own->local || !receiver)
        return nullptr;
    // The low 10 bits of the counter choose one of 1024 addresses above the base, so counter 1025
    // uses the same address as 1. The counter moves on only after a channel was obtained.
    const TransportAddress destination{multicastBase_ + (own->multicastCounter & 0x3FFu), kSdtMulticastPort};
    Channel* channel = newOwnChannel(own, destination);
    if (!channel)
        return nullptr;
    ++own->multicastCounter;
    channel->kind = 1;
    Session* session = newSession(own, own->cid, channel, 2);
    if (!session) {
        removeChannel(channel);
        return nullptr;
    }
    sdtAddDeviceToSession(session, receiver);
    return session;
}

bool Stack::sdtAddDeviceToSession(Session* session, Component* receiver)
{
    std::lock_guard guard(lock_);
    if (!session || !session->inUse || !session->channel || session->protocol != 2 || !receiver)
        return false;
    Channel* channel = session->channel;
    // A unicast channel reaches one address, so only a receiver at that address can be added to
    // it.
    if (!isMulticast(channel->destination.ip) && !(channel->destination == receiver->adhoc))
        return false;
    Component* leader = sdtFindComponent(session->leader);
    if (!leader || !leader->local || findMember(channel, receiver))
        return false;
    if (sendJoin(leader, receiver, channel, nullptr, false) != 0)
        return false;
    // A successful sendJoin leaves the receiver's entry in the channel, so this lookup finds it.
    Member* entry = findMember(channel, receiver);
    entry->wantConnect = true;
    entry->joinCountdown = 1200;
    entry->state = 1;
    // The peer's channel still numbered 0 waits for its JOIN. Our entry there must be in state 0,
    // as receiveJoinAccept and receiveJoin test for that before they move the handshake on.
    for (Channel* ch = receiver->channels; ch; ch = ch->next)
        if (ch->number == 0)
            if (Member* own = findMember(ch, leader))
                own->state = 0;
    return true;
}

// --- client data queue ---

void Stack::clientQueuePdu(Component* own, Component* destination, Channel* channel, std::uint16_t association,
                           bool request, const std::uint8_t* pdu, std::size_t length, bool sendNow)
{
    std::lock_guard guard(lock_);
    // Rejects a PDU that would not fit even into an empty datagram, since PDUs are never split.
    if (!channel || !pdu || length == 0 || kQueueOverhead + length > kMaxDatagram)
        return;
    ClientQueue* match = nullptr;
    ClientQueue** tail = &channel->queue;
    for (ClientQueue* q = channel->queue; q; q = q->next) {
        // PDUs share a block only if receiver, association and request flag all agree, because the
        // block header holds just one of each.
        if (q->destination == destination && q->association == association && q->request == request)
            match = q;
        tail = &q->next;
    }
    if (match && kQueueOverhead + match->buffer.size() + length > kMaxDatagram) {
        clientFlush(own, channel);
        bool stillPending = false;
        for (ClientQueue* q = channel->queue; q; q = q->next)
            stillPending |= q == match;
        if (stillPending)
            return;  // the datagram is full and its receiver has not joined yet
        // The flush has released the record, and the tail pointer may have pointed into it or
        // another one, so both are worked out afresh.
        match = nullptr;
        tail = &channel->queue;
        while (*tail)
            tail = &(*tail)->next;
    }
    if (!match) {
        // Another receiver's PDU waits in its own record, so one receiver
        // that has not joined yet stalls nobody else.
        for (auto& q : queues_)
            if (!q.inUse) {
                q = ClientQueue{};
                q.inUse = true;
                q.request = request;
                q.association = association;
                q.destination = destination;
                q.channel = channel;
                *tail = &q;
                match = &q;
                break;
            }
        if (!match)
            return;
    }
    // Flushing afterwards sends everything ready on this channel, not just this receiver's record.
    match->buffer.insert(match->buffer.end(), pdu, pdu + length);
    if (sendNow)
        clientFlush(own, channel);
}

void Stack::clientFlush(Component* own, Channel* channel)
{
    std::lock_guard guard(lock_);
    if (!channel)
        return;
    // Sends each record whose receiver can be addressed and leaves the others in place. After a
    // removal the link already refers to the next record, so it is advanced only when one is
    // skipped.
    for (ClientQueue** link = &channel->queue; *link;) {
        ClientQueue* q = *link;
        std::uint16_t mid = 0;
        bool ready = false;
        if (q->destination) {
            Member* entry = findMember(channel, q->destination);
            if (entry && entry->state != -1) {
                mid = entry->mid;
                ready = true;
            }
        } else if (channel->members) {
            // A record without a destination goes to mid 0xFFFF, meaning all members, and waits
            // while the channel has none.
            mid = 0xFFFF;
            ready = true;
        }
        if (!ready) {
            link = &q->next;
            continue;
        }
        // The data is copied into its own block first, so the record can be unlinked and reused
        // before the wrapper is sent.
        std::vector<std::uint8_t> block(10 + q->buffer.size());
        putFlagsLength(block.data(), 0x7, block.size());
        put16(block.data() + 2, mid);
        put32(block.data() + 4, q->protocol);
        put16(block.data() + 8, q->request ? 0 : q->association);
        std::memcpy(block.data() + 10, q->buffer.data(), q->buffer.size());
        *link = q->next;
        *q = ClientQueue{};
        sendWrapper(own, channel, true, 0xFFFF, 0xFFFF, block.data(), block.size());
    }
}

}  // namespace shurelink::acn
