#pragma once

// Identifiers, addresses and the socket layer beneath the ACN stack of the
// Shure link. Addresses and ports are kept in host byte order inside the
// stack; every field on the wire is big-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/api.h"

namespace shurelink::acn {

// A 16-byte component or device class identifier, compared bytewise.
struct ZELK_EXPORT Cid {
    std::array<std::uint8_t, 16> bytes{};
    bool isNull() const;
    bool operator==(const Cid&) const = default;
};

// The 36-character text form: upper-case hex in groups of 8-4-4-4-12.
ZELK_EXPORT std::string cidToText(const Cid& cid);
// Reads hex digits of either case, skipping dashes, until 16 bytes are
// written: 0. Any other character (the end of the text included) zeroes the
// bytes not yet written and gives -1.
ZELK_EXPORT int cidFromText(const char* text, Cid& out);

struct TransportAddress {
    std::uint32_t ip = 0;    // host order
    std::uint16_t port = 0;  // host order
    bool operator==(const TransportAddress&) const = default;
};

inline bool isMulticast(std::uint32_t ip)
{
    return (ip & 0xF0000000u) == 0xE0000000u;
}

// "a.b.c.d" with four decimal parts, each at most 255, no leading zeros:
// true and the address (host order); otherwise false and `out` untouched.
ZELK_EXPORT bool parseIpv4(const std::string& text, std::uint32_t& out);
ZELK_EXPORT std::string ipv4ToText(std::uint32_t ip);

constexpr std::uint16_t kSdtMulticastPort = 5568;
constexpr std::uint16_t kSdtAdhocPort = 57383;
constexpr std::uint16_t kSlpPort = 8427;
constexpr std::uint32_t kSlpGroup = 0xEFFFFEFDu;  // 239.255.254.253
constexpr std::size_t kMaxDatagram = 1472;

// The sockets the stack uses. The POSIX layer is the real one; tests put in
// a recording layer so no datagram leaves the process.
class ZELK_EXPORT SocketLayer {
public:
    virtual ~SocketLayer();
    // The first IPv4 address and mask of the named interface; false when the
    // interface is unknown or has no IPv4 address.
    virtual bool findAdapter(const std::string& name, std::uint32_t& address, std::uint32_t& mask) = 0;
    // A UDP socket bound to the port on the any address (Linux gives no
    // multicast to a socket bound to a unicast address), with reuse, packet
    // information, the multicast interface and TTL. -1 on failure.
    virtual int openUdp(std::uint16_t port, std::uint32_t multicastInterface, int ttl) = 0;
    // Wakes a receive that waits on the socket; it then reports -1.
    virtual void interrupt(int handle) = 0;
    virtual void close(int handle) = 0;
    // Joins or leaves a group on the interface; `loop` false turns multicast
    // loopback off. -1 when an option can't be set.
    virtual int setMembership(int handle, std::uint32_t group, std::uint32_t interfaceAddress, bool join,
                              bool loop) = 0;
    // One datagram; the result is what the system reports.
    virtual int sendTo(int handle, TransportAddress to, const std::uint8_t* data, std::size_t length) = 0;
    // Waits up to timeoutMs for one datagram: its length (with sender and
    // destination address), 0 after the wait, -1 when interrupted or failed.
    virtual int receive(int handle, std::uint8_t* buffer, std::size_t capacity, int timeoutMs, TransportAddress& from,
                        std::uint32_t& destination) = 0;
};

ZELK_EXPORT std::unique_ptr<SocketLayer> makePosixSocketLayer();

}  // namespace shurelink::acn
