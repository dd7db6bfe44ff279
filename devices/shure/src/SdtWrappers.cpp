// SDT wrappers and reliable delivery: building and receiving wrappers, the
// sequence check, ACK, NAK, retention, resending and keep-alives.

#include <algorithm>
#include <cstring>

#include "Wire.h"
#include "shurelink/AcnStack.h"

namespace shurelink::acn {

using namespace wire;

namespace {
constexpr std::size_t kWrapperHeader = 23;  // flags and length, vector, 20 header bytes
}  // namespace

std::size_t Stack::buildWrapper(std::uint8_t* out, bool reliable, Channel* channel, std::uint16_t firstMak,
                                std::uint16_t lastMak)
{
    if (reliable)
        ++channel->reliableSequence;
    ++channel->totalSequence;
    putFlagsLength(out, 0x7, kWrapperHeader);
    out[2] = reliable ? 1 : 2;
    put16(out + 3, channel->number);
    put32(out + 5, channel->totalSequence);
    put32(out + 9, channel->reliableSequence);
    put32(out + 13, channel->oldestAvailable);
    put16(out + 17, firstMak);
    put16(out + 19, lastMak);
    put16(out + 21, 0);
    return kWrapperHeader;
}

int Stack::sendWrapper(Component* owner, Channel* channel, bool reliable, std::uint16_t firstMak,
                       std::uint16_t lastMak, const std::uint8_t* clientBlock, std::size_t clientLength)
{
    if (!channel || kRootHeader + kWrapperHeader + clientLength > kMaxDatagram)
        return -1;
    Packet* packet = rlpNewPacket(owner);
    if (!packet)
        return -1;
    std::uint8_t* at = rlpPayloadStart(packet);
    buildWrapper(at, reliable, channel, firstMak, lastMak);
    if (clientLength)
        std::memcpy(at + kWrapperHeader, clientBlock, clientLength);
    const std::size_t length = kWrapperHeader + clientLength;
    putFlagsLength(at, 0x7, length);
    std::uint8_t* placed = nullptr;
    int result = -1;
    if (rlpAddPdu(packet, at, length, &placed)) {
        if (reliable)
            retain(packet, placed, length, owner, channel);
        result = rlpSendPacket(packet, channel->socket ? channel->socket : adhocSocket_, channel->destination);
    }
    rlpReleasePacket(packet);
    return result < 0 ? -1 : 0;
}

int Stack::sendInnerSdt(Component* owner, Channel* channel, bool reliable, std::uint16_t mid,
                        std::uint16_t association, std::uint8_t vector, const std::uint8_t* data, std::size_t length)
{
    if (!channel)
        return -1;
    std::uint8_t block[32];
    const std::size_t inner = 3 + length;
    const std::size_t total = 10 + inner;
    if (total > sizeof block)
        return -1;
    putFlagsLength(block, 0x7, total);
    put16(block + 2, mid);
    put32(block + 4, 1);
    put16(block + 8, association);
    putFlagsLength(block + 10, 0x7, inner);
    block[12] = vector;
    if (length)
        std::memcpy(block + 13, data, length);
    return sendWrapper(owner, channel, reliable, 0xFFFF, 0xFFFF, block, total);
}

int Stack::sendAck(Component* own, Channel* remoteChannel, Member* ownEntry)
{
    Channel* ownChannel = ownEntry->reciprocal ? findChannel(own, ownEntry->reciprocal) : nullptr;
    Member* leaderEntry = findMember(ownChannel, remoteChannel->owner);
    if (!leaderEntry)
        return -1;
    std::uint8_t sequence[4];
    put32(sequence, remoteChannel->reliableSequence);
    return sendInnerSdt(own, ownChannel, false, leaderEntry->mid, remoteChannel->number, 14, sequence, 4);
}

void Stack::sendAckRequest(Component* own, Channel* channel, std::uint16_t mid)
{
    sendWrapper(own, channel, false, mid, mid, nullptr, 0);
}

void Stack::sendKeepAlive(Component* own, Channel* channel)
{
    sendWrapper(own, channel, false, 1, 0xFFFF, nullptr, 0);
}

// --- retention ---

void Stack::retain(Packet* packet, std::uint8_t* wrapper, std::size_t length, Component* owner, Channel* channel)
{
    Retention* record = nullptr;
    for (auto& r : retention_)
        if (!r.inUse) {
            record = &r;
            break;
        }
    if (!record) {
        Retention* tail = retention_head_;
        while (tail && tail->next)
            tail = tail->next;
        releaseRetention(tail);
        record = tail;
    }
    ++packet->refs;
    *record = Retention{true, channel->reliableSequence, 5000, false, packet, wrapper, length, owner, channel,
                        retention_head_};
    retention_head_ = record;
}

void Stack::releaseRetention(Retention* record)
{
    if (!record || !record->inUse)
        return;
    for (Retention** link = &retention_head_; *link; link = &(*link)->next)
        if (*link == record) {
            *link = record->next;
            break;
        }
    if (record->channel && seqDiff(record->sequence, record->channel->oldestAvailable) > 0)
        record->channel->oldestAvailable = record->sequence;
    rlpReleasePacket(record->packet);
    *record = Retention{};
}

std::size_t Stack::retainedCount() const
{
    std::size_t n = 0;
    for (const auto& r : retention_)
        n += r.inUse;
    return n;
}

void Stack::resend(Retention* record)
{
    Packet* packet = rlpNewPacket(record->owner);
    if (!packet)
        return;
    std::uint8_t* at = rlpPayloadStart(packet);
    std::memcpy(at, record->wrapper, record->length);
    put32(at + 13, record->channel->oldestAvailable);
    if (rlpAddPdu(packet, at, record->length))
        rlpSendPacket(packet, record->channel->socket ? record->channel->socket : adhocSocket_,
                      record->channel->destination);
    rlpReleasePacket(packet);
}

void Stack::tickRetention()
{
    for (Retention* r = retention_head_; r;) {
        Retention* next = r->next;
        if (r->resend) {
            resend(r);
            r->resend = false;
        }
        bool allAcknowledged = true;
        for (Member* m = r->channel->members; m; m = m->next)
            if (m->state > 0 && seqDiff(m->ackedSequence, r->sequence) < 0)
                allAcknowledged = false;
        if (allAcknowledged)
            r->countdown = -1;
        r->countdown = std::int16_t(r->countdown - 100);
        if (r->countdown <= 0)
            releaseRetention(r);
        r = next;
    }
}

// --- receiving ---

void Stack::receiveNak(const std::uint8_t* data, const Cid& senderCid)
{
    Cid leader;
    std::memcpy(leader.bytes.data(), data, 16);
    Component* own = sdtFindComponent(leader);
    Component* sender = sdtFindComponent(senderCid);
    const std::uint16_t number = get16(data + 16);
    if (!own || !own->local || number == 0)
        return;
    Channel* channel = findChannel(own, number);
    if (!channel)
        return;
    const std::uint16_t mid = get16(data + 18);
    const std::uint32_t firstMissed = get32(data + 24);
    const std::uint32_t lastMissed = get32(data + 28);
    if (seqDiff(firstMissed, channel->oldestAvailable) < 0 || seqDiff(lastMissed, firstMissed) < 0)
        return;
    // Walk the retained wrappers rather than the numbers: a NAK may name a
    // range of any width.
    std::uint64_t found = 0;
    for (Retention* r = retention_head_; r; r = r->next)
        if (r->channel == channel && seqDiff(r->sequence, firstMissed) >= 0 && seqDiff(lastMissed, r->sequence) >= 0) {
            r->resend = true;
            ++found;
        }
    const std::uint64_t asked = std::uint64_t(std::uint32_t(lastMissed - firstMissed)) + 1;
    if (found < asked)
        sendAckRequest(own, channel, mid);
    (void)sender;
}

void Stack::receiveWrapper(const std::uint8_t* data, std::size_t length, bool reliable, const Cid& senderCid,
                           Component* /*user*/)
{
    if (length < 20)
        return;
    Component* sender = sdtFindComponent(senderCid);
    const std::uint16_t number = get16(data);
    Channel* channel = (sender && number) ? findChannel(sender, number) : nullptr;
    if (!channel)
        return;
    const std::uint32_t total = get32(data + 2);
    const std::uint32_t reliableNumber = get32(data + 6);
    const std::uint16_t firstMak = get16(data + 14);
    const std::uint16_t lastMak = get16(data + 16);
    channel->oldestAvailable = get32(data + 10);

    const std::int32_t ahead = seqDiff(total, channel->totalSequence);
    if (ahead <= 0)
        return;  // a duplicate or an old wrapper
    bool accepted = ahead == 1;
    if (!accepted) {
        const std::int32_t reliableAhead = seqDiff(reliableNumber, channel->reliableSequence);
        accepted = reliableAhead == 0 || (reliable && reliableAhead == 1);
    }
    if (!accepted) {
        if (seqDiff(channel->oldestAvailable, channel->reliableSequence) > 1) {
            for (Member* m = channel->members; m; m = m->next) {
                if (m->state == 5) {
                    raiseSdt(sdt_event::kIncomingDown, sender, m->component,
                             findIncomingSession(m->component, sender, channel));
                    closeIncomingSession(m->component, sender, channel, 8);
                }
                if (m->state != -1) {
                    sendLeaving(m->component, channel, m, 8);
                    m->state = -1;
                }
            }
            return;
        }
        for (Member* m = channel->members; m; m = m->next) {
            m->nakDue = true;
            m->lastMissed = reliableNumber;
        }
        if (reliable)
            return;
    } else {
        channel->totalSequence = total;
        channel->reliableSequence = reliableNumber;
    }
    for (Member* m = channel->members; m; m = m->next) {
        if (m->state >= 3 && m->mid >= firstMak && m->mid <= lastMak)
            m->ackDue = true;
        m->expiryCountdown = std::int16_t(std::min(m->expiry * 1000, 32767));
    }
    if (length == 20)
        return;

    const std::uint8_t* block = data + 20;
    const std::size_t blockLength = length - 20;
    if (blockLength < 2 || pduFlags(block) != 0x7)
        return;
    std::uint16_t mid = 0;
    std::uint32_t protocol = 0;
    std::uint16_t association = 0;
    const std::uint8_t* pduData = nullptr;
    std::size_t pduDataLength = 0;
    for (std::size_t offset = 0; offset + 2 <= blockLength;) {
        const std::uint8_t* pdu = block + offset;
        const std::uint8_t flags = pduFlags(pdu);
        const std::size_t pduLen = pduLength(pdu);
        const std::size_t header = 2 + ((flags & 0x4) ? 2 : 0) + ((flags & 0x2) ? 6 : 0);
        if (pduLen < header || offset + pduLen > blockLength)
            return;
        std::size_t at = 2;
        if (flags & 0x4) {
            mid = get16(pdu + at);
            at += 2;
        }
        if (flags & 0x2) {
            protocol = get32(pdu + at);
            association = get16(pdu + at + 4);
            at += 6;
        }
        if (flags & 0x1) {
            pduData = pdu + at;
            pduDataLength = pduLen - at;
        }
        offset += pduLen;
        if (!pduData)
            continue;
        for (Member* m = channel->members; m; m = m->next) {
            if (m->state == -1 || !(m->mid == mid || mid == 0xFFFF))
                continue;
            Component* own = m->component;
            Channel* ownChannel = nullptr;
            if (association) {
                ownChannel = findChannel(own, association);
            } else if (m->reciprocal) {
                ownChannel = findChannel(own, m->reciprocal);
            }
            if (!ownChannel)
                return;
            if (protocol == 1) {
                receiveInnerSdt(pduData, pduDataLength, sender, channel, own, ownChannel, m);
            } else if (protocol == 2) {
                Session* session = nullptr;
                if (association) {
                    session = findOutgoingSession(own, sender, ownChannel, true);
                    bool viaSenderChannel = false;
                    if (session)
                        for (SessionMember* sm = session->members; sm; sm = sm->next)
                            if (sm->cid == sender->cid && sm->reciprocal == channel->number)
                                viaSenderChannel = true;
                    if (!viaSenderChannel)
                        session = nullptr;
                } else {
                    session = findIncomingSession(own, sender, channel);
                    if (session && (!session->members || session->members->reciprocal != ownChannel->number))
                        session = nullptr;
                }
                if (!session)
                    return;
                dmpReceive(own, sender, session, association != 0, reliable, pduData, pduDataLength);
            }
        }
    }
}

void Stack::receiveInnerSdt(const std::uint8_t* data, std::size_t length, Component* sender, Channel* senderChannel,
                            Component* own, Channel* ownChannel, Member* ownEntry)
{
    if (length < 2 || pduFlags(data) != 0x7)
        return;
    std::uint8_t vector = 0;
    const std::uint8_t* pduData = nullptr;
    std::size_t pduDataLength = 0;
    for (std::size_t offset = 0; offset + 2 <= length;) {
        const std::uint8_t* pdu = data + offset;
        const std::uint8_t flags = pduFlags(pdu);
        const std::size_t pduLen = pduLength(pdu);
        const std::size_t header = 2 + ((flags & 0x4) ? 1 : 0);
        if (pduLen < header || offset + pduLen > length)
            return;
        if (flags & 0x4)
            vector = pdu[2];
        if (flags & 0x1) {
            pduData = pdu + header;
            pduDataLength = pduLen - header;
        }
        offset += pduLen;
        if (!pduData)
            continue;
        switch (vector) {
        case 7:
            if (pduDataLength == 0)
                receiveLeave(sender, senderChannel, own, ownChannel, ownEntry);
            break;
        case 9:
            if (pduDataLength == 4)
                receiveConnect(get32(pduData), sender, senderChannel, own, ownChannel, ownEntry);
            break;
        case 10:
            if (pduDataLength == 4)
                receiveConnectAccept(get32(pduData), sender, senderChannel, own, ownChannel);
            break;
        case 11:
            if (pduDataLength == 5)
                receiveConnectRefuse(sender, own, ownChannel);
            break;
        case 12:
            if (pduDataLength == 4)
                receiveDisconnect(sender, senderChannel, own, ownEntry);
            break;
        case 13:
            if (pduDataLength == 5)
                receiveDisconnecting(sender, own, ownChannel);
            break;
        case 14:
            if (pduDataLength == 4)
                receiveAck(get32(pduData), sender, senderChannel, own, ownChannel, ownEntry);
            break;
        default:
            break;
        }
    }
}

void Stack::receiveAck(std::uint32_t sequence, Component* sender, Channel* /*senderChannel*/, Component* own,
                       Channel* ownChannel, Member* ownEntry)
{
    Member* senderEntry = findMember(ownChannel, sender);
    if (!senderEntry)
        return;
    senderEntry->ackedSequence = sequence;
    senderEntry->missedAcks = 4;
    senderEntry->expiryCountdown = -1;
    if (!(own->state == 1 && sender->state == 1)) {
        if (senderEntry->state == 2)
            senderEntry->state = 3;
        if (ownEntry->state == 2)
            ownEntry->state = 3;
    }
    if (senderEntry->wantConnect && senderEntry->state == 3 && ownEntry->state == 3)
        if (sendConnect(own, sender, ownChannel, senderEntry) == 0)
            senderEntry->state = 4;
}

void Stack::receiveLeave(Component* sender, Channel* senderChannel, Component* own, Channel* ownChannel,
                         Member* ownEntry)
{
    if (ownEntry->state == 5) {
        raiseSdt(sdt_event::kIncomingDown, sender, own, findIncomingSession(own, sender, senderChannel));
        closeIncomingSession(own, sender, senderChannel, 11);
    }
    if (ownEntry->state != -1) {
        sendLeaving(own, senderChannel, ownEntry, 11);
        ownEntry->state = -1;
    }
    Member* senderEntry = findMember(ownChannel, sender);
    if (senderEntry && senderEntry->state != -1) {
        sendInnerSdt(own, ownChannel, true, senderEntry->mid, 0, 7, nullptr, 0);
        senderEntry->state = -1;
    }
}

}  // namespace shurelink::acn
