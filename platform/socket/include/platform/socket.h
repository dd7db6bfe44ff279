#pragma once

// IPv4 TCP and UDP sockets over POSIX. Every socket is non-blocking: a call
// that would wait reports EAGAIN instead, and the thread waits for the socket
// with the other waits of the platform (readable() and writable() give the
// waitable views for waitForMultipleObjects and msgWaitForMultipleObjects,
// and addPollSource takes the descriptor with a direction). Sends never raise
// SIGPIPE; a peer that has gone gives EPIPE. Errors are errno values; the
// system's text for one is systemErrorText (platform/system_error.h).
//
// A socket is owned by one thread at a time; it is not safe to use one
// socket from two threads at once.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/api.h"
#include "platform/handle.h"

namespace plat {

// An IPv4 address and port, both in host byte order.
struct ZELK_EXPORT SocketAddress {
    std::uint32_t address = 0;
    std::uint16_t port = 0;

    static SocketAddress loopback(std::uint16_t port) { return SocketAddress{0x7F000001U, port}; }
    static SocketAddress any(std::uint16_t port) { return SocketAddress{0, port}; }

    // "a.b.c.d" or "a.b.c.d:port" (port 0..65535); empty for anything else
    // (names are not resolved here).
    static std::optional<SocketAddress> parse(std::wstring_view text);
    // "a.b.c.d:port".
    std::wstring toString() const;

    bool operator==(const SocketAddress&) const = default;
};

// The outcome of one send or receive: the bytes moved, or an errno value.
// A send may move fewer bytes than asked (the send buffer filled up): the
// caller sends the rest once the socket is writable again.
struct ZELK_EXPORT IoResult {
    std::size_t bytes = 0;
    int error = 0;

    bool ok() const { return error == 0; }
    // Nothing could be moved now; wait for the socket and try again.
    bool wouldBlock() const;
};

class ZELK_EXPORT Socket {
public:
    enum class Type { stream, datagram };

    // A new non-blocking socket (TCP for stream, UDP for datagram). Throws
    // std::system_error when the system gives none.
    static Socket open(Type type);

    Socket() = default;
    // Takes ownership of a socket descriptor and makes it non-blocking.
    explicit Socket(UniqueFd fd);

    int fd() const { return fd_.get(); }
    bool valid() const { return fd_.valid(); }
    // Closes the socket now (also done by the destructor).
    void close() { fd_.reset(); }

    // 0 or an errno value, for these and the option setters below.
    int bind(const SocketAddress& local);
    int listen(int backlog = 16);
    // 0 when connected at once (loopback may), EINPROGRESS while the connect
    // goes on (the socket becomes writable when it ends: ask connectResult),
    // or the error that ended it.
    int connect(const SocketAddress& remote);
    // After the socket became writable during a connect: 0 when connected,
    // else the error that ended the attempt (ECONNREFUSED, ETIMEDOUT, ...).
    int connectResult() const;
    // A waiting connection, or an invalid socket with *error set (EAGAIN
    // when none is waiting).
    Socket accept(int* error = nullptr, SocketAddress* peer = nullptr);

    // Stream sockets. A receive of 0 bytes without error: the peer closed.
    IoResult send(std::span<const std::uint8_t> bytes);
    IoResult receive(std::span<std::uint8_t> buffer);
    // Ends the sending direction (the peer reads the end of the stream).
    int shutdownSend();

    // Datagram sockets. A datagram longer than the buffer is cut to it and
    // its rest is lost (bytes is then the buffer's size).
    IoResult sendTo(std::span<const std::uint8_t> bytes, const SocketAddress& remote);
    IoResult receiveFrom(std::span<std::uint8_t> buffer, SocketAddress& from);

    int setReuseAddress(bool on);
    // Lets sockets of this user bound with it share a port: a bound socket
    // that does not listen can hold a listener's port while it is closed.
    int setReusePort(bool on);
    int setBroadcast(bool on);
    // Stream sockets: small messages leave at once instead of being gathered.
    int setNoDelay(bool on);
    // Joins an IPv4 multicast group on the interface with that address (0:
    // the system's choice).
    int joinMulticastGroup(std::uint32_t group, std::uint32_t interfaceAddress = 0);
    int setMulticastLoop(bool on);
    int setMulticastTtl(int ttl);
    // The interface multicast datagrams leave by, by its address.
    int setMulticastInterface(std::uint32_t interfaceAddress);
    int setSendBufferSize(int bytes);
    int setReceiveBufferSize(int bytes);

    // The address the socket is bound to (the port the system chose for 0).
    std::optional<SocketAddress> localAddress() const;

    // Waitable views for the waits; valid while the socket is open.
    DescriptorWait readable() const { return DescriptorWait(fd(), WaitDirection::readable); }
    DescriptorWait writable() const { return DescriptorWait(fd(), WaitDirection::writable); }

private:
    UniqueFd fd_;
};

}  // namespace plat
