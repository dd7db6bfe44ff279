#pragma once

// The item tree below the root: the adapters, their address and gateway
// collections and the items of those. Main thread, except the adapters'
// DHCP and static operations (see NetworkAdapter).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Backend.h"
#include "network/Network.h"
#include "platform/messages.h"
#include "zelk/CollectionImpl.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelk/ListenerList.h"

namespace network {

// Posts one message to the message log (type, category, text); empty drops.
using MessagePoster = std::function<void(std::int32_t, const std::wstring&, const std::wstring&)>;

inline constexpr std::int32_t kSysWarning = 8;
inline constexpr std::int32_t kSysError = 16;
inline constexpr std::int32_t kSysInfo = 32;

// Thread messages of the network thread.
inline constexpr std::uint32_t kMsgSetDhcp = 1025;
inline constexpr std::uint32_t kMsgReleaseDhcp = 1026;
inline constexpr std::uint32_t kMsgRenewDhcp = 1027;
inline constexpr std::uint32_t kMsgSetStatic = 1028;
inline constexpr std::uint32_t kMsgStop = 1029;

class NetworkAdapterImpl;

// What an adapter's request carries to the network thread (plat::postThreadOwned):
// the adapter, which outlives the thread, and for a static address the pair.
struct AdapterRequest {
  NetworkAdapterImpl* adapter = nullptr;
  IPConfigurationPair address;
};

inline bool isAdapterRequest(std::uint32_t message) { return message >= kMsgSetDhcp && message <= kMsgSetStatic; }

// What the tree shares: the system and the log.
// Outlives every adapter.
struct NetworkServices {
  AdapterBackend* backend = nullptr;
  MessagePoster post;
  void log(std::int32_t type, const std::wstring& text) const {
    if (post) {
      post(type, L"Network", text);
    }
  }
};

// One adapter as discovery found it; never changed after the items exist.
struct AdapterRecord {
  LinkInfo link;
  std::string customName;
  // Addresses present at discovery, each with its handle for the
  // temporary-address removal.
  std::map<std::wstring, std::uint32_t> startContexts;
};

class IPConfigurationImpl final
    : public GenericItemImpl<DynamicItemImpl<IPConfiguration, IPConfigurationReference, 1>, 0, 0> {
 public:
  using GenericItemImpl::GenericItemImpl;
  const IPv4Address& ipAddress() const override { return address_; }
  IPv4Address& ipAddress() override { return address_; }
  const IPv4Address& subnetMask() const override { return mask_; }
  IPv4Address& subnetMask() override { return mask_; }
  void initialise(const IPv4Address& address, const IPv4Address& mask) {
    address_ = address;
    mask_ = mask;
  }
  AttributesImpl<1>& ownAttributes() { return attributes(); }

 private:
  IPv4Address address_;
  IPv4Address mask_;
};

class IPConfigurationsImpl final
    : public GenericDynamicCollectionImpl<IPConfigurations, IPConfiguration, IPConfigurationImpl,
                                          DontSort<IPConfiguration>, CompareCaseSensitive> {
 public:
  IPConfigurationsImpl(const AdapterRecord& record, const NetworkServices& services);
  const std::string& name() const override;

  bool addIPAddress(const IPv4Address& address, const IPv4Address& subnetMask) override;
  bool removeIPAddress(const IPv4Address& address) override;
  bool addTemporaryIPAddress(const IPv4Address& address, const IPv4Address& subnetMask) override;
  bool removeTemporaryIPAddress(const IPv4Address& address) override;

  // An item for an address the system reports.
  void addConfiguration(const IPv4Address& address, const IPv4Address& subnetMask);
  // Appends one pair per item, in item order.
  void configurations(std::vector<IPConfigurationPair>& out) const;
  // Writes the complete list: false, after a message, when a text is not a
  // valid address or mask (nothing is changed then) or the system refused.
  bool enableStatic(const std::vector<std::wstring>& addresses, const std::vector<std::wstring>& masks);

 private:
  const AdapterRecord& record_;
  const NetworkServices& services_;
  std::map<std::wstring, std::uint32_t> temporaryContexts_;
  std::map<std::uint32_t, IPConfigurationPair> contextAddresses_;
};

class IPGatewayImpl final : public GenericItemImpl<DynamicItemImpl<IPGateway, IPGatewayReference, 1>, 0, 0> {
 public:
  using GenericItemImpl::GenericItemImpl;
  const IPv4Address& gateway() const override { return value_; }
  void initialise(const IPv4Address& value) { value_ = value; }
  AttributesImpl<1>& ownAttributes() { return attributes(); }

 private:
  IPv4Address value_;
};

class IPGatewaysImpl final : public GenericDynamicCollectionImpl<IPGateways, IPGateway, IPGatewayImpl,
                                                                  DontSort<IPGateway>, CompareCaseSensitive> {
 public:
  IPGatewaysImpl(const AdapterRecord& record, const NetworkServices& services);
  const std::string& name() const override;
  using GenericDynamicCollectionImpl::add;
  using GenericDynamicCollectionImpl::remove;

  bool add(const IPv4Address& gateway) override;
  bool remove(const IPv4Address& gateway) override;

  void addGateway(const IPv4Address& gateway);
  // Appends the items' values; the vector is not cleared first.
  void gateways(std::vector<IPv4Address>& out) const;
  // Writes the complete list; false, after a message, on an invalid text or
  // a refusal.
  bool setGateways(const std::vector<std::wstring>& list);

 private:
  const AdapterRecord& record_;
  const NetworkServices& services_;
};

class NetworkAdapterImpl final
    : public GenericItemImpl<ItemImpl<NetworkAdapter, NetworkAdapterReference, 1>, 0, 2> {
 public:
  NetworkAdapterImpl(const AdapterRecord& record, const NetworkServices& services, plat::ThreadId networkThread);

  const IPConfigurations& ipConfigurations() const override { return *configurations_; }
  IPConfigurations& ipConfigurations() override { return *configurations_; }
  const IPGateways& ipGateways() const override { return *gateways_; }
  IPGateways& ipGateways() override { return *gateways_; }
  // A sink added twice is told once.
  void addEventSink(NetworkAdapterEventSink* sink) override {
    if (!sinks_.contains(sink)) {
      sinks_.add(sink);
    }
  }
  void removeEventSink(NetworkAdapterEventSink* sink) override { sinks_.remove(sink); }
  bool hasIPAddress(const IPv4Address& address) override;
  void initialiseIPConfigurations() override;
  void initialiseGatewayConfigurations() override;
  void notifyAddressChange() override;
  void notifyRouteChange() override;
  const MACAddress& macAddress() const override { return mac_; }
  const std::wstring& friendlyName() const override;
  const std::wstring& description() const override;
  const std::wstring& customName() const override;
  void setCustomName(const std::wstring& name) override;
  std::uint32_t interfaceIndex() override { return record_.link.index; }
  void setAlwaysNotify() override { alwaysNotify_ = true; }
  bool isInDHCPMode() override;
  void setDHCP() override;
  void releaseDHCP() override;
  void renewDHCP() override;
  void setStatic(const IPv4Address& address, const IPv4Address& subnetMask) override;
  void setDHCPAsync() override;
  void releaseDHCPAsync() override;
  void renewDHCPAsync() override;
  void setStaticAsync(const IPv4Address& address, const IPv4Address& subnetMask) override;

  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

  void initialiseMACAddress();
  // Creates the five attributes from the record and the MAC address.
  void createAttributes();
  void applyIPConfigurationChanges(const std::vector<IPConfigurationPair>& current,
                                   const std::vector<IPConfigurationPair>& reported);
  void applyGatewayChanges(const std::vector<IPv4Address>& current, const std::vector<IPv4Address>& reported);

 private:
  template <class F>
  void notify(F&& call) {
    sinks_.forEach([&call](NetworkAdapterEventSink* sink) { call(*sink); });
  }
  void post(std::uint32_t message, IPConfigurationPair address = {});
  const std::wstring& text(const char* attribute) const;

  const AdapterRecord& record_;
  const NetworkServices& services_;
  plat::ThreadId networkThread_;
  zelk::detail::ListenerList<NetworkAdapterEventSink> sinks_;
  std::unique_ptr<IPConfigurationsImpl> configurations_;
  std::unique_ptr<IPGatewaysImpl> gateways_;
  MACAddress mac_;
  bool alwaysNotify_ = false;
};

class NetworkAdaptersImpl final
    : public GenericCollectionImpl<CollectionImpl<NetworkAdapters, NetworkAdapter, NetworkAdapterImpl>> {
 public:
  const std::string& getName() const override;
  // Builds the adapter from the record, reads its state and appends it.
  NetworkAdapterImpl& createAdapter(const AdapterRecord& record, const NetworkServices& services,
                                    plat::ThreadId networkThread);
};

}  // namespace network
