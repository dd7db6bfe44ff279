#include "lumnet/Codec.h"

#include <bit>

#include "platform/text.h"

namespace lumnetlibrary {

MessageError::MessageError(const std::string& reason) : std::runtime_error(reason) {}

std::wstring MessageError::reason() const
{
    return plat::fromUtf8(what());
}

std::size_t utf16Units(const std::wstring& text)
{
    std::size_t units = text.size();
    for (const wchar_t c : text) {
        if (static_cast<std::uint32_t>(c) > 0xFFFF && static_cast<std::uint32_t>(c) <= 0x10FFFF) {
            ++units;
        }
    }
    return units;
}

std::size_t stringLength(const std::wstring& text)
{
    const std::size_t units = utf16Units(text);
    if (units > kMaxStringUnits) {
        throw MessageError("STRING of " + std::to_string(units) + " code units is longer than its byte count allows");
    }
    return 2 + 2 * (units + 1);
}

std::size_t blockLength(const BLOCK& block)
{
    if (block.size() > kMaxBlockBytes) {
        throw MessageError("BLOCK of " + std::to_string(block.size()) + " bytes is longer than its byte count allows");
    }
    return 2 + block.size();
}

void writeFloat(float value, Bytes& out)
{
    writeU32(std::bit_cast<std::uint32_t>(value), out);
}

void writeDouble(double value, Bytes& out)
{
    writeU64(std::bit_cast<std::uint64_t>(value), out);
}

void writeString(const std::wstring& text, Bytes& out)
{
    const std::u16string units = plat::toUtf16(text);
    if (units.size() > kMaxStringUnits) {
        throw MessageError("STRING of " + std::to_string(units.size()) +
                           " code units is longer than its byte count allows");
    }
    writeU16(static_cast<std::uint16_t>(2 * units.size() + 2), out);
    for (const char16_t unit : units) {
        writeU16(unit, out);
    }
    writeU16(0, out);
}

void writeBlock(const BLOCK& block, Bytes& out)
{
    writeU16(static_cast<std::uint16_t>(blockLength(block) - 2), out);
    out.insert(out.end(), block.begin(), block.end());
}

void writeAddress(const LumnetAddress& address, Bytes& out)
{
    writeU16(address.device(), out);
    writeU8(address.virtualDevice(), out);
    const std::uint32_t object = address.object();
    writeU8(static_cast<std::uint8_t>(object >> 16), out);
    writeU8(static_cast<std::uint8_t>(object >> 8), out);
    writeU8(static_cast<std::uint8_t>(object), out);
}

void Reader::fail(const char* field) const
{
    throw MessageError(std::string(field) + " at offset " + std::to_string(offset_) + " runs past the " +
                       std::to_string(size_) + " bytes of its message part");
}

float Reader::f32()
{
    return std::bit_cast<float>(u32("float"));
}

double Reader::f64()
{
    return std::bit_cast<double>(u64("double"));
}

std::wstring Reader::string(const char* field)
{
    const std::size_t start = offset_;
    const std::uint16_t count = u16(field);
    if (count < 2 || count % 2 != 0) {
        throw MessageError(std::string(field) + " at offset " + std::to_string(start) + " has the byte count " +
                           std::to_string(count) + " (at least 2 and even expected)");
    }
    need(count, field);
    std::u16string units(count / 2 - 1, u'\0');
    for (auto& unit : units) {
        unit = u16(field);
    }
    offset_ += 2;  // the terminator, dropped as it is
    return plat::fromUtf16(units);
}

BLOCK Reader::block(const char* field)
{
    const std::uint16_t count = u16(field);
    need(count, field);
    BLOCK block(data_ + offset_, data_ + offset_ + count);
    offset_ += count;
    return block;
}

LumnetAddressImpl Reader::address(const char* field)
{
    need(6, field);
    const std::uint16_t device = u16(field);
    const std::uint8_t virtualDevice = u8(field);
    std::uint32_t object = std::uint32_t{u8(field)} << 16;
    object |= std::uint32_t{u8(field)} << 8;
    object |= u8(field);
    return LumnetAddressImpl(device, virtualDevice, object);
}

void Reader::bytes(std::uint8_t* out, std::size_t n, const char* field)
{
    need(n, field);
    if (n != 0) {
        std::memcpy(out, data_ + offset_, n);
    }
    offset_ += n;
}

void NetworkInfo::write(Bytes& out) const
{
    out.insert(out.end(), mac, mac + 6);
    writeU8(dhcp ? 1 : 0, out);
    writeU32(ipAddress, out);
    writeU32(subnetMask, out);
    writeU32(gateway, out);
}

void NetworkInfo::read(Reader& in)
{
    in.need(kLength, "network information");
    in.bytes(mac, 6, "MAC address");
    dhcp = in.u8() == 1;
    ipAddress = in.u32();
    subnetMask = in.u32();
    gateway = in.u32();
}

void writeTypedValue(const TypedValue& value, Bytes& out)
{
    writeU8(dataTypeOf(value), out);
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, BLOCK>) {
                writeBlock(v, out);
            } else if constexpr (std::is_same_v<T, STRING>) {
                writeString(v, out);
            } else if constexpr (std::is_same_v<T, float>) {
                writeFloat(v, out);
            } else if constexpr (std::is_same_v<T, double>) {
                writeDouble(v, out);
            } else if constexpr (sizeof(T) == 1) {
                writeU8(static_cast<std::uint8_t>(v), out);
            } else if constexpr (sizeof(T) == 2) {
                writeU16(static_cast<std::uint16_t>(v), out);
            } else if constexpr (sizeof(T) == 4) {
                writeU32(static_cast<std::uint32_t>(v), out);
            } else {
                writeU64(static_cast<std::uint64_t>(v), out);
            }
        },
        value);
}

std::size_t typedValueLength(const TypedValue& value)
{
    return 1 + std::visit(
                   [](const auto& v) -> std::size_t {
                       using T = std::decay_t<decltype(v)>;
                       if constexpr (std::is_same_v<T, BLOCK>) {
                           return blockLength(v);
                       } else if constexpr (std::is_same_v<T, STRING>) {
                           return stringLength(v);
                       } else {
                           return sizeof(T);
                       }
                   },
                   value);
}

bool readTypedValue(Reader& in, std::uint8_t code, TypedValue& out)
{
    switch (code) {
    case kTypeInt8: out.emplace<kTypeInt8>(static_cast<std::int8_t>(in.u8())); return true;
    case kTypeUInt8: out.emplace<kTypeUInt8>(in.u8()); return true;
    case kTypeInt16: out.emplace<kTypeInt16>(static_cast<std::int16_t>(in.u16())); return true;
    case kTypeUInt16: out.emplace<kTypeUInt16>(in.u16()); return true;
    case kTypeInt32: out.emplace<kTypeInt32>(static_cast<std::int32_t>(in.u32())); return true;
    case kTypeUInt32: out.emplace<kTypeUInt32>(in.u32()); return true;
    case kTypeFloat: out.emplace<kTypeFloat>(in.f32()); return true;
    case kTypeDouble: out.emplace<kTypeDouble>(in.f64()); return true;
    case kTypeBlock: out.emplace<kTypeBlock>(in.block()); return true;
    case kTypeString: out.emplace<kTypeString>(in.string()); return true;
    case kTypeInt64: out.emplace<kTypeInt64>(static_cast<std::int64_t>(in.u64())); return true;
    case kTypeUInt64: out.emplace<kTypeUInt64>(in.u64()); return true;
    default: return false;
    }
}

bool typedValueFrom(std::uint8_t code, std::int32_t value, TypedValue& out)
{
    switch (code) {
    case kTypeInt8: out.emplace<kTypeInt8>(static_cast<std::int8_t>(value)); return true;
    case kTypeUInt8: out.emplace<kTypeUInt8>(static_cast<std::uint8_t>(value)); return true;
    case kTypeInt16: out.emplace<kTypeInt16>(static_cast<std::int16_t>(value)); return true;
    case kTypeUInt16: out.emplace<kTypeUInt16>(static_cast<std::uint16_t>(value)); return true;
    case kTypeInt32: out.emplace<kTypeInt32>(value); return true;
    case kTypeUInt32: out.emplace<kTypeUInt32>(static_cast<std::uint32_t>(value)); return true;
    case kTypeInt64: out.emplace<kTypeInt64>(std::int64_t{value}); return true;
    case kTypeUInt64: out.emplace<kTypeUInt64>(static_cast<std::uint64_t>(std::int64_t{value})); return true;
    default: return false;
    }
}

bool typedValueFrom(std::uint8_t code, double value, TypedValue& out)
{
    switch (code) {
    case kTypeFloat: out.emplace<kTypeFloat>(static_cast<float>(value)); return true;
    case kTypeDouble: out.emplace<kTypeDouble>(value); return true;
    default: return false;
    }
}

bool typedValueFrom(std::uint8_t code, const std::wstring& value, TypedValue& out)
{
    if (code != kTypeString) {
        return false;
    }
    out.emplace<kTypeString>(value);
    return true;
}

bool typedValueFrom(std::uint8_t code, const BLOCK& value, TypedValue& out)
{
    if (code != kTypeBlock) {
        return false;
    }
    out.emplace<kTypeBlock>(value);
    return true;
}

}  // namespace lumnetlibrary
