// Online mode with the real Network plug-in, inside the private network
// namespace of scripts/netns (its veth pair zelk0/zelk1, one of them named
// "CoreAdapter" by the test's network.xml): going online puts the console
// address with a /24 mask on the adapter and "Mode" becomes 1; the next
// request takes it off again; an address that is no dotted IPv4 address is
// refused with its message and never reaches the adapter.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "OnlineMode.h"
#include "network/Network.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelk/Exception.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/program_folder.h"

namespace {

// Runs OnlineMode against a host in this process, whose network plug-in sees the namespace's
// adapters. Errors are collected in a vector instead of a message log.
class OnlineModeInTheNamespace : public testing::Test {
 protected:
  void SetUp() override {
    // A failure here is fatal, so the test body is skipped, yet TearDown still runs.
    try {
      setUpInTheNamespace();
    } catch (const zelk::Exception& failure) {
      FAIL() << plat::toUtf8(failure.getMessage());
    }
  }

  // A function of its own because the ASSERT macros return from the function they stand in, and so
  // that SetUp can catch what is thrown on the way.
  void setUpInTheNamespace() {
    ZELK_REQUIRE_NETNS();
    // Written before the host is built on this folder, since adapter finds its adapter by the
    // custom name given here.
    program.write("system/network/network.xml",
                  "<Network><NetworkAdapters><NetworkAdapter><CustomName>CoreAdapter</CustomName>"
                  "<LocationInformation><Bus>0</Bus><Device>0</Device><Function>0</Function></LocationInformation>"
                  "</NetworkAdapter></NetworkAdapters><IncludeLoopback><Value>0</Value></IncludeLoopback>"
                  "<IncludeVirtual><Value>1</Value></IncludeVirtual></Network>");
    host = std::make_unique<zelkhost::InProcessHost>(program.mainDirectory(), L"Ke5k", program.appDataFolder());
    status = status::findStatus(host->plugins());
    network = network::findNetwork(host->plugins());
    ASSERT_NE(status, nullptr);
    ASSERT_NE(network, nullptr);
    attribute("IP Address").setValue(std::wstring(L"10.77.9.5"));
    online = std::make_unique<tactronixemulation::OnlineMode>(
        *status, *network, [this](const std::wstring& text) { errors.push_back(text); });
  }

  void TearDown() override {
    // OnlineMode goes first: its destructor may still have to remove the address, which needs the
    // host's network. The host is null when the setup ended early.
    online.reset();
    if (host) host->stop([] { zelktest::pumpMessages(); });
  }

  zelk::Attribute& attribute(const char* name) {
    return status->categories().find("Offline Editor").parameters().find("Status").getAttributes().find(name);
  }
  // The adapter the configuration names "CoreAdapter" (zelk0 or zelk1).
  network::NetworkAdapter& adapter() {
    network::NetworkAdapters& adapters = network->networkAdapters();
    for (std::size_t i = 0; i < adapters.getCount(); ++i) {
      if (adapters.getAt(i).customName() == L"CoreAdapter") return adapters.getAt(i);
    }
    // Throwing ends the test with a clear reason, as there is no adapter a reference could be
    // returned to.
    throw std::logic_error("no adapter is named CoreAdapter");
  }
  // Whether an adapter besides it holds the address.
  bool anotherHolds(const char* address) {
    network::NetworkAdapters& adapters = network->networkAdapters();
    for (std::size_t i = 0; i < adapters.getCount(); ++i) {
      network::NetworkAdapter& other = adapters.getAt(i);
      // Compared by address, so the configured adapter itself does not count as another holder.
      if (&other != &adapter() && other.ipConfigurations().contains(address)) return true;
    }
    return false;
  }
  bool holds(const char* address) { return adapter().ipConfigurations().contains(address); }

  zelktest::ProgramFolder program;
  std::unique_ptr<zelkhost::InProcessHost> host;
  status::Status* status = nullptr;
  network::Network* network = nullptr;
  std::vector<std::wstring> errors;
  // Declared last and so destroyed first, before the errors its reporter writes to and the host it
  // works on.
  std::unique_ptr<tactronixemulation::OnlineMode> online;
};

TEST_F(OnlineModeInTheNamespace, ARequestPutsTheConsoleAddressOnTheAdapterAndTheNextTakesItOff) {
  EXPECT_EQ(attribute("Mode").getValueAsLong(), 0) << "offline at first";
  attribute("Request Mode Change").setValue(std::int32_t{0});
  EXPECT_EQ(attribute("Mode").getValueAsLong(), 0) << "0 asks for nothing";

  // "Mode" is checked without pumping because the change happens inside the notification; the
  // adapter's list of addresses is waited for.
  attribute("Request Mode Change").setValue(std::int32_t{1});
  EXPECT_EQ(attribute("Mode").getValueAsLong(), 1);
  EXPECT_EQ(attribute("Request Mode Change").getValueAsLong(), 0);
  // Fatal, because the mask on the next line is read from the entry for this address.
  ASSERT_TRUE(zelktest::pumpUntil([&] { return holds("10.77.9.5"); }));
  EXPECT_EQ(adapter().ipConfigurations().get("10.77.9.5").subnetMask().text, L"255.255.255.0");
  EXPECT_FALSE(anotherHolds("10.77.9.5"));

  // The same value as before now asks for the opposite: the direction follows from "Mode", not
  // from the request.
  attribute("Request Mode Change").setValue(std::int32_t{1});
  EXPECT_EQ(attribute("Mode").getValueAsLong(), 0);
  EXPECT_TRUE(zelktest::pumpUntil([&] { return !holds("10.77.9.5"); }));
  EXPECT_TRUE(errors.empty());
}

TEST_F(OnlineModeInTheNamespace, AnAddressThatIsNoDottedIPv4AddressIsRefused) {
  // One number too few, a number above 255, and a valid address followed by more text.
  for (const wchar_t* address : {L"1.2.3", L"10.77.9.300", L"10.77.9.5 ; reboot"}) {
    attribute("IP Address").setValue(std::wstring(address));
    attribute("Request Mode Change").setValue(std::int32_t{1});
    EXPECT_EQ(attribute("Mode").getValueAsLong(), 0) << plat::toUtf8(address);
    EXPECT_EQ(attribute("Request Mode Change").getValueAsLong(), 0);
  }
  // Fatal, since errors[0] is read next; each of the three refusals must have reported exactly
  // once between them.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], L"The console address \"1.2.3\" is not an IPv4 address; the PC stays offline.");
  EXPECT_FALSE(holds("0.0.0.0"));
}

TEST_F(OnlineModeInTheNamespace, OnlineAtTheEndTheAddressIsRemoved) {
  attribute("Request Mode Change").setValue(std::int32_t{1});
  // Fatal, because the last check would also pass for an address that was never added.
  ASSERT_TRUE(zelktest::pumpUntil([&] { return holds("10.77.9.5"); }));
  // Destroyed while the host still runs, so the removal can be watched; the reset in TearDown then
  // finds nothing left to do.
  online.reset();
  EXPECT_TRUE(zelktest::pumpUntil([&] { return !holds("10.77.9.5"); }));
}

}  // namespace
