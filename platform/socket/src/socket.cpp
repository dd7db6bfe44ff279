#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>

#include "platform/text.h"

namespace plat {

namespace {

sockaddr_in toSockaddr(const SocketAddress& address) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_addr.s_addr = htonl(address.address);
    result.sin_port = htons(address.port);
    return result;
}

SocketAddress fromSockaddr(const sockaddr_in& address) {
    return SocketAddress{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

int resultOf(int returned) { return returned == 0 ? 0 : errno; }

int setIntOption(int fd, int level, int name, int value) {
    return resultOf(::setsockopt(fd, level, name, &value, sizeof value));
}

IoResult ioResult(ssize_t returned) {
    if (returned < 0) {
        return IoResult{0, errno};
    }
    return IoResult{static_cast<std::size_t>(returned), 0};
}

}  // namespace

std::optional<SocketAddress> SocketAddress::parse(std::wstring_view text) {
    const std::string bytes = toUtf8(text);
    std::string_view host = bytes;
    std::uint16_t port = 0;
    if (auto colon = host.find(':'); colon != std::string_view::npos) {
        std::string_view portText = host.substr(colon + 1);
        unsigned value = 0;
        auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
        if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() || value > 0xFFFF) {
            return std::nullopt;
        }
        port = static_cast<std::uint16_t>(value);
        host = host.substr(0, colon);
    }
    in_addr address{};
    if (::inet_pton(AF_INET, std::string(host).c_str(), &address) != 1) {
        return std::nullopt;
    }
    return SocketAddress{ntohl(address.s_addr), port};
}

std::wstring SocketAddress::toString() const {
    in_addr raw{htonl(address)};
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &raw, text, sizeof text);
    return fromUtf8(text) + L":" + std::to_wstring(port);
}

bool IoResult::wouldBlock() const { return error == EAGAIN || error == EWOULDBLOCK; }

Socket Socket::open(Type type) {
    const int kind = type == Type::stream ? SOCK_STREAM : SOCK_DGRAM;
    int fd = ::socket(AF_INET, kind | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "socket");
    }
    Socket socket;
    socket.fd_.reset(fd);
    return socket;
}

Socket::Socket(UniqueFd fd) : fd_(std::move(fd)) {
    if (fd_) {
        int flags = ::fcntl(fd_.get(), F_GETFL);
        ::fcntl(fd_.get(), F_SETFL, flags | O_NONBLOCK);
    }
}

int Socket::bind(const SocketAddress& local) {
    sockaddr_in address = toSockaddr(local);
    return resultOf(::bind(fd(), reinterpret_cast<sockaddr*>(&address), sizeof address));
}

int Socket::listen(int backlog) { return resultOf(::listen(fd(), backlog)); }

int Socket::connect(const SocketAddress& remote) {
    sockaddr_in address = toSockaddr(remote);
    return resultOf(::connect(fd(), reinterpret_cast<sockaddr*>(&address), sizeof address));
}

int Socket::connectResult() const {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        return errno;
    }
    if (error != 0) {
        return error;
    }
    // Writable without an error, yet not connected: the attempt is still
    // under way (a caller asked too early).
    sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    if (::getpeername(fd(), reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
        return errno == ENOTCONN ? EINPROGRESS : errno;
    }
    return 0;
}

Socket Socket::accept(int* error, SocketAddress* peer) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    int fd = ::accept4(this->fd(), reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        if (error != nullptr) {
            *error = errno;
        }
        return Socket();
    }
    if (error != nullptr) {
        *error = 0;
    }
    if (peer != nullptr) {
        *peer = fromSockaddr(address);
    }
    return Socket(UniqueFd(fd));
}

IoResult Socket::send(std::span<const std::uint8_t> bytes) {
    return ioResult(::send(fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL));
}

IoResult Socket::receive(std::span<std::uint8_t> buffer) { return ioResult(::recv(fd(), buffer.data(), buffer.size(), 0)); }

int Socket::shutdownSend() { return resultOf(::shutdown(fd(), SHUT_WR)); }

IoResult Socket::sendTo(std::span<const std::uint8_t> bytes, const SocketAddress& remote) {
    sockaddr_in address = toSockaddr(remote);
    return ioResult(::sendto(fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address),
                             sizeof address));
}

IoResult Socket::receiveFrom(std::span<std::uint8_t> buffer, SocketAddress& from) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    IoResult result =
        ioResult(::recvfrom(fd(), buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&address), &length));
    if (result.ok()) {
        from = fromSockaddr(address);
    }
    return result;
}

int Socket::setReuseAddress(bool on) { return setIntOption(fd(), SOL_SOCKET, SO_REUSEADDR, on ? 1 : 0); }

int Socket::setReusePort(bool on) {
    return setIntOption(fd(), SOL_SOCKET, SO_REUSEPORT, on ? 1 : 0);
}

int Socket::setBroadcast(bool on) { return setIntOption(fd(), SOL_SOCKET, SO_BROADCAST, on ? 1 : 0); }

int Socket::setNoDelay(bool on) { return setIntOption(fd(), IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0); }

int Socket::joinMulticastGroup(std::uint32_t group, std::uint32_t interfaceAddress) {
    ip_mreq request{};
    request.imr_multiaddr.s_addr = htonl(group);
    request.imr_interface.s_addr = htonl(interfaceAddress);
    return resultOf(::setsockopt(fd(), IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request));
}

int Socket::setMulticastLoop(bool on) {
    unsigned char value = on ? 1 : 0;
    return resultOf(::setsockopt(fd(), IPPROTO_IP, IP_MULTICAST_LOOP, &value, sizeof value));
}

int Socket::setMulticastTtl(int ttl) {
    unsigned char value = static_cast<unsigned char>(ttl);
    return resultOf(::setsockopt(fd(), IPPROTO_IP, IP_MULTICAST_TTL, &value, sizeof value));
}

int Socket::setMulticastInterface(std::uint32_t interfaceAddress) {
    in_addr address{htonl(interfaceAddress)};
    return resultOf(::setsockopt(fd(), IPPROTO_IP, IP_MULTICAST_IF, &address, sizeof address));
}

int Socket::setSendBufferSize(int bytes) { return setIntOption(fd(), SOL_SOCKET, SO_SNDBUF, bytes); }

int Socket::setReceiveBufferSize(int bytes) { return setIntOption(fd(), SOL_SOCKET, SO_RCVBUF, bytes); }

std::optional<SocketAddress> Socket::localAddress() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return std::nullopt;
    }
    return fromSockaddr(address);
}

}  // namespace plat
