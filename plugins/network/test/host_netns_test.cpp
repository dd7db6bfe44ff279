// The plug-in as the host runs it, inside the private network namespace of
// scripts/netns: a program folder with "Network" and the plug-ins it needs,
// over the built configuration with a network.xml that counts the veth
// pair as adapters and names zelk0 "CoreAdapter". An address added through
// the tree reaches the kernel, and the collection follows once the kernel's
// report has come back as "NetworkAddressChangeEvent" on the main thread.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "network/Network.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/program_folder.h"

namespace {

namespace stdfs = std::filesystem;

class Listener final : public network::NetworkAdapterEventSink {
 public:
  int addressReports = 0;
  int changes = 0;
  void ipConfigurationsChanged() override { ++changes; }
  void gatewaysChanged() override {}
  void addressChangeDetected() override { ++addressReports; }
  void routeChangeDetected() override {}
};

class NetworkInTheHost : public testing::Test {
 protected:
  void SetUp() override {
    ZELK_REQUIRE_NETNS();
    program_.write("system/network/network.xml",
                   "<Network><NetworkAdapters><NetworkAdapter><CustomName>CoreAdapter</CustomName>"
                   "<LocationInformation><Bus>0</Bus><Device>0</Device><Function>0</Function></LocationInformation>"
                   "</NetworkAdapter></NetworkAdapters><IncludeLoopback><Value>0</Value></IncludeLoopback>"
                   "<IncludeVirtual><Value>1</Value></IncludeVirtual></Network>");
    host_ = std::make_unique<zelkhost::InProcessHost>(program_.mainDirectory(), L"Ke5k", program_.appDataFolder());
  }
  void TearDown() override {
    if (host_) {
      host_->stop([] { zelktest::pumpMessages(); });
    }
  }

  zelktest::ProgramFolder program_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

TEST_F(NetworkInTheHost, StartsListsTheAdaptersAndFollowsTheKernel) {
  auto* plugin = dynamic_cast<network::ZelkNetwork*>(host_->getPlugin(L"Network"));
  ASSERT_NE(plugin, nullptr) << "the plug-in did not start";
  network::NetworkAdapters& adapters = plugin->network()->networkAdapters();
  network::NetworkAdapter* core = nullptr;
  for (std::size_t i = 0; i < adapters.getCount(); ++i) {
    if (adapters.getAt(i).customName() == L"CoreAdapter") {
      core = &adapters.getAt(i);
      break;
    }
  }
  ASSERT_NE(core, nullptr);
  EXPECT_TRUE(core->getName() == "zelk0" || core->getName() == "zelk1") << core->getName();
  EXPECT_EQ(core->macAddress().text.size(), 17u);
  network::NetworkAdapter& zelk0 = adapters.find("zelk0");
  ASSERT_TRUE(zelk0.ipConfigurations().contains("10.77.0.1"));

  Listener listener;
  zelk0.addEventSink(&listener);
  ASSERT_TRUE(zelk0.ipConfigurations().addIPAddress(network::IPv4Address(L"10.77.8.1"),
                                                    network::IPv4Address(L"255.255.255.0")));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return zelk0.ipConfigurations().contains("10.77.8.1"); }));
  EXPECT_GE(listener.addressReports, 1);
  EXPECT_GE(listener.changes, 1);
  EXPECT_TRUE(zelk0.hasIPAddress(network::IPv4Address(L"10.77.8.1")));
  zelk0.removeEventSink(&listener);
}

}  // namespace
