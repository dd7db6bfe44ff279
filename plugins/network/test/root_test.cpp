// The root and the plug-in object: discovery rules, predefined names, the
// root's collection and the plug-in's contract before start.

#include <gtest/gtest.h>

#include <fstream>

#include "Configuration.h"
#include "network_fixture.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/Plugin.h"
#include "xml/XmlService.h"
#include "zelk/SearchImpl.h"
#include "zelktest/scratch_folder.h"

extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace network::test {
namespace {

class RootTest : public NetworkFixture {};

TEST_F(RootTest, DiscoveryKeepsWiredAndWirelessAdaptersAndLoopbackOnRequest) {
  LinkInfo loopback;
  loopback.index = 1;
  loopback.name = "lo";
  loopback.loopback = true;
  LinkInfo veth = ethernet(4, "veth0");
  veth.hasDevice = false;
  LinkInfo tunnel;
  tunnel.index = 5;
  tunnel.name = "tun0";
  backend->linkList = {loopback, ethernet(2, "enp1s0"), ethernet(3, "wlp2s0"), veth, tunnel};
  NetworkConfiguration configuration;
  configuration.includeLoopback = true;
  start(configuration);
  ASSERT_EQ(root->networkAdapters().getCount(), 3u);
  EXPECT_EQ(root->networkAdapters().getAt(0).getName(), "lo");
  EXPECT_EQ(root->networkAdapters().getAt(2).getName(), "wlp2s0");
}

TEST_F(RootTest, PredefinedAdaptersAreNamedByTheirFirstMatchingLocation) {
  backend->linkList = {ethernet(2, "enp0s25", 0, 25, 0), ethernet(3, "enp1s0", 1, 0, 0), ethernet(4, "enp2s0", 2, 0, 0)};
  NetworkConfiguration configuration;
  configuration.predefined = {{"CoreAdapter", 1, 0, 0}, {"LumnetAdapter", 0, 25, 0}, {"Other", 1, 0, 0}};
  plat::DebugOutputCapture trace;
  start(configuration);
  EXPECT_NE(trace.text().find(L"Network: Found predefined adapter : CoreAdapter\nBus(1), Device(0), Function(0)\n"),
            std::wstring::npos)
      << trace.text();
  EXPECT_EQ(trace.text().find(L"No predefined"), std::wstring::npos);
  EXPECT_EQ(adapter(0).customName(), L"LumnetAdapter");
  EXPECT_EQ(adapter(1).customName(), L"CoreAdapter");
  EXPECT_EQ(adapter(2).customName(), L"");
  EXPECT_NE(root->networkAdapters().lookup("enp1s0"), nullptr);
}

TEST_F(RootTest, TheRootHasOneCollection) {
  plat::DebugOutputCapture trace;
  start();
  EXPECT_EQ(trace.text(), L"Network: No predefined network adapter found !\n");
  EXPECT_EQ(root->getName(), "Network");
  EXPECT_EQ(root->getCollectionCount(), 1u);
  EXPECT_EQ(root->getCollection(0).getName(), "NetworkAdapters");
  EXPECT_THROW(root->getCollection(1), zelk::InvalidIndexException);
  ASSERT_NE(root->chooseNetworkAdapterDialog(), nullptr);
  EXPECT_EQ(root->chooseNetworkAdapterDialog()->selectedIndex(), -1);
  EXPECT_EQ(root->networkAdapters().getCount(), 0u);
}

TEST(ConfigurationTest, TheShippedFileNamesTheAdaptersOfEachModel) {
  const std::unique_ptr<xml::XmlService> factory = xml::createXmlService(L"Ke5k");
  zelktest::ScratchFolder folder("network-config");
  std::filesystem::create_directories(folder.path() / "system" / "network");
  std::filesystem::copy_file(std::filesystem::path(std::getenv("ZELK_OUT_DIR")) / "system" / "network" / "network.xml",
                             folder.path() / "system" / "network" / "network.xml");
  std::vector<std::wstring> posted;
  const MessagePoster post = [&](std::int32_t, const std::wstring&, const std::wstring& text) {
    posted.push_back(text);
  };
  const NetworkConfiguration configuration = readConfiguration(*factory, plat::fromUtf8(folder.text()), post);
  EXPECT_TRUE(posted.empty());
  ASSERT_EQ(configuration.predefined.size(), 2u);
  EXPECT_EQ(configuration.predefined[0].customName, "CoreAdapter");
  EXPECT_EQ(configuration.predefined[0].bus, 1);
  EXPECT_EQ(configuration.predefined[1].customName, "LumnetAdapter");
  EXPECT_EQ(configuration.predefined[1].device, 25);
  EXPECT_FALSE(configuration.includeLoopback);
  EXPECT_EQ(configuration.dhcpClient, L"/sbin/dhclient");

  const NetworkConfiguration missing = readConfiguration(*factory, L"/nonexistent-network-folder", post);
  EXPECT_TRUE(missing.predefined.empty());
  EXPECT_EQ(posted.size(), 1u);
}

TEST(PluginTest, ThePluginBeforeStart) {
  zelk::Plugin* plugin = nullptr;
  GetPlugin(&plugin);
  ASSERT_NE(plugin, nullptr);
  auto* network = dynamic_cast<ZelkNetwork*>(plugin);
  ASSERT_NE(network, nullptr);
  EXPECT_EQ(plugin->name(), L"Network");
  EXPECT_EQ(network->network(), nullptr);
  EXPECT_EQ(plugin->getRoot(), nullptr);
  const PluginDependencies dependencies = plugin->dependencies();
  std::vector<std::wstring> strong;
  for (const PluginDependency& dependency : dependencies.dependencies) {
    if (dependency.kind == PluginDependency::kStrong) {
      strong.push_back(dependency.name);
    }
  }
  EXPECT_EQ(strong, (std::vector<std::wstring>{L"Events", L"MessageLog", L"SystemInformation", L"Xml"}));
  EXPECT_TRUE(dependencies.extendedPlugins.empty());
  EXPECT_TRUE(dependencies.products.empty());
  plugin->stop();  // without a start: nothing
  plugin->release();
}

}  // namespace
}  // namespace network::test
