#include "Items.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/text.h"

namespace network {

namespace {

std::string itemName(const IPv4Address& address) { return plat::narrowLow8(address.text); }

bool byText(const IPv4Address& a, const IPv4Address& b) { return a.text < b.text; }

// Entries of `from` whose text has no counterpart in `other`, both sorted by
// text: of a text found n times in `from` and m times in `other`, n - m stay.
template <class T, class Key>
std::vector<T> without(const std::vector<T>& from, const std::vector<T>& other, Key key) {
  std::vector<T> out;
  std::size_t j = 0;
  for (const T& entry : from) {
    while (j < other.size() && key(other[j]) < key(entry)) {
      ++j;
    }
    if (j < other.size() && key(other[j]) == key(entry)) {
      ++j;
      continue;
    }
    out.push_back(entry);
  }
  return out;
}

// Whether every text can be written; the first one that cannot is named.
bool allValid(const std::vector<std::wstring>& texts, const NetworkServices& services, const wchar_t* what) {
  for (const std::wstring& text : texts) {
    if (!IPv4Address::isValidText(text)) {
      services.log(kSysError, std::wstring(L"Invalid IPv4 ") + what + L" \"" + text + L"\": nothing was changed.");
      return false;
    }
  }
  return true;
}

}  // namespace

// ---- IP configurations --------------------------------------------------

IPConfigurationsImpl::IPConfigurationsImpl(const AdapterRecord& record, const NetworkServices& services)
    : record_(record), services_(services) {}

const std::string& IPConfigurationsImpl::name() const {
  static const std::string name = "IPConfigurations";
  return name;
}

bool IPConfigurationsImpl::enableStatic(const std::vector<std::wstring>& addresses,
                                        const std::vector<std::wstring>& masks) {
  if (services_.backend == nullptr) {
    services_.log(kSysWarning, L"WMI Service not available");
    return false;
  }
  if (!allValid(addresses, services_, L"address")) {
    return false;
  }
  std::vector<IPConfigurationPair> list;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    const std::wstring mask = i < masks.size() ? masks[i] : std::wstring();
    if (!prefixFromMask(mask)) {
      services_.log(kSysError, L"Invalid IPv4 subnet mask \"" + mask + L"\": nothing was changed.");
      return false;
    }
    list.emplace_back(IPv4Address(addresses[i]), IPv4Address(mask));
  }
  if (!services_.backend->setAddresses(record_.link.index, list)) {
    services_.log(kSysError, L"could not enable static IP!");
    return false;
  }
  return true;
}

bool IPConfigurationsImpl::addIPAddress(const IPv4Address& address, const IPv4Address& subnetMask) {
  std::vector<std::wstring> addresses;
  std::vector<std::wstring> masks;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<IPConfiguration>> it(std::as_const(*this).iterator());
  for (; !it->atEnd(); it->next()) {
    if (it->current()->ipAddress().text != address.text) {
      addresses.push_back(it->current()->ipAddress().text);
      masks.push_back(it->current()->subnetMask().text);
    }
  }
  addresses.push_back(address.text);
  masks.push_back(subnetMask.text);
  const bool done = enableStatic(addresses, masks);
  if (!done) {
    services_.log(kSysError, L"Could not add IP address!");
  }
  return done;
}

bool IPConfigurationsImpl::removeIPAddress(const IPv4Address& address) {
  if (empty()) {
    return false;
  }
  std::vector<std::wstring> addresses;
  std::vector<std::wstring> masks;
  bool found = false;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<IPConfiguration>> it(std::as_const(*this).iterator());
  for (; !it->atEnd(); it->next()) {
    if (it->current()->ipAddress().text == address.text) {
      found = true;
    } else {
      addresses.push_back(it->current()->ipAddress().text);
      masks.push_back(it->current()->subnetMask().text);
    }
  }
  if (!found) {
    return false;
  }
  const bool done = enableStatic(addresses, masks);
  if (!done) {
    services_.log(kSysError, L"Could not remove IP address!");
  }
  return done;
}

bool IPConfigurationsImpl::addTemporaryIPAddress(const IPv4Address& address, const IPv4Address& subnetMask) {
  std::unique_ptr<zelk::DynamicCollectionConstIterator<IPConfiguration>> it(std::as_const(*this).iterator());
  for (; !it->atEnd(); it->next()) {
    if (it->current()->ipAddress().text == address.text) {
      return true;
    }
  }
  if (!IPv4Address::isValidText(address.text) || !prefixFromMask(subnetMask.text)) {
    services_.log(kSysError, L"Could not add temporary IP address! Invalid IPv4 address \"" + address.text +
                                 L"\" or subnet mask \"" + subnetMask.text + L"\".");
    return false;
  }
  if (services_.backend == nullptr) {
    services_.log(kSysError, L"Could not add temporary IP address!");
    return false;
  }
  const std::int32_t result = services_.backend->addAddress(record_.link.index, address, subnetMask);
  switch (result) {
    case kResultOk: {
      // The handle the removal needs; unique within the process.
      static std::uint32_t nextContext = 1;
      const std::uint32_t context = nextContext++;
      if (temporaryContexts_.emplace(address.text, context).second) {
        contextAddresses_.emplace(context, IPConfigurationPair(address, subnetMask));
      }
      return true;
    }
    case kResultExists:
      services_.log(kSysError,
                    L"Could not add temporary IP address! The workgroup or domain name is already in use by "
                    L"another computer on the network!");
      return true;
    case kResultAccessDenied:
      services_.log(kSysError, L"Could not add temporary IP address! ACCESS DENIED!");
      return false;
    default:
      services_.log(kSysError, L"Could not add temporary IP address!");
      return false;
  }
}

bool IPConfigurationsImpl::removeTemporaryIPAddress(const IPv4Address& address) {
  std::optional<std::uint32_t> context;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<IPConfiguration>> it(std::as_const(*this).iterator());
  for (; !it->atEnd(); it->next()) {
    if (it->current()->ipAddress().text == address.text) {
      const auto found = temporaryContexts_.find(address.text);
      if (found != temporaryContexts_.end()) {
        context = found->second;
      }
    }
  }
  if (!context || services_.backend == nullptr) {
    return false;
  }
  const auto pair = contextAddresses_.find(*context);
  if (pair == contextAddresses_.end()) {
    return false;
  }
  const std::int32_t result =
      services_.backend->deleteAddress(record_.link.index, pair->second.first, pair->second.second);
  if (result == kResultOk) {
    temporaryContexts_.erase(address.text);
    contextAddresses_.erase(pair);
    return true;
  }
  services_.log(kSysError, result == kResultAccessDenied ? L"Could not remove temporary IP address! ACCESS DENIED!"
                                                         : L"Could not remove temporary IP address!");
  return false;
}

void IPConfigurationsImpl::addConfiguration(const IPv4Address& address, const IPv4Address& subnetMask) {
  auto item = std::make_unique<IPConfigurationImpl>(itemName(address));
  item->ownAttributes().add("IPAddress", address.text);
  item->ownAttributes().add("SubnetMask", subnetMask.text);
  const auto known = record_.startContexts.find(address.text);
  if (known != record_.startContexts.end() && temporaryContexts_.emplace(address.text, known->second).second) {
    contextAddresses_.emplace(known->second, IPConfigurationPair(address, subnetMask));
  }
  item->initialise(address, subnetMask);
  add(item.release());
}

void IPConfigurationsImpl::configurations(std::vector<IPConfigurationPair>& out) const {
  std::unique_ptr<zelk::DynamicCollectionConstIterator<IPConfiguration>> it(std::as_const(*this).iterator());
  for (; !it->atEnd(); it->next()) {
    out.emplace_back(IPv4Address(it->current()->ipAddress().text), IPv4Address(it->current()->subnetMask().text));
  }
}

// ---- IP gateways ----------------------------------------------------------

IPGatewaysImpl::IPGatewaysImpl(const AdapterRecord& record, const NetworkServices& services)
    : record_(record), services_(services) {}

const std::string& IPGatewaysImpl::name() const {
  static const std::string name = "IPGateways";
  return name;
}

bool IPGatewaysImpl::setGateways(const std::vector<std::wstring>& list) {
  if (services_.backend == nullptr) {
    services_.log(kSysWarning, L"WMI Service not available");
    return false;
  }
  if (!allValid(list, services_, L"gateway")) {
    return false;
  }
  std::vector<IPv4Address> gateways;
  for (const std::wstring& text : list) {
    gateways.emplace_back(text);
  }
  if (!services_.backend->setGateways(record_.link.index, gateways)) {
    services_.log(kSysError, L"could not set gateway!");
    return false;
  }
  return true;
}

bool IPGatewaysImpl::add(const IPv4Address& gateway) {
  std::vector<std::wstring> list;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<IPGateway>> it(std::as_const(*this).iterator());
  for (; !it->atEnd(); it->next()) {
    if (it->current()->gateway().text != gateway.text) {
      list.push_back(it->current()->gateway().text);
    }
  }
  list.push_back(gateway.text);
  const bool done = setGateways(list);
  if (!done) {
    services_.log(kSysError, L"Could not add gateway!");
  }
  return done;
}

bool IPGatewaysImpl::remove(const IPv4Address& gateway) {
  if (empty()) {
    return false;
  }
  std::vector<std::wstring> list;
  bool found = false;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<IPGateway>> it(std::as_const(*this).iterator());
  for (; !it->atEnd(); it->next()) {
    if (it->current()->gateway().text == gateway.text) {
      found = true;
    } else {
      list.push_back(it->current()->gateway().text);
    }
  }
  if (!found) {
    return false;
  }
  const bool done = setGateways(list);
  if (!done) {
    services_.log(kSysError, L"Could not remove gateway!");
  }
  return done;
}

void IPGatewaysImpl::addGateway(const IPv4Address& gateway) {
  auto item = std::make_unique<IPGatewayImpl>(itemName(gateway));
  item->ownAttributes().add("IPGateway", gateway.text);
  item->initialise(gateway);
  GenericDynamicCollectionImpl::add(item.release());
}

void IPGatewaysImpl::gateways(std::vector<IPv4Address>& out) const {
  std::unique_ptr<zelk::DynamicCollectionConstIterator<IPGateway>> it(std::as_const(*this).iterator());
  for (; !it->atEnd(); it->next()) {
    out.push_back(it->current()->gateway());
  }
}

// ---- Adapter ----------------------------------------------------------------

NetworkAdapterImpl::NetworkAdapterImpl(const AdapterRecord& record, const NetworkServices& services,
                                       plat::ThreadId networkThread)
    : GenericItemImpl(record.link.name),
      record_(record),
      services_(services),
      networkThread_(networkThread),
      configurations_(std::make_unique<IPConfigurationsImpl>(record, services)),
      gateways_(std::make_unique<IPGatewaysImpl>(record, services)) {}

const zelk::GenericDynamicCollection& NetworkAdapterImpl::getDynamicCollection(std::size_t index) const {
  if (index == 0) {
    return *configurations_;
  }
  if (index == 1) {
    return *gateways_;
  }
  zelk::detail::throwInvalidIndex();
}

zelk::GenericDynamicCollection& NetworkAdapterImpl::getDynamicCollection(std::size_t index) {
  if (index == 0) {
    return *configurations_;
  }
  if (index == 1) {
    return *gateways_;
  }
  zelk::detail::throwInvalidIndex();
}

void NetworkAdapterImpl::searchCollections(zelk::ConstSearch& search) const {
  configurations_->search(configurations_->name(), search);
  gateways_->search(gateways_->name(), search);
}

void NetworkAdapterImpl::searchCollections(zelk::Search& search) {
  configurations_->search(configurations_->name(), search);
  gateways_->search(gateways_->name(), search);
}

bool NetworkAdapterImpl::hasIPAddress(const IPv4Address& address) {
  bool found = false;
  std::unique_ptr<zelk::DynamicCollectionIterator<IPConfiguration>> it(configurations_->iterator());
  for (; !it->atEnd(); it->next()) {
    found = found || it->current()->ipAddress().text == address.text;
  }
  return found;
}

void NetworkAdapterImpl::initialiseIPConfigurations() {
  const auto reported = services_.backend != nullptr ? services_.backend->addresses(record_.link.index)
                                                     : std::nullopt;
  if (!reported) {
    services_.log(kSysError, L"WMI Service not available - could not initialise IP configurations!");
    return;
  }
  std::vector<IPConfigurationPair> current;
  configurations_->configurations(current);
  std::vector<IPConfigurationPair> sorted = *reported;
  const auto byAddress = [](const IPConfigurationPair& a, const IPConfigurationPair& b) {
    return a.first.text < b.first.text;
  };
  std::stable_sort(current.begin(), current.end(), byAddress);
  std::stable_sort(sorted.begin(), sorted.end(), byAddress);
  applyIPConfigurationChanges(current, sorted);
}

void NetworkAdapterImpl::applyIPConfigurationChanges(const std::vector<IPConfigurationPair>& current,
                                                     const std::vector<IPConfigurationPair>& reported) {
  const auto key = [](const IPConfigurationPair& pair) -> const std::wstring& { return pair.first.text; };
  bool changed = false;
  for (const IPConfigurationPair& gone : without(current, reported, key)) {
    changed = true;
    const std::string name = itemName(gone.first);
    if (configurations_->contains(name)) {
      configurations_->remove(name);
    }
  }
  for (const IPConfigurationPair& added : without(reported, current, key)) {
    changed = true;
    if (!configurations_->contains(itemName(added.first))) {
      configurations_->addConfiguration(added.first, added.second);
    }
  }
  if (changed || alwaysNotify_) {
    notify([](NetworkAdapterEventSink& sink) { sink.ipConfigurationsChanged(); });
  }
}

void NetworkAdapterImpl::initialiseGatewayConfigurations() {
  const auto reported = services_.backend != nullptr ? services_.backend->gateways(record_.link.index)
                                                     : std::nullopt;
  if (!reported) {
    services_.log(kSysError, L"WMI Service not available - could not initialise gateway configurations!");
    return;
  }
  std::vector<IPv4Address> current;
  gateways_->gateways(current);
  std::vector<IPv4Address> sorted = *reported;
  std::stable_sort(current.begin(), current.end(), byText);
  std::stable_sort(sorted.begin(), sorted.end(), byText);
  applyGatewayChanges(current, sorted);
}

void NetworkAdapterImpl::applyGatewayChanges(const std::vector<IPv4Address>& current,
                                             const std::vector<IPv4Address>& reported) {
  const auto key = [](const IPv4Address& address) -> const std::wstring& { return address.text; };
  bool changed = false;
  for (const IPv4Address& gone : without(current, reported, key)) {
    changed = true;
    if (gateways_->contains(itemName(gone))) {
      gateways_->remove(itemName(gone));
    }
  }
  for (const IPv4Address& added : without(reported, current, key)) {
    changed = true;
    if (!gateways_->contains(itemName(added))) {
      gateways_->addGateway(added);
    }
  }
  if (changed) {
    notify([](NetworkAdapterEventSink& sink) { sink.gatewaysChanged(); });
  }
}

void NetworkAdapterImpl::notifyAddressChange() {
  notify([](NetworkAdapterEventSink& sink) { sink.addressChangeDetected(); });
}

void NetworkAdapterImpl::notifyRouteChange() {
  notify([](NetworkAdapterEventSink& sink) { sink.routeChangeDetected(); });
}

void NetworkAdapterImpl::initialiseMACAddress() {
  if (services_.backend == nullptr) {
    services_.log(kSysError, L"WMI Service not available - could not initialise MAC address!");
    return;
  }
  if (!record_.link.macText.empty()) {
    mac_ = MACAddress(record_.link.macText);
  }
}

void NetworkAdapterImpl::createAttributes() {
  std::wostringstream location;
  location << L"Bus(" << record_.link.bus << L"), Device(" << record_.link.device << L"), Function("
           << record_.link.function << L")";
  attributes().add("MACAddress", mac_.text);
  attributes().add("CustomName", plat::widenBytes(record_.customName));
  attributes().add("FriendlyName", plat::widenBytes(record_.link.name));
  attributes().add("Description", record_.link.description);
  attributes().add("RegistryInfo", location.str());
}

const std::wstring& NetworkAdapterImpl::text(const char* attribute) const {
  return attributes().find(attribute).getValueAsString();
}

const std::wstring& NetworkAdapterImpl::friendlyName() const { return text("FriendlyName"); }
const std::wstring& NetworkAdapterImpl::description() const { return text("Description"); }
const std::wstring& NetworkAdapterImpl::customName() const { return text("CustomName"); }

void NetworkAdapterImpl::setCustomName(const std::wstring& name) { attributes().find("CustomName").setValue(name); }

bool NetworkAdapterImpl::isInDHCPMode() {
  const auto enabled = services_.backend != nullptr ? services_.backend->dhcpEnabled(record_.link.index)
                                                    : std::nullopt;
  if (services_.backend == nullptr) {
    services_.log(kSysError, L"WMI Service not available - could not check isInDHCPMode!");
    return false;
  }
  if (!enabled) {
    services_.log(kSysError, L"Could not retrieve \"DHCPEnabled\" value!");
    return false;
  }
  return *enabled;
}

// The DHCP client gets the interface name as one argument of its own; no
// shell ever sees it.
void NetworkAdapterImpl::setDHCP() {
  if (services_.backend != nullptr) {
    services_.backend->runDhcpClient({plat::widenBytes(record_.link.name)});
  }
}

void NetworkAdapterImpl::releaseDHCP() {
  if (services_.backend == nullptr) {
    services_.log(kSysError, L"WMI Service not available - could not release DHCP!");
    return;
  }
  if (services_.backend->runDhcpClient({L"-r", plat::widenBytes(record_.link.name)}) != 0) {
    services_.log(kSysError, L"Could not release DHCP lease!");
  }
}

void NetworkAdapterImpl::renewDHCP() {
  if (services_.backend == nullptr) {
    services_.log(kSysError, L"WMI Service not available - could not renew DHCP!");
    return;
  }
  if (services_.backend->runDhcpClient({plat::widenBytes(record_.link.name)}) != 0) {
    services_.log(kSysError, L"Could not renew DHCP lease!");
  }
}

void NetworkAdapterImpl::setStatic(const IPv4Address& address, const IPv4Address& subnetMask) {
  if (!IPv4Address::isValidText(address.text) || !prefixFromMask(subnetMask.text)) {
    services_.log(kSysError, L"Invalid IPv4 address \"" + address.text + L"\" or subnet mask \"" + subnetMask.text +
                                 L"\": nothing was changed.");
    return;
  }
  if (services_.backend != nullptr &&
      !services_.backend->setAddresses(record_.link.index, {IPConfigurationPair(address, subnetMask)})) {
    services_.log(kSysError, L"could not enable static IP!");
  }
}

void NetworkAdapterImpl::post(std::uint32_t message, IPConfigurationPair address) {
  auto request = std::make_unique<AdapterRequest>(AdapterRequest{this, std::move(address)});
  plat::postThreadOwned(networkThread_, message, request);
}

void NetworkAdapterImpl::setDHCPAsync() { post(kMsgSetDhcp); }
void NetworkAdapterImpl::releaseDHCPAsync() { post(kMsgReleaseDhcp); }
void NetworkAdapterImpl::renewDHCPAsync() { post(kMsgRenewDhcp); }

void NetworkAdapterImpl::setStaticAsync(const IPv4Address& address, const IPv4Address& subnetMask) {
  post(kMsgSetStatic, IPConfigurationPair(address, subnetMask));
}

// ---- Adapters -------------------------------------------------------------

const std::string& NetworkAdaptersImpl::getName() const {
  static const std::string name = "NetworkAdapters";
  return name;
}

NetworkAdapterImpl& NetworkAdaptersImpl::createAdapter(const AdapterRecord& record, const NetworkServices& services,
                                                       plat::ThreadId networkThread) {
  auto adapter = std::make_unique<NetworkAdapterImpl>(record, services, networkThread);
  adapter->initialiseIPConfigurations();
  adapter->initialiseMACAddress();
  adapter->initialiseGatewayConfigurations();
  adapter->createAttributes();
  return append(std::move(adapter));
}

}  // namespace network
