// Binding one touch-screen control: which strip it stands for, the strip
// type check, the destination texts per elements mode with their
// placeholders and variables, the per-bay elements of "Destination" and who
// owns them, following the strip at the control's position, "RemapTo" of
// touch fields and who empties it, and what cannot be bound.

#include <gtest/gtest.h>

#include "touch_fixture.h"
#include "zelk/Exception.h"

namespace touchtest {
namespace {

using Binding = TouchFixture;

// The encoder control of strip position 3 on "Rovudivado 1" (USB ID 1).
zelk::Attributes& encoderOfStrip3(TouchFixture& f, const std::wstring& validType = L"") {
  return f.control({{"ControlName", L"Encoder"},
                    {"TactronixElementIndex", L"1"},
                    {"Current Strip Index", L"3"},
                    {"Valid Strip Type", validType}});
}

TEST_F(Binding, AStripIsTakenWhenItsTypeOccursInTheValidStripType) {
  struct Case {
    const wchar_t* valid;
    const wchar_t* type;
    bool bound;
  };
  const Case cases[] = {
      {L"", L"Input", true},          {L"Input", L"Input", true},
      {L"Bus Input", L"Input", true}, {L"StereoInput", L"Input", true},
      {L"Bus", L"Input", false},      {L"Bus", L"", true},
      {L"input", L"Input", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "valid '" << plat::toUtf8(c.valid) << "', type '" << plat::toUtf8(c.type)
                                    << "'");
    TearDown();
    SetUp();
    const tactronixmaplogic::BayContext& bay = addBay("Rovudivado 1", 1, 4);
    virtualdesk::Strip& strip = addStrip("3", c.type);
    assign("Rovudivado 1", 3, &strip);
    bind(encoderOfStrip3(*this, c.valid), bay);
    EXPECT_EQ(element("3", 1, 0), c.bound ? L"Level" : L"");
    // With buttons, a control of a strip position remaps and binds nothing.
    bind(control({{"ControlName", L"Encoder"},
                  {"TactronixElementIndex", L"2"},
                  {"Current Strip Index", L"3"},
                  {"Valid Strip Type", c.valid}}),
         bay, {{"Mute", {"Touch A"}}});
    EXPECT_EQ(remapOf(strip.buttons(), "Touch A"), c.bound ? L"Mute" : L"");
    EXPECT_EQ(element("3", 2, 0), L"");
  }
}

TEST_F(Binding, TheElementsModeChoosesTheTextAndAModeWithoutEntryEmptiesTheElement) {
  struct Case {
    const wchar_t* mode;
    const wchar_t* knob;
    const wchar_t* button;
  };
  const Case cases[] = {
      {L"Default", L"Level", L"On"},
      {L"Fine", L"Fine 3", L""},  // the button's element has no "Fine"
      {L"Coarse", L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::toUtf8(c.mode));
    TearDown();
    SetUp();
    const tactronixmaplogic::BayContext& bay = addBay("Rovudivado 1", 1, 4);
    virtualdesk::Strip& strip = addStrip("3", L"Input");
    assign("Rovudivado 1", 3, &strip);
    destination("3", "Buttons", 1).setValueAt(0, std::wstring(L"old"));
    bay.elementsMode->setValue(std::wstring(c.mode));
    bind(encoderOfStrip3(*this), bay);
    EXPECT_EQ(element("3", 1, 0), c.knob);
    EXPECT_EQ(destination("3", "Buttons", 1).getValueAsStringArray().at(0), c.button);
  }
}

TEST_F(Binding, PlaceholdersAndVariablesOfTheTextAndTheElementPosition) {
  const tactronixmaplogic::BayContext& bay = addBay("Dazedazo 2", 2, 4);
  virtualdesk::Strip& strip = addStrip("7", L"Input");
  assign("Dazedazo 2", 1, &strip);
  bind(control({{"ControlName", L"Labelled"},
                {"TactronixElementIndex", L"2"},
                {"Current Strip Index", L"1"},
                {"Valid Strip Type", L""}},
               {L"A", L"B"}),
       bay);
  // Element position 2 picks knob 2; bay index 1 (USB ID 2) its element 1;
  // "%2%" names no variable and stays.
  EXPECT_EQ(element("7", 2, 1), L"7 2 Dazedazo 2 A|B|%2%");
  EXPECT_EQ(element("7", 1, 1), L"");
  EXPECT_EQ(tactronixmaplogic::destinationPath("Knobs\\Tactronix Knob %0%", "12"),
            "Knobs\\Tactronix Knob 12\\Attributes\\Destination");
}

TEST_F(Binding, TwoBaysOnOneStripWriteAndEmptyOnlyTheirOwnElements) {
  const tactronixmaplogic::BayContext& fader = addBay("Dazedazo 1", 1, 4);
  const tactronixmaplogic::BayContext& control = addBay("Rovudivado 1", 3, 4);
  virtualdesk::Strip& strip = addStrip("3", L"Input");
  assign("Dazedazo 1", 3, &strip);
  assign("Rovudivado 1", 3, &strip);
  bind(encoderOfStrip3(*this), fader);
  bind(encoderOfStrip3(*this), control);
  EXPECT_EQ(destination("3", "Knobs", 1).getValueAsStringArray(),
            (zelk::StringArray{L"Level", L"", L"Level", L"", L""}));
  bound.erase(bound.begin());
  EXPECT_EQ(destination("3", "Knobs", 1).getValueAsStringArray(), (zelk::StringArray{L"", L"", L"Level", L"", L""}));
  bound.clear();
  EXPECT_EQ(destination("3", "Knobs", 1).getValueAsStringArray(), fiveEmpty());
}

// Whoever last wrote this bay's element owns it: the control's destination
// no longer empties an element another writer overwrote, also after another
// bay's element changed in between.
TEST_F(Binding, AnOverwrittenElementIsLeftToItsWriter) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, const wchar_t*>> writes;  // setValueAt after the binding
    bool wholeArrayAgain;                                        // then the whole array set as it is
    const wchar_t* afterUnbinding;
  };
  const Case cases[] = {
      {"own element overwritten", {{0, L"Pan"}}, false, L"Pan"},
      {"another bay's element changed", {{1, L"Pan"}}, false, L""},
      {"another bay's element, then the own one", {{1, L"Pan"}, {0, L"Gain"}}, false, L"Gain"},
      {"the own one, then another bay's", {{0, L"Gain"}, {1, L"Pan"}}, false, L"Gain"},
      {"the same array set again", {}, true, L"Level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const tactronixmaplogic::BayContext& bay = addBay("Rovudivado 1", 1, 4);
    virtualdesk::Strip& strip = addStrip("3", L"Input");
    assign("Rovudivado 1", 3, &strip);
    tactronixmaplogic::BoundControl& knob = bind(encoderOfStrip3(*this), bay);
    ASSERT_EQ(knob.destinations().size(), 2u);
    zelk::Attribute& array = destination("3", "Knobs", 1);
    for (const auto& [index, text] : c.writes)
      array.setValueAt(index, std::wstring(text));
    if (c.wholeArrayAgain) array.setValue(zelk::StringArray(array.getValueAsStringArray()));
    bound.clear();
    EXPECT_EQ(element("3", 1, 0), c.afterUnbinding);
  }

  // An emptied array ends the ownership; unbinding then writes nothing.
  const tactronixmaplogic::BayContext& bay = addBay("Rovudivado 2", 1, 4);
  virtualdesk::Strip& strip = addStrip("5", L"Input");
  assign("Rovudivado 2", 3, &strip);
  bind(encoderOfStrip3(*this), bay);
  destination("5", "Knobs", 1).setValue(zelk::StringArray{});
  EXPECT_FALSE(bound.back()->destinations().front()->owned());
  EXPECT_NO_THROW(bound.clear());
  EXPECT_TRUE(destination("5", "Knobs", 1).getValueAsStringArray().empty());
}

TEST_F(Binding, ReassigningTheStripMovesTheDestinationsAndTheRemaps) {
  const tactronixmaplogic::BayContext& bay = addBay("Rovudivado 1", 1, 4);
  virtualdesk::Strip& three = addStrip("3", L"Input");
  virtualdesk::Strip& four = addStrip("4", L"Input");
  virtualdesk::Strip& bus = addStrip("1 Bus", L"Bus");
  assign("Rovudivado 1", 3, &three);
  bind(encoderOfStrip3(*this, L"Input"), bay);
  bind(control({{"ControlName", L"Touch"}, {"Current Strip Index", L"3"}, {"Valid Strip Type", L"Input"}}), bay,
       {{"Mute", {"Touch A"}}, {"Solo", {"Touch B"}}});
  EXPECT_EQ(element("3", 1, 0), L"Level");
  EXPECT_EQ(remapOf(three.buttons(), "Touch A"), L"Mute");
  EXPECT_EQ(remapOf(three.buttons(), "Touch B"), L"Solo");

  assign("Rovudivado 1", 3, &four);
  EXPECT_EQ(element("3", 1, 0), L"");
  EXPECT_EQ(element("4", 1, 0), L"Level");
  EXPECT_EQ(remapOf(three.buttons(), "Touch A"), L"");
  EXPECT_EQ(remapOf(four.buttons(), "Touch A"), L"Mute");

  // A strip of a type the control does not take, and no strip: nothing bound,
  // still followed.
  assign("Rovudivado 1", 3, &bus);
  EXPECT_EQ(element("4", 1, 0), L"");
  EXPECT_EQ(element("1 Bus", 1, 0), L"");
  EXPECT_EQ(remapOf(bus.buttons(), "Touch A"), L"");
  assign("Rovudivado 1", 3, nullptr);
  assign("Rovudivado 1", 3, &three);
  EXPECT_EQ(element("3", 1, 0), L"Level");
  EXPECT_EQ(remapOf(three.buttons(), "Touch B"), L"Solo");

  // Unbound, the destinations and the remaps it set are emptied, but a remap
  // another control has set since (a later page's key) is left to it.
  three.buttons().find("Touch A").getAttributes().find("RemapTo").setValue(std::wstring(L"CueList - New Cue"));
  bound.clear();
  EXPECT_EQ(element("3", 1, 0), L"");
  EXPECT_EQ(remapOf(three.buttons(), "Touch B"), L"");
  EXPECT_EQ(remapOf(three.buttons(), "Touch A"), L"CueList - New Cue");
}

TEST_F(Binding, TheSelectedStripTheNamedStripTheSelectedEffectAndTheBaysButtons) {
  const tactronixmaplogic::BayContext& bay = addBay("Rovudivado 1", 1, 4);
  virtualdesk::Strip& three = addStrip("3", L"Input");
  virtualdesk::Strip& four = addStrip("4", L"Input");
  auto selected = [&](const zelk::Attributes& attributes) { return &bind(attributes, bay); };

  // An empty strip index follows the bay's selected strip, when one is selected.
  tactronixmaplogic::BoundControl* none = selected(control({{"ControlName", L"Encoder"},
                                                            {"TactronixElementIndex", L"1"},
                                                            {"Current Strip Index", L""},
                                                            {"Valid Strip Type", L""}}));
  EXPECT_EQ(none->source(), nullptr);
  bay.selectedVirtualStrip->setValue(referenceTo(three));
  EXPECT_EQ(element("3", 1, 0), L"") << "with no strip selected at binding, nothing is followed";
  tactronixmaplogic::BoundControl* following = selected(control({{"ControlName", L"Encoder"},
                                                                 {"TactronixElementIndex", L"2"},
                                                                 {"Current Strip Index", L""},
                                                                 {"Valid Strip Type", L""}}));
  EXPECT_EQ(element("3", 2, 0), L"Level");
  bay.selectedVirtualStrip->setValue(referenceTo(four));
  EXPECT_EQ(element("3", 2, 0), L"");
  EXPECT_EQ(element("4", 2, 0), L"Level");
  EXPECT_EQ(following->source(), bay.selectedVirtualStrip);

  // "Absolute Strip Name" names the strip; nothing is followed.
  tactronixmaplogic::BoundControl* absolute = selected(control({{"ControlName", L"Encoder"},
                                                                {"TactronixElementIndex", L"1"},
                                                                {"Absolute Strip Name", L"3"},
                                                                {"Valid Strip Type", L""}}));
  EXPECT_EQ(element("3", 1, 0), L"Level");
  EXPECT_EQ(absolute->source(), nullptr);

  // Neither: the bay's selected effect, with "%channel%" left as it is.
  virtualdesk::Effect& effect = desk->effects().add("2");
  effect.knobs().add("Tactronix Knob 1").getAttributes().add("Destination", fiveEmpty());
  bay.selectedVirtualEffect->setValue(referenceTo(effect));
  bay.elementsMode->setValue(std::wstring(L"Fine"));
  selected(control({{"ControlName", L"Encoder"}, {"TactronixElementIndex", L"1"}}));
  EXPECT_EQ(effect.knobs().find("Tactronix Knob 1").getAttributes().find("Destination").getValueAsStringArray().at(0),
            L"Fine %channel%");

  // A control with buttons and no strip: the touch fields of the bay.
  bind(control({{"ControlName", L"Touch"}}), bay, {{"Menu", {"Touch B"}}});
  EXPECT_EQ(remapOf(bay.virtualBay->buttons(), "Touch B"), L"Menu");
}

TEST_F(Binding, WhatCannotBeBound) {
  const tactronixmaplogic::BayContext& bay = addBay("Rovudivado 1", 1, 4);
  virtualdesk::Strip& strip = addStrip("3", L"Input");
  assign("Rovudivado 1", 3, &strip);
  auto binds = [&](std::vector<std::pair<std::string, std::wstring>> strings,
                   std::vector<tactronixmaplogic::TouchButton> buttons = {}) {
    bind(control(std::move(strings)), bay, std::move(buttons));
  };
  EXPECT_THROW(binds({{"TactronixElementIndex", L"1"}}), zelk::NotFoundException);
  EXPECT_THROW(binds({{"ControlName", L"Encoder"}, {"TactronixElementIndex", L"1"}, {"Current Strip Index", L"3"}}),
               zelk::NotFoundException)
      << "a strip-bound control needs its \"Valid Strip Type\"";
  EXPECT_THROW(binds({{"ControlName", L"Encoder"},
                      {"TactronixElementIndex", L"1"},
                      {"Current Strip Index", L"9"},
                      {"Valid Strip Type", L""}}),
               zelk::NotFoundException);
  EXPECT_THROW(binds({{"ControlName", L"Encoder"},
                      {"TactronixElementIndex", L"1"},
                      {"Absolute Strip Name", L"99"},
                      {"Valid Strip Type", L""}}),
               zelk::NotFoundException);
  EXPECT_THROW(binds({{"ControlName", L"Touch"}, {"Current Strip Index", L"3"}, {"Valid Strip Type", L""}},
                     {{"Mute", {"Touch Z"}}}),
               zelk::NotFoundException);
  EXPECT_EQ(strip.getAttributes().find("Type").getValueAsString(), L"Input");
  // A failed binding leaves nothing listening.
  EXPECT_NO_THROW(assign("Rovudivado 1", 3, nullptr));
  assign("Rovudivado 1", 3, &strip);

  // A type no control type has binds nothing; an element whose control the
  // strip lacks is skipped and the others are bound.
  binds({{"ControlName", L"Fader"},
         {"TactronixElementIndex", L"1"},
         {"Current Strip Index", L"3"},
         {"Valid Strip Type", L""}});
  EXPECT_EQ(element("3", 1, 0), L"");
  binds({{"ControlName", L"Encoder"},
         {"TactronixElementIndex", L"2"},
         {"Current Strip Index", L"3"},
         {"Valid Strip Type", L""}});
  EXPECT_EQ(element("3", 2, 0), L"Level");
  EXPECT_EQ(bound.back()->destinations().size(), 1u) << "\"Tactronix Button 2\" does not exist";
}

}  // namespace
}  // namespace touchtest
