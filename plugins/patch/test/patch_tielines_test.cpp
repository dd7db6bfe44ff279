// The tie-line page over a pool of the test's own, the real virtual desk
// (a control bay with the tie-line buttons) and the screens' double: the
// lists and their pages, the label path for the keyboard, the edit buttons,
// the isolate toggle, tie lines connecting their output to their input, one
// target per tie line, and entries missing a side.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ConfigTielines.h"
#include "PageLabel.h"
#include "PatchPoolsImpl.h"
#include "patch_fixture.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

using patch::ConfigTielines;

// SetUp leaves the "Tielines" pool and the page unmade. A test first calls makeTielines, then sets
// any values the page should find at its start, then calls makePage; later changes go through
// side() or press() and are read back through screen() or bayAttribute().
class TielinePage : public patchtest::PatchFixture {
 protected:
  void SetUp() override {
    plugin_ = zelktest::moduleAt(zelktest::testPluginModule(L"VirtualDesk").c_str()).plugin();
    // The host must be running before the desk is looked up in it. A fatal failure here makes
    // gtest skip the test body, so no test runs with desk_ still null.
    ASSERT_TRUE(host_.start(plugin_));
    desk_ = virtualdesk::findVirtualDesk(host_);
    // This bay of another type takes index 0, so a page that simply used the first bay would not
    // pass.
    addBay("Dazedazo 1", L"Dazedazo");
    bay_ = &addBay("Rovudivado 1", L"Rovudivado");
    // Sixteen pages of eight cover 128 tie lines: page 0 gives "1-8" and page 15 gives "121-128".
    for (int page = 0; page < 16; ++page)
      button("Tielines Page " + std::to_string(page * 8 + 1) + "-" + std::to_string(page * 8 + 8));
    for (const char* prefix : {"Tieline Label ", "Tieline Edit Input ", "Tieline Edit Output "}) {
      for (int k = 1; k <= 8; ++k)
        button(prefix + std::to_string(k));
    }
    button("Tielines IsolateAll button");
    for (const char* name : {"SelectedPatchPoint L", "SelectedPatchPoint R"})
      bay_->getAttributes().add(name, zelk::ItemReference());
    // The text "before" marks an untouched attribute, so a test can tell "never written" from "set
    // to empty".
    for (const char* name : {"KeyboardInputLongLabel", "KeyboardInputShortLabel"})
      bay_->getAttributes().add(name, std::wstring(L"before"));
    outputs_ = &pools_.create("TielinesOutput");
  }
  void TearDown() override {
    // The page works on the desk, the pools and the screens, so it goes while all three still
    // exist. Left to the member destructors, it would outlive releaseAll.
    page_.reset();
    host_.releaseAll();
    PatchFixture::TearDown();
  }

  virtualdesk::Bay& addBay(const std::string& name, const std::wstring& type) {
    virtualdesk::Bay& bay = desk_->bays().add(name);
    bay.getAttributes().add("Bay Type", type);
    return bay;
  }
  void button(const std::string& name) { bay_->buttons().add(name).getAttributes().add("Value", std::int32_t{0}); }
  // One press is a 1 followed by a 0, which leaves the button ready for the next press. The
  // isolate test relies on the page acting once per press: reacting to both writes would toggle
  // twice and end where it began.
  void press(const std::string& name) {
    zelk::Attribute& value = bay_->buttons().find(name).getAttributes().find("Value");
    value.setValue(1);
    value.setValue(0);
  }
  // count tie lines with both sides (the entries at the positions in
  // oneSided have the output side only), and their output pool.
  void makeTielines(std::size_t count, const std::vector<std::size_t>& oneSided = {}) {
    patch::PatchPoolImpl& pool = pools_.create("Tielines");
    for (std::size_t i = 0; i < count; ++i) {
      // Positions count from 0 while names count from 1, so {1} gives "Tieline 2" the output side
      // alone.
      const bool full = std::find(oneSided.begin(), oneSided.end(), i) == oneSided.end();
      pool.entryList()
          .create("Tieline " + std::to_string(i + 1))
          .initialize(static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(i + 1), "Tieline",
                      full ? &kFull : &kOutputOnly);
      // The output pool gets an entry for every tie line, one-sided or not, so index i means the
      // same tie line in both pools. heldOutput depends on this.
      outputs_->entryList()
          .create("TielineOutput " + std::to_string(i + 1))
          .initialize(static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(i + 1), "TielineOutput",
                      &kOutputOnly);
    }
  }
  // When the constructor throws, page_ keeps its former value, which is null in the test that
  // expects the exception.
  void makePage() { page_ = std::make_unique<ConfigTielines>(pools_, *desk_, screens_.graphicalUI()); }

  zelk::Attribute& side(std::size_t tieline, const char* point) {
    return pools_.pool("Tielines")
        ->entries()
        .getAt(tieline)
        .patchPoints()
        .get(point)
        .getAttributes()
        .find("PatchPoint");
  }
  zelk::Attribute& heldOutput(std::size_t tieline) {
    return outputs_->entries().getAt(tieline).patchPoints().get("Output").getAttributes().find("PatchPoint");
  }
  zelk::Attribute& screen(const char* name) { return screens_.screenAttribute(1, "Tielines", name); }
  zelk::Attribute& bayAttribute(const char* name) { return bay_->getAttributes().find(name); }
  // The index is the tie line's position in the whole pool, not its row on the current page.
  std::wstring listed(const char* list, std::size_t index) { return screen(list).getValueAsStringArray().at(index); }

  // Entries are initialized with the address of a definition, so both definitions have static
  // storage and outlast every pool made from them.
  static inline const patch::PoolEntryDefinition kFull{
      {{"Output", "Output Local", L"", 1}, {"Input", "Input Local", L"", 0}},
      {{"Label", "string", L""}, {"Type", "string", L""}, {"Used", "long", L"0"}}};
  static inline const patch::PoolEntryDefinition kOutputOnly{
      {{"Output", "Output Local", L"", 1}},
      {{"Label", "string", L""}, {"Type", "string", L""}, {"Used", "long", L"0"}}};

  zelktest::TestHost host_;
  zelk::Plugin* plugin_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  virtualdesk::Bay* bay_ = nullptr;
  zelktest::GraphicalUIDouble screens_{2};
  patch::PatchPoolsImpl pools_;
  patch::PatchPoolImpl* outputs_ = nullptr;
  // Declared last and so destroyed first, before the pools, screens and host declared above it.
  std::unique_ptr<ConfigTielines> page_;
};

// A local port keeps its kind and port joined by "|", a stage box port puts the port first and
// joins with ":", and other text, the empty string included, passes unchanged.
TEST(PageLabel, ShortensLocalAndStageBoxPortLabels) {
  const std::pair<const wchar_t*, const wchar_t*> rows[] = {{L"IP:LOC:LINE:A01", L"LINE|A01"},
                                                            {L"OP:LOC:LINE:H01", L"LINE|H01"},
                                                            {L"IP:R01:MIC:A01", L"A01:MIC"},
                                                            {L"OP:R05:LINE:B02", L"B02:LINE"},
                                                            {L"Kick", L"Kick"},
                                                            {L"", L""}};
  for (const auto& [label, shown] : rows)
    EXPECT_EQ(patch::pageLabel(label), shown) << plat::toUtf8(label);
}

TEST_F(TielinePage, IsMadeForTheControlBayOnly) {
  makeTielines(2);
  EXPECT_EQ(ConfigTielines::controlBay(*desk_), 1u);
  // The bay's name still reads "Rovudivado 1", so this shows that the match goes by the "Bay Type"
  // attribute.
  desk_->bays().getAt(1).getAttributes().find("Bay Type").setValue(std::wstring(L"Dazedazo"));
  EXPECT_FALSE(ConfigTielines::controlBay(*desk_));
  EXPECT_THROW(makePage(), zelk::NotFoundException);
}

TEST_F(TielinePage, ListsTheTielinesInPagesOfEightAndOpensTheKeyboardOnALabel) {
  makeTielines(128);
  // Set before the page exists, this label shows that the page loads values already in the pool,
  // not just later changes.
  pools_.pool("Tielines")->entries().getAt(3).getAttributes().find("Label").setValue(std::wstring(L"Stage left"));
  makePage();
  EXPECT_EQ(screen("Labels").getValueAsStringArray().size(), 128u);
  EXPECT_EQ(listed("Labels", 3), L"Stage left");
  EXPECT_EQ(screen("Inputs").getValueAsStringArray().size(), 128u);
  EXPECT_EQ(screen("Outputs").getValueAsStringArray().size(), 128u);

  press("Tielines Page 9-16");
  EXPECT_EQ(screen("Start Index").getValueAsLong(), 8);
  // Label buttons count rows of the current page: start index 8 plus row 3 minus 1 is index 10,
  // the entry "Tieline 11".
  press("Tieline Label 3");
  EXPECT_EQ(bayAttribute("KeyboardInputShortLabel").getValueAsString(), L"");
  EXPECT_EQ(bayAttribute("KeyboardInputLongLabel").getValueAsString(),
            L"Patch\\PatchPools\\Tielines\\PatchPoolEntries\\Tieline 11\\Attributes\\Label");
  press("Tielines Page 121-128");
  EXPECT_EQ(screen("Start Index").getValueAsLong(), 120);

  // A user's text for a tie line reaches the list.
  pools_.pool("Tielines")->entries().getAt(10).getAttributes().find("Label").setValue(std::wstring(L"FOH feed"));
  // Index 10 is updated although the current page starts at 120, since the lists hold all tie
  // lines.
  EXPECT_EQ(listed("Labels", 10), L"FOH feed");

  press("Tielines IsolateAll button");
  EXPECT_EQ(screen("IsolateAll Active").getValueAsLong(), 1);
  press("Tielines IsolateAll button");
  EXPECT_EQ(screen("IsolateAll Active").getValueAsLong(), 0);
}

TEST_F(TielinePage, PagesBeyondTheTielinesDoNothing) {
  makeTielines(20);
  makePage();
  // Start index 16 is below the count of 20, so a partly filled page can still be opened. The next
  // page would start at 24 and is ignored.
  press("Tielines Page 17-24");
  EXPECT_EQ(screen("Start Index").getValueAsLong(), 16);
  press("Tielines Page 25-32");
  EXPECT_EQ(screen("Start Index").getValueAsLong(), 16);
  // Start index 16 plus row 5 minus 1 is 20, one past the last index, 19.
  press("Tieline Label 5");  // tie line 21 does not exist
  EXPECT_EQ(bayAttribute("KeyboardInputLongLabel").getValueAsString(), L"before");
}

TEST_F(TielinePage, TheEditButtonsSelectTheSidesPoolPoint) {
  makeTielines(16);
  makePage();
  // The right selection is filled first; otherwise the null check below would pass even if the
  // edit button never cleared it.
  bayAttribute("SelectedPatchPoint R")
      .setValue(ref(pools_.pool("Tielines")->entries().getAt(0).patchPoints().get("Input")));
  press("Tielines Page 9-16");
  // Row 2 of the page starting at 8 is index 9. The selection is the tie line's own pool point,
  // not a port assigned to it.
  press("Tieline Edit Input 2");
  EXPECT_EQ(bayAttribute("SelectedPatchPoint L").getValueAsItemReference(),
            ref(pools_.pool("Tielines")->entries().getAt(9).patchPoints().get("Input")));
  EXPECT_TRUE(bayAttribute("SelectedPatchPoint R").getValueAsItemReference().isNull());
  press("Tieline Edit Output 8");
  EXPECT_EQ(bayAttribute("SelectedPatchPoint L").getValueAsItemReference(),
            ref(pools_.pool("Tielines")->entries().getAt(15).patchPoints().get("Output")));
}

TEST_F(TielinePage, ATielineConnectsItsOutputToItsInput) {
  makeTielines(8);
  // The parameter is kept in a variable so the test can watch the target's auto mode.
  const auto port = parameter();
  auto& mic = source("Input Local", "IP:LOC:MIC:A01", parameter(), "Local");
  mic.setLabel("IP:LOC:MIC:A01");
  auto& other = source("Input Local", "IP:LOC:MIC:A02", parameter(), "Local");
  auto& out = target("Output Local", "OP:LOC:LINE:H01", port, "Local");
  out.setLabel("OP:LOC:LINE:H01");
  makePage();

  // With the input set first there is no target yet; the connection is made once the output
  // follows.
  side(0, "Input").setValue(ref(mic));
  side(0, "Output").setValue(ref(out));
  EXPECT_EQ(connectOf(out), ref(mic));
  EXPECT_EQ(port.autoMode->getValueAsLong(), 1);
  EXPECT_EQ(listed("Inputs", 0), L"MIC|A01");
  EXPECT_EQ(listed("Outputs", 0), L"LINE|H01");
  // The target is also held by the entry at the same index in "TielinesOutput".
  EXPECT_EQ(heldOutput(0).getValueAsItemReference(), ref(out));

  // Clearing the input disconnects the target, which stays in auto mode.
  side(0, "Input").setValue(zelk::ItemReference());
  EXPECT_TRUE(connectOf(out).isNull());
  EXPECT_EQ(port.autoMode->getValueAsLong(), 1);
  EXPECT_EQ(listed("Inputs", 0), L"");

  // Clearing the output instead lets the target go.
  side(0, "Input").setValue(ref(mic));
  ASSERT_EQ(connectOf(out), ref(mic));
  side(0, "Output").setValue(zelk::ItemReference());
  EXPECT_TRUE(connectOf(out).isNull());
  EXPECT_EQ(port.autoMode->getValueAsLong(), 0);

  // Patched by hand to another source, the target leaves the tie line.
  side(0, "Output").setValue(ref(out));
  ASSERT_EQ(connectOf(out), ref(mic));
  // The page clears the output side here, yet the new connection must survive. This differs from a
  // user clearing that side, which disconnects the target.
  out.connect(ref(other));
  EXPECT_TRUE(side(0, "Output").getValueAsItemReference().isNull());
  EXPECT_EQ(listed("Outputs", 0), L"");
  EXPECT_EQ(connectOf(out), ref(other));
}

TEST_F(TielinePage, OneTargetBelongsToOneTielineOnly) {
  makeTielines(8);
  const auto port = parameter();
  auto& mic = source("Input Local", "IP:LOC:MIC:A01", parameter(), "Local");
  auto& line = source("Input Local", "IP:LOC:LINE:A01", parameter(), "Local");
  auto& out = target("Output Local", "OP:LOC:LINE:H01", port, "Local");
  makePage();
  side(0, "Input").setValue(ref(mic));
  side(0, "Output").setValue(ref(out));
  side(5, "Input").setValue(ref(line));
  side(5, "Output").setValue(ref(out));
  EXPECT_TRUE(side(0, "Output").getValueAsItemReference().isNull());
  EXPECT_EQ(connectOf(out), ref(line));
  EXPECT_EQ(port.autoMode->getValueAsLong(), 1);
  // Tie line 0 no longer acts on the target.
  side(0, "Input").setValue(ref(mic));
  EXPECT_EQ(connectOf(out), ref(line));
}

// An entry without its input side keeps its place: the lists of the later
// tie lines stay at their own indexes.
TEST_F(TielinePage, AnEntryMissingASideKeepsItsPlace) {
  makeTielines(4, {1});
  auto& mic = source("Input Local", "IP:LOC:MIC:A03", parameter(), "Local");
  mic.setLabel("IP:LOC:MIC:A03");
  // Assigned before makePage, so the page has to read it while building its lists.
  side(2, "Input").setValue(ref(mic));
  makePage();
  // A missing side (index 1) and an unassigned side (indexes 0 and 3) both show as empty text.
  EXPECT_EQ(screen("Inputs").getValueAsStringArray(), (zelk::StringArray{L"", L"", L"MIC|A03", L""}));
  press("Tieline Edit Input 2");  // no input side: nothing is selected
  EXPECT_TRUE(bayAttribute("SelectedPatchPoint L").getValueAsItemReference().isNull());
  // This press selects index 2, which proves the edit buttons work and that the null above came
  // from the missing side.
  press("Tieline Edit Input 3");
  EXPECT_EQ(bayAttribute("SelectedPatchPoint L").getValueAsItemReference(),
            ref(pools_.pool("Tielines")->entries().getAt(2).patchPoints().get("Input")));
}

}  // namespace
