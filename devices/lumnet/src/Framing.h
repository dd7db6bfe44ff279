#pragma once

// Cutting received bytes into whole messages: the TCP stream by the message
// length at offset 2, and the one-message rule of a datagram.

#include <cstdint>
#include <vector>

#include "lumnet/Message.h"

namespace lumnetlibrary {

// The longest message a peer may send: the longest header and payload.
inline constexpr std::uint32_t kMaxMessageLength = kMaxHeaderLength + kMaxPayloadLength;

// Owned by one TCP socket, used on the network thread.
class StreamFramer {
public:
    enum class Result {
        more,     // no whole message buffered yet
        message,  // one message taken out
        broken,   // a length no message can have: the stream cannot be cut any further
    };

    void append(const std::uint8_t* bytes, std::size_t count);
    // Takes the next whole message out of the buffer.
    Result next(Bytes& message);
    void clear() { buffer_.clear(); }
    std::size_t buffered() const { return buffer_.size(); }

private:
    Bytes buffer_;
};

// A datagram is delivered only when it holds exactly one message: more than
// five bytes and as many as the message length its header gives.
bool isSingleMessage(ReceivedBytes datagram);

}  // namespace lumnetlibrary
