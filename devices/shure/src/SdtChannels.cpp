// SDT channels and membership: tables, start and shutdown, the base-layer
// PDUs (JOIN, JOIN_ACCEPT, JOIN_REFUSE, LEAVING), member expiry and the tick.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Wire.h"
#include "shurelink/AcnStack.h"

namespace shurelink::acn {

using namespace wire;

namespace {
// Runs the base layer of SDT over fixed tables: components own channels, channels hold members,
// and the lists are pointers into arrays that sdtClearTables wipes. sdtStartup opens the sockets,
// after which sdtReceive cuts datagrams into PDUs and hands them to their handlers under lock_. A
// link to a peer is a pair of channels, one owned by each side, tied together by the reciprocal
// numbers in their member entries. sdtTick drives the timeouts by counting down, and it later
// frees the entries that handlers only mark with state -1.
constexpr std::uint8_t kJoin = 4, kJoinRefuse = 5, kJoinAccept = 6, kLeaving = 8, kNak = 15;
Cid readCid(const std::uint8_t* p)
{
    Cid cid;
    std::memcpy(cid.bytes.data(), p, 16);
    return cid;
}
}  // namespace

// sdtClearTables takes lock_ again on the same thread, so lock_ has to be recursive. The flag is
// set after the clearing because sdtClearTables resets it to false; in the other order a later
// call would wipe live tables.
void Stack::sdtInitTables()
{
    std::lock_guard guard(lock_);
    if (tablesInitialised_)
        return;
    sdtClearTables();
    tablesInitialised_ = true;
}

// Wipes the records in place without unlinking them, telling peers or closing sockets, which is
// why sdtShutdown calls it last.
void Stack::sdtClearTables()
{
    std::lock_guard guard(lock_);
    // Packets are released before the records are reset, because the reset would lose the table's
    // pointer to them.
    for (auto& r : retention_)
        if (r.packet)
            rlpReleasePacket(r.packet);
    for (auto& x : sessions_)
        x = Session{};
    for (auto& x : sessionMembers_)
        x = SessionMember{};
    for (auto& x : channels_)
        x = Channel{};
    for (auto& x : members_)
        x = Member{};
    for (auto& x : components_)
        x = Component{};
    for (auto& x : retention_)
        x = Retention{};
    for (auto& x : queues_)
        x = ClientQueue{};
    components_head_ = nullptr;
    retention_head_ = nullptr;
    tablesInitialised_ = false;
}

// Returns 0 when running, including when it was running already, -1 when the multicast port cannot
// be opened and 1 when the ad hoc port cannot. In the last case the multicast socket is closed
// again, so a failed start holds no socket and can be repeated.
int Stack::sdtStartup()
{
    std::lock_guard guard(lock_);
    if (sdtState_ == 1)
        return 0;
    multicastSocket_ = netxOpenPort(kSdtMulticastPort);
    if (!multicastSocket_)
        return -1;
    adhocSocket_ = netxOpenPort(kSdtAdhocPort);
    if (!adhocSocket_) {
        netxClosePort(multicastSocket_);
        multicastSocket_ = nullptr;
        return 1;
    }
    adhocListener_ = netxRegisterListener(adhocSocket_, 0, nullptr);
    sdtState_ = 1;
    return 0;
}

// Says goodbye to the peers first, while records and sockets still exist, then removes components,
// closes sockets and wipes the tables. Does nothing unless the stack is running.
void Stack::sdtShutdown()
{
    std::lock_guard guard(lock_);
    if (!tablesInitialised_ || sdtState_ != 1)
        return;
    // State 2 makes sdtReceive, sdtTick and a second shutdown return at once, even if an event
    // callback below calls them on this thread, where the recursive lock would not stop them.
    sdtState_ = 2;
    for (Component* own = components_head_; own; own = own->next) {
        if (!own->local)
            continue;
        // First half of the farewell: the channels this component owns. A connected member (state
        // 5) gets its event and the DISCONNECT before the membership itself is ended, since the
        // session code looks up the member's mid.
        for (Channel* ch = own->channels; ch; ch = ch->next)
            for (Member* m = ch->members; m; m = m->next) {
                if (m->state == -1)
                    continue;
                if (m->state == 5) {
                    raiseSdt(sdt_event::kOutgoingDown, own, m->component, nullptr);
                    removeFromOutgoingSession(own, m->component, ch);
                }
                sendInnerSdt(own, ch, true, m->mid, 0, 7, nullptr, 0);
            }
        // Second half: channels of other components in which this one is a member. The remote
        // leader is told with a LEAVING, after any open incoming session has been closed.
        for (Component* other = components_head_; other; other = other->next) {
            if (other == own)
                continue;
            for (Channel* ch = other->channels; ch; ch = ch->next) {
                Member* m = findMember(ch, own);
                if (!m || m->state == -1)
                    continue;
                if (m->state == 5) {
                    raiseSdt(sdt_event::kIncomingDown, other, own, nullptr);
                    closeIncomingSession(own, other, ch, 1);
                }
                sendLeaving(own, ch, m, 1);
            }
        }
    }
    // This loop and the retention loop below end only because the called function unlinks the head
    // it is given.
    while (components_head_)
        sdtRemoveComponent(components_head_);
    netxUnregisterListener(adhocSocket_, adhocListener_);
    adhocListener_ = nullptr;
    netxClosePort(adhocSocket_);
    netxClosePort(multicastSocket_);
    adhocSocket_ = multicastSocket_ = nullptr;
    while (retention_head_)
        releaseRetention(retention_head_);
    sdtState_ = 0;
    sdtClearTables();
}

// --- records ---

Channel* Stack::findChannel(Component* owner, std::uint16_t number)
{
    if (!owner)
        return nullptr;
    for (Channel* ch = owner->channels; ch; ch = ch->next)
        if (ch->number == number)
            return ch;
    return nullptr;
}

// A null channel gives null, so callers can pass the result of findChannel straight in and test
// once at the end.
Member* Stack::findMember(Channel* channel, Component* component)
{
    if (!channel)
        return nullptr;
    for (Member* m = channel->members; m; m = m->next)
        if (m->component == component)
            return m;
    return nullptr;
}

// Takes a free record from the table and puts it at the head of the owner's list; null means the
// table is full. A nonzero number that the owner already uses returns the existing channel. Number
// 0 marks a peer's channel whose number is not known yet, so it skips the lookup and takes a fresh
// record.
Channel* Stack::newChannel(Component* owner, std::uint16_t number)
{
    if (number != 0)
        if (Channel* existing = findChannel(owner, number))
            return existing;
    for (auto& ch : channels_) {
        if (ch.inUse)
            continue;
        ch = Channel{};
        ch.inUse = true;
        ch.number = number;
        // The three sequence counters must start equal. The start value lies between 1 and 128: a
        // rand() result of 300 gives 300 % 128 + 1 = 45.
        const std::uint32_t start = std::uint32_t(std::rand() % 128) + 1;
        ch.totalSequence = ch.reliableSequence = ch.oldestAvailable = start;
        ch.socket = adhocSocket_;
        ch.owner = owner;
        ch.next = owner->channels;
        owner->channels = &ch;
        return &ch;
    }
    return nullptr;
}

Channel* Stack::newOwnChannel(Component* own, TransportAddress destination)
{
    // The scan only checks that a slot is free, so that a full table uses up no channel number.
    for (const auto& ch : channels_)
        if (!ch.inUse) {
            Channel* made = newChannel(own, nextChannelNumber_);
            if (made) {
                ++nextChannelNumber_;
                // After 65535 the counter wraps to 0, which is skipped because 0 means "no number"
                // in the JOIN and in member entries.
                if (nextChannelNumber_ == 0)
                    nextChannelNumber_ = 1;
                made->destination = destination;
            }
            return made;
        }
    return nullptr;
}

// Unlinks the channel and releases whatever points at it before the record is reset: members,
// listener, queued client data, sessions and retained packets. A pointer left behind would later
// refer to a reused slot.
void Stack::removeChannel(Channel* channel)
{
    Component* owner = channel->owner;
    for (Channel** link = &owner->channels; *link; link = &(*link)->next)
        if (*link == channel) {
            *link = channel->next;
            break;
        }
    while (channel->members)
        freeMember(channel, channel->members);
    if (channel->listener)
        netxUnregisterListener(multicastSocket_, channel->listener);
    while (ClientQueue* q = channel->queue) {
        channel->queue = q->next;
        *q = ClientQueue{};
    }
    // Sessions on this channel can be held by components other than its owner, since a receiver
    // keeps its own record of an incoming session. The successor is read first because freeSession
    // clears the record.
    for (Component* c = components_head_; c; c = c->next)
        for (Session* s = c->sessions; s;) {
            Session* next = s->next;
            if (s->channel == channel)
                freeSession(c, s);
            s = next;
        }
    for (auto& r : retention_)
        if (r.inUse && r.channel == channel)
            releaseRetention(&r);
    *channel = Channel{};
}

// The code moves a member's state through these values: 0 for a new entry, 1 once a JOIN is out, 2
// when joined, 3 when its session has ended, 5 when connected, and -1 when it is finished and
// waits for sdtTick to free it. Null means the table is full.
Member* Stack::newMember(Channel* channel, Component* component)
{
    for (auto& m : members_) {
        if (m.inUse)
            continue;
        m = Member{};
        m.inUse = true;
        m.component = component;
        m.next = channel->members;
        channel->members = &m;
        return &m;
    }
    return nullptr;
}

void Stack::freeMember(Channel* channel, Member* member)
{
    for (Member** link = &channel->members; *link; link = &(*link)->next)
        if (*link == member) {
            *link = member->next;
            break;
        }
    *member = Member{};
}

// Hands out mids from 1 to 0x7FFE, skipping those held by live members; an entry in state -1 no
// longer blocks its mid. After 0x7FFE is returned the counter stands at 0x7FFF, and the next call
// starts again at 1.
std::uint16_t Stack::nextMid(Channel* channel)
{
    if (channel->nextMid >= 0x7FFF || channel->nextMid == 0)
        channel->nextMid = 1;
    for (;;) {
        bool taken = false;
        for (Member* m = channel->members; m; m = m->next)
            if (m->state != -1 && m->mid == channel->nextMid)
                taken = true;
        if (!taken)
            break;
        if (++channel->nextMid >= 0x7FFF)
            channel->nextMid = 1;
    }
    return channel->nextMid++;
}

// --- receiving ---

void Stack::sdtReceive(const std::uint8_t* data, std::size_t length, Component* user, TransportAddress source,
                       const Cid& sender)
{
    // The first PDU must carry all of its fields, because later ones may leave out the vector or
    // the data and inherit the previous values.
    if (sdtState_ != 1 || length < 3 || pduFlags(data) != 0x7)
        return;
    std::uint8_t vector = 0;
    const std::uint8_t* pduData = nullptr;
    std::size_t pduDataLength = 0;
    std::size_t offset = 0;
    while (offset + 2 <= length) {
        const std::uint8_t* pdu = data + offset;
        const std::uint8_t flags = pduFlags(pdu);
        const std::size_t pduLen = pduLength(pdu);
        const std::size_t header = 2 + ((flags & 0x4) ? 1 : 0);
        // A length shorter than its own header would stall or misread the walk, and one running
        // past the datagram would read beyond it. Either ends the loop, while PDUs already
        // dispatched keep their effect. This check also covers the read of pdu[2], as the header
        // is 3 when a vector is present.
        if (pduLen < header || offset + pduLen > length)
            break;
        if (flags & 0x4)
            vector = pdu[2];
        if (flags & 0x1) {
            pduData = pdu + header;
            pduDataLength = pduLen - header;
        }
        // Without a data flag the pointer still refers to the previous PDU's data, so a PDU that
        // changes only the vector is dispatched with the same bytes.
        if (pduData) {
            std::lock_guard guard(lock_);
            dispatchSdtPdu(vector, pduData, pduDataLength, source, sender, user);
        }
        offset += pduLen;
    }
}

void Stack::dispatchSdtPdu(std::uint8_t vector, const std::uint8_t* data, std::size_t length, TransportAddress source,
                           const Cid& sender, Component* user)
{
    // The length checks here are what lets the handlers read at fixed offsets without checking
    // again. The lengths exclude the PDU header: a JOIN_ACCEPT is 16 bytes of CID, 2 of channel, 2
    // of mid, 4 of sequence and 2 of reciprocal, 26 in total.
    switch (vector) {
    case 1:
    case 2:
        receiveWrapper(data, length, vector == 1, sender, user);
        break;
    case kJoin:
        // The shortest JOIN has 31 bytes up to the address type plus 9 of channel parameters. The
        // longer form with an address is checked in receiveJoin.
        if (length >= 40)
            receiveJoin(data, length, source, sender);
        break;
    case kJoinRefuse:
        if (length == 25)
            receiveJoinRefuse(data, sender);
        break;
    case kJoinAccept:
        if (length == 26)
            receiveJoinAccept(data, sender);
        break;
    case kLeaving:
        if (length == 25)
            receiveLeaving(data, sender);
        break;
    case kNak:
        if (length == 32)
            receiveNak(data, sender);
        break;
    default:
        break;
    }
}

// Handles both directions of the handshake. With reciprocal 0 a peer opens a link: a channel of
// our own is made and a JOIN is sent back. With a nonzero reciprocal the peer answers our JOIN, so
// the records sendJoin made must already exist. The made flags record what this call created, so
// that a failure removes exactly that.
void Stack::receiveJoin(const std::uint8_t* data, std::size_t length, TransportAddress source, const Cid& senderCid)
{
    Component* own = sdtFindComponent(readCid(data));
    if (!own || !own->local)
        return;
    const std::uint16_t mid = get16(data + 16);
    const std::uint16_t number = get16(data + 18);
    const std::uint16_t reciprocal = get16(data + 20);
    const std::uint32_t total = get32(data + 22);
    const std::uint32_t reliable = get32(data + 26);
    const std::uint8_t addressType = data[30];
    if (addressType > 2)
        return;
    // Address type 0 means the channel sends to where the JOIN came from, so the source is the
    // default.
    TransportAddress downstream = source;
    std::size_t params = 31;
    if (addressType == 1) {
        // The address adds six bytes before the nine of the channel parameters.
        if (length < 46)
            return;
        downstream.port = get16(data + 31);
        downstream.ip = get32(data + 33);
        params = 37;
    }
    const std::uint8_t expiry = data[params];

    Channel* ownChannel = nullptr;
    Component* sender = nullptr;
    Channel* senderChannel = nullptr;
    Member* ownEntry = nullptr;
    Member* senderEntry = nullptr;
    bool madeOwnChannel = false, madeSender = false, madeSenderChannel = false, madeOwnEntry = false,
         madeSenderEntry = false;
    Listener* madeListener = nullptr;
    // Works backwards through the creation order: entries before the channels that hold them,
    // channels before the component that owns them. The listener pointer is cleared so that
    // removeChannel does not unregister it a second time.
    auto undo = [&] {
        if (madeSenderEntry && senderEntry)
            freeMember(ownChannel, senderEntry);
        if (madeOwnEntry && ownEntry)
            freeMember(senderChannel, ownEntry);
        if (madeListener) {
            netxUnregisterListener(multicastSocket_, madeListener);
            senderChannel->listener = nullptr;
        }
        if (madeSenderChannel && senderChannel)
            removeChannel(senderChannel);
        if (madeOwnChannel && ownChannel)
            removeChannel(ownChannel);
        if (madeSender && sender)
            sdtRemoveComponent(sender);
    };
    // Undoing first is possible because the answer is built only from values read out of the PDU,
    // the own component and the source, none of which undo removes.
    auto refuse = [&](std::uint8_t code) {
        undo();
        sendJoinAnswer(kJoinRefuse, own, senderCid, number, mid, reliable, code, source);
    };

    if (reciprocal != 0) {
        ownChannel = findChannel(own, reciprocal);
        if (!ownChannel)
            return refuse(6);
    } else {
        ownChannel = newOwnChannel(own, source);
        if (!ownChannel)
            return refuse(3);
        madeOwnChannel = true;
    }
    sender = sdtFindComponent(senderCid);
    if (!sender) {
        sender = sdtAddComponent(&senderCid, nullptr, false, 0);
        if (!sender)
            return refuse(3);
        madeSender = true;
        sender->state = 2;
        sender->adhoc = source;
    }
    if (reciprocal != 0) {
        // sendJoin left a channel numbered 0 under the peer with us as its member. It is found
        // here by that membership, and takes its real number below.
        for (Channel* ch = sender->channels; ch && !senderChannel; ch = ch->next)
            if ((ch->number == 0 || ch->number == number) && findMember(ch, own))
                senderChannel = ch;
        if (!senderChannel)
            return refuse(6);
    } else {
        senderChannel = findChannel(sender, number);
        if (!senderChannel) {
            senderChannel = newChannel(sender, number);
            if (!senderChannel)
                return refuse(3);
            madeSenderChannel = true;
        }
    }
    senderChannel->totalSequence = total;
    senderChannel->reliableSequence = reliable;
    // An existing channel named by a JOIN without reciprocal keeps its addresses and socket; only
    // a new one, or the one that waited for this answer, is set up.
    if (madeSenderChannel || reciprocal != 0) {
        if (addressType == 2)
            return refuse(5);
        // An explicit address that is not multicast is dropped without an answer, unlike the other
        // failures here.
        if (addressType == 1 && !isMulticast(downstream.ip))
            return undo();
        senderChannel->number = number;
        senderChannel->leader = source;
        senderChannel->destination = downstream;
        senderChannel->socket = addressType == 1 ? multicastSocket_ : adhocSocket_;
        // Joining the group can fail, so the listener is remembered for undo until the whole JOIN
        // has gone through.
        if (addressType == 1 && !senderChannel->listener) {
            madeListener = netxRegisterListener(multicastSocket_, downstream.ip, sender);
            if (!madeListener)
                return refuse(3);
            senderChannel->listener = madeListener;
        }
    }
    ownEntry = findMember(senderChannel, own);
    if (reciprocal != 0) {
        if (!ownEntry)
            return refuse(6);
    } else if (!ownEntry) {
        ownEntry = newMember(senderChannel, own);
        if (!ownEntry)
            return refuse(3);
        madeOwnEntry = true;
    }
    // A nonzero mid means we are already a member. The same mid is a repeated JOIN and is ignored,
    // though undo must still return the own channel made above; a different mid is refused with
    // code 4.
    if (!madeOwnEntry && ownEntry->mid != 0) {
        if (ownEntry->mid == mid)
            return undo();
        return refuse(4);
    }
    ownEntry->mid = mid;
    // The expiry is in seconds, so 32 becomes 32000, while 33 and above end at 32767.
    ownEntry->expiry = expiry;
    // The countdown is 16 bits of milliseconds: longer expiries are held at its ceiling.
    ownEntry->expiryCountdown = std::int16_t(std::min(expiry * 1000, 32767));
    // Each entry stores the number of the channel in the opposite direction. memberExpiry follows
    // it to bring both halves of the link down together.
    ownEntry->reciprocal = ownChannel->number;
    senderEntry = findMember(ownChannel, sender);
    if (!senderEntry) {
        senderEntry = newMember(ownChannel, sender);
        if (!senderEntry)
            return refuse(3);
        madeSenderEntry = true;
    }
    senderEntry->missedAcks = 4;
    senderEntry->reciprocal = senderChannel->number;

    sendJoinAccept(own, senderCid, number, mid, senderChannel->reliableSequence, ownChannel->number, source);
    // The peer has accepted our JOIN (state 2) and its own JOIN now completes the pair, so the
    // first ACK goes out.
    if (reciprocal != 0 && senderEntry->state == 2 && ownEntry->state == 0) {
        sendAck(own, senderChannel, ownEntry);
        ownEntry->state = 2;
    } else if (reciprocal == 0 && senderEntry->state == 0 && ownEntry->state == 0) {
        // The peer opened the link. The states move on only if our JOIN was sent, and sendJoin
        // accepts the existing entry because its state is still 0.
        if (sendJoin(own, sender, ownChannel, senderChannel, true) == 0) {
            ownEntry->state = 2;
            senderEntry->state = 1;
        }
    } else {
        if (madeSenderEntry)
            freeMember(ownChannel, senderEntry);
        if (madeOwnEntry)
            freeMember(senderChannel, ownEntry);
    }
}

// Moves the peer's entry in our own channel from state 1 to 2. An unknown channel, component or
// mid is ignored, which also drops late answers to an earlier JOIN that used another mid.
void Stack::receiveJoinAccept(const std::uint8_t* data, const Cid& senderCid)
{
    Component* own = sdtFindComponent(readCid(data));
    Component* sender = sdtFindComponent(senderCid);
    if (!own || !own->local || !sender)
        return;
    const std::uint16_t number = get16(data + 16);
    const std::uint16_t mid = get16(data + 18);
    const std::uint16_t reciprocal = get16(data + 24);
    Channel* ownChannel = number ? findChannel(own, number) : nullptr;
    if (!ownChannel)
        return;
    Member* senderEntry = findMember(ownChannel, sender);
    if (!senderEntry || senderEntry->mid != mid)
        return;
    // When both components live on this stack, the two sides share the same member records. The
    // state guard is then waived and separate transitions apply.
    const bool bothOwn = own->state == 1 && sender->state == 1;
    if (!bothOwn && senderEntry->state > 1)
        return;
    Channel* senderChannel = nullptr;
    // The channel named by the reciprocal number is preferred. Failing that, the second loop takes
    // the one still numbered 0, which is the normal case when the accept arrives before the peer's
    // JOIN.
    for (Channel* ch = sender->channels; ch && !senderChannel; ch = ch->next)
        if (reciprocal != 0 && ch->number == reciprocal && findMember(ch, own))
            senderChannel = ch;
    for (Channel* ch = sender->channels; ch && !senderChannel; ch = ch->next)
        if (ch->number == 0 && findMember(ch, own))
            senderChannel = ch;
    Member* ownEntry = findMember(senderChannel, own);
    if (ownEntry) {
        if (!bothOwn) {
            if (senderEntry->state == 1 && ownEntry->state == 0)
                senderEntry->state = 2;
        } else {
            if (senderEntry->state == 1 && ownEntry->state == 2)
                senderEntry->state = 2;
            if (senderEntry->state == 2 || ownEntry->state == 3) {
                if (senderChannel->number != 0)
                    sendAck(own, senderChannel, ownEntry);
                senderEntry->state = ownEntry->state == 3 ? 3 : 2;
            }
        }
    }
    // Replaces the 400 ms that sendJoin allowed for an answer with the 5 seconds its JOIN
    // announced.
    senderEntry->expiry = 5;
    senderEntry->expiryCountdown = 5000;
}

// Ends a membership the peer turned down. The mid must match, so a refusal of an older attempt
// cannot end the current one.
void Stack::receiveJoinRefuse(const std::uint8_t* data, const Cid& senderCid)
{
    Component* own = sdtFindComponent(readCid(data));
    Component* sender = sdtFindComponent(senderCid);
    if (!own || !own->local || !sender)
        return;
    Channel* ownChannel = findChannel(own, get16(data + 16));
    Member* entry = findMember(ownChannel, sender);
    if (!ownChannel || get16(data + 16) == 0 || !entry || entry->mid != get16(data + 18))
        return;
    if (entry->wantConnect) {
        entry->wantConnect = false;
        Session* session = findOutgoingSession(own, sender, ownChannel, false);
        // The event comes before the removal so that the callback still sees the receiver among
        // the session's members.
        raiseSdt(sdt_event::kRefused, own, sender, session);
        if (session)
            removeSessionMember(own, session, sender->cid);
    }
    // The entry is only marked; sdtTick frees it, so code walking the member list is not disturbed
    // here.
    entry->state = -1;
}

// A peer leaves our channel. A connected one raises kOutgoingDown, one still waiting for its
// connection raises kConnectFailed, and any other is just marked for sdtTick.
void Stack::receiveLeaving(const std::uint8_t* data, const Cid& senderCid)
{
    Component* own = sdtFindComponent(readCid(data));
    Component* sender = sdtFindComponent(senderCid);
    if (!own || !own->local || !sender || get16(data + 16) == 0)
        return;
    Channel* ownChannel = findChannel(own, get16(data + 16));
    Member* entry = findMember(ownChannel, sender);
    if (!entry || entry->mid != get16(data + 18))
        return;
    if (entry->state == 5) {
        raiseSdt(sdt_event::kOutgoingDown, own, sender, findOutgoingSession(own, sender, ownChannel, true));
        removeFromOutgoingSession(own, sender, ownChannel);
    } else if (entry->wantConnect) {
        entry->wantConnect = false;
        // The session is looked up without requiring the peer as a member, because sendConnect
        // adds it and may not have run yet.
        raiseSdt(sdt_event::kConnectFailed, own, sender, findOutgoingSession(own, sender, ownChannel, false));
        removeFromOutgoingSession(own, sender, ownChannel);
    }
    entry->state = -1;
}

// --- sending base-layer PDUs ---

int Stack::sendBasePdu(Component* from, SocketEntry* socket, TransportAddress to, const std::uint8_t* pdu,
                       std::size_t length)
{
    Packet* packet = rlpNewPacket(from);
    if (!packet)
        return -1;
    std::uint8_t* at = rlpPayloadStart(packet);
    std::memcpy(at, pdu, length);
    int result = -1;
    if (rlpAddPdu(packet, at, length))
        result = rlpSendPacket(packet, socket ? socket : adhocSocket_, to);
    // Reached whether adding or sending worked, so the packet reference taken above is given back
    // on both paths.
    rlpReleasePacket(packet);
    return result < 0 ? -1 : 0;
}

// Serves JOIN_REFUSE and LEAVING, which share one layout: 3 bytes of header and 25 of data, the
// length dispatchSdtPdu expects.
void Stack::sendJoinAnswer(std::uint8_t vector, Component* from, const Cid& leader, std::uint16_t channel,
                           std::uint16_t mid, std::uint32_t reliable, std::uint8_t code, TransportAddress to)
{
    std::uint8_t pdu[28];
    putFlagsLength(pdu, 0x7, sizeof pdu);
    pdu[2] = vector;
    std::memcpy(pdu + 3, leader.bytes.data(), 16);
    put16(pdu + 19, channel);
    put16(pdu + 21, mid);
    put32(pdu + 23, reliable);
    pdu[27] = code;
    sendBasePdu(from, adhocSocket_, to, pdu, sizeof pdu);
}

void Stack::sendJoinAccept(Component* from, const Cid& leader, std::uint16_t channel, std::uint16_t mid,
                           std::uint32_t reliable, std::uint16_t reciprocal, TransportAddress to)
{
    std::uint8_t pdu[29];
    putFlagsLength(pdu, 0x7, sizeof pdu);
    pdu[2] = kJoinAccept;
    std::memcpy(pdu + 3, leader.bytes.data(), 16);
    put16(pdu + 19, channel);
    put16(pdu + 21, mid);
    put32(pdu + 23, reliable);
    put16(pdu + 27, reciprocal);
    sendBasePdu(from, adhocSocket_, to, pdu, sizeof pdu);
}

// Goes to the address the channel's JOIN came from, not to the channel's destination, which may be
// a multicast group.
void Stack::sendLeaving(Component* own, Channel* remoteChannel, Member* ownEntry, std::uint8_t reason)
{
    sendJoinAnswer(kLeaving, own, remoteChannel->owner->cid, remoteChannel->number, ownEntry->mid,
                   remoteChannel->reliableSequence, reason, remoteChannel->leader);
}

// Asks for the gap after the last reliable packet received. With reliableSequence 10 and
// lastMissed 13 it requests 11 to 13.
void Stack::sendNak(Component* own, Channel* remoteChannel, Member* ownEntry)
{
    std::uint8_t pdu[35];
    putFlagsLength(pdu, 0x7, sizeof pdu);
    pdu[2] = kNak;
    std::memcpy(pdu + 3, remoteChannel->owner->cid.bytes.data(), 16);
    put16(pdu + 19, remoteChannel->number);
    put16(pdu + 21, ownEntry->mid);
    put32(pdu + 23, remoteChannel->reliableSequence);
    put32(pdu + 27, remoteChannel->reliableSequence + 1);
    put32(pdu + 31, ownEntry->lastMissed);
    sendBasePdu(own, adhocSocket_, remoteChannel->leader, pdu, sizeof pdu);
}

// Adds a peer to our channel and sends it a JOIN. Without remoteChannel it opens a link and also
// creates the peer's channel as number 0; with one it answers the peer's JOIN. Returns -1 if the
// peer is already past state 0, a table is full or sending fails, and removes the records it made.
// The caller sets the state to 1 afterwards.
int Stack::sendJoin(Component* own, Component* joined, Channel* ownChannel, Channel* remoteChannel,
                    bool withReciprocal)
{
    if (!ownChannel->socket)
        ownChannel->socket = adhocSocket_;
    Member* entry = findMember(ownChannel, joined);
    if (entry && entry->state != -1 && entry->state != 0)
        return -1;
    const bool madeEntry = !entry;
    if (!entry && !(entry = newMember(ownChannel, joined)))
        return -1;
    entry->state = 0;
    // Clearing the old mid first keeps nextMid from counting this entry's own former value as
    // taken.
    entry->mid = 0;
    entry->mid = nextMid(ownChannel);
    entry->expiryCountdown = 400;
    entry->missedAcks = 4;
    Channel* target = remoteChannel;
    bool madeTarget = false;
    if (!target) {
        target = newChannel(joined, 0);
        madeTarget = target != nullptr;
    }
    Member* ownEntry = target ? findMember(target, own) : nullptr;
    const bool madeOwnEntry = target && !ownEntry;
    if (madeOwnEntry)
        ownEntry = newMember(target, own);
    auto undo = [&] {
        if (madeOwnEntry && ownEntry)
            freeMember(target, ownEntry);
        if (madeTarget)
            removeChannel(target);
        if (madeEntry)
            freeMember(ownChannel, entry);
        return -1;
    };
    // A reciprocal of 0 on the wire means that there is none, so an answer cannot be sent before
    // the peer's channel number is known.
    if (!target || !ownEntry || (withReciprocal && target->number == 0))
        return undo();

    std::uint8_t pdu[49];
    const bool withAddress = isMulticast(ownChannel->destination.ip);
    // A multicast destination adds 6 bytes of port and address: 34 + 9 = 43 without it, 40 + 9 =
    // 49 with it. A unicast channel sends type 0, and the receiver then uses the source address.
    const std::size_t length = withAddress ? 49 : 43;
    putFlagsLength(pdu, 0x7, length);
    pdu[2] = 4;
    std::memcpy(pdu + 3, joined->cid.bytes.data(), 16);
    put16(pdu + 19, entry->mid);
    put16(pdu + 21, ownChannel->number);
    put16(pdu + 23, withReciprocal ? target->number : 0);
    put32(pdu + 25, ownChannel->totalSequence);
    put32(pdu + 29, ownChannel->reliableSequence);
    pdu[33] = withAddress ? 1 : 0;
    std::size_t at = 34;
    if (withAddress) {
        put16(pdu + 34, ownChannel->destination.port);
        put32(pdu + 36, ownChannel->destination.ip);
        at = 40;
    }
    pdu[at] = 5;       // expiry
    pdu[at + 1] = 0;   // NAK outbound flags
    put16(pdu + at + 2, 2);   // NAK holdoff
    put16(pdu + at + 4, 50);  // NAK modulus
    put16(pdu + at + 6, 20);  // NAK max wait
    pdu[at + 8] = 255;        // ad hoc expiry
    // An answer returns to where the peer's JOIN came from; an opening JOIN goes to the peer's ad
    // hoc address, even when the channel itself is multicast.
    const TransportAddress to = withReciprocal ? target->leader : joined->adhoc;
    if (sendBasePdu(own, ownChannel->socket, to, pdu, length) != 0)
        return undo();
    return 0;
}

// --- expiry and tick ---

void Stack::expireEntries(Member* ownEntry, Channel* remoteChannel, Member* remoteEntry, Channel* ownChannel)
{
    // Either entry may be null when only one half of the link exists. The components then come
    // from the owner of the channel on the other side, so at least one entry and its channel must
    // be given.
    Component* own = ownEntry ? ownEntry->component : ownChannel->owner;
    Component* remote = remoteEntry ? remoteEntry->component : remoteChannel->owner;
    // Sessions are closed before the memberships: the closing messages need the member's mid, and
    // the events should still find the session.
    if (ownEntry && ownEntry->state == 5) {
        raiseSdt(sdt_event::kIncomingDown, remote, own, findIncomingSession(own, remote, remoteChannel));
        closeIncomingSession(own, remote, remoteChannel, 7);
    }
    if (remoteEntry && remoteEntry->state == 5) {
        raiseSdt(sdt_event::kOutgoingDown, own, remote, findOutgoingSession(own, remote, ownChannel, true));
        removeFromOutgoingSession(own, remote, ownChannel);
    } else if (remoteEntry && remoteEntry->wantConnect) {
        remoteEntry->wantConnect = false;
        raiseSdt(sdt_event::kConnectFailed, own, remote, findOutgoingSession(own, remote, ownChannel, false));
        removeFromOutgoingSession(own, remote, ownChannel);
    }
    // The test against -1 keeps the leave message from being sent twice when both halves of a link
    // expire one after the other.
    if (ownEntry && ownEntry->state != -1) {
        sendLeaving(own, remoteChannel, ownEntry, 7);
        ownEntry->state = -1;
    }
    if (remoteEntry && remoteEntry->state != -1) {
        sendInnerSdt(own, ownChannel, true, remoteEntry->mid, 0, 7, nullptr, 0);
        remoteEntry->state = -1;
    }
}

// Sorts a single expired entry into the own and remote roles of expireEntries. With ownChannelSide
// the channel is ours and the entry is the peer; otherwise the channel is the peer's and the entry
// is us.
void Stack::memberExpiry(Member* entry, Channel* channel, bool ownChannelSide)
{
    if (ownChannelSide) {
        Component* remote = entry->component;
        Channel* remoteChannel = entry->reciprocal ? findChannel(remote, entry->reciprocal) : nullptr;
        Member* ownEntry = findMember(remoteChannel, channel->owner);
        expireEntries(ownEntry, remoteChannel, entry, channel);
    } else {
        Component* own = entry->component;
        Channel* ownChannel = entry->reciprocal ? findChannel(own, entry->reciprocal) : nullptr;
        Member* remoteEntry = findMember(ownChannel, channel->owner);
        expireEntries(entry, channel, remoteEntry, ownChannel);
    }
}

// Each call counts as 100 ms, the amount taken off the countdowns, so it must be called at that
// pace for the timeouts to hold.
void Stack::sdtTick()
{
    std::lock_guard guard(lock_);
    if (sdtState_ != 1)
        return;
    for (Component* c = components_head_; c; c = c->next) {
        const bool ownComponent = c->local && c->state == 1;
        for (Channel* ch = c->channels; ch;) {
            Channel* nextChannel = ch->next;
            for (Member* m = ch->members; m;) {
                // The successor is saved because freeMember resets the record, its next pointer
                // included.
                Member* nextMember = m->next;
                if (m->state == -1) {
                    freeMember(ch, m);
                    m = nextMember;
                    continue;
                }
                // The countdown stops at exactly 0 and is then parked at -1, so one expiry is
                // handled once until something arms it again. A value of 400 reaches 0 on the
                // fourth tick.
                if (m->expiryCountdown > 0)
                    m->expiryCountdown = std::int16_t(m->expiryCountdown > 100 ? m->expiryCountdown - 100 : 0);
                if (m->expiryCountdown == 0) {
                    m->expiryCountdown = -1;
                    // In our own channel a run-out costs the peer one missed ACK and only the last
                    // one ends it. In a peer's channel, where we are the member, the first run-out
                    // means its leader has gone silent.
                    if (ownComponent) {
                        if (m->missedAcks > 0)
                            --m->missedAcks;
                        if (m->missedAcks == 0)
                            memberExpiry(m, ch, true);
                    } else if (m->component && m->component->local) {
                        memberExpiry(m, ch, false);
                    }
                }
                if (m->wantConnect && m->state != 5 && m->state != -1) {
                    // Limits the wait for a connection separately from the member expiry. Starting
                    // at 1200 it reaches 0 on the twelfth tick and triggers on the thirteenth.
                    m->joinCountdown = std::int16_t(m->joinCountdown - 100);
                    if (m->joinCountdown < 0)
                        memberExpiry(m, ch, true);
                }
                // memberExpiry may just have marked this entry, and no ACK or NAK should go out
                // for it.
                if (m->state == -1) {
                    freeMember(ch, m);
                    m = nextMember;
                    continue;
                }
                if (m->ackDue) {
                    m->ackDue = false;
                    sendAck(m->component, ch, m);
                }
                if (m->nakDue) {
                    m->nakDue = false;
                    sendNak(m->component, ch, m);
                    m->lastMissed = 0;
                }
                m = nextMember;
            }
            // An empty channel is removed here only if its kind is 2. Channels from
            // sdtConnectDevice have kind 1 and stay after their last member has gone.
            if (!ch->members && ch->kind == 2) {
                removeChannel(ch);
            } else if (ownComponent && ch->members) {
                // A keep-alive goes out every 15 ticks, and each member then has 200 ms to react.
                // A peer that stays silent with 4 missed ACKs left runs out 200, 1700, 3200 and
                // 4700 ms after the first one, and is expired the fourth time.
                ch->keepAlive = std::int16_t(ch->keepAlive > 100 ? ch->keepAlive - 100 : 0);
                if (ch->keepAlive == 0) {
                    sendKeepAlive(c, ch);
                    ch->keepAlive = 1500;
                    for (Member* m = ch->members; m; m = m->next)
                        m->expiryCountdown = 200;
                }
            }
            ch = nextChannel;
        }
    }
    tickRetention();
    // Components that receiveJoin added for unknown senders have state 2 and are dropped once they
    // have had no channel for long enough. A separate pass keeps this removal out of the channel
    // walk above, and the successor is read before the record goes.
    for (Component* c = components_head_; c;) {
        if (c->state == 2 && !c->channels) {
            c->expiryCountdown = std::int16_t(c->expiryCountdown - 100);
            if (c->expiryCountdown < 0) {
                Component* following = c->next;
                sdtRemoveComponent(c);
                c = following;
                continue;
            }
        }
        c = c->next;
    }
}

}  // namespace shurelink::acn
