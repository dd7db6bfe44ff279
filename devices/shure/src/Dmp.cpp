// DMP messages: property addresses, the requests to a receiver and every
// message a receiver sends.

#include <array>
#include <cstring>

#include "Wire.h"
#include "shurelink/AcnStack.h"

namespace shurelink::acn {

using namespace wire;

namespace {

constexpr std::size_t kAddressSize[4] = {1, 2, 4, 0};
// A range names at most this many addresses; beyond it a single datagram
// would keep the receive thread busy for minutes under the stack lock.
constexpr std::uint32_t kMaxRangeCount = 0x10000;

std::uint32_t readSized(const std::uint8_t* p, std::size_t size)
{
    switch (size) {
    case 1:
        return p[0];
    case 2:
        return get16(p);
    case 4:
        return get32(p);
    default:
        return 0;
    }
}

void writeSized(std::uint8_t* p, std::size_t size, std::uint32_t value)
{
    switch (size) {
    case 1:
        p[0] = std::uint8_t(value);
        break;
    case 2:
        put16(p, std::uint16_t(value));
        break;
    case 4:
        put32(p, value);
        break;
    default:
        break;
    }
}

struct DecodedAddress {
    std::uint32_t first = 0, increment = 0, count = 1;
    bool perAddressData = false;
    std::size_t length = 0;
};

// Reads the address field of `header`; false when it does not fit.
bool decodeAddress(std::uint8_t header, const std::uint8_t* data, std::size_t length, std::uint32_t registers[2],
                   DecodedAddress& out)
{
    const std::size_t size = kAddressSize[header & 0x3];
    const std::uint8_t type = header & 0x30;
    const std::size_t need = type ? size * 3 : size;
    if (need > length)
        return false;
    out.first = readSized(data, size);
    out.increment = type ? readSized(data + size, size) : 0;
    out.count = type ? readSized(data + 2 * size, size) : 1;
    out.perAddressData = type >= 0x20;
    out.length = need;
    std::uint32_t& reg = registers[(header & 0x80) ? 1 : 0];
    if (header & 0x40)
        out.first += reg;
    reg = out.first + (out.count ? out.count - 1 : 0) * out.increment;
    return true;
}

}  // namespace

std::size_t Stack::dmpEncodeAddress(const DmpAddress& address, std::uint8_t& header, std::uint8_t* out)
{
    header = std::uint8_t((address.type & 0x30) | (address.sizeCode & 0x3) | (address.bit7 ? 0x80 : 0));
    const std::size_t size = kAddressSize[address.sizeCode & 0x3];
    writeSized(out, size, address.first);
    if (address.type & 0x30) {
        writeSized(out + size, size, address.increment);
        writeSized(out + 2 * size, size, address.count);
        return size * 3;
    }
    return size;
}

void Stack::dmpQueueRequest(Component* own, Component* receiver, Session* session, std::uint8_t vector,
                            const DmpAddress& address, const std::uint8_t* value, std::size_t valueLength, bool sendNow)
{
    std::lock_guard guard(lock_);
    if (!own || !session || !session->inUse || !session->channel || !(session->leader == own->cid))
        return;
    std::array<std::uint8_t, kMaxDatagram> pdu{};
    std::uint8_t header = 0;
    const std::size_t addressLength = dmpEncodeAddress(address, header, pdu.data() + 4);
    const std::size_t length = 4 + addressLength + valueLength;
    if (length > 0xFFF || length > pdu.size())
        return;
    putFlagsLength(pdu.data(), 0x7, length);
    pdu[2] = vector;
    pdu[3] = header;
    if (valueLength)
        std::memcpy(pdu.data() + 4 + addressLength, value, valueLength);
    clientQueuePdu(own, receiver, session->channel, 0, true, pdu.data(), length, sendNow);
}

void Stack::dmpGetProperty(Component* own, Component* receiver, Session* session, const DmpAddress& address)
{
    dmpQueueRequest(own, receiver, session, dmp_vector::kGetProperty, address, nullptr, 0, false);
}

void Stack::dmpSubscribe(Component* own, Component* receiver, Session* session, const DmpAddress& address)
{
    dmpQueueRequest(own, receiver, session, dmp_vector::kSubscribe, address, nullptr, 0, false);
}

void Stack::dmpSetProperty(Component* own, Component* receiver, Session* session, const DmpAddress& address,
                           const std::uint8_t* data, std::size_t length)
{
    std::lock_guard guard(lock_);
    if (!receiver || (!data && length))
        return;
    std::size_t used = length;
    if (!address.singleData && (address.type & 0x30) >= 0x20) {
        used = 0;
        for (std::uint32_t i = 0; i < address.count && i < kMaxRangeCount; ++i) {
            const std::uint32_t at = address.first + i * address.increment;
            const std::uint16_t size = sizeCallback_ ? sizeCallback_(at, receiver, receiver->dcid) : 0;
            if (size == 0)
                break;
            std::size_t item = size;
            if (size == 0xFFFF) {
                if (used + 2 > length)
                    break;
                item = data[used + 1];
            }
            if (used + item > length)
                break;
            used += item;
        }
    }
    dmpQueueRequest(own, receiver, session, dmp_vector::kSetProperty, address, data, used, true);
}

void Stack::dmpFlush(Component* own, Component* /*receiver*/, Session* session)
{
    std::lock_guard guard(lock_);
    if (!own || !session || !session->inUse || !session->channel)
        return;
    if (session->leader == own->cid) {
        clientFlush(own, session->channel);
        return;
    }
    for (SessionMember* m = session->members; m; m = m->next)
        if (m->cid == own->cid) {
            Member* ownEntry = findMember(session->channel, own);
            if (ownEntry && ownEntry->state == 5)
                clientFlush(own, findChannel(own, m->reciprocal));
        }
}

void Stack::dmpRefuse(Component* own, Component* sender, Session* session, std::uint8_t vector,
                      const std::uint8_t* addressField, std::size_t addressLength, std::uint8_t header)
{
    std::uint16_t reciprocal = 0;
    for (SessionMember* m = session->members; m; m = m->next)
        if (m->cid == own->cid)
            reciprocal = m->reciprocal;
    Channel* ownChannel = reciprocal ? findChannel(own, reciprocal) : nullptr;
    if (!ownChannel)
        return;
    std::array<std::uint8_t, 32> pdu{};
    const std::size_t length = 4 + addressLength + 1;
    putFlagsLength(pdu.data(), 0x7, length);
    pdu[2] = vector;
    pdu[3] = header;
    std::memcpy(pdu.data() + 4, addressField, addressLength);
    pdu[4 + addressLength] = 2;  // not a property
    clientQueuePdu(own, sender, ownChannel, session->channelNumber, false, pdu.data(), length, true);
}

void Stack::dmpReceive(Component* own, Component* sender, Session* session, bool association, bool /*reliable*/,
                       const std::uint8_t* input, std::size_t inputLength)
{
    if (inputLength < 3)
        return;
    // A copy: the callbacks may send, and sending reuses packet buffers.
    std::array<std::uint8_t, kMaxDatagram> buffer;
    const std::size_t length = inputLength < buffer.size() ? inputLength : buffer.size();
    std::memcpy(buffer.data(), input, length);
    const std::uint8_t* data = buffer.data();
    if (pduFlags(data) != 0x7)
        return;
    // Vector, header and address registers belong to this message alone.
    std::uint8_t vector = 0;
    std::uint8_t header = 0;
    std::uint32_t registers[2] = {0, 0};
    const std::uint8_t* pduData = nullptr;
    std::size_t pduDataLength = 0;
    for (std::size_t offset = 0; offset + 2 <= length;) {
        const std::uint8_t* pdu = data + offset;
        const std::uint8_t flags = pduFlags(pdu);
        const std::size_t pduLen = pduLength(pdu);
        const std::size_t headerSize = 2 + ((flags & 0x4) ? 1 : 0) + ((flags & 0x2) ? 1 : 0);
        if (pduLen < headerSize || offset + pduLen > length)
            return;
        std::size_t at = 2;
        if (flags & 0x4)
            vector = pdu[at++];
        if (flags & 0x2)
            header = pdu[at++];
        if (flags & 0x1) {
            pduData = pdu + at;
            pduDataLength = pduLen - at;
        }
        offset += pduLen;
        if (!pduData)
            continue;
        DecodedAddress address;
        if (!decodeAddress(header, pduData, pduDataLength, registers, address))
            return;
        if (address.count > kMaxRangeCount)
            return;
        const std::uint8_t* rest = pduData + address.length;
        std::size_t remaining = pduDataLength - address.length;

        bool needsAssociation = false;
        switch (vector) {
        case dmp_vector::kGetPropertyReply:
        case dmp_vector::kGetPropertyFail:
        case dmp_vector::kSetPropertyFail:
        case dmp_vector::kSubscribeReject:
            needsAssociation = true;
            break;
        case dmp_vector::kGetProperty:
        case dmp_vector::kSetProperty:
        case dmp_vector::kEvent:
        case dmp_vector::kSubscribe:
        case dmp_vector::kUnsubscribe:
        case dmp_vector::kSubscribeAccept:
            break;
        default:
            continue;
        }
        if (needsAssociation != association)
            continue;
        if (!dmpCallback_) {
            if (vector == dmp_vector::kGetProperty || vector == dmp_vector::kSetProperty ||
                vector == dmp_vector::kSubscribe) {
                const std::uint8_t answer = vector == dmp_vector::kGetProperty   ? dmp_vector::kGetPropertyFail
                                            : vector == dmp_vector::kSetProperty ? dmp_vector::kSetPropertyFail
                                                                                 : dmp_vector::kSubscribeReject;
                dmpRefuse(own, sender, session, answer, pduData, address.length, header);
            }
            continue;
        }
        switch (vector) {
        case dmp_vector::kSetProperty:
        case dmp_vector::kGetPropertyReply:
        case dmp_vector::kEvent: {
            Component* sized = vector == dmp_vector::kSetProperty ? own : sender;
            for (std::uint32_t i = 0; i < address.count; ++i) {
                const std::uint32_t propertyAddress = address.first + i * address.increment;
                const std::uint16_t size =
                    sizeCallback_ ? sizeCallback_(propertyAddress, sized, sized->dcid) : std::uint16_t(0);
                if (size == 0)
                    break;
                const std::uint8_t* value = rest;
                std::size_t valueSize = size;
                std::size_t consumed = size;
                if (size == 0xFFFF) {
                    if (remaining < 2)
                        return;
                    consumed = get16(rest);
                    if (consumed < 2 || consumed > remaining)
                        return;
                    value = rest + 2;
                    valueSize = consumed - 2;
                } else if (consumed > remaining) {
                    return;
                }
                dmpCallback_(vector, own, sender, session, propertyAddress, value, std::uint16_t(valueSize));
                if (address.perAddressData || i + 1 == address.count) {
                    rest += consumed;
                    remaining -= consumed;
                }
            }
            break;
        }
        case dmp_vector::kGetPropertyFail:
        case dmp_vector::kSetPropertyFail:
        case dmp_vector::kSubscribeReject:
            for (std::uint32_t i = 0; i < address.count; ++i) {
                if (remaining < 1)
                    return;
                dmpCallback_(vector, own, sender, session, address.first + i * address.increment, rest, 1);
                if (address.perAddressData) {
                    ++rest;
                    --remaining;
                }
            }
            break;
        default:
            for (std::uint32_t i = 0; i < address.count; ++i)
                dmpCallback_(vector, own, sender, session, address.first + i * address.increment, nullptr, 0);
            break;
        }
    }
}

}  // namespace shurelink::acn
