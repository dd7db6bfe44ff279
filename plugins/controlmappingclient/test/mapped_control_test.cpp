// The mapped control engine: what a mapping entry makes of the target, the
// output controls' reset and push, "RemapTo", destinations, re-targeting to
// the same control, and configuration that does not resolve; and the plug-in
// object's start without a physical desk.

#include "client_fixture.h"
#include "controlmappingclient/MappedDeskView.h"
#include "zelktest/test_host.h"

// Apart from the last test, builds a small world of faders, strips and mapping entries, starts the
// client, then writes attributes on one side and reads them on the other. Writes to a physical
// control should arrive at the virtual strip's control, and virtual values at the physical motor.
// Order matters: entries and controls exist before startClient(), which resolves them, while mode
// switches come after it and take effect within the setValue() call that makes them. Faults show
// in syserrors at start and in the debug trace at a switch.
extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace clienttest {
namespace {

using MappedControlTest = ClientFixture;

// Mode "Alt" of the input group maps the fader and the motor by the case's
// entry; the fader then drives, and the motor shows, what the case says.
TEST_F(MappedControlTest, WhatAnEntryMakesOfTheTarget) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, Value>> entry;
    const char* faderDrives;               // "Level", "Gain" or "" (nothing)
    std::vector<std::int32_t> motorShows;  // the motor's values at the switch
  };
  // Two expected values are a reset followed by the new target's value: {0, 200} is the motor sent
  // to 0, then to Gain's 200. {200} means no reset came before the push, and {0} a reset with
  // nothing to push after it.
  const Case cases[] = {
      {"To another control", {{"To", L"Gain"}}, "Gain", {0, 200}},
      {"To empty", {{"To", L""}}, "", {0}},
      {"no To (Ignore)", {}, "Level", {0, 100}},
      {"ResetToDefaultValue 0", {{"To", L"Gain"}, {"ResetToDefaultValue", std::int32_t{0}}}, "Gain", {200}},
      {"ResetToDefaultValue 1", {{"To", L"Gain"}, {"ResetToDefaultValue", std::int32_t{1}}}, "Gain", {0, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp() for this test, so a case first takes that world down
    // and builds a fresh one; the last case's world is left for the framework's own TearDown().
    TearDown();
    SetUp();
    faderWorld(1, 1);
    mode(*inputGroup, "Alt");
    // Fader and motor are looked up under separate kinds although both are named "FADER", so the
    // entry has to be written twice to keep drive and display on one target.
    for (Kind kind : {controlmappingclient::kFaders, controlmappingclient::kMotors}) {
      controlmapping::Mapping& entry = mapping(*inputGroup, kind, "FADER", "Alt");
      for (const auto& [name, value] : c.entry)
        add(entry.getAttributes(), {{name, value}});
    }
    // The group's other controls need an entry under "Alt" too: the key is looked up per control
    // and a missing one is a fault, as the "mapping key missing" case further down shows.
    mapping(*inputGroup, controlmappingclient::kButtons, "MUTE", "Alt", {{"To", L"Mute"}});
    mapping(*inputGroup, controlmappingclient::kLeds, "MUTE", "Alt", {{"To", L"Mute"}});
    mapping(*inputGroup, controlmappingclient::kTouches, "FADER", "Alt", {{"To", L"Touch"}});
    startClient();
    input1.level->setValue(std::int32_t{100});
    input1.motor->setValue(std::int32_t{100});
    input1.gain->setValue(std::int32_t{200});
    input1.strip->motors().find("Gain").getAttributes().find("Value").setValue(std::int32_t{200});
    assign(faderStrips[0][0], input1.strip);
    // Confirms that the motor shows Level before the switch. The recorder is attached only
    // afterwards, so the pushes from start and assignment stay out of motor.values.
    ASSERT_EQ(faderStrips[0][0].motor->getValueAsLong(), 100);
    Recorder motor(*faderStrips[0][0].motor);
    faderBays[0]->getAttributes().find("FaderMuteMode").setValue(std::wstring(L"Alt"));
    EXPECT_EQ(motor.values, c.motorShows);
    faderStrips[0][0].fader->setValue(std::int32_t{7});
    // 7 equals neither starting value, so the control that turns to 7 is the one driven; for an
    // empty "To" both comparisons expect the old 100 and 200.
    EXPECT_EQ(input1.level->getValueAsLong(), std::string(c.faderDrives) == "Level" ? 7 : 100);
    EXPECT_EQ(input1.gain->getValueAsLong(), std::string(c.faderDrives) == "Gain" ? 7 : 200);
    EXPECT_TRUE(syserrors.empty());
  }
}

// "RemapTo" of the target names a sibling that gets a second copy; changing
// it moves the copy at once, emptying it leaves the first alone.
TEST_F(MappedControlTest, RemapToSetMovedAndEmptied) {
  faderWorld(1, 1);
  virtualdesk::Strip& input3 = channelStrip("Input 3", L"Input");
  // The strip gets faders, motors, an LED and a touch besides the button under test, because the
  // whole input group is mapped onto it when it is assigned.
  for (const char* name : {"Level", "Gain"}) {
    virtualControl(input3, controlmappingclient::kFaders, name);
    virtualControl(input3, controlmappingclient::kMotors, name);
  }
  virtualControl(input3, controlmappingclient::kLeds, "Mute");
  virtualControl(input3, controlmappingclient::kTouches, "Touch");
  zelk::Attribute& mute = virtualControl(input3, controlmappingclient::kButtons, "Mute", {{"RemapTo", L"Copy A"}});
  zelk::Attribute& copyA = virtualControl(input3, controlmappingclient::kButtons, "Copy A");
  zelk::Attribute& copyB = virtualControl(input3, controlmappingclient::kButtons, "Copy B");
  zelk::Attribute& remap = input3.buttons().find("Mute").getAttributes().find("RemapTo");
  startClient();
  assign(faderStrips[0][0], &input3);
  zelk::Attribute& key = *faderStrips[0][0].mute;
  struct Step {
    const wchar_t* remapTo;  // null: unchanged
    std::int32_t press;
    std::int32_t mute, a, b;
  };
  // Presses alternate with releases, so a copy left at 1 by an earlier press cannot pass for a new
  // one. In the third step the name moves to Copy B while the key is up, and the press gives Mute
  // 1, Copy A 0, Copy B 1. The last step's empty text is a real write, unlike null.
  const Step steps[] = {
      {nullptr, 1, 1, 1, 0}, {nullptr, 0, 0, 0, 0}, {L"Copy B", 1, 1, 0, 1}, {nullptr, 0, 0, 0, 0}, {L"", 1, 1, 0, 0},
  };
  for (const Step& step : steps) {
    if (step.remapTo != nullptr) remap.setValue(std::wstring(step.remapTo));
    clock.now += 100;
    key.setValue(step.press);
    EXPECT_EQ(mute.getValueAsLong(), step.mute);
    EXPECT_EQ(copyA.getValueAsLong(), step.a);
    EXPECT_EQ(copyB.getValueAsLong(), step.b);
  }
}

// Re-applying a mode that gives a held button the target it already has
// does not attach it again: its release still reaches the target.
TEST_F(MappedControlTest, TheSameTargetTwiceIsNotAttachedAgain) {
  faderWorld(1, 1);
  startClient();
  assign(faderStrips[0][0], input1.strip);
  clock.now = 100;
  faderStrips[0][0].mute->setValue(std::int32_t{1});
  // The key is still down while the mapping is applied again in two ways, by writing the mode name
  // and by assigning the same strip. The release at 200 must then still take Mute from 1 to 0.
  faderBays[0]->getAttributes().find("FaderMuteMode").setValue(std::wstring(L"Default"));
  assign(faderStrips[0][0], input1.strip);
  clock.now = 200;
  faderStrips[0][0].mute->setValue(std::int32_t{0});
  EXPECT_EQ(input1.mute->getValueAsLong(), 0);
}

// A knob mapping with "SourceDestinationPostfix" under a mode whose
// source-destination attribute holds "Aux 3": the knob's "Destination"
// element of the bay reads "Aux 3 Pan"; a new text is written at once.
TEST_F(MappedControlTest, TheDestinationTextReachesTheDynamicControl) {
  faderWorld(2, 1);
  for (virtualdesk::Bay* bay : faderBays)
    bay->getAttributes().add("Encoder Destination", std::wstring(L"Aux 3"));
  // Both attributes are arrays with one element per bay, so the bay's index decides which element
  // a physical knob reads and writes.
  virtualControl(*input1.strip, controlmappingclient::kKnobs, "Encoder",
                 {{"Value", zelk::LongArray(5)}, {"Destination", zelk::StringArray(5)}});
  controlmapping::MappingGroup& encoder = group(mappingStrip(mappings->bays().find("Fader"), "Input").mappingGroups(),
                                                "Encoder", {{"InitialMappingMode", L"Pan"}});
  // "SourceDestination" holds the name of a bay attribute, not the text itself; the text is read
  // from that attribute and the mapping's postfix is appended.
  mode(encoder, "Pan", {{"SourceDestination", L"Encoder Destination"}});
  mapping(encoder, controlmappingclient::kKnobs, "ENCODER", "Pan",
          {{"To", L"Encoder"}, {"SourceDestinationPostfix", L" Pan"}});
  // The knob sits in the second bay, index 1, so a mix-up of bay indexes would show as a text or
  // value in the wrong element.
  physicaldesk::Strip& second = *faderStrips[1][0].strip;
  zelk::Attribute& knob = physicalControl(second, controlmappingclient::kKnobs, "ENCODER");
  startClient();
  assign(faderStrips[1][0], input1.strip);
  zelk::Attribute& destination = input1.strip->knobs().find("Encoder").getAttributes().find("Destination");
  EXPECT_EQ(destination.getValueAsStringArray(), (zelk::StringArray{L"", L"Aux 3 Pan", L"", L"", L""}));
  // No mode switch or assignment follows: this write alone has to rebuild the text, "Aux 4" plus "
  // Pan".
  faderBays[1]->getAttributes().find("Encoder Destination").setValue(std::wstring(L"Aux 4"));
  EXPECT_EQ(destination.getValueAsStringArray()[1], L"Aux 4 Pan");
  knob.setValue(std::int32_t{-2});
  EXPECT_EQ(input1.strip->knobs().find("Encoder").getAttributes().find("Value").getValueAsLongArray(),
            (zelk::LongArray{0, -2, 0, 0, 0}));
}

// Configuration that does not resolve at start: that control or group stays
// unmapped with one SYSERROR naming where; the rest maps (the touch still
// reaches its channel).
TEST_F(MappedControlTest, ConfigurationThatDoesNotResolveLeavesOnlyThatUnmapped) {
  struct Case {
    const char* name;
    std::function<void(ClientFixture&)> breakIt;
    // Fragments that must all occur in the one message, so the wording between them may change
    // without breaking the case.
    std::vector<std::wstring> named;
  };
  const Case cases[] = {
      {"bay type without control-mapping bay",
       [](ClientFixture& f) {
         f.physicalBay(L"Mystery");
         f.virtualBay({});
       },
       {L"bay type \"Mystery\"", L"no control-mapping bay"}},
      {"group control the strip lacks",
       [](ClientFixture& f) {
         f.mapping(*f.inputGroup, controlmappingclient::kKnobs, "NOPE", "Default", {{"To", L"Level"}});
       },
       {L"bay type \"Fader\"", L"group \"Input Fader\"", L"control \"NOPE\"", L"key \"Default\""}},
      {"mapping key missing",
       [](ClientFixture& f) {
         f.physicalControl(*f.faderStrips[0][0].strip, controlmappingclient::kButtons, "SEL");
         // The button has an entry, but only under "Gain", while the key in force at start is
         // "Default".
         f.mapping(*f.inputGroup, controlmappingclient::kButtons, "SEL", "Gain", {{"To", L"Mute"}});
       },
       {L"group \"Input Fader\"", L"control \"SEL\"", L"key \"Default\"", L"'Default' not found"}},
      {"To naming nothing",
       [](ClientFixture& f) {
         f.physicalControl(*f.faderStrips[0][0].strip, controlmappingclient::kButtons, "SEL");
         f.mapping(*f.inputGroup, controlmappingclient::kButtons, "SEL", "Default", {{"To", L"Nowhere"}});
       },
       {L"control \"SEL\"", L"key \"Default\"", L"'Nowhere' not found"}},
      {"effect naming nothing",
       [](ClientFixture& f) {
         // The entry names a strip attribute, whose text in turn names the effect; the message
         // reports 'FX 9', the end of that chain, not "InsertedEffect".
         f.input1.strip->getAttributes().add("InsertedEffect", std::wstring(L"FX 9"));
         f.physicalControl(*f.faderStrips[0][0].strip, controlmappingclient::kButtons, "SEL");
         f.mapping(*f.inputGroup, controlmappingclient::kButtons, "SEL", "Default",
                   {{"To", L"On"}, {"VirtualEffectAttribute", L"InsertedEffect"}});
       },
       {L"control \"SEL\"", L"'FX 9' not found"}},
      {"RemapTo naming nothing",
       [](ClientFixture& f) {
         f.physicalControl(*f.faderStrips[0][0].strip, controlmappingclient::kButtons, "SEL");
         // "Select" itself resolves here; the fault lies one step further, in the name that the
         // target's own "RemapTo" gives.
         f.virtualControl(*f.input1.strip, controlmappingclient::kButtons, "Select", {{"RemapTo", L"Ghost"}});
         f.mapping(*f.inputGroup, controlmappingclient::kButtons, "SEL", "Default", {{"To", L"Select"}});
       },
       {L"control \"SEL\"", L"'Ghost' not found"}},
      {"StripModeControl without ModeControl",
       [](ClientFixture& f) {
         controlmapping::MappingGroup& g =
             f.group(f.mappings->bays().find("Fader").strips().find("Bus").mappingGroups(), "Bus Mode",
                     {{"StripModeControl", L"BusMode"}});
         f.mode(g, "Default");
       },
       {L"group \"Bus Mode\"", L"StripModeControl"}},
      {"per-bay target its tree left without values",
       [](ClientFixture& f) {
         f.physicalControl(*f.faderStrips[0][0].strip, controlmappingclient::kLeds, "SEL");
         // The attribute exists but its array is empty, so even the first bay, index 0, has no
         // element to use.
         f.virtualControl(*f.input1.strip, controlmappingclient::kLeds, "Select", {{"Value", zelk::LongArray{}}});
         f.mapping(*f.inputGroup, controlmappingclient::kLeds, "SEL", "Default", {{"To", L"Select"}});
       },
       {L"control \"SEL\"", L"the per-bay attribute \"Value\" holds 0 values, none for the bay of index 0"}},
      {"bay group without current mode",
       [](ClientFixture& f) {
         // The group has a mode, but neither an initial mode nor a mode control that would select
         // it.
         controlmapping::MappingGroup& g = f.group(f.mappings->bays().find("Fader").mappingGroups(), "Keys");
         f.mode(g, "Default");
       },
       {L"bay type \"Fader\"", L"group \"Keys\"", L"no current mode"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    faderWorld(1, 1);
    // Assigned before the start, unlike in the tests above, so that startClient() itself has to
    // resolve the input group and meets the fault there.
    assign(faderStrips[0][0], input1.strip);
    c.breakIt(*this);
    startClient();
    // An ASSERT, because the loop below reads syserrors[0], which must exist.
    ASSERT_EQ(syserrors.size(), 1u);
    for (const std::wstring& part : c.named)
      EXPECT_NE(syserrors[0].find(part), std::wstring::npos) << syserrors[0];
    faderStrips[0][0].touch->setValue(std::int32_t{1});
    EXPECT_EQ(input1.touch->getValueAsLong(), 1);
  }
}

// At a mode switch the same faults leave the control without target and are
// traced, not posted.
TEST_F(MappedControlTest, AFaultAtAModeSwitchLeavesTheControlWithoutTarget) {
  faderWorld(1, 1);
  mode(*inputGroup, "Broken");
  for (Kind kind : {controlmappingclient::kFaders, controlmappingclient::kMotors})
    mapping(*inputGroup, kind, "FADER", "Broken", {{"To", L"Nowhere"}});
  mapping(*inputGroup, controlmappingclient::kButtons, "MUTE", "Broken", {{"To", L"Mute"}});
  mapping(*inputGroup, controlmappingclient::kLeds, "MUTE", "Broken", {{"To", L"Mute"}});
  mapping(*inputGroup, controlmappingclient::kTouches, "FADER", "Broken", {{"To", L"Touch"}});
  startClient();
  assign(faderStrips[0][0], input1.strip);
  // Capturing begins after start and assignment, so the text searched below stems from the switch.
  plat::DebugOutputCapture trace;
  faderBays[0]->getAttributes().find("FaderMuteMode").setValue(std::wstring(L"Broken"));
  EXPECT_NE(trace.text().find(L"ControlMappingClient: bay type \"Fader\", strip \"Strip 1\", group \"Input Fader\", "
                              L"control \"FADER\", key \"Broken\": find() 'Nowhere' not found"),
            std::wstring::npos)
      << trace.text();
  EXPECT_TRUE(syserrors.empty());
  // Level staying at 0 shows that the fader was detached from its former target, not left on it
  // when the new one failed to resolve.
  faderStrips[0][0].fader->setValue(std::int32_t{9});
  EXPECT_EQ(input1.level->getValueAsLong(), 0);
  // Mute has a valid entry under "Broken", so the fader's fault must not stop the rest of the
  // group.
  faderStrips[0][0].mute->setValue(std::int32_t{1});
  EXPECT_EQ(input1.mute->getValueAsLong(), 1);
}

// A console without the physical desk: the start succeeds and maps nothing.
TEST(ControlMappingClientPlugin, StartsWithoutAPhysicalDeskAndMapsNothing) {
  zelk::Plugin* plugin = nullptr;
  GetPlugin(&plugin);
  ASSERT_NE(plugin, nullptr);
  // The mapped bays are read through a second interface of the same plug-in object; the cast
  // yields null if the object does not implement it.
  const auto* view = dynamic_cast<const controlmappingclient::MappedDeskView*>(plugin);
  ASSERT_NE(view, nullptr);
  zelktest::TestHost host;
  EXPECT_TRUE(plugin->start(host));
  EXPECT_TRUE(view->mappedBays().empty());
  // Stopped while the host still exists, since host is destroyed at the end of this scope.
  plugin->stop();
}

}  // namespace
}  // namespace clienttest
