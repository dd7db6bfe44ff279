#include "lumnetsim/Wire.h"

namespace lumnetsim {

std::optional<Frame> parseFrame(const Bytes& bytes)
{
    if (bytes.size() < 25) {
        return std::nullopt;
    }
    auto u16at = [&](std::size_t at) { return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]); };
    auto addressAt = [&](std::size_t at) {
        return Address{u16at(at), bytes[at + 2],
                       static_cast<std::uint32_t>(bytes[at + 3] << 16 | bytes[at + 4] << 8 | bytes[at + 5])};
    };
    Frame frame;
    frame.headerLength = bytes[1];
    frame.length = static_cast<std::uint32_t>(bytes[2]) << 24 | bytes[3] << 16 | bytes[4] << 8 | bytes[5];
    if (frame.length != bytes.size() || frame.headerLength < 25 || frame.headerLength > bytes.size()) {
        return std::nullopt;
    }
    frame.source = addressAt(6);
    frame.destination = addressAt(12);
    frame.id = u16at(18);
    frame.flags = u16at(20);
    frame.sequence = u16at(23);
    if (frame.hasSession()) {
        // The session number is the last optional field of the header.
        frame.session = u16at(frame.headerLength - 2u);
    }
    frame.payload.assign(bytes.begin() + frame.headerLength, bytes.end());
    return frame;
}

Out& Out::u8(std::uint8_t v)
{
    bytes.push_back(v);
    return *this;
}

Out& Out::u16(std::uint16_t v) { return u8(static_cast<std::uint8_t>(v >> 8)).u8(static_cast<std::uint8_t>(v)); }

Out& Out::u32(std::uint32_t v) { return u16(static_cast<std::uint16_t>(v >> 16)).u16(static_cast<std::uint16_t>(v)); }

Out& Out::address(const Address& a)
{
    return u16(a.device).u8(a.virtualDevice).u8(static_cast<std::uint8_t>(a.object >> 16)).u16(
        static_cast<std::uint16_t>(a.object));
}

Out& Out::text(const std::u16string& s)
{
    u16(static_cast<std::uint16_t>(2 * s.size() + 2));
    for (char16_t c : s) {
        u16(static_cast<std::uint16_t>(c));
    }
    return u16(0);
}

Out& Out::block(const Bytes& b)
{
    u16(static_cast<std::uint16_t>(b.size()));
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
}

Out& Out::value(const Value& v)
{
    u16(v.id).u8(v.code);
    switch (v.code) {
    case 0:
    case 1: return u8(static_cast<std::uint8_t>(v.integer));
    case 2:
    case 3: return u16(static_cast<std::uint16_t>(v.integer));
    case 9: return text(v.text);
    default: return u32(static_cast<std::uint32_t>(v.integer));
    }
}

bool In::need(std::size_t n)
{
    if (!ok_ || at_ + n > bytes_.size()) {
        ok_ = false;
        return false;
    }
    return true;
}

std::uint8_t In::u8() { return need(1) ? bytes_[at_++] : 0; }

std::uint16_t In::u16()
{
    const std::uint16_t high = u8();
    return static_cast<std::uint16_t>(high << 8 | u8());
}

std::uint32_t In::u32()
{
    const std::uint32_t high = u16();
    return high << 16 | u16();
}

Address In::address()
{
    Address a;
    a.device = u16();
    a.virtualDevice = u8();
    const std::uint32_t top = u8();
    a.object = top << 16 | u16();
    return a;
}

std::u16string In::text()
{
    const std::uint16_t count = u16();
    if (count < 2 || count % 2 != 0 || !need(count)) {
        ok_ = false;
        return {};
    }
    std::u16string s;
    for (std::uint16_t i = 0; i + 2 < count; i += 2) {
        s.push_back(static_cast<char16_t>(u16()));
    }
    u16();
    return s;
}

bool In::value(Value& v)
{
    v.id = u16();
    v.code = u8();
    switch (v.code) {
    case 0: v.integer = static_cast<std::int8_t>(u8()); break;
    case 1: v.integer = u8(); break;
    case 2: v.integer = static_cast<std::int16_t>(u16()); break;
    case 3: v.integer = u16(); break;
    case 4:
    case 5: v.integer = static_cast<std::int32_t>(u32()); break;
    case 9: v.text = text(); break;
    default: return false;
    }
    return ok_;
}

Bytes message(std::uint16_t messageId, std::uint16_t flags, const Address& source, const Address& destination,
              std::uint16_t sequence, std::uint16_t session, const Bytes& payload)
{
    const std::uint8_t headerLength = (flags & kSession) != 0 ? 27 : 25;
    Out out;
    out.u8(2).u8(headerLength).u32(static_cast<std::uint32_t>(headerLength + payload.size()));
    out.address(source).address(destination).u16(messageId).u16(flags & ~(kError | kMultiPart)).u8(8).u16(sequence);
    if ((flags & kSession) != 0) {
        out.u16(session);
    }
    out.bytes.insert(out.bytes.end(), payload.begin(), payload.end());
    return out.bytes;
}

Bytes discoPayload(std::uint16_t device, const Bytes& serial, const NetworkRecord& record, std::uint16_t keepAlive)
{
    Out out;
    out.u16(device).u8(1).block(serial).u32(0x8000).u16(keepAlive).u8(1);
    for (std::uint8_t b : record.mac) {
        out.u8(b);
    }
    out.u8(record.dhcp ? 1 : 0).u32(record.ip).u32(record.mask).u32(record.gateway);
    return out.bytes;
}

std::optional<std::uint32_t> discoAddress(const Bytes& payload)
{
    In in(payload);
    in.u16();
    in.u8();
    const std::uint16_t serialLength = in.u16();
    for (std::uint16_t i = 0; i < serialLength; ++i) {
        in.u8();
    }
    in.u32();
    in.u16();
    in.u8();
    for (int i = 0; i < 7; ++i) {
        in.u8();
    }
    const std::uint32_t ip = in.u32();
    if (!in.ok()) {
        return std::nullopt;
    }
    return ip;
}

}  // namespace lumnetsim
