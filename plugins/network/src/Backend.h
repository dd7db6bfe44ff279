#pragma once

// What the plug-in asks of the operating system about network adapters,
// behind one interface: the kernel's (NetlinkBackend) for real use and a
// scripted one for tests. Reads and writes may run on the main thread and on
// the network thread alike; an implementation serialises its own state.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/Network.h"

namespace network {

// One interface of the machine as discovery sees it.
struct LinkInfo {
  std::uint32_t index = 0;
  std::string name;                 // the interface name, e.g. "enp1s0"
  std::wstring description;         // the driver, or "virtual"
  std::wstring macText;             // "00:1A:2B:3C:4D:5E", empty when none
  bool loopback = false;
  bool ethernet = false;            // Ethernet or wireless link type
  bool hasDevice = false;           // backed by a device (not veth, dummy, tunnel)
  std::int32_t bus = 0, device = 0, function = 0;  // PCI location, 0 when none
};

// Result codes of the temporary-address operations, kept from the system's
// own address helpers so callers can tell them apart.
inline constexpr std::int32_t kResultOk = 0;
inline constexpr std::int32_t kResultAccessDenied = 5;
inline constexpr std::int32_t kResultExists = 1221;

class AdapterBackend {
 public:
  virtual ~AdapterBackend() = default;

  // Every interface, in index order.
  virtual std::vector<LinkInfo> links() = 0;
  // The interface's IPv4 addresses with their masks; empty when it cannot
  // be read (the service is not reachable).
  virtual std::optional<std::vector<IPConfigurationPair>> addresses(std::uint32_t index) = 0;
  // Gateways of the default routes out of the interface.
  virtual std::optional<std::vector<IPv4Address>> gateways(std::uint32_t index) = 0;
  // Whether the interface's addresses come from a lease (finite lifetime).
  virtual std::optional<bool> dhcpEnabled(std::uint32_t index) = 0;

  // Make the interface's addresses exactly this list (valid texts only).
  // False when the system refused a change; what was done stays done.
  virtual bool setAddresses(std::uint32_t index, const std::vector<IPConfigurationPair>& list) = 0;
  // Make the interface's default gateways exactly this list.
  virtual bool setGateways(std::uint32_t index, const std::vector<IPv4Address>& list) = 0;
  // One address more or less; kResultOk, kResultAccessDenied, kResultExists
  // or another non-zero code.
  virtual std::int32_t addAddress(std::uint32_t index, const IPv4Address& address, const IPv4Address& mask) = 0;
  virtual std::int32_t deleteAddress(std::uint32_t index, const IPv4Address& address, const IPv4Address& mask) = 0;
  // Runs the DHCP client with these arguments and waits; its exit code, or
  // -1 when it could not be started.
  virtual std::int32_t runDhcpClient(const std::vector<std::wstring>& arguments) = 0;

  // A descriptor that turns readable when the system reports a change; -1
  // when changes cannot be followed.
  virtual int changeDescriptor() = 0;
  // Reads what has arrived on the descriptor without blocking.
  struct Changes {
    bool addresses = false;
    bool routes = false;
  };
  virtual Changes readChanges() = 0;
};

// Prefix length <-> dotted mask. A mask that is not contiguous gives empty.
std::wstring maskFromPrefix(unsigned prefix);
std::optional<unsigned> prefixFromMask(const std::wstring& mask);

}  // namespace network
