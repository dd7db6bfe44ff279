#include "lumnet/Message.h"

#include <atomic>
#include <cstdio>

#include "platform/text.h"

namespace lumnetlibrary {

namespace {

std::atomic<std::uint16_t> sequenceCounter{0};

std::size_t optionalFieldsLength(std::uint16_t flags)
{
    std::size_t length = 0;
    if ((flags & kFlagMultiPart) != 0) {
        length += 6;
    }
    if ((flags & kFlagSession) != 0) {
        length += 2;
    }
    return length;
}

}  // namespace

void resetSequenceCounter()
{
    sequenceCounter.store(0);
}

std::uint16_t nextSequenceNumber()
{
    // Unsigned atomic arithmetic wraps, so 65535 is followed by 0.
    return sequenceCounter.fetch_add(1);
}

std::optional<std::uint8_t> peekHeaderLength(ReceivedBytes bytes)
{
    if (bytes.size() < 2) {
        return std::nullopt;
    }
    return bytes[1];
}

std::optional<std::uint32_t> peekMessageLength(ReceivedBytes bytes)
{
    if (bytes.size() < 6) {
        return std::nullopt;
    }
    Reader in(bytes.data() + 2, 4);
    return in.u32();
}

MessageHeader::MessageHeader(std::uint16_t id, const LumnetAddress& source, const LumnetAddress& destination)
    : source_(source), destination_(destination), messageId_(id)
{
    updateHeaderLength();
}

MessageHeader::MessageHeader(ReceivedBytes bytes)
{
    if (bytes.size() < kFixedHeaderLength) {
        throw MessageError("message of " + std::to_string(bytes.size()) + " bytes is shorter than a header");
    }
    Reader fixed(bytes.data(), bytes.size());
    version_ = fixed.u8();
    headerLength_ = fixed.u8();
    messageLength_ = fixed.u32();
    if (messageLength_ < kFixedHeaderLength || messageLength_ > bytes.size()) {
        throw MessageError("message length " + std::to_string(messageLength_) + " does not fit the " +
                           std::to_string(bytes.size()) + " bytes received");
    }
    if (headerLength_ < kFixedHeaderLength || headerLength_ > messageLength_) {
        throw MessageError("header length " + std::to_string(headerLength_) + " does not fit a message of " +
                           std::to_string(messageLength_) + " bytes");
    }
    // Every header field lies within the header length the sender gave.
    Reader in(bytes.data(), headerLength_);
    in.u16();
    in.u32();
    source_ = in.address();
    destination_ = in.address();
    messageId_ = in.u16();
    flags_ = in.u16();
    hopCount_ = in.u8();
    sequenceNumber_ = in.u16();
    try {
        if ((flags_ & kFlagError) != 0) {
            errorCode_ = in.u16("error code");
            errorText_ = in.string("error text");
        }
        if ((flags_ & kFlagMultiPart) != 0) {
            multiPartWord_ = in.u16("multi-part word");
            multiPartLong_ = in.u32("multi-part long");
        }
        if ((flags_ & kFlagSession) != 0) {
            sessionNumber_ = in.u16("session number");
        }
    } catch (const MessageError& error) {
        char flags[8];
        std::snprintf(flags, sizeof flags, "%04X", flags_);
        throw MessageError("header length " + std::to_string(headerLength_) + " is below what the flags 0x" +
                           flags + " need: " + error.what());
    }
}

void MessageHeader::write(Bytes& out) const
{
    writeU8(version_, out);
    writeU8(headerLength_, out);
    writeU32(messageLength_, out);
    writeAddress(source_, out);
    writeAddress(destination_, out);
    writeU16(messageId_, out);
    writeU16(flags_, out);
    writeU8(hopCount_, out);
    writeU16(nextSequenceNumber(), out);
    if ((flags_ & kFlagError) != 0) {
        writeU16(errorCode_, out);
        writeString(errorText_, out);
    }
    if ((flags_ & kFlagMultiPart) != 0) {
        writeU16(multiPartWord_, out);
        writeU32(multiPartLong_, out);
    }
    if ((flags_ & kFlagSession) != 0) {
        writeU16(sessionNumber_, out);
    }
}

void MessageHeader::setFlags(std::uint16_t flags)
{
    flags_ = flags;
    updateHeaderLength();
}

void MessageHeader::setError(std::uint16_t code, const std::wstring& text)
{
    errorCode_ = code;
    errorText_ = text;
    updateHeaderLength();
}

void MessageHeader::setMultiPart(std::uint16_t word, std::uint32_t value)
{
    multiPartWord_ = word;
    multiPartLong_ = value;
}

void MessageHeader::updateHeaderLength()
{
    std::size_t length = kFixedHeaderLength + optionalFieldsLength(flags_);
    if ((flags_ & kFlagError) != 0) {
        // Error code, byte count, units, terminator.
        const std::size_t maxUnits = (kMaxHeaderLength - length - 6) / 2;
        std::size_t units = utf16Units(errorText_);
        if (units > maxUnits) {
            std::u16string cut = plat::toUtf16(errorText_);
            cut.resize(maxUnits);
            if (!cut.empty() && cut.back() >= 0xD800 && cut.back() <= 0xDBFF) {
                cut.pop_back();
            }
            errorText_ = plat::fromUtf16(cut);
            units = cut.size();
        }
        length += 2 * (units + 3);
    }
    headerLength_ = static_cast<std::uint8_t>(length);
}

LumnetMessage::LumnetMessage(std::uint16_t id, const LumnetAddress& source, const LumnetAddress& destination)
    : header_(id, source, destination)
{
}

LumnetMessage::LumnetMessage(ReceivedBytes bytes) : header_(bytes) {}

void LumnetMessage::readPayloadFrom(ReceivedBytes bytes)
{
    Reader in(bytes.data() + header_.headerLength(), header_.messageLength() - header_.headerLength());
    readPayload(in);
}

void LumnetMessage::finishSending(bool information, std::uint16_t flags)
{
    if (flags != 0) {
        header_.setFlags(flags);
    }
    if (information) {
        setInformation(true);
    }
    updateMessageLength();
}

void LumnetMessage::write(Bytes& out) const
{
    out.reserve(out.size() + header_.messageLength());
    header_.write(out);
    writePayload(out);
}

Bytes LumnetMessage::bytes() const
{
    Bytes out;
    write(out);
    return out;
}

void LumnetMessage::setFlags(std::uint16_t flags)
{
    header_.setFlags(flags);
    updateMessageLength();
}

void LumnetMessage::setInformation(bool information)
{
    const std::uint16_t others = header_.flags() & static_cast<std::uint16_t>(~kFlagInformation);
    header_.setFlags(information ? (others | kFlagInformation) : others);
}

void LumnetMessage::setError(std::uint16_t code, const std::wstring& text)
{
    header_.setFlags(header_.flags() | kFlagError);
    header_.setError(code, text);
    updateMessageLength();
}

void LumnetMessage::setMultiPart(std::uint16_t word, std::uint32_t value)
{
    header_.setMultiPart(word, value);
}

void LumnetMessage::updateMessageLength()
{
    header_.setMessageLength(header_.headerLength() + std::uint32_t{payloadLength()});
}

std::uint16_t LumnetMessage::payloadLength() const
{
    const std::size_t size = payloadSize();
    if (size > kMaxPayloadLength) {
        throw MessageError("payload of " + std::to_string(size) + " bytes is longer than a message allows");
    }
    return static_cast<std::uint16_t>(size);
}

}  // namespace lumnetlibrary
