#pragma once

// The datagrams a Shure receiver exchanges with a console, built and read
// straight from the wire tables (root layer, SDT base and wrapped PDUs, DMP,
// SLP). Written apart from the console's stack so that a fault on one side
// does not hide the same fault on the other.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shuresim::wire {

using Bytes = std::vector<std::uint8_t>;
using Id = std::array<std::uint8_t, 16>;

void put16(Bytes& b, std::uint16_t v);
void put32(Bytes& b, std::uint32_t v);
void putId(Bytes& b, const Id& id);
std::uint16_t get16(const std::uint8_t* p);
std::uint32_t get32(const std::uint8_t* p);

// "service:acn.esta" text of an identifier, and back (false when malformed).
std::string idText(const Id& id);
bool idFromText(const std::string& text, Id& out);

// A PDU with flags 0x7: flags and length, the vector bytes, then the body.
Bytes pdu(const Bytes& vector, const Bytes& body);

// One datagram: preamble, one root PDU (vector 1, sender) carrying `sdtPdus`.
Bytes rootPacket(const Id& sender, const Bytes& sdtPdus);

// SDT base-layer PDUs.
Bytes join(const Id& member, std::uint16_t mid, std::uint16_t channel, std::uint16_t reciprocal,
           std::uint32_t total, std::uint32_t reliable, int addressType, std::uint16_t port, std::uint32_t ip,
           std::uint8_t expiry = 5);
Bytes joinAccept(const Id& leader, std::uint16_t channel, std::uint16_t mid, std::uint32_t reliable,
                 std::uint16_t reciprocal);
Bytes joinRefuse(const Id& leader, std::uint16_t channel, std::uint16_t mid, std::uint32_t reliable,
                 std::uint8_t code);
Bytes leaving(const Id& leader, std::uint16_t channel, std::uint16_t mid, std::uint32_t reliable,
              std::uint8_t reason);
Bytes nak(const Id& leader, std::uint16_t channel, std::uint16_t mid, std::uint32_t reliable, std::uint32_t first,
          std::uint32_t last);

// A wrapper (reliable: vector 1, else 2) with its client block.
Bytes wrapper(bool reliable, std::uint16_t channel, std::uint32_t total, std::uint32_t reliableSeq,
              std::uint32_t oldest, std::uint16_t firstMak, std::uint16_t lastMak, const Bytes& clientBlock);
// One client-block PDU: member ID, protocol, association, data.
Bytes clientPdu(std::uint16_t mid, std::uint32_t protocol, std::uint16_t association, const Bytes& data);
// Inner SDT PDU (one-byte vector).
Bytes innerSdt(std::uint8_t vector, const Bytes& data);

// A DMP PDU with a four-byte single address (header 0x02) and data.
Bytes dmpPdu(std::uint8_t vector, std::uint32_t address, const Bytes& data, std::uint8_t header = 0x02);

// SLP AttrRply (function 7) and AttrRqst (function 6) with transaction 0x223D.
Bytes slpAttrReply(const std::string& attributes, std::uint16_t xid = 0x223D);
Bytes slpAttrRequest(const std::string& url, std::uint16_t xid = 0x223D);

// A received root packet split into its SDT PDUs (vector, data); empty when malformed.
struct SdtPdu {
    std::uint8_t vector = 0;
    Bytes data;
};
struct Received {
    Id sender{};
    std::vector<SdtPdu> pdus;
};
std::optional<Received> parseRoot(const std::uint8_t* data, std::size_t length);

// Client-block PDUs of a wrapper's data (after its 20 header bytes).
struct ClientPdu {
    std::uint16_t mid = 0;
    std::uint32_t protocol = 0;
    std::uint16_t association = 0;
    Bytes data;
};
std::vector<ClientPdu> parseClientBlock(const std::uint8_t* data, std::size_t length);

// PDUs with a one-byte vector and (for DMP) a one-byte header: vector, header, body.
struct SmallPdu {
    std::uint8_t vector = 0;
    std::uint8_t header = 0;
    Bytes data;
};
std::vector<SmallPdu> parseSmallPdus(const std::uint8_t* data, std::size_t length, bool withHeader);

}  // namespace shuresim::wire
