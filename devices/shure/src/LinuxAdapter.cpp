// Network adapters by their Linux interface name: the first IPv4 address and
// mask, and the hardware address.

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

#include "shurelink/ShureLinkController.h"

namespace shurelink {

AdapterLookup linuxAdapterLookup()
{
    return [](const std::string& name, AdapterInfo& info) {
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0)
            return false;
        bool found = false;
        info = AdapterInfo{};
        info.description = name;
        for (ifaddrs* a = list; a; a = a->ifa_next) {
            if (!a->ifa_addr || name != a->ifa_name)
                continue;
            if (a->ifa_addr->sa_family == AF_INET && !found) {
                info.address = ntohl(reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
                info.mask =
                    a->ifa_netmask ? ntohl(reinterpret_cast<sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr) : 0;
                found = true;
            } else if (a->ifa_addr->sa_family == AF_PACKET) {
                const auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
                const std::size_t length = std::min<std::size_t>(link->sll_halen, info.hardware.size());
                std::copy(link->sll_addr, link->sll_addr + length, info.hardware.begin());
            }
        }
        freeifaddrs(list);
        return found;
    };
}

}  // namespace shurelink
