#pragma once

// The machine's IPv4 address table and host routes, as the core link needs
// them: which addresses to announce to a peer, and a route that sends one
// peer's traffic out of a chosen interface.

#include <cstdint>
#include <vector>

#include "platform/api.h"

namespace plat {

// Every IPv4 address of the machine's interfaces (host order), in the
// system's order; empty when the table cannot be read.
ZELK_EXPORT std::vector<std::uint32_t> localIPv4Addresses();

// A route to one address (mask 255.255.255.255) directly on the interface,
// leaving with `source` as its address; metric as given.
struct HostRouteRequest {
    std::uint32_t destination = 0;
    std::uint32_t source = 0;
    std::uint32_t interfaceIndex = 0;
    std::uint32_t metric = 1;
};
// 0 when the route was added, else the errno value (EEXIST when it is there
// already, EPERM without the right to change routes).
ZELK_EXPORT int addHostRoute(const HostRouteRequest& route);

}  // namespace plat
