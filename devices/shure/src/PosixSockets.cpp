// The socket layer over POSIX UDP sockets, poll and recvmsg with packet
// information.

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>

#include "shurelink/AcnTypes.h"

namespace shurelink::acn {

namespace {

class PosixSocketLayer final : public SocketLayer {
public:
    bool findAdapter(const std::string& name, std::uint32_t& address, std::uint32_t& mask) override
    {
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0)
            return false;
        bool found = false;
        for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || name != a->ifa_name)
                continue;
            address = ntohl(reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
            mask = a->ifa_netmask ? ntohl(reinterpret_cast<sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr) : 0;
            found = true;
        }
        freeifaddrs(list);
        return found;
    }

    int openUdp(std::uint16_t port, std::uint32_t multicastInterface, int ttl) override
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
        if (fd < 0)
            return -1;
        const int one = 1;
        sockaddr_in bound{};
        bound.sin_family = AF_INET;
        bound.sin_port = htons(port);
        bound.sin_addr.s_addr = htonl(INADDR_ANY);
        in_addr interfaceAddress{htonl(multicastInterface)};
        const unsigned char hops = static_cast<unsigned char>(ttl);
        int buffer = 0;
        socklen_t bufferLength = sizeof buffer;
        if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
            bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 ||
            setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &one, sizeof one) != 0 ||
            setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &interfaceAddress, sizeof interfaceAddress) != 0 ||
            setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &hops, sizeof hops) != 0 ||
            getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, &bufferLength) != 0) {
            ::close(fd);
            return -1;
        }
        if (buffer < 40000) {
            buffer = 40000;
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        }
        return fd;
    }

    void interrupt(int handle) override { ::shutdown(handle, SHUT_RDWR); }

    void close(int handle) override
    {
        if (handle >= 0)
            ::close(handle);
    }

    int setMembership(int handle, std::uint32_t group, std::uint32_t interfaceAddress, bool join, bool loop) override
    {
        const int one = 1;
        const unsigned char ttl = 2;
        if (setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0)
            return -1;
        if (join && setsockopt(handle, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) != 0)
            return -1;
        if (!loop) {
            const unsigned char off = 0;
            setsockopt(handle, IPPROTO_IP, IP_MULTICAST_LOOP, &off, sizeof off);
        }
        ip_mreq request{};
        request.imr_multiaddr.s_addr = htonl(group);
        request.imr_interface.s_addr = htonl(interfaceAddress);
        setsockopt(handle, IPPROTO_IP, join ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, &request, sizeof request);
        return 0;
    }

    int sendTo(int handle, TransportAddress to, const std::uint8_t* data, std::size_t length) override
    {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(to.port);
        target.sin_addr.s_addr = htonl(to.ip);
        return int(::sendto(handle, data, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&target), sizeof target));
    }

    int receive(int handle, std::uint8_t* buffer, std::size_t capacity, int timeoutMs, TransportAddress& from,
                std::uint32_t& destination) override
    {
        pollfd p{handle, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready == 0)
            return 0;
        if (ready < 0 || (p.revents & (POLLERR | POLLNVAL | POLLHUP)) || !(p.revents & POLLIN))
            return -1;
        sockaddr_in source{};
        iovec io{buffer, capacity};
        alignas(cmsghdr) unsigned char control[64];
        msghdr message{};
        message.msg_name = &source;
        message.msg_namelen = sizeof source;
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(handle, &message, 0);
        if (n <= 0)
            return -1;
        destination = 0;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                in_pktinfo info;
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                destination = ntohl(info.ipi_addr.s_addr);
            }
        from.ip = ntohl(source.sin_addr.s_addr);
        from.port = ntohs(source.sin_port);
        return int(n);
    }
};

}  // namespace

std::unique_ptr<SocketLayer> makePosixSocketLayer() { return std::make_unique<PosixSocketLayer>(); }

}  // namespace shurelink::acn
