// Mapped strips following strip logic's assignment: which groups a new
// virtual strip's type brings, when the strip's controls are reset first.

#include "client_fixture.h"

namespace clienttest {
namespace {

using MappedStripTest = ClientFixture;

TEST_F(MappedStripTest, AnAssignedInputTakesTheInputGroupsAfterOneReset) {
  faderWorld(1, 1);
  const FaderStrip& strip = faderStrips[0][0];
  startClient();
  // Unassigned, the fader drives the default strip's "Fader".
  strip.fader->setValue(std::int32_t{10});
  EXPECT_EQ(faderBays[0]->strips().getAt(0).faders().find("Fader").getAttributes().find("Value").getValueAsLong(), 10);
  strip.motor->setValue(std::int32_t{55});  // what the motor showed before
  input1.motor->setValue(std::int32_t{300});
  Recorder motor(*strip.motor);
  assign(strip, input1.strip);
  EXPECT_EQ(motor.values, (std::vector<std::int32_t>{0, 0, 300}))
      << "the strip's reset, the mode's reset, then the channel's level";
  strip.fader->setValue(std::int32_t{400});
  EXPECT_EQ(input1.level->getValueAsLong(), 400);
  EXPECT_EQ(bus1.level->getValueAsLong(), 0) << "the bus group leaves the strip alone";
  EXPECT_EQ(faderBays[0]->strips().getAt(0).faders().find("Fader").getAttributes().find("Value").getValueAsLong(), 10);

  // Another input: re-applied without a reset.
  input2.motor->setValue(std::int32_t{700});
  motor.values.clear();
  assign(strip, input2.strip);
  EXPECT_EQ(motor.values, (std::vector<std::int32_t>{0, 700})) << "the mode's reset only";
  EXPECT_EQ(strip.fader->getValueAsLong(), 400) << "the fader was not reset";
  strip.fader->setValue(std::int32_t{20});
  EXPECT_EQ(input2.level->getValueAsLong(), 20);
  EXPECT_EQ(input1.level->getValueAsLong(), 400);

  // Cleared: every control reset, the default strip's group again.
  motor.values.clear();
  assign(strip, nullptr);
  EXPECT_EQ(motor.values, (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(strip.fader->getValueAsLong(), 0) << "reset";
  strip.fader->setValue(std::int32_t{30});
  EXPECT_EQ(input2.level->getValueAsLong(), 20);
  EXPECT_EQ(faderBays[0]->strips().getAt(0).faders().find("Fader").getAttributes().find("Value").getValueAsLong(), 30);
}

// An assignment of another type resets the strip's controls first, unless
// strip assignment writes it with the context 104.
TEST_F(MappedStripTest, TheLongContext104KeepsTheControls) {
  struct Case {
    std::int32_t context;
    std::vector<std::int32_t> motor;
  };
  for (const Case& c : {Case{-1, {0}}, Case{103, {0}}, Case{104, {}}}) {
    SCOPED_TRACE(c.context);
    TearDown();
    SetUp();
    faderWorld(1, 1);
    const FaderStrip& strip = faderStrips[0][0];
    startClient();
    input1.level->setValue(std::int32_t{300});
    assign(strip, input1.strip);
    Recorder motor(*strip.motor);
    assign(strip, bus1.strip, c.context);
    EXPECT_EQ(motor.values, c.motor);
    strip.fader->setValue(std::int32_t{40});
    EXPECT_EQ(bus1.level->getValueAsLong(), 40);
    EXPECT_EQ(input1.level->getValueAsLong(), 300);
  }
}

// A mode with mapping keys for fewer strips than the bay has leaves the
// strips beyond them as they were.
TEST_F(MappedStripTest, AModeWhoseKeysEndBeforeTheStripLeavesItAlone) {
  faderWorld(1, 2);
  mode(*inputGroup, "First Only", {{"ModesToSet", zelk::StringArray{L"Gain"}}});
  startClient();
  assign(faderStrips[0][0], input1.strip);
  assign(faderStrips[0][1], input2.strip);
  faderBays[0]->getAttributes().find("FaderMuteMode").setValue(std::wstring(L"First Only"));
  faderStrips[0][0].fader->setValue(std::int32_t{11});
  faderStrips[0][1].fader->setValue(std::int32_t{12});
  EXPECT_EQ(input1.gain->getValueAsLong(), 11) << "strip 1 takes the key \"Gain\"";
  EXPECT_EQ(input1.level->getValueAsLong(), 0);
  EXPECT_EQ(input2.level->getValueAsLong(), 12) << "strip 2 keeps its mode's targets";
}

// A strip-control mode with mapping keys while "SelectedVirtualStrip" names
// nothing: traced, nothing applied.
TEST_F(MappedStripTest, ASelectedStripModeWithoutSelectionChangesNothing) {
  faderWorld(1, 1);
  inputGroup->getAttributes().add("VirtualStripControl", std::wstring(L"SelectedVirtualStrip"));
  mode(*inputGroup, "Selected",
       {{"ModesToSet", zelk::StringArray{L"Gain"}}, {"ControlAttribute", std::wstring(L"VirtualStripControl")}});
  faderBays[0]->getAttributes().add("SelectedVirtualStrip", zelk::ItemReference());
  startClient();
  assign(faderStrips[0][0], input1.strip);
  plat::DebugOutputCapture trace;
  faderBays[0]->getAttributes().find("FaderMuteMode").setValue(std::wstring(L"Selected"));
  EXPECT_NE(trace.text().find(L"Exception caught in MappedStrip::newMappingMode"), std::wstring::npos) << trace.text();
  faderStrips[0][0].fader->setValue(std::int32_t{5});
  EXPECT_EQ(input1.level->getValueAsLong(), 5);
  EXPECT_EQ(input1.gain->getValueAsLong(), 0);
}

}  // namespace
}  // namespace clienttest
