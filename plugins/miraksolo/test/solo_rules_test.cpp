// The solo rules as scenarios: each drives keys, status values and mixer
// values the way the surface, the user's settings and the core do, checks
// what the mixer, the status category "Solo" and the LEDs show, and bounds
// how deeply the notifications nested on the way (the rules re-enter: a
// cancel sets values other solos watch). A key's change, the solo's audio
// report and the status "Mode" with its LEDs are three levels.

#include "solo_fixture.h"

namespace solotest {
namespace {

using miraksolo::kLinkedKey;

// Adds nothing to the fixture; it gives the scenarios their suite name. Most scenarios end with a
// bound on deepest(), so a rule that starts to re-enter further fails even when its values are
// right.
class SoloRulesTest : public SoloFixture {};

TEST_F(SoloRulesTest, AutoCancelReplacesTheSoloAndAHeldKeyAddsSolos) {
  build();
  click("1");
  EXPECT_EQ(on("1"), 1);
  EXPECT_EQ(text("Active Input Solo"), L"1");
  // Input 1's key is already released, so this press replaces its solo instead of joining it.
  click("2");
  EXPECT_EQ(on("1"), 0);
  EXPECT_EQ(led("1"), 0);
  EXPECT_EQ(on("2"), 1);
  EXPECT_EQ(text("Active Input Solo"), L"2");

  // The press still cancels input 2, as no other key is down. Input 4's press then finds 3 held,
  // which sets the interlock and lets both stay.
  key("3", 1);  // held
  key("4", 1);
  EXPECT_EQ(number("Interlock"), 1);
  EXPECT_EQ(on("2"), 0);
  EXPECT_EQ(on("3"), 1);
  EXPECT_EQ(on("4"), 1);
  EXPECT_EQ(number("Mode"), 2) << "two unlinked inputs are heard after the fader";
  // Releasing 4 leaves the interlock, as 3 was the key held first; when 3 goes up the interlock
  // ends but both solos remain.
  key("4", 0);
  EXPECT_EQ(number("Interlock"), 1) << "only the held key ends the interlock";
  key("3", 0);
  EXPECT_EQ(number("Interlock"), 0);
  EXPECT_EQ(on("3"), 1);
  EXPECT_EQ(on("4"), 1);
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, KeyValuesTwoAndMinusOne) {
  build();
  key("1", 2);
  EXPECT_EQ(on("1"), 0) << "2 changes nothing";
  key("1", 1);
  EXPECT_EQ(on("1"), 1);
  // No interlock is on here, so -1 toggles the solo off. The same value sent to key 2 below,
  // during an interlock, just releases the key.
  key("1", -1);
  EXPECT_EQ(on("1"), 0) << "-1 on release: a momentary solo";
  EXPECT_EQ(number("Interlock"), 0);

  key("2", 1);  // held, soloed
  // Had key 1 still counted as held, this press would have joined it and set "Interlock" to 1.
  EXPECT_EQ(number("Interlock"), 0) << "the momentary key let go when it was released";
  key("3", 1);  // interlocked
  ASSERT_EQ(number("Interlock"), 1);
  key("2", -1);
  EXPECT_EQ(number("Interlock"), 0) << "-1 of the held key while interlocked releases it";
  EXPECT_EQ(on("2"), 1) << "and does not toggle";
  EXPECT_EQ(on("3"), 1);
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, InputPrioritySilencesOutputSolosUntilTheLastInputEnds) {
  build();
  set("Input Priority Mode", 1);
  // The bus solo comes first, so that there is an output solo to silence when the input arrives.
  click("1 Bus");
  ASSERT_EQ(on("1 Bus"), 1);
  EXPECT_EQ(text("Active Output Solo"), L"1 Bus");
  EXPECT_EQ(number("Output Solos Active"), 1);

  click("1");
  EXPECT_EQ(on("1"), 1);
  EXPECT_EQ(on("1 Bus"), 0) << "silenced";
  // The LED stays lit because this console is built without ledFollowsAudio. "Output Solos Active"
  // counts just the audible ones and drops to 0.
  EXPECT_EQ(led("1 Bus"), 1) << "and parked: its key still shows it";
  EXPECT_EQ(text("Active Output Solo"), L"");
  EXPECT_EQ(number("Input Solos Active"), 1);
  EXPECT_EQ(number("Output Solos Active"), 0);

  // The second click ends the only input solo, and the bus returns with its names and count,
  // without a press of its own key.
  click("1");
  EXPECT_EQ(on("1"), 0);
  EXPECT_EQ(on("1 Bus"), 1) << "back with the last input solo";
  EXPECT_EQ(text("Active Output Solo"), L"1 Bus");
  EXPECT_EQ(text("First Active Output Solo"), L"1 Bus");
  EXPECT_EQ(number("Output Solos Active"), 1);
  // The mode is the output's again: "Default Output Mode" is 2.
  EXPECT_EQ(number("Mode"), 2);
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, AutomaticModeTakesAThirdSoloAfterTheFader) {
  build();
  set("Auto Cancel", 0);
  // The pair counts as one source. Two inputs are on after the click, yet the mode stays 1, where
  // two unlinked inputs would give 2.
  link("1", "2");
  click("1", kLinkedKey);
  EXPECT_EQ(on("2"), 1) << "the link partner follows";
  EXPECT_EQ(number("Mode"), 1) << "one linked pair is heard PFL";
  EXPECT_EQ(position("1"), 1);
  EXPECT_EQ(position("2"), 1);
  EXPECT_EQ(text("Active Input Solo"), L"1");

  // The new solo also moves the ones already on: positions 1 and 2 go from 1 to 0, so that no
  // input is left before the fader.
  click("3");
  EXPECT_EQ(number("Mode"), 2);
  for (const char* input : {"1", "2", "3"})
    EXPECT_EQ(position(input), 0) << input << " went after the fader";
  EXPECT_EQ(bayLed("AFL"), 1);
  EXPECT_EQ(bayLed("PFL"), 0);
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, SoloClearClearsEverySolo) {
  build();
  set("Auto Cancel", 0);
  // One solo each of an input, a VCA and a bus, so that the clear has to reach three kinds at
  // once; auto cancel is off to let them coexist.
  click("1");
  click("1 VCA");
  click("2 Bus");
  ASSERT_EQ(text("Active Output Solo"), L"2 Bus");
  ASSERT_EQ(number("Active Output Solo Type"), 1);
  ASSERT_EQ(bayLed("Solo Clear"), 1);

  zelk::Attribute& clear = desk->bays().find("Rovudivado 1").buttons().find("Solo Clear").getAttributes().find("Value");
  // Driven like a key, a press and its release; the checks follow both, so they don't tell which
  // of the two clears.
  clear.setValue(std::int32_t{1});
  clear.setValue(std::int32_t{0});
  for (const char* channel : {"1", "1 VCA", "2 Bus"}) {
    EXPECT_EQ(on(channel), 0) << channel;
    EXPECT_EQ(led(channel), 0) << channel;
  }
  EXPECT_EQ(text("Active Output Solo"), L"");
  // Back from the bus's type 1 to the value for no output solo.
  EXPECT_EQ(number("Active Output Solo Type"), -1);
  EXPECT_EQ(text("Active Input Solo"), L"");
  EXPECT_EQ(number("Mode"), 0);
  EXPECT_EQ(bayLed("Solo Clear"), 0);
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, SoloInPlaceClearsAndAttenuatesTheOtherInputs) {
  build();
  set("Auto Cancel", 0);
  click("1");
  click("1 Bus");
  set("Solo In Place", 1);
  // Entering solo in place ends the ordinary solos first, and mode 3 lights neither bay LED.
  EXPECT_EQ(on("1"), 0);
  EXPECT_EQ(on("1 Bus"), 0);
  EXPECT_EQ(number("Mode"), 3);
  EXPECT_EQ(bayLed("PFL"), 0);
  EXPECT_EQ(bayLed("AFL"), 0);

  // In this mode the key writes "SIP On/Off" and leaves "On/Off" at 0, so the input isn't counted
  // in "Input Solos Active"; its strip LED still lights.
  click("2");
  EXPECT_EQ(soloOf("2", "SIP On/Off").getValueAsLong(), 1);
  EXPECT_EQ(on("2"), 0) << "in place, not PFL";
  EXPECT_EQ(number("Mode"), 3);
  EXPECT_EQ(number("Input Solos Active"), 0);
  EXPECT_EQ(led("2"), 1);
  // The blend at its bottom mutes the others.
  for (const char* input : {"1", "3", "4"}) {
    EXPECT_EQ(of(input, "Fader", "Mute", "SIP Mute").getValueAsLong(), 1) << input;
    // Muting and lowering exclude each other: at -90 the mute is 1 and the offset stays 0.0.
    EXPECT_EQ(of(input, "Fader", "Level", "External Offset").getValueAsDouble(), 0.0) << input;
  }
  EXPECT_EQ(of("2", "Fader", "Mute", "SIP Mute").getValueAsLong(), 0);

  // A blend change takes effect while the solo is on: at -20 the others lose their mute and get
  // -20.0 as their offset, and the soloed input keeps 0.0.
  of("Monitor", "Monitor Control", "Solo Blend").setValue(-20.0);
  for (const char* input : {"1", "3", "4"}) {
    EXPECT_EQ(of(input, "Fader", "Mute", "SIP Mute").getValueAsLong(), 0) << input;
    EXPECT_EQ(of(input, "Fader", "Level", "External Offset").getValueAsDouble(), -20.0) << input;
  }
  EXPECT_EQ(of("2", "Fader", "Level", "External Offset").getValueAsDouble(), 0.0);

  // Ending the last solo in place puts both values back on all four inputs, though the blend still
  // stands at -20.
  click("2");
  for (const char* input : {"1", "2", "3", "4"}) {
    EXPECT_EQ(of(input, "Fader", "Mute", "SIP Mute").getValueAsLong(), 0) << input;
    EXPECT_EQ(of(input, "Fader", "Level", "External Offset").getValueAsDouble(), 0.0) << input;
  }
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, WithoutAMonitorChannelSoloInPlaceMutesTheOthers) {
  Console console;
  // There is no "Solo Blend" to read, so the others are muted and their offset stays 0.0, as with
  // the blend at its bottom.
  console.monitor = false;
  build(console);
  set("Solo In Place", 1);
  click("3");
  for (const char* input : {"1", "2", "4"}) {
    EXPECT_EQ(of(input, "Fader", "Mute", "SIP Mute").getValueAsLong(), 1) << input;
    EXPECT_EQ(of(input, "Fader", "Level", "External Offset").getValueAsDouble(), 0.0) << input;
  }
  EXPECT_EQ(of("3", "Fader", "Mute", "SIP Mute").getValueAsLong(), 0);
  EXPECT_LE(deepest(), 2u);
}

// Which models solo the dynamic equalisers' bands and the buses' dynamics.
TEST_F(SoloRulesTest, SideChainSolosPerModel) {
  struct Case {
    const wchar_t* product;
    std::size_t dynamicEq;
    std::size_t dynamics;  // four inputs, and three buses on the models that solo them
  };
  // The counts follow from the fixture: one equaliser with 4 bands gives 4, and 4 inputs plus 3
  // buses give 7. The VCA has a "Dynamics Solo" parameter as well, but it adds nothing: the count
  // is 7 and not 8.
  const Case cases[] = {{L"Ke7k", 4, 7}, {L"Ke5k", 4, 7}, {L"Ke3k", 4, 4}, {L"De2d", 4, 4},
                        {L"Ke1k", 4, 4}, {L"Di6", 0, 4},  {L"Ke1", 0, 4}};
  for (const Case& c : cases) {
    Console console;
    console.product = c.product;
    // The trees of the previous case have to go before the next build(); on the first pass there
    // is nothing to take down.
    TearDown();
    build(console);
    const miraksolo::SoloCensus census = system->census();
    EXPECT_EQ(census.dynamicEqBands, c.dynamicEq) << toNarrow(c.product);
    EXPECT_EQ(census.dynamics, c.dynamics) << toNarrow(c.product);
    EXPECT_EQ(census.inputs, 4u);
    EXPECT_EQ(census.vcas, 1u);
    EXPECT_EQ(census.outputs, 3u);
    EXPECT_EQ(census.soloInPlaceInputs, 4u);
  }
}

TEST_F(SoloRulesTest, OutputSoloNamesWithoutAutoCancel) {
  build();
  set("Auto Cancel", 0);
  // Clicked in the order 3, 1, 2 so that mixer order and time order give different answers.
  click("3 Bus");
  click("1 Bus");
  click("2 Bus");
  EXPECT_EQ(text("First Active Output Solo"), L"1 Bus") << "the first in mixer order, not in time";
  EXPECT_EQ(text("Active Output Solo"), L"2 Bus");
  click("2 Bus");
  // Without auto cancel this name is the bus whose key changed last, even when that change
  // switched it off; the first name still comes from the buses that are on.
  EXPECT_EQ(text("Active Output Solo"), L"2 Bus") << "the bus switched off";
  EXPECT_EQ(text("First Active Output Solo"), L"1 Bus");
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, OutputSoloNamesWithAutoCancelConsiderTheFirstRemaining) {
  build();
  // The held key brings three solos together although auto cancel is on.
  key("1 Bus", 1);  // held: the others join without cancelling
  click("2 Bus");
  click("3 Bus");
  ASSERT_EQ(on("1 Bus") + on("2 Bus") + on("3 Bus"), 3);
  // With auto cancel a name appears when the number of soloed buses equals the width of the first
  // one. Three against a width of 1 gives none, two gives none either, and one against 1 names 1
  // Bus.
  EXPECT_EQ(text("Active Output Solo"), L"") << "three soloed buses name none";
  click("3 Bus");
  EXPECT_EQ(text("Active Output Solo"), L"");
  click("2 Bus");
  EXPECT_EQ(text("Active Output Solo"), L"1 Bus") << "the one left equals its width";
  EXPECT_EQ(text("First Active Output Solo"), L"1 Bus");
  key("1 Bus", 0);
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, ALinkedPairOfBusesIsPublishedWhenBothAreSoloed) {
  build();
  link("1 Bus", "2 Bus");
  // The pair is operated from its first bus, so this click changes nothing; the next one switches
  // both.
  click("2 Bus");
  EXPECT_EQ(on("2 Bus"), 0) << "the second of the pair ignores its key";
  click("1 Bus");
  EXPECT_EQ(on("1 Bus"), 1);
  EXPECT_EQ(on("2 Bus"), 1);
  // Two soloed buses equal the pair's width of 2, so the pair is published under its first bus.
  EXPECT_EQ(text("Active Output Solo"), L"1 Bus");
  EXPECT_EQ(number("Active Output Solo Type"), 1);

  // An unlinked solo cancels the pair as a whole.
  click("3 Bus");
  EXPECT_EQ(on("1 Bus"), 0);
  EXPECT_EQ(on("2 Bus"), 0);
  EXPECT_EQ(text("Active Output Solo"), L"3 Bus");
  // No key is pressed here: a change of the named bus's own type is enough to update the status.
  of("3 Bus", "Bus", "Type").setValue(std::int32_t{2});
  EXPECT_EQ(number("Active Output Solo Type"), 2) << "the soloed bus's type is followed";
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, ALinkChainInACircleEnds) {
  build();
  link("1 Bus", "2 Bus");
  // Now either bus is both next and last of the other, so a search for the first one finds no end
  // and has to stop by its bound.
  link("2 Bus", "1 Bus");
  click("1 Bus");
  EXPECT_EQ(on("1 Bus"), 1);
  EXPECT_EQ(on("2 Bus"), 1) << "carried to the partner";
  EXPECT_NE(text("Active Output Solo"), L"") << "a circle has no first: the pair is named by one of its buses";
  // Neither bus is the second of the pair in a circle, so this key is not ignored as in a straight
  // chain, and it ends both solos.
  click("2 Bus");
  EXPECT_EQ(on("1 Bus") + on("2 Bus"), 0);
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, AssignKeysOfMutedMembersBlinkWhileFollowingAnOutputSolo) {
  build();
  value("Desk", "Current Follow Solo").setValue(std::wstring(L"Follow Output Solo"));
  // Inputs 1 and 2 are assigned and muted, 3 is assigned but not muted, and 4 is neither; the
  // ticks have to tell the three cases apart.
  for (const char* input : {"1", "2"}) {
    of(input, "Fader", "Mute").setValue(std::int32_t{1});
    of(input, "Assign", "1 Bus On/Off", "Value").setValue(std::int32_t{1});
  }
  of("3", "Assign", "1 Bus On/Off", "Value").setValue(std::int32_t{1});
  of("3", "Assign", "1 Bus On/Off").setValue(std::int32_t{1});
  click("1 Bus");
  ASSERT_EQ(number("Output Solos Active"), 1);
  // Set to 1 beforehand, so that the 0 expected after the tick shows that the tick writes it.
  of("3", "Assign", "1 Bus On/Off", "External Led State").setValue(std::int32_t{1});

  // The pair is (External Led State, Led State), in that order, in all the comparisons below.
  const auto state = [this](const char* input) {
    return std::make_pair(of(input, "Assign", "1 Bus On/Off", "External Led State").getValueAsLong(),
                          of(input, "Assign", "1 Bus On/Off", "Led State").getValueAsLong());
  };
  ASSERT_TRUE(events.tick("BusOnOff"));
  // The phase after the first tick is left open; the test asks that the second tick inverts both
  // values, 1 to 0 and anything else to 1.
  const auto first = state("1");
  EXPECT_EQ(state("2"), first) << "in step";
  EXPECT_EQ(state("3"), std::make_pair(0, 1)) << "the unmuted member shows its assignment";
  ASSERT_TRUE(events.tick("BusOnOff"));
  EXPECT_EQ(state("1"), std::make_pair(first.first == 1 ? 0 : 1, first.second == 1 ? 0 : 1)) << "inverted";
  EXPECT_EQ(state("2"), state("1"));
  EXPECT_EQ(state("4"), std::make_pair(0, 0)) << "not assigned";

  // The bus is still soloed and the inputs still muted; just the followed solo changes, and the
  // next tick leaves the keys as they were.
  value("Desk", "Current Follow Solo").setValue(std::wstring(L"Follow Input Solo"));
  const auto still = state("1");
  ASSERT_TRUE(events.tick("BusOnOff"));
  EXPECT_EQ(state("1"), still) << "only while the surface follows the output solo";
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, SoloingOneInputOfAGangSolosAllAfterTheFader) {
  build();
  mixer::Channels& channels = mixer->channels();
  // The gang is set after build(), which creates both the grouping and the channels it points to.
  grouping->gang = {&channels.find("1"), &channels.find("2"), &channels.find("3")};
  click("2");
  for (const char* input : {"1", "2", "3"}) {
    EXPECT_EQ(on(input), 1) << input;
    // A single ungrouped input would get position 1 in this setup; here the requesting input and
    // the members it carries along get 0.
    EXPECT_EQ(position(input), 0) << input << " after the fader: the requesting solo is grouped";
  }
  EXPECT_EQ(on("4"), 0);
  // The name is that of the input whose key was pressed, not the first of the gang.
  EXPECT_EQ(text("Active Input Solo"), L"2");
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, AnEffectSoloSuspendsTheInputSoloAndRestoresItPreFader) {
  build();
  click("1");
  // Position 1 is noted before the suspension, to compare with what the restore writes.
  ASSERT_EQ(position("1"), 1);
  zelk::Attribute& band = *miraksolo::parameterAttribute(mixer->effects().find("1 DynamicEQ").functions(), "DynamicEQ",
                                                         "DEQ2 SC Solo", "AudioValue");
  // Set directly on the audio value, as the report of a band solo would arrive. The input solo is
  // suspended, not cancelled: its LED stays on while its count moves to the effect side.
  band.setValue(std::int32_t{1});
  EXPECT_EQ(on("1"), 0) << "silenced";
  EXPECT_EQ(led("1"), 1);
  EXPECT_EQ(number("Effect Solos Active"), 1);
  EXPECT_EQ(number("Input Solos Active"), 0);
  EXPECT_EQ(number("Mode"), 1);

  band.setValue(std::int32_t{0});
  EXPECT_EQ(on("1"), 1) << "restored";
  EXPECT_EQ(position("1"), 1) << "restore writes the position as a request does";
  EXPECT_EQ(number("Effect Solos Active"), 0);
  EXPECT_EQ(number("Input Solos Active"), 1);
  EXPECT_EQ(text("Active Input Solo"), L"1");

  // Input 1 is on at this point, so the change from a dynamics solo to a band solo takes place
  // while an input solo is waiting.
  of("2", "Dynamics", "Dynamics Solo").setValue(std::int32_t{1});
  EXPECT_EQ(number("Effect Solos Active"), 1);
  band.setValue(std::int32_t{1});
  EXPECT_EQ(of("2", "Dynamics", "Dynamics Solo").getValueAsLong(), 0) << "one effect solo at a time";
  EXPECT_LE(deepest(), 3u);
}

// On the shipped console map logic lights the strip's LED from the solo's
// audio too, so a silenced solo's LED goes dark: what comes back on restore is
// the state the key chose, not what the LED shows.
TEST_F(SoloRulesTest, RestoreBringsBackWhatTheKeyChoseWhileTheLedFollowsTheAudio) {
  Console console;
  console.ledFollowsAudio = true;
  build(console);
  set("Input Priority Mode", 1);
  click("1 Bus");
  click("1");
  ASSERT_EQ(on("1 Bus"), 0);
  // Unlike on the plain console, where the parked bus keeps its LED at 1. A restore that relied on
  // the LED would find 0 here and bring nothing back.
  EXPECT_EQ(led("1 Bus"), 0) << "the LED followed the audio";
  click("1");
  EXPECT_EQ(on("1 Bus"), 1) << "the output solo came back";
  EXPECT_EQ(text("Active Output Solo"), L"1 Bus");

  set("Input Priority Mode", 0);
  // The same check for the other way of silencing: an effect solo instead of input priority.
  click("2");
  zelk::Attribute& band = *miraksolo::parameterAttribute(mixer->effects().find("1 DynamicEQ").functions(), "DynamicEQ",
                                                         "DEQ1 SC Solo", "AudioValue");
  band.setValue(std::int32_t{1});
  ASSERT_EQ(on("2"), 0);
  band.setValue(std::int32_t{0});
  EXPECT_EQ(on("2"), 1) << "the input solo came back";
  EXPECT_EQ(led("2"), 1);
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, SoloInPlaceAlsoClearsSolosAnEffectSoloSilenced) {
  build();
  set("Auto Cancel", 0);
  click("1");
  click("1 Bus");
  // Both solos are silenced by the dynamics solo, so their audio values are 0 before solo in place
  // is even switched on.
  of("2", "Dynamics", "Dynamics Solo").setValue(std::int32_t{1});
  ASSERT_EQ(on("1"), 0);
  ASSERT_EQ(on("1 Bus"), 0);
  set("Solo In Place", 1);
  // Ending the effect solo would normally bring the input and the bus back; they stay at 0, so
  // what was waiting has been cleared as well.
  EXPECT_EQ(on("1"), 0);
  EXPECT_EQ(on("1 Bus"), 0);
  EXPECT_EQ(of("2", "Dynamics", "Dynamics Solo").getValueAsLong(), 0);
  EXPECT_EQ(led("1"), 0);
  // Had the silenced solo been remembered, this press would have switched it off and a second one
  // would be needed.
  click("1");
  EXPECT_EQ(soloOf("1", "SIP On/Off").getValueAsLong(), 1) << "one press solos it in place";
  EXPECT_EQ(number("Mode"), 3);
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, AVcaSoloHidesTheInputNameAndGivesItBack) {
  build();
  set("Auto Cancel", 0);
  click("1");
  ASSERT_EQ(text("Active Input Solo"), L"1");
  click("1 VCA");
  EXPECT_EQ(on("1 VCA"), 1);
  // Input 1 is still soloed; its name is just withheld while the VCA solo is on, and comes back
  // without a new press.
  EXPECT_EQ(text("Active Input Solo"), L"");
  click("1 VCA");
  EXPECT_EQ(text("Active Input Solo"), L"1");
  EXPECT_LE(deepest(), 3u);
}

TEST_F(SoloRulesTest, ChangingTheDefaultOutputModeClearsAndSetsEveryBusPosition) {
  build();
  click("1 Bus");
  set("Default Output Mode", 1);
  // The change of mode ends the running bus solo and writes position 1 to the three buses,
  // including the two that were not soloed.
  EXPECT_EQ(on("1 Bus"), 0);
  for (const char* bus : {"1 Bus", "2 Bus", "3 Bus"})
    EXPECT_EQ(position(bus), 1) << bus;
  click("2 Bus");
  // The next bus solo uses the new default: mode 1 and the PFL LED, where the fixture's default of
  // 2 would give mode 2.
  EXPECT_EQ(number("Mode"), 1);
  EXPECT_EQ(bayLed("PFL"), 1);
  EXPECT_LE(deepest(), 3u);
}

}  // namespace
}  // namespace solotest
