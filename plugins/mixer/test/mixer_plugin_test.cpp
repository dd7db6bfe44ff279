// The module as the host loads it: one plug-in object per library, an empty
// tree at start, and the self test with every case in order, leaving the
// live tree as it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "platform/library.h"
#include "platform/text.h"
#include "zelk_test_env.h"
#include "zelktest/plugin_module.h"
#include "zelktest/recording_output.h"
#include "zelktest/test_host.h"

namespace {

zelktest::PluginModule& mixerModule() { return zelktest::moduleAt(zelktest::declared("ZELK_MIXER_PLUGIN")); }

// Must match the startTest titles in MixerSelfTest.cpp word for word and in order, since the
// recorded lines are compared as a whole vector.
const wchar_t* const kCases[] = {
    L"mixer::Channels::getCount() and mixer::Channels::add()",
    L"mixer::Channels::find() existing channel",
    L"mixer::Channels::find() non-existing channel",
    L"mixer::testParameter() create a channel, function, parameter",
    L"Test zelk::Attributes::getCount() without attributes",
    L"mixer::testParameter() add some attributes",
    L"Test zelk::Attributes::getCount() with 4 attributes",
    L"Test zelk::Attributes::getAt()",
    L"Test zelk::Attribute::getValueAs...()",
    L"Test zelk::Attribute::getValueAsDouble() failure",
    L"Test zelk::Attribute::getValueAsString() failure",
    L"Test zelk::Attribute::getValueAsLong() failure",
    L"Test zelk::Attribute::getValueAsItemReference() failure",
    L"Test zelk::Attribute::setValue()",
    L"Test zelk::Attribute::setValue(double) failure",
    L"Test zelk::Attribute::setValue(std::wstring) failure",
    L"Test zelk::Attribute::setValue(long) failure",
    L"Test zelk::Attribute::setValue(Identifier) failure",
};

class MixerPlugin : public testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so no test asks an unloaded module
  // for its plug-in.
  void SetUp() override { ASSERT_TRUE(mixerModule().isLoaded()) << plat::toUtf8(plat::Library::lastError()); }
  // The module's one plug-in object outlives a test unless it is released, and a channel added by
  // one test would then show up in the next.
  void TearDown() override { host_.releaseAll(); }

  mixer::ZelkMixer& started() {
    zelk::Plugin* plugin = mixerModule().plugin();
    // EXPECT, not ASSERT: the ASSERT macros return without a value, which a function returning a
    // reference cannot do.
    EXPECT_TRUE(host_.start(plugin));
    return dynamic_cast<mixer::ZelkMixer&>(*plugin);
  }

  zelktest::TestHost host_;
};

TEST_F(MixerPlugin, StartsWithAnEmptyTreeAndNoDependencies) {
  mixer::ZelkMixer& plugin = started();
  EXPECT_EQ(plugin.name(), L"Mixer");
  const PluginDependencies dependencies = plugin.dependencies();
  EXPECT_TRUE(dependencies.dependencies.empty());
  EXPECT_TRUE(dependencies.extendedPlugins.empty());
  EXPECT_TRUE(plugin.version().valid);
  mixer::Mixer& root = plugin.mixer();
  EXPECT_EQ(plugin.getRoot(), static_cast<zelk::GenericItem*>(&root));
  EXPECT_EQ(root.channels().getCount(), 0u);
  EXPECT_EQ(root.systemModules().getCount(), 0u);
  EXPECT_EQ(root.effects().getCount(), 0u);
}

TEST_F(MixerPlugin, OneObjectUntilReleaseThenANewEmptyOne) {
  // Goes past host_, which would otherwise still hold the object when it is released by hand
  // below.
  zelk::Plugin* first = mixerModule().plugin();
  EXPECT_EQ(mixerModule().plugin(), first);
  dynamic_cast<mixer::ZelkMixer&>(*first).mixer().channels().add("1");
  first->release();
  zelk::Plugin* second = mixerModule().plugin();
  // The channel count tells the two objects apart, not the address: the new object may be placed
  // where the destroyed one was.
  EXPECT_EQ(dynamic_cast<mixer::ZelkMixer&>(*second).mixer().channels().getCount(), 0u);
  second->release();
}

TEST_F(MixerPlugin, SelfTestRunsEveryCaseInOrderAndLeavesTheLiveTreeAlone) {
  mixer::ZelkMixer& plugin = started();
  plugin.mixer().channels().add("1");
  std::vector<std::wstring> expected;
  for (const wchar_t* name : kCases) {
    expected.push_back(std::wstring(name) + L": ok");
  }
  // The second run would show state that the first left behind and that changes a result.
  for (int run = 0; run < 2; ++run) {
    zelktest::RecordingOutput output;
    plugin.selfTest(output, host_);
    EXPECT_EQ(output.lines, expected) << "run " << run;
  }
  // ASSERT stops the test here if the tree is empty, as getAt(0) would then throw.
  ASSERT_EQ(plugin.mixer().channels().getCount(), 1u);
  EXPECT_EQ(plugin.mixer().channels().getAt(0).getName(), "1");
}

}  // namespace
