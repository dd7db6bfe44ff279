// The host object started on a program folder of its own: the four tree
// plug-ins and the tree factory in bin_release over the hand-written fixture
// "system" tree. The host starts the tree factory right after the plug-ins it
// extends, and the trees are filled when their users start.

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <memory>
#include <string>
#include <vector>

#include "controlmapping/ControlMapping.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/started_host.h"

namespace {

class HostStart : public testing::Test {
 protected:
  void SetUp() override {
    // The parser library stays with the program, as it does in StartZelk,
    // rather than leave with the last module that uses it.
    xmlInitParser();
    host_ = zelktest::startedHost(program_.mainDirectory(), L"Ke1", program_.appDataFolder());
  }
  void TearDown() override { host_->stop([] { zelktest::pumpMessages(); }); }

  // The fixture's areas: the four trees' descriptions and its cores.
  zelktest::ProgramFolder program_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

TEST_F(HostStart, StartsTheTreeFactoryAfterTheTreesItFills) {
  const std::vector<std::wstring> order = host_->loadedPlugins();
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order.back(), L"TreeFactory");
  for (const std::wstring& name : order) EXPECT_EQ(host_->stateOf(name), zelkhost::PluginState::loaded) << plat::toUtf8(name);

  auto* mixer = dynamic_cast<mixer::ZelkMixer*>(host_->getPlugin(L"Mixer"));
  auto* virtualDesk = dynamic_cast<virtualdesk::ZelkVirtualDesk*>(host_->getPlugin(L"VirtualDesk"));
  auto* physicalDesk = dynamic_cast<physicaldesk::ZelkPhysicalDesk*>(host_->getPlugin(L"PhysicalDesk"));
  auto* mapping = dynamic_cast<controlmapping::ZelkControlMapping*>(host_->getPlugin(L"ControlMapping"));
  auto* factory = dynamic_cast<treefactory::ZelkTreeFactory*>(host_->getPlugin(L"TreeFactory"));
  ASSERT_TRUE(mixer && virtualDesk && physicalDesk && mapping && factory);
  EXPECT_EQ(mixer->mixer().channels().size(), 3u);
  EXPECT_EQ(virtualDesk->virtualDesk().strips().size(), 3u);
  EXPECT_EQ(virtualDesk->virtualDesk().effects().size(), 1u);
  EXPECT_EQ(physicalDesk->physicalDesk().bays().size(), 0u);
  EXPECT_EQ(mapping->controlMapping().bays().size(), 2u);

  // What the surface driver does for each bay it finds.
  factory->treeFactory().createPhysicalBay(L"Dazedazo 1", L"Dazedazo");
  factory->treeFactory().createVirtualBay(L"Dazedazo 1", L"Dazedazo");
  EXPECT_NE(physicalDesk->physicalDesk().bays().lookup("Dazedazo 1"), nullptr);
  EXPECT_NE(virtualDesk->virtualDesk().bays().lookup("Dazedazo 1"), nullptr);
}

}  // namespace
