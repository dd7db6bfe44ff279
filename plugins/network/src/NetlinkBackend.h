#pragma once

#include <memory>
#include <string>

#include "Backend.h"

namespace network {

// The kernel's adapters through rtnetlink, PCI locations from sysfs and the
// DHCP client run by its full path (dhcpClient). Writes need CAP_NET_ADMIN
// and are not kept across a reboot. Each request uses its own socket, so any
// thread may call.
std::unique_ptr<AdapterBackend> makeNetlinkBackend(const std::wstring& dhcpClient = L"/sbin/dhclient");

}  // namespace network
