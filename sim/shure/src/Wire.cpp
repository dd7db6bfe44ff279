/*
 * Builds and reads the byte layouts of the simulated receiver: ACN root packets carrying SDT and
 * DMP PDUs, and SLP attribute messages. Building works from the inside out: a DMP or SDT PDU goes
 * into clientPdu, the result into wrapper, and that into rootPacket. Reading runs the other way,
 * from parseRoot through parseClientBlock to parseSmallPdus. Multi-byte numbers are big-endian
 * throughout. The functions share no mutable state, and the parsers copy out what they keep, so a
 * receive buffer can be reused once they return.
 */
#include "shuresim/Wire.h"

#include <cstdio>

namespace shuresim::wire {

void put16(Bytes& b, std::uint16_t v)
{
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}

void put32(Bytes& b, std::uint32_t v)
{
    put16(b, std::uint16_t(v >> 16));
    put16(b, std::uint16_t(v));
}

void putId(Bytes& b, const Id& id) { b.insert(b.end(), id.begin(), id.end()); }

// The caller must have checked the length: p needs two readable bytes here and four in get32.
std::uint16_t get16(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }
std::uint32_t get32(const std::uint8_t* p) { return std::uint32_t(get16(p)) << 16 | get16(p + 2); }

std::string idText(const Id& id)
{
    // The text takes 36 characters and a terminating zero, so 37 of the 40 bytes are used.
    char text[40];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", id[0],
                  id[1], id[2], id[3], id[4], id[5], id[6], id[7], id[8], id[9], id[10], id[11], id[12], id[13], id[14],
                  id[15]);
    return text;
}

// Reads two hex digits at a time and skips dashes. Sixteen bytes take 32 characters, which leaves
// four for the dashes. When it returns false, out may already hold the first few bytes, so a
// caller must not use it then.
bool idFromText(const std::string& text, Id& out)
{
    if (text.size() != 36)
        return false;
    std::size_t at = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '-') {
            ++i;
            continue;
        }
        if (at == 16 || i + 1 >= text.size())
            return false;
        unsigned value = 0;
        if (std::sscanf(text.substr(i, 2).c_str(), "%2x", &value) != 1)
            return false;
        out[at++] = std::uint8_t(value);
        i += 2;
    }
    return at == 16;
}

// The length counts its own two bytes as well as vector and body. It shares a 16-bit field with
// the flag nibble 7, which marks vector, header and data as present, so it has 12 bits and the
// whole PDU must not exceed 4095 bytes. A one-byte vector with a 46-byte body gives 49, written as
// 70 31.
Bytes pdu(const Bytes& vector, const Bytes& body)
{
    const std::size_t length = 2 + vector.size() + body.size();
    Bytes b;
    put16(b, std::uint16_t(0x7000 | (length & 0x0FFF)));
    b.insert(b.end(), vector.begin(), vector.end());
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes rootPacket(const Id& sender, const Bytes& sdtPdus)
{
    Bytes b = {0x00, 0x10, 0x00, 0x00, 'A', 'S', 'C', '-', 'E', '1', '.', '1', '7', 0, 0, 0};
    // 22 is the root PDU without its payload: 2 bytes of flags and length, 4 of vector and 16 of
    // sender. The 16-byte preamble is not counted.
    put16(b, std::uint16_t(0x7000 | ((22 + sdtPdus.size()) & 0x0FFF)));
    put32(b, 1);
    putId(b, sender);
    b.insert(b.end(), sdtPdus.begin(), sdtPdus.end());
    return b;
}

Bytes join(const Id& member, std::uint16_t mid, std::uint16_t channel, std::uint16_t reciprocal,
           std::uint32_t total, std::uint32_t reliable, int addressType, std::uint16_t port, std::uint32_t ip,
           std::uint8_t expiry)
{
    Bytes body;
    putId(body, member);
    put16(body, mid);
    put16(body, channel);
    put16(body, reciprocal);
    put32(body, total);
    put32(body, reliable);
    body.push_back(std::uint8_t(addressType));
    // The address fields exist in the message just for type 1, so the PDU is 49 bytes long with
    // them and 43 without.
    if (addressType == 1) {
        put16(body, port);
        put32(body, ip);
    }
    body.push_back(expiry);
    body.push_back(0);
    put16(body, 2);
    put16(body, 50);
    put16(body, 20);
    body.push_back(255);
    return pdu({4}, body);
}

namespace {
// Holds the part that the accept, refuse, leaving and NAK messages have in common. Channel comes
// before mid here, the reverse of join; both are 16 bits wide, so the compiler won't notice a
// swap.
Bytes leaderPdu(std::uint8_t vector, const Id& leader, std::uint16_t channel, std::uint16_t mid,
                std::uint32_t reliable)
{
    Bytes body;
    putId(body, leader);
    put16(body, channel);
    put16(body, mid);
    put32(body, reliable);
    return pdu({vector}, body);
}
// Appends to a finished PDU and rewrites its length from the new total size. b must therefore hold
// exactly one PDU, starting at its first byte. For joinAccept the common part is 27 bytes, two
// more make 29, and the field becomes 70 1D.
void grow(Bytes& b, const Bytes& tail)
{
    b.insert(b.end(), tail.begin(), tail.end());
    const std::size_t length = b.size();
    b[0] = std::uint8_t(0x70 | ((length >> 8) & 0x0F));
    b[1] = std::uint8_t(length);
}
}  // namespace

Bytes joinAccept(const Id& leader, std::uint16_t channel, std::uint16_t mid, std::uint32_t reliable,
                 std::uint16_t reciprocal)
{
    Bytes b = leaderPdu(6, leader, channel, mid, reliable);
    Bytes tail;
    put16(tail, reciprocal);
    grow(b, tail);
    return b;
}

Bytes joinRefuse(const Id& leader, std::uint16_t channel, std::uint16_t mid, std::uint32_t reliable,
                 std::uint8_t code)
{
    Bytes b = leaderPdu(5, leader, channel, mid, reliable);
    grow(b, {code});
    return b;
}

Bytes leaving(const Id& leader, std::uint16_t channel, std::uint16_t mid, std::uint32_t reliable,
              std::uint8_t reason)
{
    Bytes b = leaderPdu(8, leader, channel, mid, reliable);
    grow(b, {reason});
    return b;
}

Bytes nak(const Id& leader, std::uint16_t channel, std::uint16_t mid, std::uint32_t reliable, std::uint32_t first,
          std::uint32_t last)
{
    Bytes b = leaderPdu(15, leader, channel, mid, reliable);
    Bytes tail;
    put32(tail, first);
    put32(tail, last);
    grow(b, tail);
    return b;
}

// The reliable flag selects vector 1 or 2 and changes nothing else. The fixed fields fill 20
// bytes, so a reader of the PDU body finds the client block at offset 20.
Bytes wrapper(bool reliable, std::uint16_t channel, std::uint32_t total, std::uint32_t reliableSeq,
              std::uint32_t oldest, std::uint16_t firstMak, std::uint16_t lastMak, const Bytes& clientBlock)
{
    Bytes body;
    put16(body, channel);
    put32(body, total);
    put32(body, reliableSeq);
    put32(body, oldest);
    put16(body, firstMak);
    put16(body, lastMak);
    put16(body, 0);
    body.insert(body.end(), clientBlock.begin(), clientBlock.end());
    return pdu({std::uint8_t(reliable ? 1 : 2)}, body);
}

// The mid takes the place of the vector, and protocol with association forms a 6-byte header.
// parseClientBlock relies on these sizes.
Bytes clientPdu(std::uint16_t mid, std::uint32_t protocol, std::uint16_t association, const Bytes& data)
{
    Bytes vector;
    put16(vector, mid);
    Bytes body;
    put32(body, protocol);
    put16(body, association);
    body.insert(body.end(), data.begin(), data.end());
    return pdu(vector, body);
}

Bytes innerSdt(std::uint8_t vector, const Bytes& data) { return pdu({vector}, data); }

// The header byte follows the vector directly, so parseSmallPdus must be called with withHeader
// true to read this back.
Bytes dmpPdu(std::uint8_t vector, std::uint32_t address, const Bytes& data, std::uint8_t header)
{
    Bytes body;
    put32(body, address);
    body.insert(body.end(), data.begin(), data.end());
    return pdu({vector, header}, body);
}

Bytes slpAttrReply(const std::string& attributes, std::uint16_t xid)
{
    // The 20 bytes are 16 of SLP header, including the language tag "en", then 2 of error code and
    // 2 of attribute length. The last one is the closing zero byte. With 100 bytes of attributes
    // the total is 121.
    const std::size_t total = 20 + attributes.size() + 1;
    Bytes b = {2, 7, std::uint8_t(total >> 16), std::uint8_t(total >> 8), std::uint8_t(total), 0, 0, 0, 0, 0};
    put16(b, xid);
    put16(b, 2);
    b.push_back('e');
    b.push_back('n');
    put16(b, 0);
    put16(b, std::uint16_t(attributes.size()));
    b.insert(b.end(), attributes.begin(), attributes.end());
    b.push_back(0);
    return b;
}

Bytes slpAttrRequest(const std::string& url, std::uint16_t xid)
{
    // Here the 20 covers the header, the empty responder list and the URL length; the 6 covers the
    // three empty fields after the URL.
    const std::size_t total = 20 + url.size() + 6;
    Bytes b = {2, 6, std::uint8_t(total >> 16), std::uint8_t(total >> 8), std::uint8_t(total), 0, 0, 0, 0, 0};
    put16(b, xid);
    put16(b, 2);
    b.push_back('e');
    b.push_back('n');
    put16(b, 0);  // previous responders
    put16(b, std::uint16_t(url.size()));
    b.insert(b.end(), url.begin(), url.end());
    put16(b, 0);  // scope list
    put16(b, 0);  // tag list
    b.push_back(0);  // SPI
    b.push_back(0);
    return b;
}

std::optional<Received> parseRoot(const std::uint8_t* data, std::size_t length)
{
    static const std::uint8_t preamble[16] = {0x00, 0x10, 0x00, 0x00, 'A', 'S', 'C', '-',
                                              'E',  '1',  '.',  '1',  '7', 0,   0,   0};
    // The length test must come first, since the tests after it read up to byte 37: 16 of preamble
    // and 22 of root header.
    if (length < 38 || !std::equal(preamble, preamble + 16, data) || (data[16] >> 4) != 0x7)
        return std::nullopt;
    const std::size_t rootLength = get16(data + 16) & 0x0FFF;
    // Rejecting lengths below 22 keeps the unsigned subtraction further down from wrapping. Bytes
    // after the root PDU are ignored.
    if (rootLength < 22 || 16 + rootLength > length || get32(data + 18) != 1)
        return std::nullopt;
    Received r;
    std::copy(data + 22, data + 38, r.sender.begin());
    for (const SmallPdu& p : parseSmallPdus(data + 38, rootLength - 22, false))
        r.pdus.push_back(SdtPdu{p.vector, p.data});
    return r;
}

std::vector<ClientPdu> parseClientBlock(const std::uint8_t* data, std::size_t length)
{
    std::vector<ClientPdu> out;
    // Declared outside the loop because a PDU may leave out fields and inherit them from the one
    // before. A PDU starting 10 05 has just the data flag: its 3 data bytes are new, while mid,
    // protocol and association carry over.
    ClientPdu current;
    for (std::size_t at = 0; at + 2 <= length;) {
        const std::uint8_t flags = data[at] >> 4;
        const std::size_t n = get16(data + at) & 0x0FFF;
        std::size_t header = 2 + ((flags & 4) ? 2 : 0) + ((flags & 2) ? 6 : 0);
        // A PDU that is too short or runs past the block ends the walk, and those already read are
        // still returned. As header is at least 2, at moves forward on every pass.
        if (n < header || at + n > length)
            break;
        std::size_t p = at + 2;
        if (flags & 4) {
            current.mid = get16(data + p);
            p += 2;
        }
        if (flags & 2) {
            current.protocol = get32(data + p);
            current.association = get16(data + p + 4);
            p += 6;
        }
        if (flags & 1)
            current.data.assign(data + p, data + at + n);
        out.push_back(current);
        at += n;
    }
    return out;
}

std::vector<SmallPdu> parseSmallPdus(const std::uint8_t* data, std::size_t length, bool withHeader)
{
    std::vector<SmallPdu> out;
    SmallPdu current;
    for (std::size_t at = 0; at + 2 <= length;) {
        const std::uint8_t flags = data[at] >> 4;
        const std::size_t n = get16(data + at) & 0x0FFF;
        // pdu sets the header flag even where no header byte follows, so the flag counts only if
        // the caller asks for it. Otherwise the first body byte would be taken for a header.
        const std::size_t header = 2 + ((flags & 4) ? 1 : 0) + ((withHeader && (flags & 2)) ? 1 : 0);
        if (n < header || at + n > length)
            break;
        std::size_t p = at + 2;
        if (flags & 4)
            current.vector = data[p++];
        if (withHeader && (flags & 2))
            current.header = data[p++];
        if (flags & 1)
            current.data.assign(data + p, data + at + n);
        out.push_back(current);
        at += n;
    }
    return out;
}

}  // namespace shuresim::wire
