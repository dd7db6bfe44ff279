// Network and root layer: adapter, socket table, groups, listeners, packet
// buffers, root-layer PDUs in and out.

#include <cstring>

#include "Wire.h"
#include "shurelink/AcnStack.h"

namespace shurelink::acn {

using namespace wire;

namespace {
constexpr std::uint8_t kPreamble[16] = {0x00, 0x10, 0x00, 0x00, 'A', 'S', 'C', '-', 'E', '1', '.', '1', '7', 0, 0, 0};
constexpr std::uint32_t kVectorSdt = 1;
}  // namespace

SocketLayer::~SocketLayer() = default;

Stack& Stack::defaultInstance()
{
    static Stack stack(makePosixSocketLayer());
    return stack;
}

int Stack::netxStartup()
{
    if (!networkStarted_) {
        for (auto& entry : sockets_table_)
            entry = SocketEntry{};
        networkStarted_ = true;
    }
    return 0;
}

int Stack::netxShutdown()
{
    const bool wasStarted = networkStarted_;
    if (wasStarted) {
        for (auto& entry : sockets_table_) {
            if (entry.handle >= 0)
                sockets_->close(entry.handle);
            entry = SocketEntry{};
        }
        networkStarted_ = false;
    }
    adapterSelected_ = false;
    adapterAddress_ = 0;
    adapterMask_ = 0;
    return wasStarted ? 0 : -1;
}

bool Stack::netxSelectAdapter(const std::string& name)
{
    std::uint32_t address = 0, mask = 0;
    adapterSelected_ = sockets_->findAdapter(name, address, mask);
    adapterAddress_ = adapterSelected_ ? address : 0;
    adapterMask_ = adapterSelected_ ? mask : 0;
    return adapterSelected_;
}

void Stack::netxSetAdapter(std::uint32_t address, std::uint32_t mask)
{
    adapterSelected_ = true;
    adapterAddress_ = address;
    adapterMask_ = mask;
}

SocketEntry* Stack::netxOpenPort(std::uint16_t port)
{
    if (!packetLayerOn_ || port == 0)
        return nullptr;
    SocketEntry* entry = nullptr;
    {
        std::lock_guard guard(lock_);
        for (auto& e : sockets_table_)
            if (e.port == port)
                return &e;
        for (auto& e : sockets_table_) {
            if (e.port == 0) {
                e.port = 0xFFFF;
                entry = &e;
                break;
            }
        }
    }
    if (!entry)
        return nullptr;
    const int handle = entry->handle >= 0 ? -1 : sockets_->openUdp(port, adapterAddress_, 2);
    if (handle < 0) {
        std::lock_guard guard(lock_);
        entry->port = 0;
        return nullptr;
    }
    entry->handle = handle;
    entry->port = port;
    entry->open = true;
    return entry;
}

void Stack::netxClosePort(SocketEntry* entry)
{
    if (!entry)
        return;
    std::lock_guard guard(lock_);
    for (Group* g = groups_head_; g; g = g->next)
        if (g->socket == entry)
            return;
    if (entry->handle >= 0)
        sockets_->close(entry->handle);
    *entry = SocketEntry{};
}

int Stack::netxSetMembership(SocketEntry* entry, std::uint32_t group, bool join, bool keepLoopback)
{
    if (!entry || entry->handle < 0 || !isMulticast(group))
        return -1;
    return sockets_->setMembership(entry->handle, group, adapterAddress_, join, keepLoopback) < 0 ? -1 : 0;
}

int Stack::netxSend(SocketEntry* entry, TransportAddress to, const std::uint8_t* data, std::size_t length)
{
    if (!entry || entry->handle < 0 || !entry->open || !data)
        return -1;
    return sockets_->sendTo(entry->handle, to, data, length);
}

Group* Stack::findGroup(SocketEntry* entry, std::uint32_t address)
{
    for (Group* g = groups_head_; g; g = g->next)
        if (g->socket == entry && g->address == address)
            return g;
    return nullptr;
}

Group* Stack::netxJoinGroup(SocketEntry* entry, std::uint32_t address)
{
    std::lock_guard guard(lock_);
    if (!entry)
        return nullptr;
    if (address != 0 && !isMulticast(address)) {
        if (address != adapterAddress_)
            return nullptr;
        address = 0;
    }
    if (Group* existing = findGroup(entry, address))
        return existing;
    Group* record = nullptr;
    for (auto& g : groups_)
        if (!g.socket) {
            record = &g;
            break;
        }
    if (!record)
        return nullptr;
    *record = Group{entry, address, nullptr, groups_head_};
    groups_head_ = record;
    if (address != 0 && netxSetMembership(entry, address, true, true) != 0) {
        removeGroup(record);
        return nullptr;
    }
    return record;
}

void Stack::removeGroup(Group* group)
{
    for (Group** link = &groups_head_; *link; link = &(*link)->next) {
        if (*link == group) {
            *link = group->next;
            break;
        }
    }
    *group = Group{};
}

Listener* Stack::netxRegisterListener(SocketEntry* entry, std::uint32_t groupAddress, Component* user)
{
    std::lock_guard guard(lock_);
    Group* group = netxJoinGroup(entry, groupAddress);
    if (!group)
        return nullptr;
    Listener* record = nullptr;
    for (auto& l : listeners_)
        if (!l.group) {
            record = &l;
            break;
        }
    if (!record) {
        if (!group->listeners) {
            if (group->address != 0)
                netxSetMembership(entry, group->address, false, false);
            removeGroup(group);
        }
        return nullptr;
    }
    *record = Listener{group, kVectorSdt, user, group->listeners};
    group->listeners = record;
    return record;
}

void Stack::netxUnregisterListener(SocketEntry* entry, Listener* listener)
{
    std::lock_guard guard(lock_);
    if (!listener || !listener->group)
        return;
    Group* group = listener->group;
    for (Listener** link = &group->listeners; *link; link = &(*link)->next) {
        if (*link == listener) {
            *link = listener->next;
            break;
        }
    }
    *listener = Listener{};
    if (!group->listeners) {
        if (group->address != 0)
            netxSetMembership(entry ? entry : group->socket, group->address, false, false);
        removeGroup(group);
    }
}

void Stack::rlpInitBuffers()
{
    std::lock_guard guard(lock_);
    if (packetTablesReady_)
        return;
    for (auto& p : packets_)
        p = Packet{};
    for (auto& g : groups_)
        g = Group{};
    for (auto& l : listeners_)
        l = Listener{};
    groups_head_ = nullptr;
    packetIndex_ = 0;
    packetTablesReady_ = true;
}

Packet* Stack::rlpNewPacket(Component* owner)
{
    std::lock_guard guard(lock_);
    if (!packetTablesReady_)
        return nullptr;
    const std::size_t begin = packetIndex_;
    do {
        Packet& p = packets_[packetIndex_];
        if (p.refs == 0) {
            p.buffer.reset(new (std::nothrow) std::uint8_t[kMaxDatagram]);
            if (!p.buffer)
                return nullptr;
            std::memset(p.buffer.get(), 0, kMaxDatagram);
            p.refs = 1;
            p.owner = owner;
            p.start = p.buffer.get();
            p.end = nullptr;
            return &p;
        }
        packetIndex_ = (packetIndex_ + 1) % packets_.size();
    } while (packetIndex_ != begin);
    return nullptr;
}

void Stack::rlpReleasePacket(Packet* packet)
{
    std::lock_guard guard(lock_);
    if (!packet || packet->refs == 0)
        return;
    if (packet->refs > 1) {
        --packet->refs;
        return;
    }
    *packet = Packet{};
}

std::size_t Stack::packetsInUse() const
{
    std::size_t n = 0;
    for (const auto& p : packets_)
        n += p.refs > 0;
    return n;
}

std::uint8_t* Stack::rlpPayloadStart(Packet* packet)
{
    packet->end = nullptr;
    packet->start = packet->buffer.get();
    return packet->start + kRootHeader;
}

std::uint8_t* Stack::rlpAddPdu(Packet* packet, const std::uint8_t* pdu, std::size_t length, std::uint8_t** placed)
{
    if (!packetLayerOn_ || !packet)
        return nullptr;
    std::uint8_t* base = packet->buffer.get();
    std::uint8_t* at = nullptr;
    if (!packet->end) {
        if (kRootHeader + length > kMaxDatagram)
            return nullptr;
        at = base + kRootHeader;
        if (pdu != at)
            std::memmove(at, pdu, length);
        std::memcpy(base, kPreamble, sizeof kPreamble);
        if (packet->owner)
            std::memcpy(base + 22, packet->owner->cid.bytes.data(), 16);
        putFlagsLength(base + 16, 0x7, 22 + length);
        put32(base + 18, kVectorSdt);
    } else {
        if (std::size_t(packet->end - base) + 2 + length > kMaxDatagram)
            return nullptr;
        at = packet->end + 2;
        if (pdu != at)
            std::memmove(at, pdu, length);
        putFlagsLength(packet->end, 0x1, 2 + length);
    }
    packet->end = at + length;
    if (placed)
        *placed = at;
    return packet->end + 2;
}

int Stack::rlpSendPacket(Packet* packet, SocketEntry* entry, TransportAddress to)
{
    if (!packetLayerOn_ || !entry || !packet || !packet->end)
        return -1;
    return netxSend(entry, to, packet->start, std::size_t(packet->end - packet->start));
}

void Stack::rlpReceive(SocketEntry* entry, const std::uint8_t* data, std::size_t length, std::uint32_t destination,
                       TransportAddress source)
{
    if (!packetLayerOn_ || length < kRootHeader || std::memcmp(data, kPreamble, sizeof kPreamble) != 0)
        return;
    std::vector<Listener> targets;  // copied under the lock, called without it
    {
        std::lock_guard guard(lock_);
        Group* group = findGroup(entry, isMulticast(destination) ? destination : 0);
        if (!group)
            return;
        for (Listener* l = group->listeners; l; l = l->next)
            targets.push_back(*l);
    }
    std::size_t offset = 16;
    if (pduFlags(data + offset) != 0x7)
        return;
    std::uint32_t vector = 0;
    const std::uint8_t* sender = nullptr;
    const std::uint8_t* pduData = nullptr;
    std::size_t pduDataLength = 0;
    while (offset + 2 <= length) {
        const std::uint8_t* pdu = data + offset;
        const std::size_t pduLen = pduLength(pdu);
        const std::uint8_t flags = pduFlags(pdu);
        std::size_t header = 2 + ((flags & 0x4) ? 4 : 0) + ((flags & 0x2) ? 16 : 0);
        // A PDU shorter than its own header would never move the walk on.
        if (pduLen < header || offset + pduLen > length)
            break;
        std::size_t at = 2;
        if (flags & 0x4) {
            vector = get32(pdu + at);
            at += 4;
        }
        if (flags & 0x2) {
            sender = pdu + at;
            at += 16;
        }
        if (flags & 0x1) {
            pduData = pdu + at;
            pduDataLength = pduLen - at;
        }
        if (sender && pduData) {
            Cid senderCid;
            std::memcpy(senderCid.bytes.data(), sender, 16);
            for (const Listener& l : targets)
                if (l.vector == vector && vector == kVectorSdt)
                    sdtReceive(pduData, pduDataLength, l.user, source, senderCid);
        }
        offset += pduLen;
    }
}

}  // namespace shurelink::acn
