#pragma once

// The plug-in "Network": the console's view of its network adapters. Reach
// the root with network::findNetwork(host); pick an adapter of
// the collection "NetworkAdapters" by its custom name ("CoreAdapter",
// "LumnetAdapter") and register a NetworkAdapterEventSink on it, which you
// remove before you end.
//
// Everything here belongs to the main thread, except the adapters' DHCP and
// static operations, which may also run on the plug-in's "NetworkThread"
// (the *Async forms hand them over). Changes of addresses and gateways are
// written to the system as the complete new list; the collections follow
// only when the system reports the change. Nothing written here survives a
// reboot.

#include <array>
#include <sstream>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace network {

// Four octets (most significant first) and the dotted text. Addresses are
// equal when their texts are equal; the octets are never compared.
struct ZELK_EXPORT IPv4Address {
  std::array<std::uint8_t, 4> octets{};
  std::wstring text = L"0.0.0.0";

  IPv4Address() = default;
  IPv4Address(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);
  // A text that splits at '.' into exactly four non-empty pieces is kept as
  // it stands (each piece read as a decimal number, its low 8 bits taken, 0
  // when it does not read); any other text gives 0.0.0.0.
  explicit IPv4Address(const std::wstring& dotted);

  // Whether the text is a plain dotted IPv4 address: four decimal numbers of
  // 0 to 255 and nothing else. Only such a text is ever written to the system.
  static bool isValidText(const std::wstring& text);
};

// An address and its subnet mask.
using IPConfigurationPair = std::pair<IPv4Address, IPv4Address>;

// A hardware address: six bytes and the text.
struct ZELK_EXPORT MACAddress {
  std::array<std::uint8_t, 6> bytes{};
  std::wstring text = L"0:0:0:0:0:0";

  MACAddress() = default;
  // The text is the six numbers in decimal joined by ':'.
  explicit MACAddress(const std::array<std::uint8_t, 6>& six);
  // Keeps the text; six ':'-separated hexadecimal pieces give the bytes, any
  // other number of pieces six zero bytes.
  explicit MACAddress(const std::wstring& text);
};

class ZELK_EXPORT NetworkReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  NetworkReference() = default;
};
class ZELK_EXPORT NetworkAdapterReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  NetworkAdapterReference() = default;
};
class ZELK_EXPORT IPConfigurationReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  IPConfigurationReference() = default;
};
class ZELK_EXPORT IPGatewayReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  IPGatewayReference() = default;
};

// One address of an adapter, named by its text; attributes "IPAddress" and
// "SubnetMask".
class ZELK_EXPORT IPConfiguration : public zelk::DynamicItemInterface<IPConfigurationReference> {
 public:
  virtual const IPv4Address& ipAddress() const = 0;
  virtual IPv4Address& ipAddress() = 0;
  virtual const IPv4Address& subnetMask() const = 0;
  virtual IPv4Address& subnetMask() = 0;
};

// "IPConfigurations": the adapter's IPv4 addresses as the system reports them.
class ZELK_EXPORT IPConfigurations : public zelk::DynamicCollectionInterface<IPConfiguration> {
 public:
  // Writes the items' list with this address (at the end, with this mask) as
  // the adapter's addresses. False, with a message, when it could not.
  virtual bool addIPAddress(const IPv4Address& address, const IPv4Address& subnetMask) = 0;
  // Writes the items' list without this address. False when it is no item.
  virtual bool removeIPAddress(const IPv4Address& address) = 0;
  // Adds one address beside the others. True also when it is an item already
  // or the system has it already (code 1221, with a message); false when
  // access is denied (code 5) or it fails otherwise.
  virtual bool addTemporaryIPAddress(const IPv4Address& address, const IPv4Address& subnetMask) = 0;
  // Deletes an address added that way (or found at start). False when it is
  // no item or no handle of it is known.
  virtual bool removeTemporaryIPAddress(const IPv4Address& address) = 0;
};

// One default gateway, named by its text; attribute "IPGateway".
class ZELK_EXPORT IPGateway : public zelk::DynamicItemInterface<IPGatewayReference> {
 public:
  virtual const IPv4Address& gateway() const = 0;
};

// "IPGateways": the adapter's default gateways as the system reports them.
class ZELK_EXPORT IPGateways : public zelk::DynamicCollectionInterface<IPGateway> {
 public:
  // Writes the items' list with this gateway (once, at the end). False when
  // it could not be written.
  virtual bool add(const IPv4Address& gateway) = 0;
  // Writes the items' list without this gateway. False when it is no item or
  // the list could not be written.
  virtual bool remove(const IPv4Address& gateway) = 0;
  using zelk::DynamicCollectionInterface<IPGateway>::add;
  using zelk::DynamicCollectionInterface<IPGateway>::remove;
};

// What an adapter tells its listeners, on the main thread. A sink does not
// add or remove sinks of the same adapter from within a call.
class ZELK_EXPORT NetworkAdapterEventSink {
 public:
  virtual void ipConfigurationsChanged() = 0;
  virtual void gatewaysChanged() = 0;
  virtual void addressChangeDetected() = 0;
  virtual void routeChangeDetected() = 0;

 protected:
  ~NetworkAdapterEventSink() = default;
};

// One adapter, named by its interface name. String attributes "MACAddress",
// "CustomName", "FriendlyName", "Description", "RegistryInfo"; dynamic
// collections "IPConfigurations" (index 0) and "IPGateways" (index 1).
class ZELK_EXPORT NetworkAdapter : public zelk::ItemInterface<NetworkAdapterReference> {
 public:
  virtual const IPConfigurations& ipConfigurations() const = 0;
  virtual IPConfigurations& ipConfigurations() = 0;
  virtual const IPGateways& ipGateways() const = 0;
  virtual IPGateways& ipGateways() = 0;
  // A sink is held once; removing an unknown sink does nothing.
  virtual void addEventSink(NetworkAdapterEventSink* sink) = 0;
  virtual void removeEventSink(NetworkAdapterEventSink* sink) = 0;
  // Compares the texts exactly: 10.0.0.1 is not 010.0.0.1.
  virtual bool hasIPAddress(const IPv4Address& address) = 0;
  // Bring the collections in line with the system and tell the listeners.
  virtual void initialiseIPConfigurations() = 0;
  virtual void initialiseGatewayConfigurations() = 0;
  virtual void notifyAddressChange() = 0;
  virtual void notifyRouteChange() = 0;
  virtual const MACAddress& macAddress() const = 0;
  virtual const std::wstring& friendlyName() const = 0;
  virtual const std::wstring& description() const = 0;
  virtual const std::wstring& customName() const = 0;
  virtual void setCustomName(const std::wstring& name) = 0;
  virtual std::uint32_t interfaceIndex() = 0;
  // From now on every address refresh tells ipConfigurationsChanged.
  virtual void setAlwaysNotify() = 0;
  virtual bool isInDHCPMode() = 0;
  // Run the system's DHCP client or write the one static address, on the
  // calling thread; the outcome shows through the change reports.
  virtual void setDHCP() = 0;
  virtual void releaseDHCP() = 0;
  virtual void renewDHCP() = 0;
  virtual void setStatic(const IPv4Address& address, const IPv4Address& subnetMask) = 0;
  // The same, handed to the network thread; dropped when it does not run.
  virtual void setDHCPAsync() = 0;
  virtual void releaseDHCPAsync() = 0;
  virtual void renewDHCPAsync() = 0;
  virtual void setStaticAsync(const IPv4Address& address, const IPv4Address& subnetMask) = 0;
};

// "NetworkAdapters", in the order the system lists the adapters.
class ZELK_EXPORT NetworkAdapters : public zelk::CollectionInterface<NetworkAdapter> {};

// A modal list of the adapters.
class ZELK_EXPORT ChooseNetworkAdapterDialog {
 public:
  // 1 after it was closed (OK or cancel), -1 when it could not be shown.
  virtual std::int32_t show() = 0;
  // The row selected at the last close; -1 when none or never closed.
  virtual std::int32_t selectedIndex() = 0;

 protected:
  ~ChooseNetworkAdapterDialog() = default;
};

// The root "Network".
class ZELK_EXPORT Network : public zelk::ItemInterface<NetworkReference> {
 public:
  virtual const NetworkAdapters& networkAdapters() const = 0;
  virtual NetworkAdapters& networkAdapters() = 0;
  // Null when there is none.
  virtual ChooseNetworkAdapterDialog* chooseNetworkAdapterDialog() = 0;
  // The host's firewall is never touched here: both only log what was asked.
  virtual void setICMPEnabled(bool enable) = 0;
  virtual void setFirewallEnabled(bool enable) = 0;
};

class ZELK_EXPORT ZelkNetwork : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Network";

  // Null before start and after stop.
  virtual Network* network() = 0;

 protected:
  ~ZelkNetwork() override = default;
};

// The network of the loaded plug-in "Network"; null when it is not loaded or has no
// tree (before start, after stop).
inline Network* findNetwork(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkNetwork>(host);
  return plugin != nullptr ? plugin->network() : nullptr;
}

// The value types are defined here, so that every user of the interface
// has them without linking the plug-in.

namespace detail {

inline std::vector<std::wstring> pieces(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> out;
  std::wstring piece;
  for (wchar_t c : text) {
    if (c == separator) {
      if (!piece.empty()) {
        out.push_back(piece);
      }
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) {
    out.push_back(piece);
  }
  return out;
}

// A piece read as an unsigned 16-bit number; 0 when it does not read.
inline std::uint16_t readNumber(const std::wstring& piece, bool hex) {
  std::wistringstream stream(piece);
  std::uint32_t value = 0;
  if (hex) {
    stream >> std::hex;
  }
  if (!(stream >> value) || value > 0xFFFF) {
    return 0;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace detail

inline IPv4Address::IPv4Address(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) : octets{a, b, c, d} {
  std::wostringstream stream;
  stream << int(a) << L'.' << int(b) << L'.' << int(c) << L'.' << int(d);
  text = stream.str();
}

inline IPv4Address::IPv4Address(const std::wstring& dotted) {
  const auto parts = detail::pieces(dotted, L'.');
  if (parts.size() != 4) {
    return;
  }
  text = dotted;
  for (std::size_t i = 0; i < 4; ++i) {
    octets[i] = static_cast<std::uint8_t>(detail::readNumber(parts[i], false) & 0xFF);
  }
}

inline bool IPv4Address::isValidText(const std::wstring& text) {
  std::size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    const std::size_t end = part < 3 ? text.find(L'.', start) : text.size();
    if (end == std::wstring::npos || end == start || end - start > 3) {
      return false;
    }
    unsigned value = 0;
    for (std::size_t i = start; i < end; ++i) {
      if (text[i] < L'0' || text[i] > L'9') {
        return false;
      }
      value = value * 10 + unsigned(text[i] - L'0');
    }
    if (value > 255) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

inline MACAddress::MACAddress(const std::array<std::uint8_t, 6>& six) : bytes(six) {
  std::wostringstream stream;
  for (std::size_t i = 0; i < 6; ++i) {
    stream << (i == 0 ? L"" : L":") << int(six[i]);
  }
  text = stream.str();
}

inline MACAddress::MACAddress(const std::wstring& given) : text(given) {
  const auto parts = detail::pieces(given, L':');
  if (parts.size() != 6) {
    return;
  }
  for (std::size_t i = 0; i < 6; ++i) {
    bytes[i] = static_cast<std::uint8_t>(detail::readNumber(parts[i], true) & 0xFF);
  }
}

}  // namespace network
