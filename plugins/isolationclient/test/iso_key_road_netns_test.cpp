// The Iso key on a Di6 as StartZelk runs it, inside the private network
// namespace of scripts/netns (zelktest/road_test.h): the key of strip 3 of
// the first fader bay, pressed and released in ZelkSurfaceSim, isolates the
// channel the strip shows (its "IsolationMode" 2, its automation item left out
// of a recall) and lights the strip's ISO LED, which the surface prints; a
// second press releases it and the LED goes dark (the surface prints the
// change again).

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "isolation/Isolation.h"
#include "platform/text.h"
#include "zelktest/road_test.h"

namespace {

using namespace std::chrono_literals;

class IsoKeyRoad : public zelktest::RoadTest {
 protected:
  IsoKeyRoad() : RoadTest("isolationclient-road") {}

  void type(const std::string& line) { ASSERT_TRUE(surface_->type(line)); }
  std::string printedSince(std::size_t from) const { return surface_->output().substr(from); }
  // The "Snapshot" channels whose "IsolationMode" is the value.
  std::string channelsInMode(std::int32_t mode) {
    std::string names;
    isolation::Isolation* root = isolation::findIsolation(host_->plugins());
    isolation::Channels& channels = root->trees().find("Snapshot").channels();
    for (std::size_t c = 0; c < channels.getCount(); ++c) {
      if (channels.getAt(c).getAttributes().find("IsolationMode").getValueAsLong() == mode)
        names += (names.empty() ? "" : " ") + channels.getAt(c).getName();
    }
    return names;
  }
};

TEST_F(IsoKeyRoad, TheIsoKeyIsolatesTheStripsChannelAndLightsItsLed) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NE(host_->getPlugin(L"IsolationClient"), nullptr);
  ASSERT_EQ(channelsInMode(2), "");

  std::size_t printed = surface_->output().size();
  type("press 1 3/ISO");
  type("release 1 3/ISO");
  std::string isolated;
  EXPECT_TRUE(zelktest::pumpUntil([&] { return !(isolated = channelsInMode(2)).empty(); }, 10s));
  ASSERT_EQ(isolated.find(' '), std::string::npos) << "one channel: " << isolated;
  EXPECT_EQ(at("VirtualDesk\\Strips\\" + isolated + "\\Leds\\Iso\\Attributes\\Value").getValueAsLong(), 1);
  EXPECT_EQ(at("Isolation\\Attributes\\Global Isolation").getValueAsLong(), 1);
  const std::string group = plat::narrowLow8(
      at("Isolation\\Trees\\Snapshot\\Channels\\" + isolated + "\\Attributes\\AutomationGroupName").getValueAsString());
  EXPECT_EQ(at("Automation\\AutomationTrees\\Snapshot\\AutomationGroups\\" + group + "\\AutomationItems\\" + isolated +
               "\\Attributes\\AutoMode")
                .getValueAsLong(),
            1);
  EXPECT_TRUE(
      zelktest::pumpUntil([&] { return printedSince(printed).find("bay 1 LED 3/ISO ") != std::string::npos; }, 5s))
      << printedSince(printed);

  // Past the key's debounce, a second press releases it.
  zelktest::pumpUntil([] { return false; }, 300ms);
  printed = surface_->output().size();
  type("press 1 3/ISO");
  type("release 1 3/ISO");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return channelsInMode(2).empty(); }, 10s)) << channelsInMode(2);
  EXPECT_EQ(at("VirtualDesk\\Strips\\" + isolated + "\\Leds\\Iso\\Attributes\\Value").getValueAsLong(), 0);
  EXPECT_TRUE(
      zelktest::pumpUntil([&] { return printedSince(printed).find("bay 1 LED 3/ISO ") != std::string::npos; }, 5s))
      << printedSince(printed);
}

}  // namespace
