// The core reached through the network adapter "CoreAdapter": the TCP driver
// in the host with the real Network plug-in, inside the pair of namespaces of
// scripts/netns --pair. The program folder's network.xml names the veth end
// zelk0 "CoreAdapter"; the simulated core runs in the second namespace, behind
// zelk1, on an address outside the pair's subnet, so that nothing but the
// driver's host route over the adapter leads to it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "coresim/CoreSimulator.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/host_log.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/program_process.h"
#include "zelktest/scratch_folder.h"

using namespace zelktest;
using coresim::CoreSimulator;

namespace {

using namespace std::chrono_literals;

constexpr char kCoreAddress[] = "10.77.1.2";
constexpr char kExtraAddress[] = "10.77.8.1";  // a second address for the adapter

const char* const kServices[] = {"UdpSystemStatusService", "SystemStatusService", "DownloadService", "MeterService",
                                 "ParameterService",       "Q47BackService",      "Q47Service"};

// What a command prints on its standard output.
std::string commandOutput(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
  }
  return text;
}

// The kernel's IPv4 routes to the core's address alone.
std::string hostRoutesToTheCore() { return commandOutput("ip -4 route show " + std::string(kCoreAddress) + "/32"); }

class CoreBehindTheAdapter : public testing::Test {
 protected:
  void SetUp() override {
    ZELK_REQUIRE_NETNS();
    const char* peer = std::getenv("ZELK_NETNS_PEER_PID");
    ASSERT_NE(peer, nullptr) << "not run with the second namespace (--pair)";
    ASSERT_EQ(std::system(("nsenter --target " + std::string(peer) + " --net ip addr replace " + kCoreAddress +
                           "/32 dev zelk1").c_str()),
              0);

    const stdfs::path out = std::getenv("ZELK_OUT_DIR");
    makeProgramFolder(out, program(), {});
    replaceFile(program() / "system" / "network" / "network.xml",
                "<Network><NetworkAdapters><NetworkAdapter><CustomName>CoreAdapter</CustomName>"
                "<LocationInformation><Bus>0</Bus><Device>0</Device><Function>0</Function></LocationInformation>"
                "</NetworkAdapter></NetworkAdapters><IncludeLoopback><Value>0</Value></IncludeLoopback>"
                "<IncludeVirtual><Value>1</Value></IncludeVirtual></Network>");
    replaceFile(program() / "system" / "Core" / "HardwareSettings.xml",
                std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<HardwareSettings>\n  <IP-Address>") +
                    kCoreAddress + "</IP-Address>\n  <TryConnectTime>1500</TryConnectTime>\n</HardwareSettings>\n");

    // The core's sockets are made in the second namespace; its thread
    // serves them from there.
    CoreSimulator::Options options;
    options.address = 0x0A4D0102;  // 10.77.1.2
    simulator_ = std::make_unique<CoreSimulator>(options);
    bool started = false;
    std::string why = "the second namespace cannot be entered";
    std::thread([&] { started = zelktest::enterPeerNamespace() && simulator_->start(&why); }).join();
    ASSERT_TRUE(started) << why;
  }
  // The route and an added address outlive the host; the next case starts
  // without them.
  void TearDown() override {
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
    host_.reset();
    simulator_.reset();
    static_cast<void>(std::system(("ip route del " + std::string(kCoreAddress) + "/32 2>/dev/null").c_str()));
    static_cast<void>(std::system(("ip addr del " + std::string(kExtraAddress) + "/24 dev zelk0 2>/dev/null").c_str()));
  }

  void startHost() {
    host_ = std::make_unique<zelkhost::InProcessHost>(plat::fromUtf8(program().string()), L"Di6",
                                                      scratch_.path() / "appdata", zelktest::testHostLog(),
                                                      zelkhost::PluginStarted{}, zelkhost::StartSwitch::splash);
    ASSERT_EQ(host_->stateOf(L"Network"), zelkhost::PluginState::loaded);
    ASSERT_EQ(host_->stateOf(L"CoreDriverTCP"), zelkhost::PluginState::loaded);
  }
  zelk::Attribute* coreStatus(const std::string& name) {
    return host_->getAttribute("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\" + name);
  }
  bool everyServiceStarted() {
    for (const char* service : kServices) {
      const zelk::Attribute* state = coreStatus(service);
      if (state == nullptr || state->getValueAsString() != L"Started") return false;
    }
    return true;
  }
  stdfs::path program() const { return scratch_.path() / "program"; }

  zelktest::ScratchFolder scratch_{"coredrivertcp-adapter"};
  std::unique_ptr<CoreSimulator> simulator_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

// One started host serves both: the route at the start, then a change of the
// adapter's addresses, which adds the route again, as after a configuration
// change that took it away.
TEST_F(CoreBehindTheAdapter, TheDriversHostRouteOverTheAdapterLeadsToTheCoreAndFollowsAnAddressChange) {
  EXPECT_EQ(hostRoutesToTheCore(), "");
  EXPECT_NE(commandOutput(std::string("ip -4 route get ") + kCoreAddress + " 2>&1").find("unreachable"),
            std::string::npos)
      << "the core is reachable before the driver's route";

  startHost();
  const std::string route = hostRoutesToTheCore();
  EXPECT_NE(route.find(std::string(kCoreAddress) + " dev zelk0 "), std::string::npos) << route;
  EXPECT_NE(route.find(" scope link "), std::string::npos) << route;
  EXPECT_NE(route.find(" src 10.77.0.1 "), std::string::npos) << route;
  EXPECT_NE(route.find(" metric 1"), std::string::npos) << route;

  EXPECT_TRUE(zelktest::pumpUntil([&] { return everyServiceStarted(); }, 30s));
  for (const char* service : kServices) {
    EXPECT_EQ(coreStatus(service)->getValueAsString(), L"Started") << service;
  }
  EXPECT_TRUE(zelktest::pumpUntil([&] { return coreStatus("Status")->getValueAsLong() == 1; }, 5s));
  const auto announced = simulator_->announcedAddresses();
  EXPECT_EQ(announced, std::vector<std::uint32_t>{0x0A4D0001}) << "the address on the core's adapter, 10.77.0.1";
  EXPECT_GE(simulator_->connectionsAccepted(coresim::q47), 1U);

  ASSERT_NE(hostRoutesToTheCore(), "");
  ASSERT_EQ(std::system((std::string("ip route del ") + kCoreAddress + "/32 dev zelk0").c_str()), 0);
  ASSERT_EQ(hostRoutesToTheCore(), "");

  ASSERT_EQ(std::system(("ip addr add " + std::string(kExtraAddress) + "/24 dev zelk0").c_str()), 0);
  EXPECT_TRUE(zelktest::pumpUntil([&] { return hostRoutesToTheCore().find(" dev zelk0 ") != std::string::npos; }, 10s))
      << "no route to the core after the address change";
}

}  // namespace
