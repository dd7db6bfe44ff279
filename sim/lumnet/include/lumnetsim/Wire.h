#pragma once

// The simulated device's own reading and writing of Lumnet messages, written
// from the protocol's byte tables and independent of the library's codecs, so
// that a fault shared by both cannot hide.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumnetsim {

using Bytes = std::vector<std::uint8_t>;

struct Address {
    std::uint16_t device = 0;
    std::uint8_t virtualDevice = 0;
    std::uint32_t object = 0;
    friend bool operator==(const Address&, const Address&) = default;
};

namespace id {
inline constexpr std::uint16_t DiscoInfo = 0x0000;
inline constexpr std::uint16_t GetNetworkInfo = 0x0002;
inline constexpr std::uint16_t Goodbye = 0x0007;
inline constexpr std::uint16_t Hello = 0x0008;
inline constexpr std::uint16_t MultiSVSet = 0x0100;
inline constexpr std::uint16_t MultiSVGet = 0x0103;
inline constexpr std::uint16_t GetAttributes = 0x010D;
inline constexpr std::uint16_t SVSubscribeAll = 0x0113;
inline constexpr std::uint16_t SubscribeEventLog = 0x0115;
inline constexpr std::uint16_t GetVDList = 0x011A;
inline constexpr std::uint16_t Locate = 0x0129;
inline constexpr std::uint16_t UnSubscribeEventLog = 0x012B;
}  // namespace id

inline constexpr std::uint16_t kInformation = 0x0004;
inline constexpr std::uint16_t kError = 0x0008;
inline constexpr std::uint16_t kMultiPart = 0x0040;
inline constexpr std::uint16_t kSession = 0x0100;
inline constexpr std::uint16_t kSessionFlags = 0x0120;

// A received message as the simulator sees it.
struct Frame {
    std::uint8_t headerLength = 0;
    std::uint32_t length = 0;
    Address source;
    Address destination;
    std::uint16_t id = 0;
    std::uint16_t flags = 0;
    std::uint16_t sequence = 0;
    std::uint16_t session = 0;  // when flag 0x0100 is set
    Bytes payload;

    bool information() const { return (flags & kInformation) != 0; }
    bool hasSession() const { return (flags & kSession) != 0; }
};

// Nothing when the bytes are not one well-formed header and payload.
std::optional<Frame> parseFrame(const Bytes& bytes);

// A typed value: integers (codes 0 to 5) or a text (code 9).
struct Value {
    std::uint16_t id = 0;
    std::uint8_t code = 4;
    std::int32_t integer = 0;
    std::u16string text;
};

// Big-endian writers and a reader over a payload.
class Out {
public:
    Out& u8(std::uint8_t v);
    Out& u16(std::uint16_t v);
    Out& u32(std::uint32_t v);
    Out& address(const Address& a);
    Out& text(const std::u16string& s);
    Out& block(const Bytes& b);
    Out& value(const Value& v);
    Bytes bytes;
};

class In {
public:
    explicit In(const Bytes& bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    Address address();
    std::u16string text();
    // A typed value of codes 0 to 5, 6 (as its integer part) and 9; false otherwise.
    bool value(Value& v);

private:
    bool need(std::size_t n);
    const Bytes& bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The header and payload of a message to send; flags 0x0100 adds the session field.
Bytes message(std::uint16_t messageId, std::uint16_t flags, const Address& source, const Address& destination,
              std::uint16_t sequence, std::uint16_t session, const Bytes& payload);

struct NetworkRecord {
    std::uint8_t mac[6] = {};
    bool dhcp = false;
    std::uint32_t ip = 0;
    std::uint32_t mask = 0;
    std::uint32_t gateway = 0;
};

Bytes discoPayload(std::uint16_t device, const Bytes& serial, const NetworkRecord& record,
                   std::uint16_t keepAlive);
// The IP address a DiscoInfo payload carries; nothing when it is too short.
std::optional<std::uint32_t> discoAddress(const Bytes& payload);

}  // namespace lumnetsim
