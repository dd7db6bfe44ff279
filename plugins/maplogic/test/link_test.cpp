// The static links and the link table's factories on hand-made items.

#include <memory>
#include <vector>

#include "LinkTable.h"
#include "Links.h"
#include "maplogic_fixture.h"

namespace maplogictest {

using maplogic::ControlKind;

// Records every change of an attribute with its context's long (or -1).
struct ContextRecorder final : zelk::AttributeEventSink {
  // The recorder registers its own address and takes it back in the destructor, so it has to be
  // destroyed before the attribute it watches. As a local of a test it is, because the mixer tree
  // lives until TearDown.
  explicit ContextRecorder(zelk::Attribute& attribute) : watched(attribute) { watched.addEventSink(this); }
  ~ContextRecorder() { watched.removeEventSink(this); }
  void attributeChanged(zelk::Attribute&, const zelk::Attribute& context) override {
    // The type is checked before the value is read, so a change without a long as context is still
    // counted, as -1, and the recorded list keeps one entry per change.
    contexts.push_back(context.getType() == zelk::kTypeLong ? context.getValueAsLong() : -1);
  }
  zelk::Attribute& watched;
  std::vector<std::int32_t> contexts;
};

class LinkTest : public MapLogicFixture {
 protected:
  // The base has to run first, because channel() and desk work on the trees it starts. The channel
  // is named "1", which is why the journal lines below begin with "channel 1".
  void SetUp() override {
    MapLogicFixture::SetUp();
    input = &channel("1", L"Input");
    strip = &desk->strips().add("1");
  }
  // Only the fields a link is looked up by are filled in; sensitivity ranges keep their defaults,
  // under which one knob tick is one table step. The default table name matters only to link types
  // that read a table, and tests that count positions pass "Steps" or "Levels" instead.
  maplogic::MapEntry entry(const std::string& name, const std::string& type, const std::string& function,
                           const std::string& parameter, const std::string& attribute,
                           const std::string& tableName = "Gain") {
    maplogic::MapEntry made;
    made.name = name;
    made.linkType = type;
    made.function = function;
    made.parameter = parameter;
    made.attribute = attribute;
    made.table = tableName;
    return made;
  }
  // The call to control() makes the control if it is not there yet, so the find() after it
  // succeeds. Links are made on the control's whole attribute set, while tests press or read its
  // "Value" through control() with the same collection index and name.
  zelk::Attributes& controlAttributes(std::size_t kind, const std::string& name) {
    control(*strip, kind, name);
    return static_cast<zelk::GenericItem&>(*strip).getCollection(kind).find(name).getAttributes();
  }

  // Both point into the trees of the started plug-ins and own nothing; they are set anew for each
  // test and are not valid after TearDown.
  mixer::Channel* input = nullptr;
  virtualdesk::Strip* strip = nullptr;
};

TEST_F(LinkTest, ButtonTogglesOnPressesOfOneAndMinusOneAndPassesEveryChangeOn) {
  zelk::Attribute& mute = parameter(*input, "Fader", "Mute", "Value", std::int32_t{0});
  maplogic::LinkTableImpl links(services);
  links.addItemLink(ControlKind::Button, controlAttributes(0, "Mute"), *input,
                    entry("Mute", "Button", "Fader", "Mute", "Value"));
  zelk::Attribute& key = control(*strip, 0, "Mute");
  // Pairs of a press and the mute expected after it, starting from 0: 1 toggles to 1, 0 (the
  // release) leaves 1, -1 toggles back to 0, 2 changes nothing, and 1 toggles to 1 again.
  const std::vector<std::pair<std::int32_t, std::int32_t>> presses{{1, 1}, {0, 1}, {-1, 0}, {2, 0}, {1, 1}};
  for (const auto& [press, after] : presses) {
    key.setValue(press);
    EXPECT_EQ(mute.getValueAsLong(), after) << "press " << press;
  }
  // Five presses give five entries although only three of them toggled. Entry 1 belongs to the
  // release and carries the unchanged mute value 1 as an absolute one.
  ASSERT_EQ(grouping.journal.size(), presses.size());
  EXPECT_EQ(grouping.journal[1], "channel 1 absolute Fader/Mute/Value = 1");
}

TEST_F(LinkTest, ValidButtonActsOnlyWhileValid) {
  zelk::Attribute& on = parameter(*input, "Assign", "1 Bus On/Off", "Value", std::int32_t{0});
  zelk::Attribute& valid = parameter(*input, "Assign", "1 Bus On/Off", "Valid", std::int32_t{0});
  maplogic::LinkTableImpl links(services);
  links.addItemLink(ControlKind::Button, controlAttributes(0, "1 Bus"), *input,
                    entry("1 Bus", "ValidButton", "Assign", "1 Bus On/Off", "Value"));
  // While "Valid" is 0 the press neither changes the value nor reaches the grouping, so the
  // journal stays empty rather than getting an entry with the old value.
  control(*strip, 0, "1 Bus").setValue(std::int32_t{1});
  EXPECT_EQ(on.getValueAsLong(), 0);
  EXPECT_TRUE(grouping.journal.empty());
  valid.setValue(std::int32_t{1});
  // The key still holds 1 from the ignored press, so this sets the same value again. It has to
  // count as a new press, and it alone makes the single journal entry.
  control(*strip, 0, "1 Bus").setValue(std::int32_t{1});
  EXPECT_EQ(on.getValueAsLong(), 1);
  EXPECT_EQ(grouping.journal.size(), 1u);
}

TEST_F(LinkTest, DirectButtonCopiesWithContext102AndTouchSetsOneForPositiveValues) {
  zelk::Attribute& solo = parameter(*input, "Solo", "Solo", "Value", std::int32_t{0});
  zelk::Attribute& touched = parameter(*input, "Fader", "Touch", "Value", std::int32_t{0});
  maplogic::LinkTableImpl links(services);
  links.addItemLink(ControlKind::Button, controlAttributes(0, "Solo"), *input,
                    entry("Solo", "ButtonDirect", "Solo", "Solo", "Value"));
  links.addItemLink(ControlKind::Touch, controlAttributes(6, "Level"), *input,
                    entry("Level", "Touch", "Fader", "Touch", "Value"));
  // Attached after the links are made, so the list holds only what the two key changes below
  // cause: one entry for 1 and one for 0, each with the link's context 102.
  ContextRecorder recorder(solo);
  control(*strip, 0, "Solo").setValue(std::int32_t{1});
  control(*strip, 0, "Solo").setValue(std::int32_t{0});
  EXPECT_EQ(solo.getValueAsLong(), 0);
  EXPECT_EQ(recorder.contexts, (std::vector<std::int32_t>{102, 102}));
  // Values above zero become 1 and the others 0, so 2 gives 1 and -1 gives 0. The order alternates
  // the expected result, so each step has to change the attribute to pass.
  for (const auto& [value, expected] :
       std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 1}, {0, 0}, {1, 1}, {-1, 0}}) {
    control(*strip, 6, "Level").setValue(value);
    EXPECT_EQ(touched.getValueAsLong(), expected) << value;
  }
}

TEST_F(LinkTest, KnobSensitivityTable) {
  struct Case {
    const char* what;
    // Each range is a lower bound, an upper bound and a sensitivity, and the attribute's current
    // value picks the range. Bounds of 0 and 0 do not limit it to the value 0: in the +13 case the
    // last turn still counts while the value is 2.
    std::vector<maplogic::SensitivityRange> ranges;
    double start;
    std::vector<std::int32_t> ticks;
    double end;
  };
  // A sensitivity is the number of ticks per table step, and the remainder is kept for the next
  // turn. With 6, a turn of 13 makes two steps and keeps 1, and the following 5 completes 6 for a
  // third step. Below 1 the division gives several steps, cut to a whole number: 1 / 0.33 is 3, 1
  // / 0.75 is 1, and 1 / 0.5 takes 5 to 7. The table "Steps" has a distance of 1 between entries,
  // so steps and value change are the same number.
  const std::vector<Case> cases{
      {"6: five ticks stay", {{0, 0, 6}}, 0, {1, 1, 1, 1, 1}, 0},
      {"6: the sixth steps", {{0, 0, 6}}, 0, {1, 1, 1, 1, 1, 1}, 1},
      {"6: a reverse tick clears the count", {{0, 0, 6}}, 0, {1, 1, 1, 1, 1, -1, 1}, 0},
      {"6: +13 makes two steps and keeps one", {{0, 0, 6}}, 0, {13, 5}, 3},
      {"0.33: three steps per tick", {{0, 0, 0.33}}, 0, {1}, 3},
      {"0.75: one step per tick", {{0, 0, 0.75}}, 0, {1}, 1},
      {"negative sensitivity reverses", {{0, 0, -1}}, 0, {1}, -1},
      {"two ranges: -3 uses 0.75", {{-90, 0, 0.75}, {0, 20, 1}}, -3, {1}, -2},
      {"two ranges: 0 still the first", {{-90, 0, 0.75}, {0, 20, 1}}, 0, {-1}, -1},
      {"two ranges: 5 the second", {{-90, 0, 0.75}, {0, 20, 0.5}}, 5, {1}, 7},
      {"top of the table stays", {{0, 0, 1}}, 10, {1, 3}, 10},
      {"sensitivity 0 ignores the knob", {{0, 0, 0}}, 2, {1}, 2},
      {"uncovered value ignores the knob", {{-90, 0, 1}}, 5, {1}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Channel and strip are named after the case, so each case gets its own gain and knob; the
    // texts therefore have to differ from each other.
    mixer::Channel& item = channel(c.what, L"Input");
    zelk::Attribute& gain = parameter(item, "Input", "Gain", "AudioValue", c.start);
    virtualdesk::Strip& own = desk->strips().add(c.what);
    zelk::Attribute& knob = control(own, 3, "Gain");
    // Built directly instead of through the link table so that the case's ranges can be handed in.
    // The link lives for one pass of the loop, so no tick count is carried from one case into the
    // next.
    maplogic::KnobLink<maplogic::NamedAttributeLink> link(
        table("Steps"), c.ranges, knob, gain,
        maplogic::LinkItem{"Input", "Gain", "AudioValue", &item, nullptr, &services});
    for (std::int32_t tick : c.ticks)
      knob.setValue(tick);
    // An exact comparison of doubles holds here because the start and end values are whole
    // numbers.
    EXPECT_EQ(gain.getValueAsDouble(), c.end);
  }
}

TEST_F(LinkTest, KnobPassesIndexStepsRelativelyAndUpdateTablesAbsolutely) {
  zelk::Attribute& gain = parameter(*input, "Input", "Gain", "AudioValue", 10.0);
  zelk::Attribute& trim = parameter(*input, "Input", "Trim", "AudioValue", 0.0);
  maplogic::LinkTableImpl links(services);
  // "Steps" counts by index and "Levels" by update but both hold the same entries, so the
  // different journal lines below come from the table's increment kind alone.
  maplogic::MapEntry top = entry("Gain", "Knob", "Input", "Gain", "AudioValue", "Steps");
  links.addItemLink(ControlKind::Knob, controlAttributes(3, "Gain"), *input, top);
  links.addItemLink(ControlKind::Knob, controlAttributes(3, "Trim"), *input,
                    entry("Trim", "Knob", "Input", "Trim", "AudioValue", "Levels"));
  control(*strip, 3, "Gain").setValue(std::int32_t{1});  // at the top: change 0, nothing passed on
  EXPECT_TRUE(grouping.journal.empty());
  // Two steps down from 10 give 8. The index table passes on the change, -2, while the update
  // table of the next line passes on the new value, 1.
  control(*strip, 3, "Gain").setValue(std::int32_t{-2});
  control(*strip, 3, "Trim").setValue(std::int32_t{1});
  EXPECT_EQ(gain.getValueAsDouble(), 8);
  EXPECT_EQ(trim.getValueAsDouble(), 1);
  EXPECT_EQ(grouping.journal, (std::vector<std::string>{"channel 1 relative Input/Gain/AudioValue by -2",
                                                        "channel 1 absolute Input/Trim/AudioValue = 1"}));
}

TEST_F(LinkTest, FaderClampsPassesDifferencesAndContextOneAbsolutely) {
  zelk::Attribute& level = parameter(*input, "Fader", "Level", "AudioValue", 0.0);
  maplogic::LinkTableImpl links(services);
  links.addItemLink(ControlKind::Fader, controlAttributes(4, "Level"), *input,
                    entry("Level", "Fader", "Fader", "Level", "AudioValue", "Steps"));
  zelk::Attribute& fader = control(*strip, 4, "Level");
  // The table has indices 0 to 20, so 99 is held at 20, which is the value 10. From the level 0
  // that is a difference of +10.
  fader.setValue(std::int32_t{99});
  EXPECT_EQ(level.getValueAsDouble(), 10);
  // -5 is held at index 0, the value -10, and the difference passed on is -20, counted from the
  // level reached before and not from the start.
  fader.setValue(std::int32_t{-5});
  EXPECT_EQ(level.getValueAsDouble(), -10);
  fader.setValue(std::int32_t{1});  // index 1 after index 0: -1 on an index table is +1
  fader.setValue(std::int32_t{0});
  fader.setValue(std::int32_t{0});  // the same position: nothing passed on
  // The second argument is the change's context. A long 1 there makes the fader pass the value
  // itself: index 15 is -10 + 15 = 5, sent as "absolute ... = 5" where a plain move would have
  // sent "relative ... by 15".
  fader.setValue(std::int32_t{15}, zelk::Attribute::Value(std::int32_t{1}));
  EXPECT_EQ(level.getValueAsDouble(), 5);
  EXPECT_EQ(grouping.journal,
            (std::vector<std::string>{
                "channel 1 relative Fader/Level/AudioValue by 10", "channel 1 relative Fader/Level/AudioValue by -20",
                "channel 1 relative Fader/Level/AudioValue by 1", "channel 1 relative Fader/Level/AudioValue by -1",
                "channel 1 absolute Fader/Level/AudioValue = 5"}));
}

TEST_F(LinkTest, MotorFollowsTheMixerFromConstruction) {
  zelk::Attribute& level = parameter(*input, "Fader", "Level", "AudioValue", 3.0);
  maplogic::LinkTableImpl links(services);
  links.addItemLink(ControlKind::Motor, controlAttributes(5, "Level"), *input,
                    entry("Level", "Motor", "Fader", "Level", "AudioValue", "Steps"));
  zelk::Attribute& motor = control(*strip, 5, "Level");
  // Nothing has changed the level since the link was made, so the link itself has to place the
  // motor when it is built. The value 3 stands at index 3 + 10 = 13 of "Steps".
  EXPECT_EQ(motor.getValueAsLong(), 13);
  level.setValue(-10.0);
  EXPECT_EQ(motor.getValueAsLong(), 0);
}

TEST_F(LinkTest, LedsRingsAndDisplays) {
  // 5 rather than 1, so that the lamp's 1 below shows that the link turns a nonzero value into 1
  // and does not copy it.
  zelk::Attribute& mute = parameter(*input, "Fader", "Mute", "Value", std::int32_t{5});
  zelk::Attribute& pan = parameter(*input, "Pan", "PanLR", "AudioValue", 2.0);
  zelk::Attribute& name = input->getAttributes().add("Label", std::wstring(L"Kick"));
  maplogic::LinkTableImpl links(services);
  links.addItemLink(ControlKind::Led, controlAttributes(1, "Mute"), *input,
                    entry("Mute", "Led", "Fader", "Mute", "Value"));
  links.addItemLink(ControlKind::Led, controlAttributes(1, "Free"), *input,
                    entry("Free", "InvertedLed", "Fader", "Mute", "Value"));
  links.addItemLink(ControlKind::LedRing, controlAttributes(2, "PanBal"), *input,
                    entry("PanBal", "LedRing", "Pan", "PanLR", "AudioValue", "Steps"));
  // Made by hand because control() would give the display a long "Value", and this one has to hold
  // text.
  strip->displays().add("Channel Label").getAttributes().add("Value", std::wstring());
  // With function and parameter both empty, the entry names an attribute of the channel itself,
  // here its "Label".
  links.addItemLink(ControlKind::Display, strip->displays().find("Channel Label").getAttributes(), *input,
                    entry("Channel Label", "Display", "", "", "Label"));
  EXPECT_EQ(control(*strip, 1, "Mute").getValueAsLong(), 1);
  EXPECT_EQ(control(*strip, 1, "Free").getValueAsLong(), 0);
  // The pan value 2 is at index 12 of "Steps", whose ring pattern is written as the same number;
  // the value -10 below gives pattern 0.
  EXPECT_EQ(control(*strip, 2, "PanBal").getValueAsLong(), 12);
  EXPECT_EQ(strip->displays().find("Channel Label").getAttributes().find("Value").getValueAsString(), L"Kick");
  mute.setValue(std::int32_t{0});
  pan.setValue(-10.0);
  name.setValue(std::wstring(L"Snare"));
  EXPECT_EQ(control(*strip, 1, "Mute").getValueAsLong(), 0);
  EXPECT_EQ(control(*strip, 1, "Free").getValueAsLong(), 1);
  EXPECT_EQ(control(*strip, 2, "PanBal").getValueAsLong(), 0);
  EXPECT_EQ(strip->displays().find("Channel Label").getAttributes().find("Value").getValueAsString(), L"Snare");
}

// A display whose "Value" is of another type than its source shows the
// source's value in its own type; a link that cannot be made at all (a
// display of a list) is left out and the other controls' links are made.
TEST_F(LinkTest, ADisplayOfAnotherTypeShowsItsSourceAndAFailedLinkLeavesTheOthers) {
  zelk::Attribute& number = parameter(*input, "Fader", "Mute", "Value", std::int32_t{5});
  zelk::Attribute& name = input->getAttributes().add("Label", std::wstring(L"12 Kick"));
  zelk::Attribute& level = parameter(*input, "Fader", "Level", "Value", 1.5);
  strip->displays().add("Text").getAttributes().add("Value", std::wstring());
  strip->displays().add("Number").getAttributes().add("Value", std::int32_t{0});
  strip->displays().add("Level").getAttributes().add("Value", std::wstring());
  // The one display whose "Value" is a list, the type for which no link can be made.
  strip->displays().add("List").getAttributes().add("Value", zelk::LongList{});
  maplogic::LinkTableImpl links(services);
  // Added before the others, so the links after it show that the failure neither throws out of
  // addItemLink nor stops later entries.
  links.addItemLink(ControlKind::Display, strip->displays().find("List").getAttributes(), *input,
                    entry("List", "Display", "", "", "Label"));
  links.addItemLink(ControlKind::Display, strip->displays().find("Text").getAttributes(), *input,
                    entry("Text", "Display", "Fader", "Mute", "Value"));
  links.addItemLink(ControlKind::Display, strip->displays().find("Number").getAttributes(), *input,
                    entry("Number", "Display", "", "", "Label"));
  links.addItemLink(ControlKind::Display, strip->displays().find("Level").getAttributes(), *input,
                    entry("Level", "Display", "Fader", "Level", "Value"));
  links.addItemLink(ControlKind::Led, controlAttributes(1, "Mute"), *input,
                    entry("Mute", "Led", "Fader", "Mute", "Value"));
  // Looks the display up by name at each call, so the checks read its present value after the
  // sources have changed.
  const auto shown = [&](const char* display) -> const zelk::Attribute& {
    return strip->displays().find(display).getAttributes().find("Value");
  };
  EXPECT_EQ(shown("Text").getValueAsString(), L"5");
  // The label "12 Kick" is shown in a number display as its leading number, 12; the text after it
  // is dropped.
  EXPECT_EQ(shown("Number").getValueAsLong(), 12);
  EXPECT_EQ(shown("Level").getValueAsString(), L"1.5");
  EXPECT_TRUE(shown("List").getValueAsLongList().empty());
  EXPECT_EQ(control(*strip, 1, "Mute").getValueAsLong(), 1);
  // The conversion also has to run on later changes, not only when the link is made, and to keep
  // the sign: -3 as text and -0.25 without padding or added zeros.
  number.setValue(std::int32_t{-3});
  name.setValue(std::wstring(L"7"));
  level.setValue(-0.25);
  EXPECT_EQ(shown("Text").getValueAsString(), L"-3");
  EXPECT_EQ(shown("Number").getValueAsLong(), 7);
  EXPECT_EQ(shown("Level").getValueAsString(), L"-0.25");
}

TEST_F(LinkTest, DisplayDoubleAlignsThePoint) {
  // The part before the point is padded on the left to three characters, and ".0" is added where
  // there is no point. "7" becomes two spaces and "7.0", while "-12" already fills the three
  // places, so the point is always the fourth character in these texts.
  EXPECT_EQ(maplogic::DisplayDoubleLink::format("1.5"), L"  1.5");
  EXPECT_EQ(maplogic::DisplayDoubleLink::format("7"), L"  7.0");
  EXPECT_EQ(maplogic::DisplayDoubleLink::format("-12"), L"-12.0");
  EXPECT_EQ(maplogic::DisplayDoubleLink::format("100.0"), L"100.0");
  zelk::Attribute& value = parameter(*input, "Fx", "Time", "AudioValue", 7.0);
  zelk::Attribute& shown = strip->displays().add("Time").getAttributes().add("Value", std::wstring());
  // The link shows the table's entry for the value, so the test uses 7 and 1.5, which "Values"
  // contains. The first text has to be there before any change.
  maplogic::DisplayDoubleLink link(table("Values"), value, shown);
  EXPECT_EQ(shown.getValueAsString(), L"  7.0");
  value.setValue(1.5);
  EXPECT_EQ(shown.getValueAsString(), L"  1.5");
}

TEST_F(LinkTest, FlashingLedBlinksOnTheHandTickedTimerAndGoesDark) {
  zelk::Attribute& flash = parameter(*input, "Status", "Flash", "Value", std::int32_t{0});
  zelk::Attribute& led = control(*strip, 1, "Flash");
  // The link is driven by the timer the fixture created under this name; it does nothing by time
  // here, only on the ticks sent below.
  maplogic::FlashingLedLink link(events.events().timerEvents().find("DeskLedFlashing"), flash, led);
  events.tick("DeskLedFlashing");
  EXPECT_EQ(led.getValueAsLong(), 0);
  flash.setValue(std::int32_t{1});
  std::vector<std::int32_t> seen;
  // The first tick after the flag is set lights the lamp and each further one reverses it, so
  // three ticks leave it lit for the next part.
  for (int i = 0; i < 3; ++i) {
    events.tick("DeskLedFlashing");
    seen.push_back(led.getValueAsLong());
  }
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 0, 1}));
  flash.setValue(std::int32_t{0});
  // Two ticks, not one: a lamp that went on blinking would also be dark after the first, but lit
  // again after the second.
  events.tick("DeskLedFlashing");
  events.tick("DeskLedFlashing");
  EXPECT_EQ(led.getValueAsLong(), 0);
}

TEST_F(LinkTest, GroupLedsShowAMask) {
  // "VCA Assign 3" is left out on purpose and each lamp starts at 7, a value show() does not
  // write, so an untouched lamp can be told from one set to 0.
  for (const char* name : {"VCA Assign 1", "VCA Assign 2", "VCA Assign 4", "Mute"})
    control(*strip, 1, name, 7);
  maplogic::GroupLeds leds(strip->leds(), "VCA Assign");
  // Three lamps match the name, yet the size is 4: it follows the highest number, and the place of
  // the absent third lamp is kept so that numbers and mask bits stay aligned.
  EXPECT_EQ(leds.size(), 4u);
  // Bit 0 is lamp 1, so 0b1001 lights lamps 1 and 4 and clears 2. "Mute" does not begin with the
  // group's name and keeps its 7.
  leds.show(0b1001);
  EXPECT_EQ(control(*strip, 1, "VCA Assign 1").getValueAsLong(), 1);
  EXPECT_EQ(control(*strip, 1, "VCA Assign 2").getValueAsLong(), 0);
  EXPECT_EQ(control(*strip, 1, "VCA Assign 4").getValueAsLong(), 1);
  EXPECT_EQ(control(*strip, 1, "Mute").getValueAsLong(), 7);
}

TEST_F(LinkTest, FactoryEdgeCases) {
  mixer::Effect& effect = mixer->effects().add("1");
  // The effect's function has a "Value" of its own, so the entry with the empty parameter fails
  // because of the form used and not because the attribute is absent.
  effect.functions().add("Fader").getAttributes().add("Value", std::int32_t{0});
  input->functions().add("Main").getAttributes().add("Value", std::int32_t{0});
  maplogic::LinkTableImpl links(services);
  // An empty parameter: the channel form takes the function's own attribute,
  // the effect form finds nothing; LEDs always use the effect form.
  links.addItemLink(ControlKind::Button, controlAttributes(0, "Main"), *input,
                    entry("Main", "Button", "Main", "", "Value"));
  links.addItemLink(ControlKind::Button, controlAttributes(0, "Fx"), effect,
                    entry("Fx", "Button", "Fader", "", "Value"));
  links.addItemLink(ControlKind::Led, controlAttributes(1, "Main"), *input, entry("Main", "Led", "Main", "", "Value"));
  // An unknown table, an unknown word, a missing parameter.
  links.addItemLink(ControlKind::Knob, controlAttributes(3, "K"), *input,
                    entry("K", "Knob", "Main", "", "Value", "Nope"));
  links.addItemLink(ControlKind::Button, controlAttributes(0, "W"), *input, entry("W", "Knob", "Main", "", "Value"));
  // The channel has no function "Fader" at this point; it is added further down, after the size
  // has been checked.
  links.addItemLink(ControlKind::Fader, controlAttributes(4, "F"), *input,
                    entry("F", "Fader", "Fader", "Level", "AudioValue"));
  // Of the six entries above only the channel button "Main" could be made; each of the others is
  // left out without an exception.
  EXPECT_EQ(links.size(), 1u);
  EXPECT_TRUE(links.holds(control(*strip, 0, "Main")));
  // A second entry for the same control makes no second link.
  parameter(*input, "Fader", "Mute", "Value", std::int32_t{0});
  links.addItemLink(ControlKind::Button, controlAttributes(0, "Main"), *input,
                    entry("Main", "Button", "Fader", "Mute", "Value"));
  // The first entry stays in force: the press toggles "Main" from 0 to 1, and the mute named by
  // the second entry keeps its 0.
  control(*strip, 0, "Main").setValue(std::int32_t{1});
  EXPECT_EQ(input->functions().find("Main").getAttributes().find("Value").getValueAsLong(), 1);
  EXPECT_EQ(input->functions().find("Fader").parameters().find("Mute").getAttributes().find("Value").getValueAsLong(),
            0);
}

TEST_F(LinkTest, AReactionErrorIsTracedNotThrownToTheSetter) {
  // The button toggles a number, but its target holds the text "x". The reaction fails while the
  // key is being set, so the exception has to be stopped before it reaches setValue's caller, and
  // the text stays as it was.
  zelk::Attribute& text = parameter(*input, "Name", "Name", "Value", std::wstring(L"x"));
  maplogic::LinkTableImpl links(services);
  links.addItemLink(ControlKind::Button, controlAttributes(0, "Bad"), *input,
                    entry("Bad", "Button", "Name", "Name", "Value"));
  EXPECT_NO_THROW(control(*strip, 0, "Bad").setValue(std::int32_t{1}));
  EXPECT_EQ(text.getValueAsString(), L"x");
}

}  // namespace maplogictest
