#include "Framing.h"

namespace lumnetlibrary {

void StreamFramer::append(const std::uint8_t* bytes, std::size_t count)
{
    buffer_.insert(buffer_.end(), bytes, bytes + count);
}

StreamFramer::Result StreamFramer::next(Bytes& message)
{
    const auto headerLength = peekHeaderLength(buffer_);
    const auto length = peekMessageLength(buffer_);
    if (!headerLength || !length) {
        return Result::more;
    }
    // A length shorter than any header, than its own header or longer than
    // any message would stall the stream or grow the buffer without end.
    if (*length < kFixedHeaderLength || *length < *headerLength || *length > kMaxMessageLength) {
        return Result::broken;
    }
    if (buffer_.size() < *headerLength || buffer_.size() < *length) {
        return Result::more;
    }
    if (buffer_.size() == *length) {
        message.swap(buffer_);
        buffer_.clear();
    } else {
        message.assign(buffer_.begin(), buffer_.begin() + *length);
        buffer_.erase(buffer_.begin(), buffer_.begin() + *length);
    }
    return Result::message;
}

bool isSingleMessage(ReceivedBytes datagram)
{
    const auto length = peekMessageLength(datagram);
    return datagram.size() > 5 && length && *length == datagram.size();
}

}  // namespace lumnetlibrary
