// The plug-in's tree over the real kernel, inside the private network
// namespace of scripts/netns (veth pair zelk0/zelk1, zelk0 10.77.0.1/24):
// writes through the collections change the kernel, and the collections
// follow once the kernel's change report has come back through the network
// thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "NetlinkBackend.h"
#include "NetworkImpl.h"
#include "zelktest/network_namespace.h"

namespace network {
namespace {

// Runs the real back end against the kernel and checks each write twice. A second back end reads
// the kernel directly as soon as a call returns, and the plug-in's collections are checked after
// the change report has arrived. The network thread's callbacks only count events under a mutex.
// The test thread waits for a count to rise and then calls the root's merge itself, so the items
// and the listener are touched on one thread. Each test therefore takes the count before it
// writes.
class Listener final : public NetworkAdapterEventSink {
 public:
  int ipConfigurationChanges = 0;
  int gatewayChanges = 0;
  void ipConfigurationsChanged() override { ++ipConfigurationChanges; }
  void gatewaysChanged() override { ++gatewayChanges; }
  void addressChangeDetected() override {}
  void routeChangeDetected() override {}
};

class KernelTest : public testing::Test {
 protected:
  void SetUp() override {
    ZELK_REQUIRE_NETNS();
    root_ = std::make_unique<NetworkImpl>(makeNetlinkBackend(),
                                          [this](std::int32_t, const std::wstring&, const std::wstring& text) {
                                            // The lock is shared with the event counters, as a
                                            // message may also come from the network thread.
                                            std::lock_guard lock(mutex_);
                                            messages_.push_back(text);
                                          });
    NetworkConfiguration configuration;
    // Both ends of the veth pair are virtual interfaces, so without this setting zelk0 would not
    // become an adapter.
    configuration.includeVirtual = true;
    // The veth pair has no PCI location, so it sits at 0, 0, 0.
    configuration.predefined = {{"CoreAdapter", 0, 0, 0}};
    root_->start(
        configuration, [this] { fired(addressFires_); }, [this] { fired(routeFires_); });
    adapter_ = root_->networkAdapters().lookup("zelk0");
    ASSERT_NE(adapter_, nullptr);
    adapter_->addEventSink(&listener_);
  }
  // Google Test calls this even when an assertion in SetUp failed, so the adapter may still be
  // null here.
  void TearDown() override {
    if (adapter_ != nullptr) {
      adapter_->removeEventSink(&listener_);
    }
    // The root goes first because its callbacks use mutex_ and changed_. Those are declared after
    // root_ and would otherwise be destroyed before it.
    root_.reset();
  }

  // What the kernel itself says, read apart from the plug-in.
  std::vector<std::wstring> kernelAddresses() {
    // This read bypasses the plug-in's items. A failed read has no value, so value() throws and
    // the test fails instead of seeing an empty list.
    std::vector<std::wstring> out;
    const auto addresses = kernel_->addresses(adapter_->interfaceIndex());
    for (const auto& pair : addresses.value()) {
      out.push_back(pair.first.text);
    }
    return out;
  }
  std::vector<std::wstring> kernelGateways() {
    std::vector<std::wstring> out;
    const auto gateways = kernel_->gateways(adapter_->interfaceIndex());
    for (const auto& gateway : gateways.value()) {
      out.push_back(gateway.text);
    }
    return out;
  }

  // Waits (bounded) for the next fire after `before`, then does on the main
  // thread what the event's subscriber does.
  bool followAddresses(int before) {
    // The caller's count must be from before the write. With before at 0, a report that arrives
    // during the write makes the counter 1, and the wait ends at once because 1 > 0. A count taken
    // after the write could already include that report, and the wait would run out.
    if (!waitFor(addressFires_, before)) {
      return false;
    }
    root_->addressesChanged();
    return true;
  }
  bool followRoutes(int before) {
    if (!waitFor(routeFires_, before)) {
      return false;
    }
    root_->routesChanged();
    return true;
  }
  // Takes a reference so that the counter is read under the lock. Passed by value, it would be
  // copied before the lock is held.
  int count(const int& fires) {
    std::lock_guard lock(mutex_);
    return fires;
  }

  std::unique_ptr<AdapterBackend> kernel_ = makeNetlinkBackend();
  std::unique_ptr<NetworkImpl> root_;
  NetworkAdapter* adapter_ = nullptr;
  Listener listener_;
  std::vector<std::wstring> messages_;
  int addressFires_ = 0;
  int routeFires_ = 0;

 private:
  void fired(int& fires) {
    std::lock_guard lock(mutex_);
    ++fires;
    changed_.notify_all();
  }
  bool waitFor(const int& fires, int before) {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping too, so an event that fired earlier is not missed.
    // After ten seconds without one the result is false and the test fails instead of hanging.
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return fires > before; });
  }

  std::mutex mutex_;
  std::condition_variable changed_;
};

bool contains(const std::vector<std::wstring>& list, const wchar_t* text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

TEST_F(KernelTest, TheAdapterShowsTheKernelsState) {
  // The name comes from the predefined entry for 0, 0, 0 in SetUp, which matches an interface
  // without a PCI location.
  EXPECT_EQ(adapter_->customName(), L"CoreAdapter");
  EXPECT_EQ(adapter_->friendlyName(), L"zelk0");
  EXPECT_EQ(adapter_->description(), L"virtual");
  EXPECT_NE(adapter_->macAddress().text, L"0:0:0:0:0:0");
  // Six pairs of digits and five separators make 12 + 5 = 17 characters.
  EXPECT_EQ(adapter_->macAddress().text.size(), 17u);
  ASSERT_TRUE(adapter_->ipConfigurations().contains("10.77.0.1"));
  EXPECT_EQ(adapter_->ipConfigurations().get("10.77.0.1").subnetMask().text, L"255.255.255.0");
  EXPECT_FALSE(adapter_->isInDHCPMode());
  // The configuration does not ask for the loopback interface, and a lookup that finds nothing
  // returns null.
  EXPECT_EQ(root_->networkAdapters().lookup("lo"), nullptr);
}

TEST_F(KernelTest, AddingAndRemovingAnAddressReachesTheKernelAndComesBack) {
  IPConfigurations& configurations = adapter_->ipConfigurations();
  int before = count(addressFires_);
  ASSERT_TRUE(configurations.addIPAddress(IPv4Address(L"10.77.5.1"), IPv4Address(L"255.255.255.0")));
  // The kernel has the address as soon as the call returns, while the collection waits for the
  // report. The older address must still be there, since the call writes the whole list and would
  // drop whatever that list left out.
  EXPECT_TRUE(contains(kernelAddresses(), L"10.77.5.1"));
  EXPECT_TRUE(contains(kernelAddresses(), L"10.77.0.1"));
  ASSERT_TRUE(followAddresses(before));
  EXPECT_TRUE(configurations.contains("10.77.5.1"));
  // At least one and not exactly one, as a single write may lead to more than one report.
  EXPECT_GE(listener_.ipConfigurationChanges, 1);

  // The count is taken afresh, otherwise the fires of the add would satisfy this wait before the
  // removal was reported.
  before = count(addressFires_);
  ASSERT_TRUE(configurations.removeIPAddress(IPv4Address(L"10.77.5.1")));
  EXPECT_FALSE(contains(kernelAddresses(), L"10.77.5.1"));
  ASSERT_TRUE(followAddresses(before));
  EXPECT_FALSE(configurations.contains("10.77.5.1"));
  EXPECT_TRUE(configurations.contains("10.77.0.1"));

  // A text that is no address changes nothing.
  EXPECT_FALSE(configurations.addIPAddress(IPv4Address(L"10.77.5.2 x"), IPv4Address(L"255.255.255.0")));
  // Comparing the whole list shows both that the refused address is absent and that the earlier
  // removal left the first address in place.
  EXPECT_EQ(kernelAddresses(), std::vector<std::wstring>{L"10.77.0.1"});
}

TEST_F(KernelTest, AddingAndRemovingAGatewayReachesTheKernelAndComesBack) {
  IPGateways& gateways = adapter_->ipGateways();
  int before = count(routeFires_);
  ASSERT_TRUE(gateways.add(IPv4Address(L"10.77.0.254")));
  EXPECT_EQ(kernelGateways(), std::vector<std::wstring>{L"10.77.0.254"});
  ASSERT_TRUE(followRoutes(before));
  EXPECT_TRUE(gateways.contains("10.77.0.254"));
  // Exactly one call: a route report that leaves the gateways as they were does not raise this
  // number.
  EXPECT_EQ(listener_.gatewayChanges, 1);

  before = count(routeFires_);
  ASSERT_TRUE(gateways.remove(IPv4Address(L"10.77.0.254")));
  EXPECT_TRUE(kernelGateways().empty());
  ASSERT_TRUE(followRoutes(before));
  EXPECT_TRUE(gateways.empty());
  EXPECT_EQ(listener_.gatewayChanges, 2);
}

TEST_F(KernelTest, TemporaryAddressesAndTheExistsCode) {
  IPConfigurations& configurations = adapter_->ipConfigurations();
  const IPv4Address address(L"10.77.6.1");
  const IPv4Address mask(L"255.255.255.0");
  // One count serves both adds, because the second finds the address present and changes nothing
  // in the kernel.
  int before = count(addressFires_);
  ASSERT_TRUE(configurations.addTemporaryIPAddress(address, mask));
  EXPECT_TRUE(contains(kernelAddresses(), L"10.77.6.1"));
  // Not an item yet, and the kernel has it: the "exists" code, still true.
  EXPECT_TRUE(configurations.addTemporaryIPAddress(address, mask));
  EXPECT_EQ(messages_.back(),
            L"Could not add temporary IP address! The workgroup or domain name is already in use by another "
            L"computer on the network!");
  ASSERT_TRUE(followAddresses(before));
  before = count(addressFires_);
  // This works only with the handle of the first add, so the second add and its "exists" answer
  // did not discard it.
  ASSERT_TRUE(configurations.removeTemporaryIPAddress(address));
  EXPECT_FALSE(contains(kernelAddresses(), L"10.77.6.1"));
  ASSERT_TRUE(followAddresses(before));
  EXPECT_FALSE(configurations.contains("10.77.6.1"));
}

}  // namespace
}  // namespace network
