#include "platform/routes.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/handle.h"

namespace plat {

std::vector<std::uint32_t> localIPv4Addresses() {
    std::vector<std::uint32_t> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return addresses;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        sockaddr_in address{};
        std::memcpy(&address, entry->ifa_addr, sizeof address);
        addresses.push_back(ntohl(address.sin_addr.s_addr));
    }
    freeifaddrs(list);
    return addresses;
}

namespace {

void addAttribute(nlmsghdr& header, std::size_t room, unsigned short type, std::uint32_t value) {
    const std::size_t length = RTA_LENGTH(sizeof value);
    if (NLMSG_ALIGN(header.nlmsg_len) + RTA_ALIGN(length) > room) return;
    auto* attribute = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(&header) + NLMSG_ALIGN(header.nlmsg_len));
    attribute->rta_type = type;
    attribute->rta_len = static_cast<unsigned short>(length);
    std::memcpy(RTA_DATA(attribute), &value, sizeof value);
    header.nlmsg_len = static_cast<std::uint32_t>(NLMSG_ALIGN(header.nlmsg_len) + RTA_ALIGN(length));
}

}  // namespace

int addHostRoute(const HostRouteRequest& route) {
    UniqueFd fd(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (!fd.valid()) return errno;
    struct {
        nlmsghdr header;
        rtmsg message;
        char attributes[128];
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
    request.header.nlmsg_type = RTM_NEWROUTE;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_CREATE | NLM_F_EXCL | NLM_F_ACK;
    request.header.nlmsg_seq = 1;
    request.message.rtm_family = AF_INET;
    request.message.rtm_dst_len = 32;
    request.message.rtm_table = RT_TABLE_MAIN;
    request.message.rtm_protocol = RTPROT_STATIC;
    request.message.rtm_scope = RT_SCOPE_LINK;
    request.message.rtm_type = RTN_UNICAST;
    addAttribute(request.header, sizeof request, RTA_DST, htonl(route.destination));
    addAttribute(request.header, sizeof request, RTA_PREFSRC, htonl(route.source));
    addAttribute(request.header, sizeof request, RTA_OIF, route.interfaceIndex);
    addAttribute(request.header, sizeof request, RTA_PRIORITY, route.metric);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (sendto(fd.get(), &request, request.header.nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0) {
        return errno;
    }
    // The kernel's acknowledgement carries the outcome.
    alignas(nlmsghdr) char answer[512];
    const ssize_t length = recv(fd.get(), answer, sizeof answer, 0);
    if (length < static_cast<ssize_t>(NLMSG_LENGTH(sizeof(nlmsgerr)))) return length < 0 ? errno : EIO;
    const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
    if (header->nlmsg_type != NLMSG_ERROR) return EIO;
    const auto* error = static_cast<const nlmsgerr*>(NLMSG_DATA(header));
    return -error->error;
}

}  // namespace plat
