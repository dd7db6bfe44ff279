// The strip assignment of a bay and its strips on trees of the test's own:
// the tab layout, the source labels and colours, the setup screen opened and
// left, page keys, Select keys, tab, source, Exit and None buttons, and the
// set-up's refusals.

#include <gtest/gtest.h>

#include "SourceTabs.h"
#include "stripassign_fixture.h"

namespace stripassigntest {
namespace {

using stripassignment::replaced;
using stripassignment::SourceTabs;

// ---- tabs ----

TEST(SourceTabsTest, TabsOfAFaderBayAndAControlBay) {
  // Expected values per tab, in three lists of equal length. firsts holds how many sources come
  // before the tab, which is also the index from 0 of its first source.
  struct Case {
    SourceTabs tabs;
    std::vector<std::wstring> names;
    std::vector<std::int32_t> counts;
    std::vector<std::int32_t> firsts;
  };
  // The constructor takes VCAs, buses, the total of sources and whether it is a control bay.
  // Channels are what the total leaves: 104 - 16 - 24 = 64 gives two tabs of 32, and 48 - 8 = 40
  // gives one of 32 and one of 8.
  const std::vector<Case> cases{
      // 8 VCAs and 64 enabled channels.
      {SourceTabs(8, 0, 72, false), {L"VCA", L"CH 1..32", L"CH 33..64"}, {8, 32, 32}, {0, 8, 40}},
      // 16 VCAs, 24 buses, 64 channels.
      {SourceTabs(16, 24, 104, true),
       {L"VCA", L"Bus 1..24", L"CH 1..32", L"CH 33..64"},
       {16, 24, 32, 32},
       {0, 16, 40, 72}},
      // 40 channels: a started 32 opens a tab of its own.
      {SourceTabs(8, 0, 48, false), {L"VCA", L"CH 1..32", L"CH 33..40"}, {8, 32, 8}, {0, 8, 40}},
      // VCAs only.
      {SourceTabs(8, 0, 8, false), {L"VCA"}, {8}, {0}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.tabs.tabs(), static_cast<std::int32_t>(c.names.size()));
    for (std::int32_t t = 1; t <= c.tabs.tabs(); ++t) {
      // Tabs count from 1, the expected lists from 0.
      const auto i = static_cast<std::size_t>(t - 1);
      EXPECT_EQ(c.tabs.tabName(t), c.names[i]);
      EXPECT_EQ(c.tabs.sourcesOnTab(t), c.counts[i]);
      EXPECT_EQ(c.tabs.firstSourceBefore(t), c.firsts[i]);
    }
    // Tabs outside the range are answered with an empty name or a count of 0, not refused.
    EXPECT_EQ(c.tabs.tabName(c.tabs.tabs() + 1), L"");
    EXPECT_EQ(c.tabs.sourcesOnTab(0), 0);
  }
}

TEST(SourceTabsTest, SourceButtonsAndTheTabShowingASource) {
  // The tabs start after 0, 16, 40 and 72 sources, and the expected numbers below follow from
  // that.
  const SourceTabs control(16, 24, 104, true);
  // A button pressed on a tab; source is empty when the tab has no such button or the tab doesn't
  // exist.
  struct Press {
    std::int32_t tab;
    std::int32_t button;
    std::optional<std::int32_t> source;
  };
  // A source is the count before the tab plus the button: tab 4, button 5 is 72 + 5 = 77. Button
  // 30 on the bus tab has no source, as there are 24 buses, and must not run on into the channels.
  for (const Press& p :
       {Press{2, 30, std::nullopt}, Press{2, 24, 40}, Press{4, 5, 77}, Press{1, 16, 16}, Press{1, 17, std::nullopt},
        Press{3, 32, 72}, Press{5, 1, std::nullopt}, Press{0, 1, std::nullopt}}) {
    EXPECT_EQ(control.sourceOfButton(p.tab, p.button), p.source) << "tab " << p.tab << " button " << p.button;
  }
  // Every VCA shows tab 1; with 24 buses the first channel (source 41) shows
  // the first channel tab, not the bus tab.
  for (const auto& [source, tab] : std::vector<std::pair<std::int32_t, std::int32_t>>{
           {3, 1}, {16, 1}, {17, 2}, {40, 2}, {41, 3}, {72, 3}, {73, 4}, {104, 4}, {105, 1}})
    EXPECT_EQ(control.tabOfSource(source), tab) << "source " << source;
  // Tab 4 starts after 72 sources, 40 of them VCAs and buses, so its first channel is 72 - 40 + 1
  // = 33. The bus tab has no channels and answers 1.
  EXPECT_EQ(control.firstChannelNumber(4), 33);
  EXPECT_EQ(control.firstChannelNumber(2), 1);
}

// ---- labels and colours ----

class SourceInfoTest : public StripAssignFixture {};

TEST_F(SourceInfoTest, LabelsAndColourSchemes) {
  // A "Short User" text replaces the strip's name as label. Strip "6" gets none and shows its own
  // name.
  mixer::Parameter& shortUser = mixer->channels().find("5").functions().add("Labels").parameters().add("Short User");
  shortUser.getAttributes().add("Text", std::wstring(L"Kick"));
  // The scheme of a bus follows this value: with 5 the second bus is expected to get 7, the scheme
  // plain channels have, unlike the first and third bus.
  mixer->channels()
      .find("2 Bus")
      .functions()
      .find("Bus")
      .parameters()
      .find("Type")
      .getAttributes()
      .find("AudioValue")
      .setValue(std::int32_t{5});
  struct Case {
    const char* strip;
    const wchar_t* label;
    std::int32_t scheme;
  };
  for (const Case& c : {Case{"5", L"Kick", 7}, Case{"6", L"6", 7}, Case{"1 VCA", L"1 VCA", 4},
                        Case{"8 VCA", L"8 VCA", 4}, Case{"3 Bus", L"3 Bus", 3}, Case{"1 Bus", L"1 Bus", 2},
                        Case{"2 Bus", L"2 Bus", 7}, Case{"1 Matrix", L"1 Matrix", 7}}) {
    EXPECT_EQ(sources->label(strip(c.strip)), c.label) << c.strip;
    EXPECT_EQ(sources->colourScheme(strip(c.strip)), c.scheme) << c.strip;
  }
  // An empty reference is a valid input, since it is what an unassigned strip holds: it has the
  // label "NONE" and scheme 1.
  EXPECT_EQ(sources->label(zelk::ItemReference()), L"NONE");
  EXPECT_EQ(sources->colourScheme(zelk::ItemReference()), 1);
  // "9 VCA" and above: scheme 5; a bus without the function "Bus": 7.
  mixer->channels().add("9 VCA").getAttributes().add("Type", std::wstring(L"VCA"));
  // The new source is entered under the same name among the mixer's channels, which carry its
  // Type, and among the desk's strips.
  desk->strips().add("9 VCA");
  EXPECT_EQ(sources->colourScheme(strip("9 VCA")), 5);
  mixer->channels().add("40 Bus").getAttributes().add("Type", std::wstring(L"Bus"));
  desk->strips().add("40 Bus");
  EXPECT_EQ(sources->colourScheme(strip("40 Bus")), 7);
}

// ---- a fader bay ----

class FaderBayTest : public StripAssignFixture {
 protected:
  // The per-bay object is made last, over the finished bay, group and configuration. If it is
  // refused, the assertion in SetUp keeps the test body from running with a null bay.
  void SetUp() override {
    StripAssignFixture::SetUp();
    makeBay({});
    group = &makeGroup("Dazedazo", {"Dazedazo USER 1", "Dazedazo USER 2", "Dazedazo USER 3"}, {BayShape{}});
    setup = config();
    bay = makePerBay(setup, *group);
    ASSERT_NE(bay, nullptr) << plat::toUtf8(setUpFault);
  }
  // The per-bay object goes first, so that it no longer exists when the base class tears down.
  void TearDown() override {
    bay.reset();
    StripAssignFixture::TearDown();
  }
  // The assignment of a strip, counted from 1, on the first page; user2 is the same for the second
  // page.
  zelk::Attribute& user1(int strip) { return assignment(*group, "Dazedazo USER 1", 0, strip); }
  zelk::Attribute& user2(int strip) { return assignment(*group, "Dazedazo USER 2", 0, strip); }
  std::int32_t shown(const char* name) { return screensBay(0, name).getValueAsLong(); }
  // Takes the middle of the button's name: "Channel 1" presses "Strip Assign Source Select Channel
  // 1 Tab".
  void tab(const char* name) {
    press(bayButton("Dazedazo 1", std::string("Strip Assign Source Select ") + name + " Tab"));
  }
  // The button counts within the tab shown, so source(5) is the fifth VCA on tab 1 but channel 5
  // on tab 2.
  void source(int button) { press(bayButton("Dazedazo 1", "K" + std::to_string(button) + " 40")); }
  // One entry per page, from 0: labels(2)[1] is strip 2 on the second page. The colour schemes
  // below are indexed the same way.
  zelk::StringArray labels(int strip) {
    return screenStrip(0, strip, "User Strip Assignment Button Labels").getValueAsStringArray();
  }
  zelk::LongArray schemes(int strip) {
    return screenStrip(0, strip, "User Strip Assignment Button Colour Schemes").getValueAsLongArray();
  }

  TreeNode* group = nullptr;
  StripAssignConfig setup;
  std::unique_ptr<stripassignment::StripAssignmentPerBay> bay;
};

TEST_F(FaderBayTest, OpeningPublishesTheListsAndLeavingClearsThem) {
  // Assigned before the screen opens, so the opening itself has to publish it.
  user2(3).setValue(strip("2 VCA"));
  // 96 inputs on the desk, 64 enabled: only the first 72 sources are named.
  EXPECT_EQ(bay->sourceCount(), static_cast<std::size_t>(kVcas + kInputs));
  open("Dazedazo 1");
  EXPECT_TRUE(bay->active());
  EXPECT_EQ(sourceScreen(0, "Tab Names").getValueAsStringArray(),
            (zelk::StringArray{L"VCA", L"CH 1..32", L"CH 33..64"}));
  const zelk::StringArray names = sourceScreen(0, "Source Names").getValueAsStringArray();
  ASSERT_EQ(names.size(), 72u);
  EXPECT_EQ(names[0], L"1 VCA");
  // The channels follow the 8 VCAs directly, so index 8 is channel 1.
  EXPECT_EQ(names[8], L"1");
  EXPECT_EQ(sourceScreen(0, "Colour Schemes").getValueAsLongArray().size(), 72u);
  EXPECT_EQ(labels(3), (zelk::StringArray{L"NONE", L"2 VCA", L"NONE", L"NONE", L"NONE"}));
  // The group has three banks but the lists have five entries. An empty page has scheme 1, a page
  // without a bank -1; the label is "NONE" for both, so the scheme alone tells them apart.
  EXPECT_EQ(schemes(3), (zelk::LongArray{1, 4, 1, -1, -1}));
  EXPECT_EQ(screenStrip(0, 3, "Strip in Bay").getValueAsLong(), 3);

  // More channels enabled count at the next opening.
  open("Dazedazo 1", false);
  EXPECT_FALSE(bay->active());
  EXPECT_TRUE(sourceScreen(0, "Source Names").getValueAsStringArray().empty());
  EXPECT_TRUE(sourceScreen(0, "Colour Schemes").getValueAsLongArray().empty());
  EXPECT_TRUE(sourceScreen(0, "Tab Names").getValueAsStringArray().empty());
  // Changed while the screen is closed; the next opening counts 8 + 96 = 104 sources.
  status("System Information", "Core", "Enabled channels").setValue(std::int32_t{96});
  open("Dazedazo 1");
  EXPECT_EQ(sourceScreen(0, "Source Names").getValueAsStringArray().size(), 104u);
  EXPECT_EQ(shown("Selected Strip Assignment Source Tab"), 1) << "a new total shows tab 1";
  EXPECT_EQ(shown("Selected Strip Assignment Number Of Sources For Tab"), kVcas);
}

TEST_F(FaderBayTest, APageKeyAndASourceAssignTheInputWithTheContextThatKeepsTheStrip) {
  open("Dazedazo 1");
  // Records the context that comes with a change, or -1 if the context isn't a long, so that a
  // missing context shows up as a wrong value.
  struct Recorder final : zelk::AttributeEventSink {
    void attributeChanged(zelk::Attribute&, const zelk::Attribute& context) override {
      contexts.push_back(context.getType() == zelk::kTypeLong ? context.getValueAsLong() : -1);
    }
    std::vector<std::int32_t> contexts;
  } recorder;
  user2(2).addEventSink(&recorder);
  // The arguments are the bay, the strip and the page: strip 2, second page. The recorder listens
  // to that same assignment.
  pressPageKey("Dazedazo 1", 2, 2);
  EXPECT_EQ(screensBay(0, "Selected Strip Assignment User").getValueAsString(), L"Input Fader Page USER 2");
  EXPECT_EQ(bay->selectedPageIndex(), 1);
  EXPECT_EQ(shown("Selected Strip Assignment Source Tab"), 1) << "an empty strip shows tab 1";
  tab("Channel 1");
  EXPECT_EQ(shown("Selected Strip Assignment Source Tab"), 2);
  EXPECT_EQ(shown("Selected Strip Assignment Number Of Sources For Tab"), 32);
  // This index counts from 0 over the whole list, while the strip number below counts channels
  // from 1.
  EXPECT_EQ(shown("Selected Strip Assignment Index Of First Source For Tab"), 8);
  EXPECT_EQ(shown("Selected Strip Number Of First Source"), 1);
  source(5);
  EXPECT_EQ(assignedName(user2(2)), "5");
  // Comparing the whole list also proves that one press writes the assignment once.
  EXPECT_EQ(recorder.contexts, (std::vector<std::int32_t>{104}));
  // The source button shown is the source's number in the whole list, 8 + 5 = 13, not the 5 of the
  // key pressed.
  EXPECT_EQ(shown("Selected Strip Assignment Source Button"), 13);
  EXPECT_EQ(labels(2)[1], L"5");
  EXPECT_EQ(schemes(2)[1], 7);
  EXPECT_EQ(assignedName(user1(2)), "") << "other pages keep theirs";

  // The last tab takes only the buttons it has sources for; a tab beyond
  // the last one is not shown.
  tab("Channel 3");
  // With 64 channels there is no third channel tab, so the press leaves tab 2 in place.
  EXPECT_EQ(shown("Selected Strip Assignment Source Tab"), 2);
  tab("Channel 2");
  // 40 sources come before tab 3, so K32 is source 72, the last one, which is channel 72 - 8 = 64.
  source(32);
  EXPECT_EQ(assignedName(user2(2)), "64");
  // The recorder is a local of this test and the attribute outlives it, so it has to be taken off
  // before the test returns.
  user2(2).removeEventSink(&recorder);
}

TEST_F(FaderBayTest, TheSelectKeyPicksTheSelectedPageOfItsStrip) {
  open("Dazedazo 1");
  user1(4).setValue(strip("3 VCA"));
  // No page key yet: the Select key and a source press change nothing.
  press(stripButton("Dazedazo 1", 4, "Select"));
  EXPECT_EQ(stripLed("Dazedazo 1", 4).getValueAsLong(), 0);
  tab("Channel 1");
  // A value set by hand that no press here would give, so that any write to the attribute would be
  // noticed.
  screensBay(0, "Selected Strip Assignment Source Button").setValue(std::int32_t{9});
  source(1);
  press(bayButton("Dazedazo 1", "None"));
  EXPECT_EQ(assignedName(user1(4)), "3 VCA");
  EXPECT_EQ(shown("Selected Strip Assignment Source Button"), 9) << "no strip picked: nothing changes";

  // A page key on strip 1 selects both the strip and the page; the Select key on strip 4 then
  // keeps the page and moves to that strip.
  pressPageKey("Dazedazo 1", 1, 1);
  // Lit by hand, to see that selecting strip 4 also turns off the LED of another strip.
  stripLed("Dazedazo 1", 1).setValue(std::int32_t{1});
  press(stripButton("Dazedazo 1", 4, "Select"));
  EXPECT_EQ(stripLed("Dazedazo 1", 4).getValueAsLong(), 1);
  EXPECT_EQ(stripLed("Dazedazo 1", 1).getValueAsLong(), 0);
  EXPECT_EQ(shown("Selected Strip Assignment Source Tab"), 1) << "a VCA shows tab 1";
  EXPECT_EQ(shown("Selected Strip Assignment Source Button"), 3);
  // None empties the assignment, and the label, the colour scheme and the source button follow at
  // once.
  press(bayButton("Dazedazo 1", "None"));
  EXPECT_EQ(assignedName(user1(4)), "");
  EXPECT_EQ(labels(4)[0], L"NONE");
  EXPECT_EQ(schemes(4)[0], 1);
  EXPECT_EQ(shown("Selected Strip Assignment Source Button"), 0);
}

TEST_F(FaderBayTest, ExitForgetsThePageButNeitherLeavesNorChangesAnAssignment) {
  open("Dazedazo 1");
  pressPageKey("Dazedazo 1", 1, 3);
  tab("Channel 1");
  source(7);
  // Exit drops the selection, which is why the page index falls to -1 and the Select key below no
  // longer lights its LED. The setup screen stays open and channel 7 stays assigned.
  press(bayButton("Dazedazo 1", "Exit"));
  EXPECT_EQ(bay->selectedPageIndex(), -1);
  EXPECT_EQ(shown("Selected Strip Assignment Source Button"), 0);
  EXPECT_TRUE(bay->active());
  EXPECT_EQ(assignedName(assignment(*group, "Dazedazo USER 3", 0, 1)), "7");
  press(stripButton("Dazedazo 1", 2, "Select"));
  EXPECT_EQ(stripLed("Dazedazo 1", 2).getValueAsLong(), 0) << "no page selected";
}

TEST_F(FaderBayTest, SourcesBeyondTheTotalOrOutsideTheListAndARecall) {
  // Two different misfits: channel 70 is a source of the bay but beyond the enabled ones, 8 + 70 =
  // 78, while the matrix isn't in its list at all.
  user1(1).setValue(strip("70"));  // enabled: 64, so source 78 of 72
  user1(2).setValue(strip("1 Matrix"));
  open("Dazedazo 1");
  EXPECT_EQ(labels(2)[0], L"NONE") << "a source the bay does not offer";
  EXPECT_EQ(schemes(2)[0], 1);
  // Selecting the strip is what clears a source beyond the total; opening the screen leaves the
  // assignment alone.
  pressPageKey("Dazedazo 1", 1, 1);
  EXPECT_EQ(assignedName(user1(1)), "") << "cleared";
  EXPECT_EQ(shown("Selected Strip Assignment Source Tab"), 1);
  // A source outside the list survives the selection, and source button 0 says that none of the
  // buttons stands for it.
  pressPageKey("Dazedazo 1", 2, 1);
  EXPECT_EQ(assignedName(user1(2)), "1 Matrix") << "kept";
  EXPECT_EQ(shown("Selected Strip Assignment Source Button"), 0);

  // A recall changes the assignments; its end shows them.
  zelk::Attribute& recalled = status("Snapshot", "Snapshot Being Recalled", "Value");
  recalled.setValue(std::int32_t{1});
  // While the recall value is 1 the label isn't refreshed, so it still reads "NONE" on the next
  // line; setting the value back to 0 brings it up to date.
  user1(3).setValue(strip("9"));
  EXPECT_EQ(labels(3)[0], L"NONE");
  recalled.setValue(std::int32_t{0});
  EXPECT_EQ(labels(3)[0], L"9");
}

// Destroyed while its setup screen is open: nothing keeps naming it.
TEST_F(FaderBayTest, DestroyedWhileOpenNoKeyOrButtonReachesIt) {
  open("Dazedazo 1");
  pressPageKey("Dazedazo 1", 1, 1);
  // Destroyed with a strip and a page selected, the state in which a leftover event sink would
  // have the most to act on.
  bay.reset();
  pressPageKey("Dazedazo 1", 2, 1);
  press(stripButton("Dazedazo 1", 2, "Select"));
  tab("Channel 1");
  source(3);
  press(bayButton("Dazedazo 1", "None"));
  press(bayButton("Dazedazo 1", "Exit"));
  open("Dazedazo 1", false);
  // Writing 0 is what ends a recall and refreshes the labels, so this is also sent with the object
  // gone.
  status("Snapshot", "Snapshot Being Recalled", "Value").setValue(std::int32_t{0});
  EXPECT_EQ(assignedName(user1(1)), "");
  EXPECT_EQ(assignedName(user1(2)), "");
  // The names were published by the opening, and no per-bay object was left to clear them at the
  // later close, so the destruction did it.
  EXPECT_TRUE(sourceScreen(0, "Source Names").getValueAsStringArray().empty()) << "left before it went";
}

// ---- the control bay ----

class ControlBayTest : public StripAssignFixture {};

TEST_F(ControlBayTest, BusesStopAtTheModelsLimitAndTheForwardAttributeIsEdited) {
  makeBay({"Rovudivado 1", "Rovudivado", 2});
  TreeNode& group = makeGroup("Rovudivado", {"Rovudivado A", "Rovudivado B", "Rovudivado C"},
                              {BayShape{"Rovudivado 1", "Rovudivado", 2}}, true);
  // Set before the per-bay object is made, because the limit on buses goes into its source list: 8
  // + 24 + 96 = 128.
  context->product = "Ke1k";  // 24 buses at most
  const StripAssignConfig setup = config("Rovudivado");
  auto bay = makePerBay(setup, group);
  ASSERT_NE(bay, nullptr) << plat::toUtf8(setUpFault);
  EXPECT_EQ(bay->sourceCount(), static_cast<std::size_t>(kVcas + 24 + kInputs));
  open("Rovudivado 1");
  // Ke1k shows "Rovudivado 1" on "Bay 2".
  EXPECT_EQ(sourceScreen(1, "Tab Names").getValueAsStringArray(),
            (zelk::StringArray{L"VCA", L"Bus 1..24", L"CH 1..32", L"CH 33..64", L"CH 65..96"}));
  pressPageKey("Rovudivado 1", 2, 2);
  EXPECT_EQ(screensBay(1, "Selected Strip Assignment User").getValueAsString(), L"Output Fader Page B");
  press(bayButton("Rovudivado 1", "Strip Assign Source Select Bus Tab"));
  // The bus tab ends at button 24, so K30 must assign nothing instead of reaching the sixth
  // channel.
  press(bayButton("Rovudivado 1", "K30 40"));
  EXPECT_EQ(assignedName(assignment(group, "Rovudivado B", 0, 2, "VirtualStrip61")), "") << "30 of 24 buses";
  press(bayButton("Rovudivado 1", "K24 40"));
  EXPECT_EQ(assignedName(assignment(group, "Rovudivado B", 0, 2, "VirtualStrip61")), "24 Bus");
  // The page's own attribute stays empty: in this group the edits go to "VirtualStrip61".
  EXPECT_EQ(assignedName(assignment(group, "Rovudivado B", 0, 2)), "") << "the forward attribute is the page's";
  press(bayButton("Rovudivado 1", "Strip Assign Source Select Channel 2 Tab"));
  press(bayButton("Rovudivado 1", "K5 40"));
  // The second channel tab starts after 8 + 24 + 32 = 64 sources, so K5 is source 69, which is
  // channel 37.
  EXPECT_EQ(assignedName(assignment(group, "Rovudivado B", 0, 2, "VirtualStrip61")), "37");
  EXPECT_EQ(screensBay(1, "Selected Strip Assignment Source Button").getValueAsLong(), 8 + 24 + 32 + 5);
  // Selected again, input 3 shows the first channel tab.
  assignment(group, "Rovudivado B", 0, 1, "VirtualStrip61").setValue(strip("3"));
  // Strip 1 is selected after its assignment was set directly, so the tab and the source button
  // are worked out from the assignment and not from a key press.
  pressPageKey("Rovudivado 1", 1, 2);
  EXPECT_EQ(screensBay(1, "Selected Strip Assignment Source Tab").getValueAsLong(), 3);
  EXPECT_EQ(screensBay(1, "Selected Strip Assignment Source Button").getValueAsLong(), 8 + 24 + 3);
}

TEST_F(ControlBayTest, EncoderMappingsUseTheEncoderAttributesOfTheirStrip) {
  makeBay({"Rovudivado 1", "Rovudivado", 2});
  // Built by hand because the encoders' assignments sit in the second list of a bay mapping, not
  // in its strip mappings.
  TreeNode& group = mode->groups().add("Rovudivado", "Banks");
  for (const char* bankName : {"Rovudivado A", "Rovudivado B"}) {
    TreeNode& bayMapping =
        group.first().add(bankName, "BayMappings").first().add("Rovudivado 1", "StripMappings", "TactronixMappings");
    // Four sections make two strips with two encoders. The first encoders of both strips come
    // first, then the second ones: index = encoder * 2 + strip, both from 0.
    for (int s = 1; s <= 4; ++s)
      bayMapping.second()
          .add("Section " + std::to_string(s))
          .getAttributes()
          .add("VirtualStrip", zelk::ItemReference());
  }
  // The type, the two mappings per strip and the two pages have to be in place before makePerBay
  // reads them.
  StripAssignConfig setup = config("Rovudivado");
  setup.mappingType = "EncoderMapping";
  setup.mappingsPerStrip = 2;
  setup.pageBanks.resize(2);
  // Page keys of encoder e (from 0) on page p: p + 1 + e * 2.
  auto encoder = [&](const std::string& bank, std::size_t j) -> zelk::Attribute& {
    auto& bays = static_cast<TreeNode&>(group.first().find(bank)).first();
    return static_cast<TreeNode&>(bays.getAt(0)).second().getAt(j).getAttributes().find("VirtualStrip");
  };
  auto bay = makePerBay(setup, group);
  ASSERT_NE(bay, nullptr) << plat::toUtf8(setUpFault);
  // This counts the mappings, 2 strips * 2 encoders, not the strips.
  EXPECT_EQ(bay->stripCount(), 4u);
  EXPECT_EQ(screenStrip(3, 2, "Strip in Bay").getValueAsLong(), 2);
  // Index 3 = 1 * 2 + 1 is the second encoder of strip 2, so the name must appear in the
  // "Encoder2" labels, at the entry of page B.
  encoder("Rovudivado B", 3).setValue(strip("2 Bus"));
  open("Rovudivado 1");
  EXPECT_EQ(screenStrip(3, 2, "User Encoder2 Assignment Button Labels").getValueAsStringArray(),
            (zelk::StringArray{L"NONE", L"2 Bus"}));
  // Encoder 2 of strip 1 on page A: key 1 + 1 * 2.
  pressPageKey("Rovudivado 1", 1, 3);
  press(bayButton("Rovudivado 1", "Strip Assign Source Select VCA Tab"));
  press(bayButton("Rovudivado 1", "K6 40"));
  EXPECT_EQ(assignedName(encoder("Rovudivado A", 2)), "6 VCA");
  EXPECT_EQ(screenStrip(3, 1, "User Encoder2 Assignment Button Labels").getValueAsStringArray()[0], L"6 VCA");
}

// ---- set-up refusals ----

TEST_F(StripAssignFixture, ASetUpLackingAPartIsRefusedNamingIt) {
  makeBay({"Dazedazo 1", "Dazedazo", 2});
  TreeNode& group =
      makeGroup("Dazedazo", {"Dazedazo USER 1", "Dazedazo USER 2"}, {BayShape{"Dazedazo 1", "Dazedazo", 2}});
  // One change to a working configuration, and the word the fault has to contain so that a reader
  // can tell which part is lacking.
  struct Case {
    const char* what;
    std::function<void(StripAssignConfig&)> change;
    const char* fault;
  };
  // A case changes one thing, mostly a path so that it names nothing in the tree. The added tab
  // button shows that the valid ones before it don't hide a bad one.
  const std::vector<Case> cases{
      {"no mapping per strip", [](StripAssignConfig& c) { c.mappingsPerStrip = 0; }, "MappingsPerStrip"},
      {"another mapping type", [](StripAssignConfig& c) { c.mappingType = "FaderMapping"; }, "FaderMapping"},
      {"a page key", [](StripAssignConfig& c) { c.pageKeys = replaced(c.pageKeys, " 5\\", " 7\\"); }, "page key"},
      {"the Select key", [](StripAssignConfig& c) { c.selectKey = replaced(c.selectKey, "Select", "Selekt"); },
       "Select key"},
      {"the Select LED", [](StripAssignConfig& c) { c.selectLed = replaced(c.selectLed, "Leds", "Lamps"); },
       "Select LED"},
      {"a tab button", [](StripAssignConfig& c) { c.tabButtons.push_back(c.tabButtons[0] + "x"); }, "tab button"},
      {"Exit", [](StripAssignConfig& c) { c.exitButton = replaced(c.exitButton, "Exit", "Quit"); }, "Exit"},
      {"None", [](StripAssignConfig& c) { c.noneButton = replaced(c.noneButton, "None", "Nothing"); }, "None"},
      {"the first source button",
       [](StripAssignConfig& c) { c.sourceButtons = replaced(c.sourceButtons, " 40", " 41"); }, "first source button"},
      {"the trigger", [](StripAssignConfig& c) { c.triggerPath = replaced(c.triggerPath, "TouchMode", "Touch"); },
       "trigger"},
      {"a bank", [](StripAssignConfig& c) { c.pageBanks[1] = "Dazedazo USER 7"; }, "Dazedazo USER 7"},
  };
  for (const Case& c : cases) {
    // A new configuration per case, so that changes don't add up. It is cut to two pages because
    // the group has two banks; otherwise a missing bank could be the fault instead of the part
    // tested.
    StripAssignConfig setup = config();
    setup.pageBanks.resize(2);
    c.change(setup);
    EXPECT_EQ(makePerBay(setup, group), nullptr) << c.what;
    EXPECT_NE(setUpFault.find(plat::widenBytes(c.fault)), std::wstring::npos)
        << c.what << ": " << plat::toUtf8(setUpFault);
  }
  // A bay the model's screens do not show.
  context->product = "Ke1";
  makeBay({"Dazedazo 2", "Dazedazo", 2});
  StripAssignConfig setup = config();
  // One page here, as the group made next has one bank.
  setup.pageBanks.resize(1);
  TreeNode& two = makeGroup("Dazedazo", {"Dazedazo USER 1"},
                            {BayShape{"Dazedazo 1", "Dazedazo", 2}, BayShape{"Dazedazo 2", "Dazedazo", 2}});
  // The last argument picks the bay within the group. The first bay is still accepted with the
  // same configuration, so the refusal of the second comes from the bay alone.
  EXPECT_NE(makePerBay(setup, two, 0), nullptr);
  EXPECT_EQ(makePerBay(setup, two, 1), nullptr);
  EXPECT_NE(setUpFault.find(L"no screens' bay"), std::wstring::npos);
}

}  // namespace
}  // namespace stripassigntest
