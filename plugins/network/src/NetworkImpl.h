#pragma once

// The root "Network": discovery of the adapters at start, the collection
// "NetworkAdapters", and the thread "NetworkThread" that turns the system's
// change reports into the two change events and runs the adapters' slow
// operations. Created, started and destroyed on the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Backend.h"
#include "ChooseNetworkAdapterDialogImpl.h"
#include "Items.h"
#include "network/Network.h"
#include "platform/thread.h"

namespace network {

struct PredefinedAdapter {
  std::string customName;
  std::int32_t bus = 0, device = 0, function = 0;
};

struct NetworkConfiguration {
  std::vector<PredefinedAdapter> predefined;
  bool includeLoopback = false;
  // Interfaces without a device (veth, dummy) count as adapters; for tests
  // in a private network namespace.
  bool includeVirtual = false;
  std::wstring dhcpClient = L"/sbin/dhclient";
};


class NetworkImpl final : public GenericItemImpl<ItemImpl<Network, NetworkReference, 1>, 1, 0> {
 public:
  // Called on the network thread when the system reported a change.
  using ChangeFire = std::function<void()>;

  NetworkImpl(std::unique_ptr<AdapterBackend> backend, MessagePoster post);
  // Stops the thread first, then deletes the adapters.
  ~NetworkImpl() override;

  // Discovers and publishes the adapters and starts the thread.
  void start(const NetworkConfiguration& configuration, ChangeFire addressFire, ChangeFire routeFire);

  const NetworkAdapters& networkAdapters() const override { return adapters_; }
  NetworkAdapters& networkAdapters() override { return adapters_; }
  ChooseNetworkAdapterDialog* chooseNetworkAdapterDialog() override { return dialog_.get(); }
  void setICMPEnabled(bool enable) override;
  void setFirewallEnabled(bool enable) override;

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

  // Main thread, after the change events: every adapter tells its sinks,
  // then reads its addresses (or gateways) again.
  void addressesChanged();
  void routesChanged();

  // Ends the network thread after the work already handed to it; the
  // asynchronous operations are dropped from then on.
  void stopThread();

  plat::ThreadId networkThreadId() const { return thread_ ? thread_->id() : 0; }
  const std::vector<AdapterRecord>& records() const { return records_; }

 private:
  void discover(const NetworkConfiguration& configuration);
  void startThread();
  std::uint32_t runThread();
  void handle(const plat::Msg& msg);
  void dropPending();

  std::unique_ptr<AdapterBackend> backend_;
  NetworkServices services_;
  std::vector<AdapterRecord> records_;
  NetworkAdaptersImpl adapters_;
  ChangeFire addressFire_;
  ChangeFire routeFire_;
  std::atomic<bool> started_{false};
  std::unique_ptr<plat::Thread> thread_;
  std::unique_ptr<ChooseNetworkAdapterDialogImpl> dialog_;
};

}  // namespace network
