// The Iso key on a Di6 as StartZelk runs it, inside the private network
// namespace of scripts/netns (zelktest/road_test.h): the key of strip 3 of
// the first fader bay, pressed and released in ZelkSurfaceSim, isolates the
// channel the strip shows (its "IsolationMode" 2, its automation item left out
// of a recall, in both trees) and lights the strip's ISO LED, which the
// surface prints; a second press releases it and the LED goes dark (the
// surface prints the change again); with the strip's EQ group key pressed
// while the channel is isolated, the release leaves it in Off2, lit. In the
// global filter edit the strips' select keys isolate their channels.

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
  // Strip 3's Iso key pressed and released in ZelkSurfaceSim, past the
  // key's debounce since its last press.
  void pressIso() {
    zelktest::pumpUntil([] { return false; }, 300ms);
    printed = surface_->output().size();
    type("press 1 3/ISO");
    type("release 1 3/ISO");
  }
  // The "AutoMode" of the channel's automation item in the tree, in the
  // group its isolation channel names.
  std::int32_t autoMode(const std::string& tree, const std::string& channel) {
    const std::string group = plat::narrowLow8(
        at("Isolation\\Trees\\" + tree + "\\Channels\\" + channel + "\\Attributes\\AutomationGroupName")
            .getValueAsString());
    return at("Automation\\AutomationTrees\\" + tree + "\\AutomationGroups\\" + group + "\\AutomationItems\\" +
              channel + "\\Attributes\\AutoMode")
        .getValueAsLong();
  }
  static constexpr const char* kTielinesChanged =
      "Status\\Categories\\Show\\Parameters\\Current Show\\Attributes\\TielinesButtonStateChanged";
  std::size_t printed = 0;  // the surface's output before the last press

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

  printed = surface_->output().size();
  type("press 1 3/ISO");
  type("release 1 3/ISO");
  std::string isolated;
  EXPECT_TRUE(zelktest::pumpUntil([&] { return !(isolated = channelsInMode(2)).empty(); }, 10s));
  ASSERT_EQ(isolated.find(' '), std::string::npos) << "one channel: " << isolated;
  EXPECT_EQ(at("VirtualDesk\\Strips\\" + isolated + "\\Leds\\Iso\\Attributes\\Value").getValueAsLong(), 1);
  EXPECT_EQ(at("Isolation\\Attributes\\Global Isolation").getValueAsLong(), 1);
  EXPECT_EQ(autoMode("Snapshot", isolated), 1);
  EXPECT_EQ(autoMode("Show", isolated), 1);
  EXPECT_EQ(at(kTielinesChanged).getValueAsLong(), 0) << "a channel's key leaves the tie lines as they were";
  EXPECT_TRUE(
      zelktest::pumpUntil([&] { return printedSince(printed).find("bay 1 LED 3/ISO ") != std::string::npos; }, 5s))
      << printedSince(printed);

  // Past the key's debounce, a second press releases it: Off1, the LED dark.
  pressIso();
  EXPECT_TRUE(zelktest::pumpUntil([&] { return channelsInMode(2).empty(); }, 10s)) << channelsInMode(2);
  EXPECT_EQ(channelsInMode(1), "");
  EXPECT_EQ(at("VirtualDesk\\Strips\\" + isolated + "\\Leds\\Iso\\Attributes\\Value").getValueAsLong(), 0);
  EXPECT_EQ(autoMode("Snapshot", isolated), 0);
  EXPECT_EQ(autoMode("Show", isolated), 0);
  EXPECT_TRUE(
      zelktest::pumpUntil([&] { return printedSince(printed).find("bay 1 LED 3/ISO ") != std::string::npos; }, 5s))
      << printedSince(printed);

  // Isolated again, with the strip's EQ group key pressed in between: the
  // channel holds a group isolated on its own, so the release leaves it in
  // Off2 with its LED lit.
  pressIso();
  EXPECT_TRUE(zelktest::pumpUntil([&] { return channelsInMode(2) == isolated; }, 10s)) << channelsInMode(2);
  zelk::Attribute& eqKey =
      at("VirtualDesk\\Strips\\" + isolated + "\\Buttons\\EqualizerIsolationSelection\\Attributes\\Value");
  eqKey.setValue(std::int32_t{1});
  eqKey.setValue(std::int32_t{0});
  pressIso();
  EXPECT_TRUE(zelktest::pumpUntil([&] { return channelsInMode(1) == isolated; }, 10s)) << channelsInMode(1);
  EXPECT_EQ(at("VirtualDesk\\Strips\\" + isolated + "\\Leds\\Iso\\Attributes\\Value").getValueAsLong(), 1);
}

// The select keys in the isolation selection: "Global Filter Edit" 1 makes
// "Isolation Selection" the select keys' mode; strip 5's select key then
// isolates its channel (its ISO and select lamps lit, the surface told); "Global Filter
// Edit" 0 ends the mode and keeps what the edit isolated: the channel stays
// fully isolated with its LED lit, its mode back to Off1 (not selectively
// isolated, so not Off2).
TEST_F(IsoKeyRoad, TheSelectKeysIsolateInTheGlobalFilterEdit) {
  ASSERT_NO_FATAL_FAILURE(start());
  zelk::Attribute& edit =
      at("Status\\Categories\\Snapshot\\Parameters\\Cue Global Controls\\Attributes\\Global Filter Edit");
  edit.setValue(std::int32_t{1});
  EXPECT_EQ(channelsInMode(2), "");
  printed = surface_->output().size();
  type("press 1 5/SOLO SEL");
  type("release 1 5/SOLO SEL");
  zelk::Attribute& isoLed = at("VirtualDesk\\Strips\\5\\Leds\\Iso\\Attributes\\Value");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return isoLed.getValueAsLong() == 1; }, 10s)) << printedSince(printed);
  EXPECT_EQ(autoMode("Snapshot", "5"), 1) << "left out of a recall";
  zelk::Attribute& selectLamp = at("VirtualDesk\\Strips\\5\\Leds\\Select\\Attributes\\Value");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return selectLamp.getValueAsLong() == 1; }, 5s)) << "the select lamp shows it";
  EXPECT_TRUE(
      zelktest::pumpUntil([&] { return printedSince(printed).find("bay 1 LED 5/ISO ") != std::string::npos; }, 5s))
      << printedSince(printed);

  edit.setValue(std::int32_t{0});
  zelk::Attribute& state = at("Isolation\\Trees\\Snapshot\\Channels\\5\\Attributes\\IsolationState");
  EXPECT_FALSE(zelktest::pumpUntil([&] { return state.getValueAsLong() != 2; }, 2s)) << "the edit is kept";
  EXPECT_EQ(at("Isolation\\Trees\\Snapshot\\Channels\\5\\Attributes\\IsolationMode").getValueAsLong(), 0);
  EXPECT_EQ(isoLed.getValueAsLong(), 1);
  EXPECT_EQ(autoMode("Snapshot", "5"), 1);
}

}  // namespace
