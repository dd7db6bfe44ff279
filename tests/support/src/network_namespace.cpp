#include "zelktest/network_namespace.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>

namespace zelktest {

namespace {

std::optional<std::uint32_t> addressFrom(const char* variable) {
    const char* text = std::getenv(variable);
    in_addr address{};
    if (text == nullptr || ::inet_pton(AF_INET, text, &address) != 1) {
        return std::nullopt;
    }
    return ntohl(address.s_addr);
}

}  // namespace

std::optional<NetnsAddresses> privateNetworkNamespace(std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<NetnsAddresses> {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    const char* marker = std::getenv("ZELK_NETNS");
    if (marker == nullptr || std::string(marker) != "1") {
        return refuse("run it through scripts/netns (zelk_netns_test)");
    }
    // The interfaces of this namespace, through netlink (sysfs may still show
    // the machine's).
    struct if_nameindex* names = ::if_nameindex();
    if (names == nullptr) {
        return refuse("the interfaces cannot be listed");
    }
    std::string foreign;
    for (struct if_nameindex* entry = names; entry->if_index != 0; ++entry) {
        const std::string name = entry->if_name;
        if (name != "lo" && name != "zelk0" && name != "zelk1") {
            foreign = name;
        }
    }
    ::if_freenameindex(names);
    if (!foreign.empty()) {
        return refuse("interface " + foreign + " is not the launcher's");
    }
    auto own = addressFrom("ZELK_NETNS_ADDRESS");
    auto peer = addressFrom("ZELK_NETNS_PEER_ADDRESS");
    auto broadcast = addressFrom("ZELK_NETNS_BROADCAST");
    if (!own || !peer || !broadcast) {
        return refuse("the launcher's addresses are missing");
    }
    return NetnsAddresses{*own, *peer, *broadcast};
}

bool enterPeerNamespace() {
    const char* pid = std::getenv("ZELK_NETNS_PEER_PID");
    if (pid == nullptr) {
        return false;
    }
    const std::string path = std::string("/proc/") + pid + "/ns/net";
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool entered = ::setns(fd, CLONE_NEWNET) == 0;
    ::close(fd);
    return entered;
}

}  // namespace zelktest
