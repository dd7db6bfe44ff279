#pragma once

// For network tests that run in the private network namespace of
// scripts/netns (declared with zelk_netns_test): whether the program really is
// inside one, its addresses on the private test subnet, and the second
// namespace of a PAIR test for a thread that plays the peer.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zelktest {

struct NetnsAddresses {
    std::uint32_t own = 0;        // zelk0, this namespace
    std::uint32_t peer = 0;       // zelk1 (in the second namespace of a PAIR test)
    std::uint32_t broadcast = 0;  // the subnet's broadcast address
};

// Empty when the program is not inside the launcher's namespace, or when the
// namespace holds any interface besides loopback and the veth pair (so a
// test never sends to a real network). *why gets the reason.
std::optional<NetnsAddresses> privateNetworkNamespace(std::string* why = nullptr);

// Moves the calling thread (only it) into the second namespace of a PAIR
// test; sockets it opens afterwards live there. False when there is none.
bool enterPeerNamespace();

}  // namespace zelktest

// Skips the test unless it runs inside the private namespace.
#define ZELK_REQUIRE_NETNS()                                                   \
    do {                                                                       \
        std::string zelkNetnsWhy;                                              \
        if (!zelktest::privateNetworkNamespace(&zelkNetnsWhy)) {               \
            GTEST_SKIP() << "not in a private network namespace: " << zelkNetnsWhy; \
        }                                                                      \
    } while (false)
