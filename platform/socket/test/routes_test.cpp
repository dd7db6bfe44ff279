// The address table and host routes, in the private network namespace of
// scripts/netns (loopback and the veth pair zelk0 10.77.0.1 / zelk1).

#include <gtest/gtest.h>
#include <net/if.h>

#include <algorithm>
#include <cerrno>

#include "platform/routes.h"
#include "zelktest/network_namespace.h"

namespace {

TEST(Routes, AddressTableAndAHostRouteOnAnInterface) {
    ZELK_REQUIRE_NETNS();
    const auto addresses = plat::localIPv4Addresses();
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), 0x7F000001U), addresses.end());
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), 0x0A4D0001U), addresses.end());

    const plat::HostRouteRequest route{0x0A4D0009, 0x0A4D0001, if_nametoindex("zelk0"), 1};
    EXPECT_EQ(plat::addHostRoute(route), 0);
    EXPECT_EQ(plat::addHostRoute(route), EEXIST);
    plat::HostRouteRequest nowhere = route;
    nowhere.interfaceIndex = 999;
    EXPECT_NE(plat::addHostRoute(nowhere), 0);
}

}  // namespace
