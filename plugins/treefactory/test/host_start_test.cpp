// The host object started on a program folder of its own: the four tree
// plug-ins and the tree factory in bin_release over the hand-written fixture
// "system" tree. The host starts the tree factory right after the plug-ins it
// extends, and the trees are filled when their users start.

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "controlmapping/ControlMapping.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "plugin_table.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/host_environment.h"
#include "zelktest/message_pump.h"
#include "zelktest/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class HostStart : public testing::Test {
 protected:
  void SetUp() override {
    // The parser library stays with the program, as it does in StartZelk,
    // rather than leave with the last module that uses it.
    xmlInitParser();
    const fs::path program = scratch_.path() / "program";
    fs::create_directories(program / "bin_release");
    fs::copy(ZELK_TREEFACTORY_FIXTURES "/system", program / "system", fs::copy_options::recursive);
    fs::create_directory_symlink(fs::path(std::getenv("ZELK_OUT_DIR")) / "lib", program / "lib");
    for (const char* module : {ZELK_MIXER_PLUGIN, ZELK_VIRTUALDESK_PLUGIN, ZELK_PHYSICALDESK_PLUGIN,
                               ZELK_CONTROLMAPPING_PLUGIN, ZELK_TREEFACTORY_PLUGIN}) {
      fs::copy_file(module, program / "bin_release" / fs::path(module).filename());
    }
    host_ = zelktest::startedHost(plat::fromUtf8(program.string()), L"Ke1", plat::currentThreadId(),
                                  scratch_.path() / "appdata");
  }
  void TearDown() override {
    host_->stopAll([] { zelktest::pumpMessages(); });
    host_->clearPlugins();
    host_.reset();
  }

  zelktest::ScratchFolder scratch_{"treefactory-host"};
  std::unique_ptr<host::Plugins> host_;
};

TEST_F(HostStart, StartsTheTreeFactoryAfterTheTreesItFills) {
  const std::vector<std::wstring> order = host_->getLoadedPlugins();
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order.back(), L"TreeFactory");
  for (const std::wstring& name : order) EXPECT_EQ(host_->stateOf(name), host::StateLoaded) << plat::toUtf8(name);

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
