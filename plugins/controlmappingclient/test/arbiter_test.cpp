// The button and touch arbiters on the test's clock: buttons merged on one
// virtual button, the software debounce, buttons held across a re-mapping,
// touches released when their sensor leaves them, per-bay elements.

#include "client_fixture.h"

namespace clienttest {
namespace {

using ArbiterTest = ClientFixture;

TEST_F(ArbiterTest, TwoButtonsOnOneVirtualButtonWriteEachChangeOnce) {
  faderWorld(1, 2);
  startClient();
  assign(faderStrips[0][0], input1.strip);
  assign(faderStrips[0][1], input1.strip);
  Recorder mute(*input1.mute);
  struct Step {
    std::size_t strip;
    std::int32_t value;
  };
  for (const Step& step : {Step{0, 1}, Step{1, 1}, Step{1, 2}, Step{0, 0}, Step{1, 0}}) {
    clock.now += 100;
    faderStrips[0][step.strip].mute->setValue(step.value);
  }
  EXPECT_EQ(mute.values, (std::vector<std::int32_t>{1, 2, 0}))
      << "the second press adds nothing, a hold raises, one release keeps it down";
}

// Presses within the debounce time of the last change are dropped and
// restart the window; releases always pass; the setting applies at once.
TEST_F(ArbiterTest, PressesWithinTheDebounceTimeAreDropped) {
  struct Step {
    std::int64_t at;
    std::int32_t value;
    std::int32_t virtualAfter;
  };
  struct Case {
    const char* name;
    std::int32_t debounce;
    std::vector<Step> steps;
    bool debounced;
  };
  const Case cases[] = {
      {"50 ms", 50, {{100, 1, 1}, {110, 0, 0}, {140, 1, 0}, {150, 0, 0}, {180, 1, 0}, {240, 0, 0}, {300, 1, 1}}, true},
      {"off", 0, {{100, 1, 1}, {110, 0, 0}, {120, 1, 1}}, false},
      {"clock standing at 0", 50, {{0, 1, 1}, {0, 0, 0}, {0, 1, 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    faderWorld(1, 1);
    startClient();
    assign(faderStrips[0][0], input1.strip);
    debounceSetting().setValue(c.debounce);
    plat::DebugOutputCapture trace;
    for (const Step& step : c.steps) {
      clock.now = step.at;
      faderStrips[0][0].mute->setValue(step.value);
      EXPECT_EQ(input1.mute->getValueAsLong(), step.virtualAfter) << "at " << step.at;
    }
    EXPECT_EQ(trace.text().find(L"debouncing...") != std::wstring::npos, c.debounced) << trace.text();
  }
}

// A button held while its mode changes: the new target is released at
// attach, the bay's other buttons are ignored and the held button's release
// is swallowed.
TEST_F(ArbiterTest, AButtonHeldAcrossAModeChangeBlocksTheBay) {
  faderWorld(1, 2);
  startClient();
  assign(faderStrips[0][0], input1.strip);
  assign(faderStrips[0][1], input2.strip);
  zelk::Attribute& solo1 = input1.strip->buttons().find("Solo").getAttributes().find("Value");
  zelk::Attribute& solo2 = input2.strip->buttons().find("Solo").getAttributes().find("Value");
  solo1.setValue(std::int32_t{1});
  clock.now = 100;
  faderStrips[0][0].mute->setValue(std::int32_t{1});
  ASSERT_EQ(input1.mute->getValueAsLong(), 1);
  faderBays[0]->getAttributes().find("FaderMuteMode").setValue(std::wstring(L"Gain"));
  EXPECT_EQ(solo1.getValueAsLong(), 0) << "released when the held button arrived";
  clock.now = 200;
  faderStrips[0][1].mute->setValue(std::int32_t{1});
  EXPECT_EQ(solo2.getValueAsLong(), 0) << "ignored while the held button is down";
  faderStrips[0][1].mute->setValue(std::int32_t{0});
  clock.now = 300;
  faderStrips[0][0].mute->setValue(std::int32_t{0});
  EXPECT_EQ(solo1.getValueAsLong(), 0);
  clock.now = 400;
  faderStrips[0][1].mute->setValue(std::int32_t{1});
  EXPECT_EQ(solo2.getValueAsLong(), 1) << "the bay takes presses again";
  clock.now = 500;
  faderStrips[0][1].mute->setValue(std::int32_t{0});
  // Back on "Mute", which the first press left down: released at attach. A
  // release after a hold from a button whose state is released counts for nothing.
  Recorder mute1(*input1.mute);
  faderBays[0]->getAttributes().find("FaderMuteMode").setValue(std::wstring(L"Default"));
  clock.now = 600;
  faderStrips[0][0].mute->setValue(std::int32_t{-1});
  EXPECT_EQ(mute1.values, (std::vector<std::int32_t>{0}));
}

TEST_F(ArbiterTest, ATouchLosingItsSensorIsReleased) {
  for (std::int32_t held : {1, 2}) {
    SCOPED_TRACE(held);
    TearDown();
    SetUp();
    faderWorld(1, 1);
    startClient();
    assign(faderStrips[0][0], input1.strip);
    faderStrips[0][0].touch->setValue(held);
    ASSERT_EQ(input1.touch->getValueAsLong(), held);
    faderBays[0]->getAttributes().find("FaderMuteMode").setValue(std::wstring(L"Gain"));
    EXPECT_EQ(input1.touch->getValueAsLong(), held == 1 ? 0 : -1);
  }
}

// Bay-level controls of four bays on one shared virtual strip whose values
// hold one element per bay (as the shipped dynamic controls do): each bay
// writes and shows its own element only.
TEST_F(ArbiterTest, PerBayElementsOfSharedVirtualControls) {
  virtualdesk::Strip& shared = channelStrip("Shared", L"Shared");
  zelk::Attribute& key = virtualControl(shared, controlmappingclient::kButtons, "Key", {{"Value", zelk::LongArray(5)}});
  zelk::Attribute& level =
      virtualControl(shared, controlmappingclient::kFaders, "Level", {{"Value", zelk::LongArray(5)}});
  zelk::Attribute& lamp = virtualControl(shared, controlmappingclient::kLeds, "Key", {{"Value", zelk::LongArray(5)}});
  controlmapping::Bay& bay = mappingBay("Keys");
  controlmapping::MappingGroup& keys = group(bay.mappingGroups(), "Keys", {{"InitialMappingMode", L"Default"}});
  mode(keys, "Default");
  mapping(keys, controlmappingclient::kButtons, "KEY", "Default", {{"To", L"Key"}});
  mapping(keys, controlmappingclient::kFaders, "LEVEL", "Default", {{"To", L"Level"}});
  mapping(keys, controlmappingclient::kLeds, "KEY", "Default", {{"To", L"Key"}});
  std::vector<zelk::Attribute*> keyButtons, levels, lamps;
  for (int b = 0; b < 4; ++b) {
    physicaldesk::Bay& made = physicalBay(L"Keys");
    virtualBay({});
    const Attrs assigned = {{"AssignedVirtualStrip", referenceTo(shared)}};
    keyButtons.push_back(&physicalControl(made, controlmappingclient::kButtons, "KEY", assigned));
    levels.push_back(&physicalControl(made, controlmappingclient::kFaders, "LEVEL", assigned));
    lamps.push_back(&physicalControl(made, controlmappingclient::kLeds, "KEY", assigned));
  }
  startClient();
  keyButtons[3]->setValue(std::int32_t{1});
  EXPECT_EQ(key.getValueAsLongArray(), (zelk::LongArray{0, 0, 0, 1, 0}));
  levels[2]->setValue(std::int32_t{250});
  EXPECT_EQ(level.getValueAsLongArray(), (zelk::LongArray{0, 0, 250, 0, 0}));
  Recorder lamp2(*lamps[2]);
  lamp.setValueAt(1, std::int32_t{1});
  EXPECT_TRUE(lamp2.values.empty()) << "another bay's element";
  lamp.setValueAt(2, std::int32_t{1});
  EXPECT_EQ(lamp2.values, (std::vector<std::int32_t>{1}));
  EXPECT_EQ(lamps[1]->getValueAsLong(), 1) << "bay 1 shows its own element";
  EXPECT_EQ(lamps[0]->getValueAsLong(), 0);
}

}  // namespace
}  // namespace clienttest
