#pragma once

// Field codecs of Lumnet messages. Every multi-byte field travels big-endian.
// Writers append to a byte vector and refuse a value its length field cannot
// hold; the Reader takes fields from received bytes and refuses any field that
// would run past them, so nothing is ever read beyond the bytes given.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "lumnet/Address.h"
#include "platform/api.h"

namespace lumnetlibrary {

using Bytes = std::vector<std::uint8_t>;
// A `STRING` is a wide string in memory and UTF-16 code units on the wire.
using STRING = std::wstring;
// A `BLOCK` is a byte sequence with a 16-bit byte count.
using BLOCK = std::vector<std::uint8_t>;

// A message that cannot be read (a field runs past the bytes received, a length
// field contradicts the message) or cannot be written (a field or the payload is
// larger than its length field allows). The reason is meant for a trace.
class ZELK_EXPORT MessageError : public std::runtime_error {
public:
    explicit MessageError(const std::string& reason);
    std::wstring reason() const;
};

// The most code units a `STRING` holds: its byte count 2n + 2 must fit 16 bits.
inline constexpr std::size_t kMaxStringUnits = 32766;
inline constexpr std::size_t kMaxBlockBytes = 65535;

// UTF-16 code units of the text: a character beyond the BMP counts two.
ZELK_EXPORT std::size_t utf16Units(const std::wstring& text);
// Wire bytes of a `STRING` (2 + 2 × (units + 1)); throws MessageError beyond the limit.
ZELK_EXPORT std::size_t stringLength(const std::wstring& text);
// Wire bytes of a `BLOCK` (2 + n); throws MessageError beyond the limit.
ZELK_EXPORT std::size_t blockLength(const BLOCK& block);

inline void writeU8(std::uint8_t value, Bytes& out)
{
    out.push_back(value);
}
inline void writeU16(std::uint16_t value, Bytes& out)
{
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}
inline void writeU32(std::uint32_t value, Bytes& out)
{
    writeU16(static_cast<std::uint16_t>(value >> 16), out);
    writeU16(static_cast<std::uint16_t>(value), out);
}
inline void writeU64(std::uint64_t value, Bytes& out)
{
    writeU32(static_cast<std::uint32_t>(value >> 32), out);
    writeU32(static_cast<std::uint32_t>(value), out);
}
// Little-endian, the byte order of collection keys only.
inline void writeU16Le(std::uint16_t value, Bytes& out)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void writeU32Le(std::uint32_t value, Bytes& out)
{
    writeU16Le(static_cast<std::uint16_t>(value), out);
    writeU16Le(static_cast<std::uint16_t>(value >> 16), out);
}
ZELK_EXPORT void writeFloat(float value, Bytes& out);
ZELK_EXPORT void writeDouble(double value, Bytes& out);
// Byte count 2n + 2, the n code units, a 16-bit zero. Throws MessageError
// when the text has more than kMaxStringUnits code units.
ZELK_EXPORT void writeString(const std::wstring& text, Bytes& out);
// Byte count n, then the bytes. Throws MessageError beyond kMaxBlockBytes.
ZELK_EXPORT void writeBlock(const BLOCK& block, Bytes& out);
// The 6-byte address form: device number, virtual device, three object bytes.
ZELK_EXPORT void writeAddress(const LumnetAddress& address, Bytes& out);

// Reads fields from received bytes at a running offset. Every read checks the
// field against the bytes left and throws MessageError when it would run past.
class ZELK_EXPORT Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return size_ - offset_; }

    // Throws MessageError unless n more bytes are there.
    void need(std::size_t n, const char* field) const
    {
        if (n > size_ - offset_) {
            fail(field);
        }
    }
    std::uint8_t u8(const char* field = "byte field")
    {
        need(1, field);
        return data_[offset_++];
    }
    std::uint16_t u16(const char* field = "16-bit field")
    {
        need(2, field);
        const std::uint16_t value = static_cast<std::uint16_t>((data_[offset_] << 8) | data_[offset_ + 1]);
        offset_ += 2;
        return value;
    }
    std::uint32_t u32(const char* field = "32-bit field")
    {
        need(4, field);
        const std::uint32_t value = (std::uint32_t{data_[offset_]} << 24) | (std::uint32_t{data_[offset_ + 1]} << 16) |
                                    (std::uint32_t{data_[offset_ + 2]} << 8) | std::uint32_t{data_[offset_ + 3]};
        offset_ += 4;
        return value;
    }
    std::uint64_t u64(const char* field = "64-bit field")
    {
        need(8, field);
        const std::uint64_t high = u32(field);
        return (high << 32) | u32(field);
    }
    std::uint16_t u16Le(const char* field = "16-bit key")
    {
        need(2, field);
        const std::uint16_t value = static_cast<std::uint16_t>(data_[offset_] | (data_[offset_ + 1] << 8));
        offset_ += 2;
        return value;
    }
    std::uint32_t u32Le(const char* field = "32-bit key")
    {
        need(4, field);
        const std::uint32_t low = u16Le(field);
        return low | (std::uint32_t{u16Le(field)} << 16);
    }
    float f32();
    double f64();
    // A `STRING`; a byte count below 2 or odd refuses the message.
    std::wstring string(const char* field = "STRING");
    BLOCK block(const char* field = "BLOCK");
    LumnetAddressImpl address(const char* field = "address");
    void bytes(std::uint8_t* out, std::size_t n, const char* field);
    // Throws MessageError naming the field.
    [[noreturn]] void fail(const char* field) const;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

// The network-information record of a device's TCP/IP interface, 19 bytes on
// the wire. The three addresses hold the first byte of the dotted form in
// their most significant byte.
struct ZELK_EXPORT NetworkInfo {
    static constexpr std::size_t kLength = 19;
    std::uint8_t mac[6] = {};
    bool dhcp = false;
    std::uint32_t ipAddress = 0;
    std::uint32_t subnetMask = 0;
    std::uint32_t gateway = 0;

    void write(Bytes& out) const;
    void read(Reader& in);
    friend bool operator==(const NetworkInfo&, const NetworkInfo&) = default;
};

// Data type codes of typed values; the index of a TypedValue is its code.
enum DataType : std::uint8_t {
    kTypeInt8 = 0,
    kTypeUInt8 = 1,
    kTypeInt16 = 2,
    kTypeUInt16 = 3,
    kTypeInt32 = 4,
    kTypeUInt32 = 5,
    kTypeFloat = 6,
    kTypeDouble = 7,
    kTypeBlock = 8,
    kTypeString = 9,
    kTypeInt64 = 10,
    kTypeUInt64 = 11,
};
inline constexpr std::uint8_t kLastDataType = kTypeUInt64;

using TypedValue = std::variant<std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t,
                                float, double, BLOCK, STRING, std::int64_t, std::uint64_t>;

inline std::uint8_t dataTypeOf(const TypedValue& value)
{
    return static_cast<std::uint8_t>(value.index());
}
// The code byte, then the value in the form of its code.
ZELK_EXPORT void writeTypedValue(const TypedValue& value, Bytes& out);
// Code byte plus value bytes.
ZELK_EXPORT std::size_t typedValueLength(const TypedValue& value);
// Reads the value of the given code (the code byte is already read). False for
// a code beyond kLastDataType, with nothing read.
ZELK_EXPORT bool readTypedValue(Reader& in, std::uint8_t code, TypedValue& out);

// Values built from what callers pass, as the typed-value factories convert
// them: from an integer, codes 0 to 5 keep the low 8, 16 or 32 bits and codes 10
// and 11 sign-extend to 64 bits; from a double, code 6 converts to float and
// code 7 keeps it; a text gives code 9, bytes code 8. Any other pairing gives
// nothing.
ZELK_EXPORT bool typedValueFrom(std::uint8_t code, std::int32_t value, TypedValue& out);
ZELK_EXPORT bool typedValueFrom(std::uint8_t code, double value, TypedValue& out);
ZELK_EXPORT bool typedValueFrom(std::uint8_t code, const std::wstring& value, TypedValue& out);
ZELK_EXPORT bool typedValueFrom(std::uint8_t code, const BLOCK& value, TypedValue& out);

}  // namespace lumnetlibrary
