/*
 * Talks to the Linux kernel over rtnetlink to list links, read and change IPv4 addresses and
 * default routes, and watch for changes; DHCP work goes to an external client program. Queries and
 * changes each use a short-lived Request with its own socket, so they share no state. The helper
 * functions below build the message, run it and decode the answers, and NetlinkBackend turns their
 * errno values into the optionals, booleans and result codes of its interface. The one long-lived
 * socket is the monitor, which reports that something changed but not what, so a caller reads the
 * addresses or gateways again afterwards.
 */
#include "NetlinkBackend.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libmnl/libmnl.h>
#include <linux/if_addr.h>
#include <linux/if_arp.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <system_error>

#include "Pci.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/text.h"

namespace network {

namespace {

namespace fs = std::filesystem;

std::uint32_t toNetwork(const IPv4Address& address) {
  return htonl(std::uint32_t(address.octets[0]) << 24 | std::uint32_t(address.octets[1]) << 16 |
               std::uint32_t(address.octets[2]) << 8 | address.octets[3]);
}

// Walks the top-level attributes that follow a family header of offset bytes, so offset must be
// the size of the struct that this message type carries. Nested attributes are not entered.
template <class F>
void forEachAttribute(const nlmsghdr* message, std::size_t offset, F&& f) {
  // mnl_attr_ok needs the bytes still left in the message, hence the distance from each attribute
  // to this end; it stops the loop at the end or at an attribute that would run past it.
  const char* tail = static_cast<const char*>(mnl_nlmsg_get_payload_tail(message));
  for (auto* attribute = static_cast<const nlattr*>(mnl_nlmsg_get_payload_offset(message, offset));
       mnl_attr_ok(attribute, static_cast<int>(tail - reinterpret_cast<const char*>(attribute)));
       attribute = mnl_attr_next(attribute)) {
    f(attribute);
  }
}

// Reads four bytes in network order, so the first byte is the first octet and no swap is needed.
IPv4Address fromNetwork(const void* bytes) {
  const auto* b = static_cast<const std::uint8_t*>(bytes);
  return IPv4Address(b[0], b[1], b[2], b[3]);
}

// One socket per request: open, send, read the answer (every part of a
// dump, or the acknowledgement), close.
class Request {
 public:
  using Handler = std::function<void(const nlmsghdr*)>;

  // A failed open or bind leaves socket_ null, which run() turns into an error; callers need no
  // check of their own.
  Request() : socket_(mnl_socket_open(NETLINK_ROUTE)) {
    if (socket_ != nullptr && mnl_socket_bind(socket_, 0, MNL_SOCKET_AUTOPID) < 0) {
      mnl_socket_close(socket_);
      socket_ = nullptr;
    }
  }
  ~Request() {
    if (socket_ != nullptr) {
      mnl_socket_close(socket_);
    }
  }
  // The object owns the socket, so a copy would close it twice.
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  // Starts the message in buffer_. It has to come before the extra header and the attributes,
  // which are appended behind it and raise nlmsg_len as they go.
  nlmsghdr* header(std::uint16_t type, std::uint16_t flags) {
    nlmsghdr* header = mnl_nlmsg_put_header(buffer_);
    header->nlmsg_type = type;
    header->nlmsg_flags = NLM_F_REQUEST | flags;
    // Kept for run(), where mnl_cb_run rejects answers with another sequence number. Two requests
    // in the same second get the same number but do not mix, because each has its own socket and
    // port.
    header->nlmsg_seq = sequence_ = static_cast<std::uint32_t>(std::time(nullptr));
    return header;
  }

  // 0, or the errno value of the failure.
  int run(nlmsghdr* header, const Handler& handler = {}) {
    if (socket_ == nullptr) {
      return errno != 0 ? errno : EIO;
    }
    if (mnl_socket_sendto(socket_, header, header->nlmsg_len) < 0) {
      return errno;
    }
    const unsigned port = mnl_socket_get_portid(socket_);
    // The C callback takes a plain void pointer, which a const reference cannot supply without a
    // cast.
    Handler copy = handler;
    // A dump may span several datagrams, so reading goes on until libmnl reports the end: the done
    // message of a dump or the acknowledgement of a change. The request must therefore carry
    // NLM_F_DUMP or NLM_F_ACK, or this loop would wait for an end that does not come.
    for (;;) {
      const ssize_t got = mnl_socket_recvfrom(socket_, answer_, sizeof answer_);
      if (got < 0) {
        return errno;
      }
      const int result = mnl_cb_run(answer_, static_cast<std::size_t>(got), sequence_, port, &Request::call, &copy);
      // A refusal by the kernel arrives as an error message; libmnl puts its code into errno, so
      // it leaves here the same way as a socket failure.
      if (result < 0) {
        return errno;
      }
      if (result == MNL_CB_STOP) {
        return 0;
      }
    }
  }

 private:
  static int call(const nlmsghdr* message, void* data) {
    auto* handler = static_cast<Handler*>(data);
    // Changes pass no handler, since for them only the final result counts.
    if (*handler) {
      (*handler)(message);
    }
    return MNL_CB_OK;
  }

  mnl_socket* socket_ = nullptr;
  std::uint32_t sequence_ = 0;
  // Both buffers live inside the object, so a local Request takes about 40 KB of stack.
  char buffer_[8192]{};
  char answer_[32768]{};
};

// An address as the kernel holds it. The prefix is kept beside the mask because deletion and
// comparison work on the prefix; leased means that the address has a limited lifetime.
struct AddressEntry {
  IPConfigurationPair pair;
  unsigned prefix = 0;
  bool leased = false;
};

// Dumps the IPv4 addresses of all interfaces and keeps those of index. The caller must look at
// error before the list: after a failure the list may hold just the part read so far.
std::vector<AddressEntry> readAddresses(std::uint32_t index, int& error) {
  std::vector<AddressEntry> out;
  Request request;
  nlmsghdr* header = request.header(RTM_GETADDR, NLM_F_DUMP);
  auto* message = static_cast<ifaddrmsg*>(mnl_nlmsg_put_extra_header(header, sizeof(ifaddrmsg)));
  message->ifa_family = AF_INET;
  error = request.run(header, [&](const nlmsghdr* answer) {
    const auto* info = static_cast<const ifaddrmsg*>(mnl_nlmsg_get_payload(answer));
    if (answer->nlmsg_type != RTM_NEWADDR || info->ifa_family != AF_INET || info->ifa_index != index) {
      return;
    }
    AddressEntry entry;
    entry.prefix = info->ifa_prefixlen;
    bool found = false;
    forEachAttribute(answer, sizeof(ifaddrmsg), [&](const nlattr* attribute) {
      const auto type = mnl_attr_get_type(attribute);
      // On a point-to-point link IFA_ADDRESS is the peer and IFA_LOCAL the own address. The local
      // one wins in either order: it overwrites an earlier IFA_ADDRESS, and found keeps a later
      // one out.
      if (type == IFA_LOCAL || (type == IFA_ADDRESS && !found)) {
        entry.pair.first = fromNetwork(mnl_attr_get_payload(attribute));
        found = true;
      } else if (type == IFA_CACHEINFO) {
        const auto* cache = static_cast<const ifa_cacheinfo*>(mnl_attr_get_payload(attribute));
        // All bits set means valid forever, as for an address set by hand. A finite lifetime is
        // taken as the sign of a DHCP lease.
        entry.leased = cache->ifa_valid != 0xFFFFFFFFu;
      }
    });
    if (found) {
      entry.pair.second = IPv4Address(maskFromPrefix(entry.prefix));
      out.push_back(entry);
    }
  });
  return out;
}

// Protocol and priority are kept so that a deletion can name exactly the route that was read.
struct RouteEntry {
  IPv4Address gateway;
  std::uint8_t protocol = 0;
  std::uint32_t priority = 0;
};

// Collects the IPv4 default routes of one interface from the main table, with the same error
// contract as readAddresses.
std::vector<RouteEntry> readDefaultRoutes(std::uint32_t index, int& error) {
  std::vector<RouteEntry> out;
  Request request;
  nlmsghdr* header = request.header(RTM_GETROUTE, NLM_F_DUMP);
  auto* message = static_cast<rtmsg*>(mnl_nlmsg_put_extra_header(header, sizeof(rtmsg)));
  message->rtm_family = AF_INET;
  error = request.run(header, [&](const nlmsghdr* answer) {
    const auto* info = static_cast<const rtmsg*>(mnl_nlmsg_get_payload(answer));
    // A destination length of 0 matches every address, which is what makes a route the default
    // route.
    if (answer->nlmsg_type != RTM_NEWROUTE || info->rtm_family != AF_INET || info->rtm_dst_len != 0) {
      return;
    }
    // The header field has only 8 bits; RTA_TABLE, when present, carries the full table number and
    // replaces it.
    std::uint32_t table = info->rtm_table;
    std::uint32_t oif = 0;
    RouteEntry entry;
    entry.protocol = info->rtm_protocol;
    bool hasGateway = false;
    forEachAttribute(answer, sizeof(rtmsg), [&](const nlattr* attribute) {
      switch (mnl_attr_get_type(attribute)) {
        case RTA_TABLE:
          table = mnl_attr_get_u32(attribute);
          break;
        case RTA_OIF:
          oif = mnl_attr_get_u32(attribute);
          break;
        case RTA_GATEWAY:
          entry.gateway = fromNetwork(mnl_attr_get_payload(attribute));
          hasGateway = true;
          break;
        case RTA_PRIORITY:
          entry.priority = mnl_attr_get_u32(attribute);
          break;
        default:
          break;
      }
    });
    // Tested after the walk because the attributes come in any order. A default route without a
    // gateway address, such as one straight onto a device, is not listed.
    if (table == RT_TABLE_MAIN && oif == index && hasGateway) {
      out.push_back(entry);
    }
  });
  return out;
}

// Adds or deletes one address, depending on type, and returns 0 or an errno value. The prefix
// matters for a deletion too, as the kernel compares it with the stored address.
int changeAddress(std::uint16_t type, std::uint16_t flags, std::uint32_t index, const IPv4Address& address,
                  unsigned prefix) {
  Request request;
  nlmsghdr* header = request.header(type, NLM_F_ACK | flags);
  auto* message = static_cast<ifaddrmsg*>(mnl_nlmsg_put_extra_header(header, sizeof(ifaddrmsg)));
  message->ifa_family = AF_INET;
  message->ifa_prefixlen = static_cast<std::uint8_t>(prefix);
  message->ifa_index = index;
  message->ifa_scope = RT_SCOPE_UNIVERSE;
  const std::uint32_t local = toNetwork(address);
  mnl_attr_put_u32(header, IFA_LOCAL, local);
  mnl_attr_put_u32(header, IFA_ADDRESS, local);
  if (type == RTM_NEWADDR && prefix < 31) {
    const std::uint32_t hostBits = prefix == 0 ? 0xFFFFFFFFu : (0xFFFFFFFFu >> prefix);
    mnl_attr_put_u32(header, IFA_BROADCAST, local | htonl(hostBits));
  }
  return request.run(header);
}

// The destination stays zeroed with length 0, which makes this the default route.
int changeDefaultRoute(std::uint16_t type, std::uint16_t flags, std::uint32_t index, const RouteEntry& route) {
  Request request;
  nlmsghdr* header = request.header(type, NLM_F_ACK | flags);
  auto* message = static_cast<rtmsg*>(mnl_nlmsg_put_extra_header(header, sizeof(rtmsg)));
  message->rtm_family = AF_INET;
  message->rtm_table = RT_TABLE_MAIN;
  // A new route is marked static. A deletion repeats the protocol that was read, so that the
  // kernel's match finds the route whoever installed it.
  message->rtm_protocol = type == RTM_NEWROUTE ? RTPROT_STATIC : route.protocol;
  // In a deletion RT_SCOPE_NOWHERE matches a route of any scope.
  message->rtm_scope = type == RTM_NEWROUTE ? RT_SCOPE_UNIVERSE : RT_SCOPE_NOWHERE;
  message->rtm_type = RTN_UNICAST;
  mnl_attr_put_u32(header, RTA_GATEWAY, toNetwork(route.gateway));
  mnl_attr_put_u32(header, RTA_OIF, index);
  if (route.priority != 0) {
    mnl_attr_put_u32(header, RTA_PRIORITY, route.priority);
  }
  return request.run(header);
}

// Maps the errno values that have a result code of their own; others pass through unchanged.
std::int32_t resultCode(int error) {
  switch (error) {
    case 0:
      return kResultOk;
    case EPERM:
    case EACCES:
      return kResultAccessDenied;
    case EEXIST:
      return kResultExists;
    default:
      return error;
  }
}

// Builds the record of one link from its netlink data and from sysfs. A hardware address that is
// absent or not 6 bytes long leaves macText as it was constructed.
LinkInfo describe(std::uint32_t index, const std::string& name, std::uint16_t type, const nlattr* hardware) {
  LinkInfo link;
  link.index = index;
  link.name = name;
  link.loopback = type == ARPHRD_LOOPBACK;
  link.ethernet = type == ARPHRD_ETHER;
  if (hardware != nullptr && mnl_attr_get_payload_len(hardware) == 6) {
    const auto* b = static_cast<const std::uint8_t*>(mnl_attr_get_payload(hardware));
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 6; ++i) {
      text += (i == 0 ? "" : ":");
      // High half first, then low half: the byte 0x3C gives "3C".
      text += digits[b[i] >> 4];
      text += digits[b[i] & 15];
    }
    link.macText = plat::widenBytes(text);
  }
  std::error_code ignored;
  const fs::path device = fs::path("/sys/class/net") / name / "device";
  // The device entry exists for links backed by a device; loopback and purely virtual links have
  // none. With the error code overload a link that vanishes meanwhile does not throw.
  link.hasDevice = fs::exists(device, ignored);
  if (link.hasDevice) {
    // The entry is a symbolic link, and the last part of its resolved path is the bus address. If
    // that does not parse as a PCI address, the bus numbers keep their initial values.
    const fs::path real = fs::canonical(device, ignored);
    if (const auto pci = parseSysfsAddress(real.filename().string())) {
      link.bus = pci->bus;
      link.device = pci->device;
      link.function = pci->function;
    }
    // The driver link's target ends in the driver name. An unreadable link gives an empty path and
    // so the text "device".
    const fs::path driver = fs::read_symlink(device / "driver", ignored);
    link.description = driver.empty() ? L"device" : plat::fromUtf8(driver.filename().string());
  } else {
    link.description = link.loopback ? L"loopback" : L"virtual";
  }
  return link;
}

class NetlinkBackend final : public AdapterBackend {
 public:
  explicit NetlinkBackend(std::wstring dhcpClient) : dhcpClient_(std::move(dhcpClient)) {
    // Non-blocking, so that readChanges can drain it; close-on-exec, so that the DHCP client does
    // not inherit it.
    monitor_ = mnl_socket_open2(NETLINK_ROUTE, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // Subscribes to IPv4 address and route reports of all interfaces. On failure the backend still
    // works, without change reports.
    if (monitor_ != nullptr && mnl_socket_bind(monitor_, RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE, MNL_SOCKET_AUTOPID) < 0) {
      mnl_socket_close(monitor_);
      monitor_ = nullptr;
    }
  }
  ~NetlinkBackend() override {
    if (monitor_ != nullptr) {
      mnl_socket_close(monitor_);
    }
  }

  std::vector<LinkInfo> links() override {
    std::vector<LinkInfo> out;
    Request request;
    nlmsghdr* header = request.header(RTM_GETLINK, NLM_F_DUMP);
    auto* message = static_cast<rtgenmsg*>(mnl_nlmsg_put_extra_header(header, sizeof(rtgenmsg)));
    message->rtgen_family = AF_PACKET;
    request.run(header, [&](const nlmsghdr* answer) {
      if (answer->nlmsg_type != RTM_NEWLINK) {
        return;
      }
      const auto* info = static_cast<const ifinfomsg*>(mnl_nlmsg_get_payload(answer));
      std::string name;
      // Points into the answer buffer of the request, so describe has to run inside this handler,
      // before the next datagram overwrites it.
      const nlattr* hardware = nullptr;
      forEachAttribute(answer, sizeof(ifinfomsg), [&](const nlattr* attribute) {
        if (mnl_attr_get_type(attribute) == IFLA_IFNAME) {
          name = mnl_attr_get_str(attribute);
        } else if (mnl_attr_get_type(attribute) == IFLA_ADDRESS) {
          hardware = attribute;
        }
      });
      out.push_back(describe(static_cast<std::uint32_t>(info->ifi_index), name, info->ifi_type, hardware));
    });
    return out;
  }

  // No value means that the query failed; an empty list means that the interface has no IPv4
  // address. The same holds for gateways.
  std::optional<std::vector<IPConfigurationPair>> addresses(std::uint32_t index) override {
    int error = 0;
    const auto entries = readAddresses(index, error);
    if (error != 0) {
      return std::nullopt;
    }
    std::vector<IPConfigurationPair> out;
    for (const AddressEntry& entry : entries) {
      out.push_back(entry.pair);
    }
    return out;
  }

  std::optional<std::vector<IPv4Address>> gateways(std::uint32_t index) override {
    int error = 0;
    const auto routes = readDefaultRoutes(index, error);
    if (error != 0) {
      return std::nullopt;
    }
    std::vector<IPv4Address> out;
    for (const RouteEntry& route : routes) {
      out.push_back(route.gateway);
    }
    return out;
  }

  // One address with a limited lifetime is enough. An interface without addresses gives false, a
  // failed query no value.
  std::optional<bool> dhcpEnabled(std::uint32_t index) override {
    int error = 0;
    const auto entries = readAddresses(index, error);
    if (error != 0) {
      return std::nullopt;
    }
    for (const AddressEntry& entry : entries) {
      if (entry.leased) {
        return true;
      }
    }
    return false;
  }

  bool setAddresses(std::uint32_t index, const std::vector<IPConfigurationPair>& list) override {
    int error = 0;
    const auto current = readAddresses(index, error);
    if (error != 0) {
      return false;
    }
    bool ok = true;
    // Addresses that stay with their prefix are left alone, so their routes
    // and connections are not disturbed.
    const auto wanted = [&](const AddressEntry& entry) {
      for (const IPConfigurationPair& pair : list) {
        if (pair.first.text == entry.pair.first.text && prefixFromMask(pair.second.text) == entry.prefix) {
          return true;
        }
      }
      return false;
    };
    for (const AddressEntry& entry : current) {
      if (!wanted(entry)) {
        // The call stands before "&& ok" so that a failure does not short-circuit the remaining
        // changes; the result is true only if all succeeded.
        ok = changeAddress(RTM_DELADDR, 0, index, entry.pair.first, entry.prefix) == 0 && ok;
      }
    }
    for (const IPConfigurationPair& pair : list) {
      const unsigned prefix = prefixFromMask(pair.second.text).value_or(32);
      bool present = false;
      for (const AddressEntry& entry : current) {
        present = present || (entry.pair.first.text == pair.first.text && entry.prefix == prefix);
      }
      if (!present) {
        // With the replace flag, a pair that occurs twice in the list is not refused the second
        // time.
        ok = changeAddress(RTM_NEWADDR, NLM_F_CREATE | NLM_F_REPLACE, index, pair.first, prefix) == 0 && ok;
      }
    }
    return ok;
  }

  // Works like setAddresses but compares by gateway address alone, so a route that stays keeps its
  // priority and protocol.
  bool setGateways(std::uint32_t index, const std::vector<IPv4Address>& list) override {
    int error = 0;
    const auto current = readDefaultRoutes(index, error);
    if (error != 0) {
      return false;
    }
    bool ok = true;
    for (const RouteEntry& route : current) {
      bool wanted = false;
      for (const IPv4Address& gateway : list) {
        wanted = wanted || gateway.text == route.gateway.text;
      }
      if (!wanted) {
        // Passes the entry as read, with its priority, so that of several routes through one
        // gateway each is deleted by its own call.
        ok = changeDefaultRoute(RTM_DELROUTE, 0, index, route) == 0 && ok;
      }
    }
    for (const IPv4Address& gateway : list) {
      bool present = false;
      for (const RouteEntry& route : current) {
        present = present || route.gateway.text == gateway.text;
      }
      if (!present) {
        RouteEntry route;
        route.gateway = gateway;
        // The append flag places the route behind existing default routes of the same priority, so
        // new gateways keep the order of the list. The priority stays 0 and is not sent.
        ok = changeDefaultRoute(RTM_NEWROUTE, NLM_F_CREATE | NLM_F_APPEND, index, route) == 0 && ok;
      }
    }
    return ok;
  }

  // Returns a result code instead of a boolean. An invalid mask or address gives EINVAL before
  // anything is sent.
  std::int32_t addAddress(std::uint32_t index, const IPv4Address& address, const IPv4Address& mask) override {
    const auto prefix = prefixFromMask(mask.text);
    if (!prefix || !IPv4Address::isValidText(address.text)) {
      return EINVAL;
    }
    // The exclusive flag makes the kernel refuse an address that is already there, which comes
    // back as kResultExists; setAddresses replaces it instead.
    return resultCode(changeAddress(RTM_NEWADDR, NLM_F_CREATE | NLM_F_EXCL, index, address, *prefix));
  }

  // The mask must be the one the address was added with, since the prefix is part of the match.
  std::int32_t deleteAddress(std::uint32_t index, const IPv4Address& address, const IPv4Address& mask) override {
    const auto prefix = prefixFromMask(mask.text);
    if (!prefix || !IPv4Address::isValidText(address.text)) {
      return EINVAL;
    }
    return resultCode(changeAddress(RTM_DELADDR, 0, index, address, *prefix));
  }

  // Blocks the calling thread until the client exits, with no time limit. Returns its exit status,
  // or -1 if it could not be started or gave no status.
  std::int32_t runDhcpClient(const std::vector<std::wstring>& arguments) override {
    pid_t pid = 0;
    plat::StartOptions options;
    // The client cannot stall waiting for console input.
    options.inputFromNull = true;
    if (plat::startProcess(dhcpClient_, arguments, options, pid) != 0) {
      return -1;
    }
    const auto status = plat::waitForExit(pid, plat::INFINITE);
    return status ? *status : -1;
  }

  // For waiting until readChanges has something to read; -1 when there is no monitor. The backend
  // keeps ownership, so the caller must not close it.
  int changeDescriptor() override { return monitor_ != nullptr ? mnl_socket_get_fd(monitor_) : -1; }

  // Empties the monitor socket and merges all reports into two flags, so a burst of changes leads
  // to one result. The flags do not tell which interface was affected.
  Changes readChanges() override {
    Changes changes;
    if (monitor_ == nullptr) {
      return changes;
    }
    char buffer[32768];
    for (;;) {
      const ssize_t got = recv(mnl_socket_get_fd(monitor_), buffer, sizeof buffer, MSG_DONTWAIT);
      if (got < 0 && errno == ENOBUFS) {
        // Reports were lost: assume both kinds changed.
        changes.addresses = changes.routes = true;
        continue;
      }
      // The normal way out: nothing is left to read.
      if (got <= 0) {
        return changes;
      }
      int length = static_cast<int>(got);
      // One datagram can hold several messages; mnl_nlmsg_next lowers length by each one it
      // passes.
      for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); mnl_nlmsg_ok(header, length);
           header = mnl_nlmsg_next(header, &length)) {
        if (header->nlmsg_type == RTM_NEWADDR || header->nlmsg_type == RTM_DELADDR) {
          changes.addresses = true;
        } else if (header->nlmsg_type == RTM_NEWROUTE || header->nlmsg_type == RTM_DELROUTE) {
          changes.routes = true;
        }
      }
    }
  }

 private:
  std::wstring dhcpClient_;
  mnl_socket* monitor_ = nullptr;
};

}  // namespace

// Returns a backend even when the monitor could not be opened; changeDescriptor then gives -1.
std::unique_ptr<AdapterBackend> makeNetlinkBackend(const std::wstring& dhcpClient) {
  return std::make_unique<NetlinkBackend>(dhcpClient);
}

}  // namespace network
