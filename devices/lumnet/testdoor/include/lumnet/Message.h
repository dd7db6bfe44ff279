#pragma once

// The Lumnet message header and the base of every message class. A message is
// built for sending with its payload values, or rebuilt from the bytes of one
// complete received message; either way its lengths are consistent once built.
// A message object belongs to the thread that builds it (the network thread,
// or a caller's thread for a recall); only the sequence counter is shared.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "lumnet/Address.h"
#include "lumnet/Codec.h"
#include "platform/api.h"

namespace lumnetlibrary {

// The bytes of one received message, as the transport framed them.
using ReceivedBytes = std::span<const std::uint8_t>;

// Header flag bits the library sets or tests; all others are carried unchanged.
enum MessageFlags : std::uint16_t {
    Flag0001 = 0x0001,
    kFlagInformation = 0x0004,
    kFlagError = 0x0008,
    Flag0020 = 0x0020,
    kFlagMultiPart = 0x0040,
    kFlagSession = 0x0100,
};

inline constexpr std::size_t kFixedHeaderLength = 25;
inline constexpr std::size_t kMaxHeaderLength = 255;
inline constexpr std::size_t kMaxPayloadLength = 65535;
inline constexpr std::uint8_t kVersion = 2;
inline constexpr std::uint8_t kHopCount = 8;

// The library-wide sequence counter. Every header written takes the next
// number; after 65535 comes 0. Safe from any thread.
ZELK_EXPORT void resetSequenceCounter();
ZELK_EXPORT std::uint16_t nextSequenceNumber();

// The header-length byte and the message length of a message whose first bytes
// are given; nothing when too few bytes are there. For the transport's framing.
ZELK_EXPORT std::optional<std::uint8_t> peekHeaderLength(ReceivedBytes bytes);
ZELK_EXPORT std::optional<std::uint32_t> peekMessageLength(ReceivedBytes bytes);

class ZELK_EXPORT MessageHeader {
public:
    // For sending: version 2, hop count 8, no flags, header length 25.
    MessageHeader(std::uint16_t id, const LumnetAddress& source, const LumnetAddress& destination);
    // Reads the header of a received message. Throws MessageError when the
    // message length is shorter than a header or longer than the bytes given,
    // or when the header-length byte is below what the flags need or beyond
    // the message.
    explicit MessageHeader(ReceivedBytes bytes);

    // Appends the header; the sequence number written is the next value of the
    // library's counter, not the one held.
    void write(Bytes& out) const;

    std::uint8_t version() const { return version_; }
    std::uint8_t headerLength() const { return headerLength_; }
    std::uint32_t messageLength() const { return messageLength_; }
    const LumnetAddressImpl& source() const { return source_; }
    const LumnetAddressImpl& destination() const { return destination_; }
    std::uint16_t messageId() const { return messageId_; }
    std::uint16_t flags() const { return flags_; }
    std::uint8_t hopCount() const { return hopCount_; }
    // Of a received message; 0 in one built for sending.
    std::uint16_t sequenceNumber() const { return sequenceNumber_; }
    std::uint16_t errorCode() const { return errorCode_; }
    const std::wstring& errorText() const { return errorText_; }
    std::uint16_t multiPartWord() const { return multiPartWord_; }
    std::uint32_t multiPartLong() const { return multiPartLong_; }
    std::uint16_t sessionNumber() const { return sessionNumber_; }
    bool isInformation() const { return (flags_ & kFlagInformation) != 0; }
    bool isError() const { return (flags_ & kFlagError) != 0; }
    bool hasSession() const { return (flags_ & kFlagSession) != 0; }

    // Stores the flags and recomputes the header length.
    void setFlags(std::uint16_t flags);
    void setError(std::uint16_t code, const std::wstring& text);
    void setMultiPart(std::uint16_t word, std::uint32_t value);
    void setSessionNumber(std::uint16_t number) { sessionNumber_ = number; }
    void setMessageLength(std::uint32_t length) { messageLength_ = length; }
    // 25 plus the optional fields the flags switch on. An error text that would
    // take the header past 255 bytes is cut to fit (never inside a surrogate pair).
    void updateHeaderLength();

private:
    std::uint8_t version_ = kVersion;
    std::uint8_t headerLength_ = kFixedHeaderLength;
    std::uint32_t messageLength_ = 0;
    LumnetAddressImpl source_;
    LumnetAddressImpl destination_;
    std::uint16_t messageId_ = 0;
    std::uint16_t flags_ = 0;
    std::uint8_t hopCount_ = kHopCount;
    std::uint16_t sequenceNumber_ = 0;
    std::uint16_t errorCode_ = 0;
    std::wstring errorText_;
    std::uint16_t multiPartWord_ = 0;
    std::uint32_t multiPartLong_ = 0;
    std::uint16_t sessionNumber_ = 0;
};

class ZELK_EXPORT LumnetMessage {
public:
    virtual ~LumnetMessage() = default;
    LumnetMessage(const LumnetMessage&) = default;
    LumnetMessage& operator=(const LumnetMessage&) = default;

    // Header, then payload: the one way a message reaches the transport.
    void write(Bytes& out) const;
    Bytes bytes() const;

    const MessageHeader& header() const { return header_; }
    std::uint16_t id() const { return header_.messageId(); }
    std::uint16_t flags() const { return header_.flags(); }
    const LumnetAddressImpl& source() const { return header_.source(); }
    const LumnetAddressImpl& destination() const { return header_.destination(); }

    // Store the flags and recompute both lengths.
    void setFlags(std::uint16_t flags);
    // Sets or clears 0x0004 and keeps every other bit.
    void setInformation(bool information);
    // Stores the number only; flag 0x0100 is set through setFlags.
    void setSessionNumber(std::uint16_t number) { header_.setSessionNumber(number); }
    // Stores code and text and sets flag 0x0008 (the text is cut so the header fits 255 bytes).
    void setError(std::uint16_t code, const std::wstring& text);
    void setMultiPart(std::uint16_t word, std::uint32_t value);
    // Message length = header length + payload length.
    void updateMessageLength();
    // The bytes writePayload appends. Throws MessageError beyond 65535.
    std::uint16_t payloadLength() const;

protected:
    LumnetMessage(std::uint16_t id, const LumnetAddress& source, const LumnetAddress& destination);
    // Reads the header only; the leaf then calls readPayloadFrom with the same bytes.
    explicit LumnetMessage(ReceivedBytes bytes);
    // Reads the payload from the offset the header-length byte gives up to the
    // message length, so a longer header of a sender is skipped.
    void readPayloadFrom(ReceivedBytes bytes);

    // The end of every constructor for sending: the class's fixed flags, then
    // 0x0004 for an Information leaf, then the final message length.
    void finishSending(bool information, std::uint16_t flags = 0);

    virtual void writePayload(Bytes& out) const = 0;
    virtual void readPayload(Reader& in) = 0;
    virtual std::size_t payloadSize() const = 0;

private:
    MessageHeader header_;
};

}  // namespace lumnetlibrary
