// The adapters over the scripted system: discovery and naming, the merge of
// reported addresses and gateways into the collections with the listener
// calls, and the whole-list writes of the collections.

#include <gtest/gtest.h>

#include "network_fixture.h"
#include "platform/text.h"
#include "zelk/Exception.h"

namespace network::test {
namespace {

// Scripts one wired interface with index 2, one address and one gateway, starts the root over it,
// and then checks three places: the adapter's collections, the lists the fake system recorded and
// the messages posted. Two paths run through the tests. A report is played by changing the fake's
// maps and calling addressesChanged() or routesChanged() on the root, which merges it into the
// items and calls the sink. A write goes from a collection to the fake and leaves the items alone
// until such a report follows.
class AdapterTest : public NetworkFixture {
 protected:
  // The fake is filled before start(), because discovery reads it there. The sink joins
  // afterwards, since adapter() needs the started root, so sink.calls is still empty when a test
  // body begins.
  void SetUp() override {
    backend->linkList = {ethernet(2, "enp1s0", 1, 8, 0)};
    backend->addressMap[2] = {pair(L"192.168.1.5", L"255.255.255.0")};
    backend->gatewayMap[2] = {IPv4Address(L"192.168.1.1")};
    start();
    adapter().addEventSink(&sink);
  }

  // Returns the item names in the collection's own order, so a comparison with a list also checks
  // the order. The caller owns the iterator that iterator() returns, hence the unique_ptr.
  std::vector<std::string> names(const zelk::GenericDynamicCollection& collection) {
    std::vector<std::string> out;
    std::unique_ptr<zelk::GenericDynamicCollectionConstIterator> it(collection.iterator());
    for (; !it->atEnd(); it->next()) {
      out.push_back(it->current()->getName());
    }
    return out;
  }

  RecordingSink sink;
};

TEST_F(AdapterTest, TheAdapterCarriesItsAttributesAndCollections) {
  NetworkAdapter& item = adapter();
  EXPECT_EQ(item.getName(), "enp1s0");
  const char* expected[] = {"MACAddress", "CustomName", "FriendlyName", "Description", "RegistryInfo"};
  ASSERT_EQ(item.getAttributes().getCount(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(item.getAttributes().getAt(i).getName(), expected[i]);
  }
  EXPECT_EQ(item.getAttributes().find("MACAddress").getValueAsString(), L"00:1A:2B:3C:4D:5E");
  // The last byte is the hexadecimal 5E of the text above: 5 * 16 + 14 = 94.
  EXPECT_EQ(item.macAddress().bytes[5], 94);
  EXPECT_EQ(item.friendlyName(), L"enp1s0");
  EXPECT_EQ(item.description(), L"e1000e");
  EXPECT_EQ(item.customName(), L"");
  // Bus 1, device 8 and function 0 are the numbers SetUp gave the link.
  EXPECT_EQ(item.getAttributes().find("RegistryInfo").getValueAsString(), L"Bus(1), Device(8), Function(0)");
  EXPECT_EQ(item.interfaceIndex(), 2u);
  EXPECT_EQ(names(item.ipConfigurations()), std::vector<std::string>{"192.168.1.5"});
  EXPECT_EQ(item.ipConfigurations().get("192.168.1.5").subnetMask().text, L"255.255.255.0");
  EXPECT_EQ(item.ipConfigurations().get("192.168.1.5").getAttributes().getCount(), 2u);
  EXPECT_EQ(names(item.ipGateways()), std::vector<std::string>{"192.168.1.1"});
  EXPECT_EQ(item.getDynamicCollection(0).name(), "IPConfigurations");
  EXPECT_EQ(item.getDynamicCollection(1).name(), "IPGateways");
  // There are two dynamic collections, at 0 and 1, so 2 is the first index past the end. The
  // adapter has no static collection, so index 0 already throws there.
  EXPECT_THROW(item.getDynamicCollection(2), zelk::InvalidIndexException);
  EXPECT_THROW(item.getCollection(0), zelk::InvalidIndexException);
  EXPECT_TRUE(item.hasIPAddress(IPv4Address(L"192.168.1.5")));
  // Addresses are matched by their text and not by their numeric value, so the same address with
  // padded zeros is not found.
  EXPECT_FALSE(item.hasIPAddress(IPv4Address(L"192.168.001.5")));
}

TEST_F(AdapterTest, AnAddressChangeTellsTheListenersThenFollowsTheSystem) {
  // The new address stands first in the report but ends up last in the collection: an item that
  // stays keeps its place and a new one is appended. Both listener calls come from this one
  // report, the detection first.
  backend->addressMap[2] = {pair(L"10.0.0.1", L"255.0.0.0"), pair(L"192.168.1.5", L"255.255.0.0")};
  root->addressesChanged();
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"addressChangeDetected", "ipConfigurationsChanged"}));
  EXPECT_EQ(names(adapter().ipConfigurations()), (std::vector<std::string>{"192.168.1.5", "10.0.0.1"}));
  // Only the mask changed for 192.168.1.5: the item keeps the old one.
  EXPECT_EQ(adapter().ipConfigurations().get("192.168.1.5").subnetMask().text, L"255.255.255.0");

  sink.calls.clear();
  // The same report again adds and removes nothing, so the listeners hear that something was
  // detected but not that the items changed.
  root->addressesChanged();
  EXPECT_EQ(sink.calls, std::vector<std::string>{"addressChangeDetected"});

  // With this flag set, an address report that changes nothing still ends in
  // ipConfigurationsChanged.
  adapter().setAlwaysNotify();
  sink.calls.clear();
  root->addressesChanged();
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"addressChangeDetected", "ipConfigurationsChanged"}));

  // An empty list is a successful answer and empties the collection. A read that fails is
  // different and leaves the items as they are.
  backend->addressMap[2] = {};
  sink.calls.clear();
  root->addressesChanged();
  EXPECT_TRUE(adapter().ipConfigurations().empty());
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"addressChangeDetected", "ipConfigurationsChanged"}));
}

TEST_F(AdapterTest, ARouteChangeFollowsTheGatewaysAndTellsOnlyOnAChange) {
  // The old gateway is missing from the report and the new one is not yet an item, so a single
  // merge removes one and adds the other, with one gatewaysChanged for both.
  backend->gatewayMap[2] = {IPv4Address(L"192.168.1.254")};
  root->routesChanged();
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"routeChangeDetected", "gatewaysChanged"}));
  EXPECT_EQ(names(adapter().ipGateways()), std::vector<std::string>{"192.168.1.254"});
  EXPECT_EQ(adapter().ipGateways().get("192.168.1.254").getAttributes().find("IPGateway").getValueAsString(),
            L"192.168.1.254");
  sink.calls.clear();
  // The flag reaches address reports only: an unchanged gateway list stays silent even when it is
  // set.
  adapter().setAlwaysNotify();
  root->routesChanged();
  EXPECT_EQ(sink.calls, std::vector<std::string>{"routeChangeDetected"});
}

TEST_F(AdapterTest, AnUnreachableSystemChangesNothingAndSaysSo) {
  // From here the fake answers reads with no value instead of an empty list. Each collection must
  // keep its one item, and the sink hears of the detection but of no change.
  backend->reachable = false;
  root->addressesChanged();
  root->routesChanged();
  // A DHCP state that cannot be read counts as off, and the failure shows only in the posted
  // message. That message comes last because the three reads run in this order.
  EXPECT_FALSE(adapter().isInDHCPMode());
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"addressChangeDetected", "routeChangeDetected"}));
  EXPECT_EQ(adapter().ipConfigurations().size(), 1u);
  EXPECT_EQ(adapter().ipGateways().size(), 1u);
  EXPECT_EQ(texts(), (std::vector<std::wstring>{
                         L"WMI Service not available - could not initialise IP configurations!",
                         L"WMI Service not available - could not initialise gateway configurations!",
                         L"Could not retrieve \"DHCPEnabled\" value!"}));
}

TEST_F(AdapterTest, SinksAreHeldOnce) {
  // SetUp has already added this sink. A second entry would make the one notification below count
  // twice.
  adapter().addEventSink(&sink);
  adapter().notifyRouteChange();
  EXPECT_EQ(sink.calls.size(), 1u);
  adapter().removeEventSink(&sink);
  // Removing a sink that is no longer held does nothing, and the count stays at 1 because the
  // second notification reaches nobody.
  adapter().removeEventSink(&sink);
  adapter().notifyRouteChange();
  EXPECT_EQ(sink.calls.size(), 1u);
}

TEST_F(AdapterTest, SetCustomNameChangesTheAttributeOnly) {
  adapter().setCustomName(L"LumnetAdapter");
  EXPECT_EQ(adapter().customName(), L"LumnetAdapter");
  // The record the root keeps for this adapter still has its empty name, so the new name lives in
  // the adapter's attribute alone.
  EXPECT_EQ(root->records()[0].customName, "");
}

TEST_F(AdapterTest, PermanentAddressesAreWrittenAsTheWholeList) {
  IPConfigurations& configurations = adapter().ipConfigurations();
  // Adding an existing address moves it to the end with the new mask.
  backend->addressMap[2] = {pair(L"192.168.1.5", L"255.255.255.0"), pair(L"10.0.0.1", L"255.0.0.0")};
  root->addressesChanged();
  ASSERT_TRUE(configurations.addIPAddress(IPv4Address(L"192.168.1.5"), IPv4Address(L"255.255.0.0")));
  ASSERT_EQ(backend->addressWrites.size(), 1u);
  // This reference points into addressWrites, so it is used up before the next write, which may
  // move the vector's elements.
  const auto& written = backend->addressWrites.back();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].first.text, L"10.0.0.1");
  EXPECT_EQ(written[1].first.text, L"192.168.1.5");
  EXPECT_EQ(written[1].second.text, L"255.255.0.0");
  // The items follow only the system's report.
  EXPECT_EQ(configurations.get("192.168.1.5").subnetMask().text, L"255.255.255.0");

  // An address that is not in the collection is refused before the system is asked. The count of 2
  // below shows it: one write for the add and one for the removal that succeeds. The refusal posts
  // no message either.
  EXPECT_FALSE(configurations.removeIPAddress(IPv4Address(L"10.0.0.9")));
  EXPECT_TRUE(configurations.removeIPAddress(IPv4Address(L"10.0.0.1")));
  EXPECT_EQ(backend->addressWrites.back().size(), 1u);
  EXPECT_EQ(backend->addressWrites.size(), 2u);
  EXPECT_TRUE(texts().empty());
}

TEST_F(AdapterTest, InvalidTextsAreRefusedBeforeAnythingChanges) {
  IPConfigurations& configurations = adapter().ipConfigurations();
  // The three texts fail in different ways: words after a complete address, a command after a
  // separator, and a first number above 255. The add calls of both collections must refuse them
  // before the fake records anything.
  for (const wchar_t* bad : {L"1.2.3.4 x", L"1.2.3.4;reboot", L"300.1.2.3"}) {
    EXPECT_FALSE(configurations.addIPAddress(IPv4Address(bad), IPv4Address(L"255.255.255.0"))) << bad;
    EXPECT_FALSE(configurations.addTemporaryIPAddress(IPv4Address(bad), IPv4Address(L"255.255.255.0"))) << bad;
    EXPECT_FALSE(adapter().ipGateways().add(IPv4Address(bad))) << bad;
  }
  // Here the address is valid and the mask is not: a zero byte stands between two full ones, so
  // its set bits are not one unbroken run from the left.
  EXPECT_FALSE(configurations.addIPAddress(IPv4Address(L"10.0.0.1"), IPv4Address(L"255.0.255.0")));
  // No result is checked for this call, so the empty write lists below are what show that it was
  // refused.
  adapter().setStatic(IPv4Address(L"1.2.3.4 x"), IPv4Address(L"255.255.255.0"));
  EXPECT_TRUE(backend->addressWrites.empty());
  EXPECT_TRUE(backend->gatewayWrites.empty());
  EXPECT_TRUE(backend->temporaryAdds.empty());
  // The first refused call posts two messages: the reason with the text in quotes, then the
  // general failure of the operation.
  EXPECT_EQ(texts().front(), L"Invalid IPv4 address \"1.2.3.4 x\": nothing was changed.");
  EXPECT_EQ(texts()[1], L"Could not add IP address!");
}

TEST_F(AdapterTest, ARefusedWriteIsReportedAsAFailure) {
  // The fake still records a refused write but returns false and keeps its maps. Each of the two
  // calls then posts two messages, one for the write that failed and one for the operation that
  // needed it.
  backend->refuseWrites = true;
  EXPECT_FALSE(adapter().ipConfigurations().addIPAddress(IPv4Address(L"10.0.0.1"), IPv4Address(L"255.0.0.0")));
  EXPECT_FALSE(adapter().ipGateways().add(IPv4Address(L"192.168.1.254")));
  EXPECT_EQ(texts(), (std::vector<std::wstring>{L"could not enable static IP!", L"Could not add IP address!",
                                                L"could not set gateway!", L"Could not add gateway!"}));
}

TEST_F(AdapterTest, TemporaryAddressesKeepTheirHandles) {
  IPConfigurations& configurations = adapter().ipConfigurations();
  const IPv4Address added(L"10.1.1.1");
  const IPv4Address mask(L"255.255.255.0");
  // Already an item: nothing to do.
  EXPECT_TRUE(configurations.addTemporaryIPAddress(IPv4Address(L"192.168.1.5"), mask));
  // The call above succeeded without reaching the system, because the address was an item already.
  EXPECT_TRUE(backend->temporaryAdds.empty());

  // The fake accepts the address but does not put it in addressMap, so the test must play the
  // system's report itself before the address becomes an item.
  ASSERT_TRUE(configurations.addTemporaryIPAddress(added, mask));
  // Not an item yet: it cannot be removed this way.
  EXPECT_FALSE(configurations.removeTemporaryIPAddress(added));
  backend->addressMap[2].push_back(pair(L"10.1.1.1", L"255.255.255.0"));
  root->addressesChanged();
  // Removal needs both an item and a kept handle. The add left the handle and the report has now
  // made the item.
  EXPECT_TRUE(configurations.removeTemporaryIPAddress(added));
  // One entry shows that the removal refused earlier never reached the system.
  EXPECT_EQ(backend->temporaryDeletes, std::vector<std::wstring>{L"10.1.1.1"});
  // The address present at start has its handle from discovery.
  EXPECT_TRUE(configurations.removeTemporaryIPAddress(IPv4Address(L"192.168.1.5")));
}

TEST_F(AdapterTest, TemporaryAddressCodesKeepTheirMeanings) {
  IPConfigurations& configurations = adapter().ipConfigurations();
  const IPv4Address mask(L"255.255.255.0");
  // An address that exists already counts as success for the caller, yet a message is posted for
  // it.
  backend->addResult = kResultExists;
  EXPECT_TRUE(configurations.addTemporaryIPAddress(IPv4Address(L"10.1.1.2"), mask));
  backend->addResult = kResultAccessDenied;
  EXPECT_FALSE(configurations.addTemporaryIPAddress(IPv4Address(L"10.1.1.3"), mask));
  // A code with no meaning of its own ends in the general message, without a reason after it.
  backend->addResult = 22;
  EXPECT_FALSE(configurations.addTemporaryIPAddress(IPv4Address(L"10.1.1.4"), mask));
  backend->deleteResult = kResultAccessDenied;
  EXPECT_FALSE(configurations.removeTemporaryIPAddress(IPv4Address(L"192.168.1.5")));
  EXPECT_EQ(texts(), (std::vector<std::wstring>{
                         L"Could not add temporary IP address! The workgroup or domain name is already in use by "
                         L"another computer on the network!",
                         L"Could not add temporary IP address! ACCESS DENIED!", L"Could not add temporary IP address!",
                         L"Could not remove temporary IP address! ACCESS DENIED!"}));
  // 1221 kept no handle.
  backend->addressMap[2].push_back(pair(L"10.1.1.2", L"255.255.255.0"));
  // The report makes the address an item, so only the missing handle can be why the removal below
  // fails.
  root->addressesChanged();
  EXPECT_FALSE(configurations.removeTemporaryIPAddress(IPv4Address(L"10.1.1.2")));
}

TEST_F(AdapterTest, GatewaysAreWrittenAsTheWholeList) {
  IPGateways& gateways = adapter().ipGateways();
  // Adding the gateway that is already there writes a list of one, so it is not doubled.
  ASSERT_TRUE(gateways.add(IPv4Address(L"192.168.1.1")));
  EXPECT_EQ(backend->gatewayWrites.back().size(), 1u);
  ASSERT_TRUE(gateways.add(IPv4Address(L"192.168.1.2")));
  EXPECT_EQ(backend->gatewayWrites.back().size(), 2u);
  EXPECT_EQ(gateways.size(), 1u);  // items follow the report only
  // The match is by text here too, so the padded form is not found and nothing is written. The
  // final count of 3 covers the two adds and the one removal.
  EXPECT_FALSE(gateways.remove(IPv4Address(L"192.168.001.1")));
  EXPECT_TRUE(gateways.remove(IPv4Address(L"192.168.1.1")));
  EXPECT_TRUE(backend->gatewayWrites.back().empty());
  EXPECT_EQ(backend->gatewayWrites.size(), 3u);
}

TEST_F(AdapterTest, TheNetworkThreadRunsTheSlowOperationsAndFiresTheChanges) {
  adapter().setStaticAsync(IPv4Address(L"10.9.9.9"), IPv4Address(L"255.255.255.0"));
  adapter().setDHCPAsync();
  adapter().releaseDHCPAsync();
  // One report carries both kinds of change. waitForFire looks through everything fired so far, so
  // the order in which the two events arrive does not matter.
  backend->reportChange(true, true);
  ASSERT_TRUE(waitForFire("address"));
  ASSERT_TRUE(waitForFire("route"));
  // Stopping the thread waits for the work it was handed.
  root->stopThread();
  // With the thread stopped, nothing writes to the recorded lists any more, so the lines below
  // read them without the fake's lock. The runs stand in the order of the calls: the request for a
  // lease, then its release with -r.
  ASSERT_EQ(backend->dhcpRunCount(), 2u);
  EXPECT_EQ(backend->dhcpRuns[0], std::vector<std::wstring>{L"enp1s0"});
  EXPECT_EQ(backend->dhcpRuns[1], (std::vector<std::wstring>{L"-r", L"enp1s0"}));
  // The single address write belongs to setStaticAsync, so neither DHCP call wrote an address
  // list.
  ASSERT_EQ(backend->addressWrites.size(), 1u);
  EXPECT_EQ(backend->addressWrites[0][0].first.text, L"10.9.9.9");
}

}  // namespace
}  // namespace network::test
