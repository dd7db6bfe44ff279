#include "OnlineMode.h"

#include <utility>

#include "EmulationParts.h"
#include "network/Network.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace tactronixemulation {

OnlineMode::OnlineMode(status::Status& status, network::Network& network, ErrorReporter reportError)
    : request_(statusAttribute(status, "Offline Editor", "Status", "Request Mode Change")),
      mode_(statusAttribute(status, "Offline Editor", "Status", "Mode")),
      address_(statusAttribute(status, "Offline Editor", "Status", "IP Address")),
      network_(network),
      reportError_(std::move(reportError)) {
  mode_.setValue(std::int32_t{0});
  request_.addEventSink(this);
}

OnlineMode::~OnlineMode() {
  zelk::runGuarded(kModule, L"the console address was not removed at the end", [&] {
    if (mode_.getValueAsLong() != 0) goOffline(added_.empty() ? address_.getValueAsString() : added_);
  });
  request_.removeEventSink(this);
}

void OnlineMode::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"a mode change was not carried out", [&] {
    if (request_.getValueAsLong() != 1) return;
    requested();
  });
}

void OnlineMode::requested() {
  const std::wstring address = address_.getValueAsString();
  if (mode_.getValueAsLong() == 0) {
    goOnline(address);
  } else if (goOffline(added_.empty() ? address : added_)) {
    mode_.setValue(std::int32_t{0});
    added_.clear();
  }
  request_.setValue(std::int32_t{0});
}

network::NetworkAdapter* OnlineMode::consoleAdapter() {
  network::NetworkAdapters& adapters = network_.networkAdapters();
  if (adapters.getCount() == 1) return &adapters.getAt(0);
  for (std::size_t i = 0; i < adapters.getCount(); ++i) {
    if (adapters.getAt(i).customName() == L"CoreAdapter") return &adapters.getAt(i);
  }
  return adapters.getCount() > 0 ? &adapters.getAt(0) : nullptr;
}

void OnlineMode::goOnline(const std::wstring& address) {
  if (!network::IPv4Address::isValidText(address)) {
    reportError_(L"The console address \"" + address + L"\" is not an IPv4 address; the PC stays offline.");
    return;
  }
  network::NetworkAdapter* adapter = consoleAdapter();
  if (adapter == nullptr) {
    reportError_(kNoAdapter);
    return;
  }
  if (!adapter->ipConfigurations().addIPAddress(network::IPv4Address(address), network::IPv4Address(kMask))) {
    reportError_(L"The adapter \"" + adapter->friendlyName() + L"\" refused the console address " + address + L".");
    return;
  }
  added_ = address;
  mode_.setValue(std::int32_t{1});
}

bool OnlineMode::goOffline(const std::wstring& address) {
  const network::IPv4Address removed(address);
  bool removedAll = true;
  network::NetworkAdapters& adapters = network_.networkAdapters();
  for (std::size_t i = 0; i < adapters.getCount(); ++i) {
    network::NetworkAdapter& adapter = adapters.getAt(i);
    try {
      if (adapter.hasIPAddress(removed) && !adapter.ipConfigurations().removeIPAddress(removed)) removedAll = false;
    } catch (const zelk::Exception& failure) {
      reportError_(failure.getMessage());
      removedAll = false;
    }
  }
  return removedAll;
}

}  // namespace tactronixemulation
