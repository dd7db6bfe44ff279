// The monitoring plug-in on a Zo4's shipped trees (64 buses), started by the
// host with the real patch, mixer, status, desks and touch screens' model:
// the studios' selections, interlocks and follow rules, the patch modes and
// connected labels of the monitor sources, the monitoring and output-solo-
// group pages and the solo trim. One host start runs the checks in order;
// each puts back what the next relies on.

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/ItemReference.h"
#include "zelktest/message_pump.h"
#include "zelktest/model_checks.h"
#include "zelktest/model_test.h"

namespace {

// Counts the changes of an attribute.
class ChangeCounter final : public zelk::AttributeEventSink {
 public:
  // Counting starts here, so a counter built after a set-up step leaves that step's changes out.
  // The attribute is held by reference and must outlive the counter.
  explicit ChangeCounter(zelk::Attribute& attribute) : attribute_(attribute) { attribute_.addEventSink(this); }
  // Unregisters before the object goes, so that the attribute does not keep a pointer to a dead
  // sink when a check ends.
  ~ChangeCounter() { attribute_.removeEventSink(this); }
  // Counts notifications and not differing values: a target emptied and then fed the same source
  // again gives 2. The arguments can be ignored because the counter registers with a single
  // attribute.
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++changes; }
  int changes = 0;

 private:
  zelk::Attribute& attribute_;
};

// The checks are public because the table kChecks takes their addresses from outside the class;
// the helpers they share stay protected. The checks read their results straight after setting a
// value, without pumping messages, so they rely on the plug-in reacting within setValue.
class Monitoring : public zelktest::ModelTest {
 public:
  Monitoring() : ModelTest(L"Monitoring") {}
  void selectorsCombineOnlyWhileInterlocked();
  void aFollowerTakesTheFollowedSelectionThroughItsMappings();
  void aNameWithoutEntryOrMappingClearsTheTargets();
  void thePatchModesPointThePatchPageAtTheirPoints();
  void theConnectedLabelNamesWhatIsPatchedToAUserSource();
  void userSourceLabelsAndBusLabelsReachTheStudios();
  void thePageKeysSetTheSoloModesAndTheSetupMode();
  void theOutputSoloGroupPageEditsBothHalves();
  void theGroupFlagFollowsTheFirstActiveOutputSolo();
  void theSoloTrimFollowsTheKnobsDestination();

 protected:
  // The base class has to succeed first: on a fatal failure there the macro returns before desk_
  // is used. The bay is then found by name, so the checks do not depend on its place in the desk.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ModelTest::SetUp());
    for (std::size_t i = 0; i < desk_->bays().getCount(); ++i)
      if (desk_->bays().getAt(i).getName() == "Rovudivado 1") bayIndex_ = i;
    // bayIndex_ stays 0 when no bay has the name, so this assertion is what tells a found bay from
    // the default.
    ASSERT_EQ(desk_->bays().getAt(bayIndex_).getName(), "Rovudivado 1");
  }

  virtualdesk::Bay& bay() { return desk_->bays().getAt(bayIndex_); }
  zelk::Attribute& bayAttribute(const char* name) { return bay().getAttributes().find(name); }
  // Uses the index found in the desk for the screens' model too, so both must list their bays in
  // the same order.
  zelk::Attributes& screen(const char* name) {
    return screens_->bays().getAt(bayIndex_).screens().find(name).getAttributes();
  }
  // A full key stroke: the value goes to 1 and back to 0. The selectors act on the 1, so one call
  // is one toggle, and two calls on the same selector select and deselect.
  void press(const std::string& button) {
    zelk::Attribute& value = bay().buttons().find(button).getAttributes().find("Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  }
  mixer::Parameters& studio(const std::string& name) {
    return mixer_->channels().find("Monitor").functions().find(name).parameters();
  }
  // The selection is a bit mask with one bit per selector. For MonitorA, LCR is 1, C is 2, USER A
  // is 4 and USER B is 8, so LCR with C reads 1 + 2 = 3.
  zelk::Attribute& selection(const std::string& name) {
    return studio(name).find("Source Selection").getAttributes().find("AudioValue");
  }
  zelk::Attribute& follow(const std::string& name) {
    return studio(name).find("Follow").getAttributes().find("AudioValue");
  }
  // What the studio is fed with on one side, "L", "R" or "C". A null reference means that nothing
  // feeds it.
  zelk::ItemReference target(const std::string& name, const std::string& side) {
    return studio(name).find("Source " + side).getAttributes().find("Value").getValueAsItemReference();
  }
  patch::PatchPoolEntry& entry(const std::string& name) {
    return patch_->patchPools()->find("Monitor Sources").entries().find(name);
  }
  // The source patched to a pool entry's point, which is what a studio's target takes over.
  // Compare poolPoint, which refers to the point itself.
  zelk::Attribute& poolSource(const std::string& name, const std::string& side) {
    return entry(name).patchPoints().get(side).getAttributes().find("PatchPoint");
  }
  // A reference to the pool entry's own point, whatever is patched to it. The patch page is
  // pointed at this, while the studios' targets get the value of poolSource.
  zelk::ItemReference poolPoint(const std::string& name, const std::string& side) {
    return static_cast<const zelk::GenericItem&>(entry(name).patchPoints().get(side)).getReference();
  }
  patch::PatchPoint& point(const char* type, const std::string& name) {
    return patch_->patchPointTypes().get(type).patchPoints().get(name);
  }
  zelk::ItemReference pointReference(const char* type, const std::string& name) {
    return static_cast<const zelk::GenericItem&>(point(type, name)).getReference();
  }
  zelk::Attribute& statusValue(const char* category, const char* parameter, const char* name = "Value") {
    return status_->categories().find(category).parameters().find(parameter).getAttributes().find(name);
  }
  zelk::Attribute& expanded() { return statusValue("System Information", "Core", "Expanded Stereo Busses Mode"); }
  // The sources the entry's points L, R, C hold ("" where it has none).
  void expectTargetsFrom(const std::string& studioName, const std::string& entryName) {
    for (const std::string side : {"L", "R", "C"}) {
      // A studio may lack a parameter for a side; that side is passed over instead of being looked
      // up.
      if (!studio(studioName).contains("Source " + side)) continue;
      // A side missing from the entry must leave a null target, not the source of the previous
      // selection. "USER A" has no C, so after LCR+C the target C has to become empty.
      const bool has = entry(entryName).patchPoints().contains(side);
      EXPECT_EQ(target(studioName, side),
                has ? poolSource(entryName, side).getValueAsItemReference() : zelk::ItemReference())
          << studioName << " " << side << " from " << entryName;
    }
  }
  void expectTargetsEmpty(const std::string& studioName) {
    for (const std::string side : {"L", "R", "C"})
      if (studio(studioName).contains("Source " + side)) {
        EXPECT_TRUE(target(studioName, side).isNull()) << studioName << " " << side;
      }
  }
  // Brings the three studios to a common start: no following, no selection, no targets. Switching
  // a follow off applies the studio's own selection again, and the 0 written after it then empties
  // the targets.
  void clearSelections() {
    for (const char* name : {"MonitorA", "MonitorB", "MonitorHP"}) {
      follow(name).setValue(std::int32_t{0});
      selection(name).setValue(std::int32_t{0});
    }
  }

  std::size_t bayIndex_ = 0;
};

// Interlocked selectors combine, one without interlock stands alone, a
// second press deselects, a release changes nothing, and deselecting the last
// source empties the targets.
void Monitoring::selectorsCombineOnlyWhileInterlocked() {
  clearSelections();
  // Without real sources in the pool, null targets would match null sources and the comparisons
  // below could not tell a fed studio from a cleared one.
  for (const char* side : {"L", "R", "C"})
    ASSERT_FALSE(poolSource("LCR+C", side).getValueAsItemReference().isNull()) << "the shipped pool feeds " << side;
  // One key press with the state it must lead to. The steps build on each other, so a row's
  // expected selection depends on the rows before it.
  struct Step {
    const char* button;
    std::int32_t selection;
    const char* entry;  // "" for no selection
  };
  // Traced: LCR gives 1, C adds 2 for 3, C again takes it away for 1, and C once more gives 3.
  // USER A then replaces both with 4, LCR replaces it with 1, USER B gives 8, USER A gives 4, and
  // USER A pressed again leaves 0.
  const Step steps[] = {
      {"MonitorA LCR", 1, "LCR"},       {"MonitorA C", 3, "LCR+C"},       {"MonitorA C", 1, "LCR"},
      {"MonitorA C", 3, "LCR+C"},       {"MonitorA USER A", 4, "USER A"}, {"MonitorA LCR", 1, "LCR"},
      {"MonitorA USER B", 8, "USER B"}, {"MonitorA USER A", 4, "USER A"}, {"MonitorA USER A", 0, ""},
  };
  for (const Step& step : steps) {
    press(step.button);
    EXPECT_EQ(selection("MonitorA").getValueAsLong(), step.selection) << "after " << step.button;
    if (*step.entry != '\0')
      expectTargetsFrom("MonitorA", step.entry);
    else
      expectTargetsEmpty("MonitorA");
  }
  // "USER A" has no point C: the target C stays empty.
  press("MonitorA USER A");
  EXPECT_TRUE(target("MonitorA", "C").isNull());
  // The value is driven by hand here, because press() would send the release at once and hide
  // which of the two edges acts. USER A (4) is selected at this point, so the press must give 1.
  zelk::Attribute& lcr = bay().buttons().find("MonitorA LCR").getAttributes().find("Value");
  lcr.setValue(std::int32_t{1});
  EXPECT_EQ(selection("MonitorA").getValueAsLong(), 1);
  lcr.setValue(std::int32_t{0});
  EXPECT_EQ(selection("MonitorA").getValueAsLong(), 1) << "a release changes nothing";
  clearSelections();
}

// MonitorB following MonitorA applies MonitorA's selection through its
// mappings; its own presses change its selection but not its targets until
// it stops following; a deselection of MonitorA clears its followers too.
void Monitoring::aFollowerTakesTheFollowedSelectionThroughItsMappings() {
  clearSelections();
  // The follow goes on while MonitorA has no selection, so the first targets MonitorB gets come
  // from the press that comes next.
  follow("MonitorB").setValue(std::int32_t{1});
  press("MonitorA LCR");
  // The followed name is translated, not copied: MonitorA's "LCR" becomes MonitorB's "LR+C".
  // "LCR+C" below maps to the same entry, so the second press leaves MonitorB's sources as they
  // are.
  expectTargetsFrom("MonitorB", "LR+C");
  press("MonitorA C");
  EXPECT_EQ(selection("MonitorA").getValueAsLong(), 3);
  expectTargetsFrom("MonitorB", "LR+C");
  press("MonitorA USER A");
  expectTargetsFrom("MonitorB", "USER A");
  press("MonitorB LR");
  // The press is remembered as 1 although the targets stay with MonitorA's USER A; this stored
  // value is what the end of the follow applies.
  EXPECT_EQ(selection("MonitorB").getValueAsLong(), 1);
  expectTargetsFrom("MonitorB", "USER A");
  follow("MonitorB").setValue(std::int32_t{0});
  expectTargetsFrom("MonitorB", "LR");
  // Following again takes MonitorA's current selection at once, without waiting for a new press on
  // MonitorA.
  follow("MonitorB").setValue(std::int32_t{1});
  expectTargetsFrom("MonitorB", "USER A");
  // USER A is still selected on MonitorA, so this press deselects it. MonitorB's targets must go
  // empty even though its own selection is still 1.
  press("MonitorA USER A");
  EXPECT_EQ(selection("MonitorA").getValueAsLong(), 0);
  expectTargetsEmpty("MonitorA");
  expectTargetsEmpty("MonitorB");
  // MonitorB's LR has been selected since its first press, so this one takes it back to 0. Ending
  // the follow then has nothing to apply and the targets stay empty.
  press("MonitorB LR");
  follow("MonitorB").setValue(std::int32_t{0});
  expectTargetsEmpty("MonitorB");
  clearSelections();
}

// A follow switched on while the followed selection has no mapping changes
// nothing; a selection naming no pool entry (a bit without selector) clears
// the studio's targets and those of its followers.
void Monitoring::aNameWithoutEntryOrMappingClearsTheTargets() {
  clearSelections();
  press("MonitorB LR");
  expectTargetsFrom("MonitorB", "LR");
  // MonitorA's selection is 0 here and gives no name to map, so MonitorB keeps the sources of its
  // own LR.
  follow("MonitorB").setValue(std::int32_t{1});
  expectTargetsFrom("MonitorB", "LR");
  press("MonitorA LCR");
  expectTargetsFrom("MonitorA", "LCR");
  expectTargetsFrom("MonitorB", "LR+C");
  // Written directly, since the selector keys used here stand for 1, 2, 4 and 8 and cannot produce
  // 32. MonitorB is still following and must lose its targets too.
  selection("MonitorA").setValue(std::int32_t{1 << 5});
  expectTargetsEmpty("MonitorA");
  expectTargetsEmpty("MonitorB");
  clearSelections();
}

// The patch modes point "SelectedPatchPoint L" and "R" at a user source's
// points or a monitor output's; a mode without "PATCH " leaves them.
void Monitoring::thePatchModesPointThePatchPageAtTheirPoints() {
  zelk::Attribute& mode = bayAttribute("SelectedMonitorMode");
  zelk::Attribute& left = bayAttribute("SelectedPatchPoint L");
  zelk::Attribute& right = bayAttribute("SelectedPatchPoint R");
  // The text after "PATCH " names either a pool entry or a monitor output. For a pool entry the
  // page gets the entry's points themselves, so it can patch to them.
  mode.setValue(std::wstring(L"PATCH USER A"));
  EXPECT_EQ(left.getValueAsItemReference(), poolPoint("USER A", "L"));
  EXPECT_EQ(right.getValueAsItemReference(), poolPoint("USER A", "R"));
  // "Monitor A Out L/R" stands for two points of the type "MonitorA Output": "Out L" goes to the
  // left and "Out R" to the right.
  mode.setValue(std::wstring(L"PATCH Monitor A Out L/R"));
  EXPECT_EQ(left.getValueAsItemReference(), pointReference("MonitorA Output", "Out L"));
  EXPECT_EQ(right.getValueAsItemReference(), pointReference("MonitorA Output", "Out R"));
  // Puts a real point on the right first, so that the null seen after the next mode comes from
  // that mode: "Out C" is a single point and leaves nothing for the right side.
  mode.setValue(std::wstring(L"PATCH USER B"));
  mode.setValue(std::wstring(L"PATCH Monitor A Out C"));
  EXPECT_TRUE(right.getValueAsItemReference().isNull());
  mode.setValue(std::wstring(L"PATCH USER B"));
  mode.setValue(std::wstring(L"Monitoring"));
  EXPECT_EQ(left.getValueAsItemReference(), poolPoint("USER B", "L")) << "a mode without PATCH leaves the points";
  EXPECT_EQ(right.getValueAsItemReference(), poolPoint("USER B", "R"));
  mode.setValue(std::wstring(L"PATCH Nothing"));
  EXPECT_EQ(left.getValueAsItemReference(), poolPoint("USER B", "L")) << "an unknown name sets nothing";
  // Leaves the bay without a mode, as the next check does when it ends.
  mode.setValue(std::wstring());
}

// The connected label of a user source: the patched source's label, "IP:"
// dropped only at its start, and in the expanded bus mode the half of a
// stereo bus marked.
void Monitoring::theConnectedLabelNamesWhatIsPatchedToAUserSource() {
  zelk::Attribute& mode = bayAttribute("SelectedMonitorMode");
  zelk::Attribute& connected = entry("USER A").getAttributes().find("Connected Label");
  zelk::Attribute& label5 = point("Bus Out", "5 Bus").getAttributes().find("Label");
  // The label belongs to the model shared by the checks, so it is kept here and written back at
  // the end.
  const std::wstring before = label5.getValueAsString();
  mode.setValue(std::wstring(L"PATCH USER A"));
  struct Case {
    const wchar_t* label;
    const wchar_t* connected;
  };
  // The second case loses its first three characters, "IP:Vocal" becoming "Vocal". The third has
  // the same characters further in and must come through whole.
  for (const Case& c : {Case{L"Drums", L"Drums"}, Case{L"IP:Vocal", L"Vocal"}, Case{L"My IP:Mic", L"My IP:Mic"}}) {
    label5.setValue(std::wstring(c.label));
    // Every round patches the same bus, so the source is emptied first to make the patching below
    // a real change that renews the label.
    poolSource("USER A", "L").setValue(zelk::ItemReference());
    poolSource("USER A", "L").setValue(pointReference("Bus Out", "5 Bus"));
    EXPECT_EQ(connected.getValueAsString(), c.connected) << c.label;
  }
  poolSource("USER A", "L").setValue(zelk::ItemReference());
  EXPECT_EQ(connected.getValueAsString(), L"") << "nothing patched";
  // The stereo part below runs without the patch mode, so the connected label must follow the
  // source whether or not the bay shows that page.
  mode.setValue(std::wstring());

  // Expanded: "6 Bus" the right half of a stereo pair with "5 Bus".
  label5.setValue(std::wstring(L"Pair"));
  zelk::Attribute& label6 = point("Bus Out", "6 Bus").getAttributes().find("Label");
  const std::wstring before6 = label6.getValueAsString();
  // Both buses get the same label, so only the added mark can tell which half is patched.
  label6.setValue(std::wstring(L"Pair"));
  zelk::Attributes& bus6 = mixer_->channels().find("6 Bus").getAttributes();
  const std::int32_t width = bus6.find("Width").getValueAsLong();
  // Width 0 together with a last attached channel of "5 Bus" is what makes "6 Bus" the right half.
  // Both are set, and the expanded mode switched on, before the bus is patched, because the label
  // is read right after the patching.
  bus6.find("Width").setValue(std::int32_t{0});
  bus6.find("Last Attached Channel")
      .setValue(static_cast<const zelk::GenericItem&>(mixer_->channels().find("5 Bus")).getReference());
  expanded().setValue(std::int32_t{1});
  poolSource("USER A", "L").setValue(pointReference("Bus Out", "6 Bus"));
  EXPECT_EQ(connected.getValueAsString(), L"Pair(R)");
  // Unpatches before the mode, the attachment, the width and the labels are put back, so the
  // restored values no longer concern USER A.
  poolSource("USER A", "L").setValue(zelk::ItemReference());
  expanded().setValue(std::int32_t{0});
  bus6.find("Last Attached Channel").setValue(zelk::ItemReference());
  bus6.find("Width").setValue(width);
  label5.setValue(before);
  label6.setValue(before6);
}

// A user source's new label replaces its element of every studio's
// source-name list; a bus output's new label re-applies every studio with a
// selection.
void Monitoring::userSourceLabelsAndBusLabelsReachTheStudios() {
  zelk::Attribute& label = entry("USER B").getAttributes().find("Label");
  label.setValue(std::wstring(L"Band"));
  for (const char* names : {"MonitorASourceNames", "MonitorBSourceNames", "MonitorHPSourceNames"}) {
    const zelk::StringArray& shown = screen("Monitoring").find(names).getValueAsStringArray();
    // Fatal on a mismatch, because elements 2 and 3 are read next. The list runs in the order of
    // the selection bits: USER A is element 2 and bit value 4, USER B element 3 and bit value 8.
    ASSERT_EQ(shown.size(), 4U) << names;
    EXPECT_EQ(shown[3], L"Band") << names;
    EXPECT_EQ(shown[2], L"USER A") << names;
  }
  label.setValue(std::wstring());
  clearSelections();
  press("MonitorA LCR");
  // Built after the press, so the feeding done by the selection itself is not counted and the 2
  // below belongs to the label change alone.
  ChangeCounter left(studio("MonitorA").find("Source L").getAttributes().find("Value"));
  ChangeCounter unselected(studio("MonitorB").find("Source L").getAttributes().find("Value"));
  zelk::Attribute& busLabel = point("Bus Out", "7 Bus").getAttributes().find("Label");
  const std::wstring before = busLabel.getValueAsString();
  busLabel.setValue(std::wstring(L"Re-labelled"));
  EXPECT_EQ(left.changes, 2) << "emptied and fed again";
  EXPECT_EQ(unselected.changes, 0) << "a studio without selection is left";
  // The re-applying must end with the same sources as before; a count of 2 alone would not show
  // that.
  expectTargetsFrom("MonitorA", "LCR");
  busLabel.setValue(before);
  clearSelections();
}

// The IN keys write the default input mode and the OUT keys the default output mode: PFL is 1, AFL
// is 2 and AUTO is 4. The setup key toggles the setup mode, and leaving the monitoring pages
// clears both that mode and the mute safe assignment.
void Monitoring::thePageKeysSetTheSoloModesAndTheSetupMode() {
  zelk::Attribute& input = statusValue("Solo", "Default Input Mode");
  zelk::Attribute& output = statusValue("Solo", "Default Output Mode");
  // Each row points at the attribute its key must change. The values in a group differ from row to
  // row (1, 4, 2 and 1, 2), so a key that did nothing would be noticed after the first row.
  const struct {
    const char* key;
    zelk::Attribute* mode;
    std::int32_t value;
  } keys[] = {{"Monitoring IN Solo PFL", &input, 1},
              {"Monitoring IN Solo AUTO", &input, 4},
              {"Monitoring IN Solo AFL", &input, 2},
              {"Monitoring OUT Solo PFL", &output, 1},
              {"Monitoring OUT Solo AFL", &output, 2}};
  for (const auto& key : keys) {
    press(key.key);
    EXPECT_EQ(key.mode->getValueAsLong(), key.value) << key.key;
  }
  zelk::Attribute& setup = screen("Monitoring").find("Setup Mode");
  // The toggle is checked against the value found, so two presses must return to it. The later
  // expectation of 1 after a single press does need the mode to start at 0.
  const std::int32_t first = setup.getValueAsLong();
  press("Monitoring Setup");
  EXPECT_NE(setup.getValueAsLong(), first);
  press("Monitoring Setup");
  EXPECT_EQ(setup.getValueAsLong(), first);
  zelk::Attribute& tactronix = bayAttribute("TactronixMode");
  zelk::Attribute& muteSafe = statusValue("Setup", "Mute Safe Assign");
  tactronix.setValue(std::wstring(L"MonitoringSetupTactronix"));
  press("Monitoring Setup");
  // Switched on so that its clearing can be seen. Going from one monitoring page to the other must
  // keep the setup mode; "Default" is outside them and must reset both values.
  muteSafe.setValue(std::int32_t{1});
  tactronix.setValue(std::wstring(L"MonitoringTactronix"));
  EXPECT_EQ(setup.getValueAsLong(), 1) << "still on the monitoring pages";
  tactronix.setValue(std::wstring(L"Default"));
  EXPECT_EQ(setup.getValueAsLong(), 0);
  EXPECT_EQ(muteSafe.getValueAsLong(), 0);
}

// 64 buses, 32 keys: key 3 toggles elements 2 and 34 and shows element 2;
// "None" empties the group; an output without group leaves only "None".
void Monitoring::theOutputSoloGroupPageEditsBothHalves() {
  zelk::Attribute& mode = bayAttribute("SelectedMonitorMode");
  zelk::Attribute& group = studio("MonitorA").find("OUT Solo Group").getAttributes().find("AudioValue");
  zelk::Attribute& shown = screen("BusSelection").find("Current Selection");
  // Emptied before the page opens, so the 32 shown elements start at 0 and each later change comes
  // from a key.
  group.setValue(zelk::LongArray(64, 0));
  mode.setValue(std::wstring(L"OUTPUTSOLO MonitorA"));
  EXPECT_EQ(shown.getValueAsLongArray(), zelk::LongArray(32, 0));
  press("K3 80");
  zelk::LongArray expected(64, 0);
  // Key 3 is index 2 in the first half, and 2 + 32 = 34 is its counterpart in the second half. The
  // screen has 32 elements and shows just the first half.
  expected[2] = expected[34] = 1;
  EXPECT_EQ(group.getValueAsLongArray(), expected);
  EXPECT_EQ(shown.getValueAsLongArray()[2], 1);
  press("K33 80");
  EXPECT_EQ(group.getValueAsLongArray(), expected) << "no key 33 with 32 keys";
  press("K3 80");
  EXPECT_EQ(group.getValueAsLongArray(), zelk::LongArray(64, 0));
  // Puts elements 0 and 32 into the group, so that "None" has something to remove.
  press("K1 80");
  press("None");
  EXPECT_EQ(group.getValueAsLongArray(), zelk::LongArray(64, 0));
  EXPECT_EQ(shown.getValueAsLongArray()[0], 0);
  mode.setValue(std::wstring(L"OUTPUTSOLO MonitorX"));
  // Set by hand, since there is no group "MonitorX" to fill the display. The key must then leave
  // MonitorA's group alone, while "None" still has a shown element to clear.
  shown.setValueAt(0, std::int32_t{1});
  press("K1 80");
  EXPECT_EQ(group.getValueAsLongArray(), zelk::LongArray(64, 0)) << "no keys without the output's group";
  press("None");
  EXPECT_EQ(shown.getValueAsLongArray()[0], 0) << "None clears what is shown";
  mode.setValue(std::wstring(L"Monitoring"));
  press("K1 80");
  EXPECT_EQ(group.getValueAsLongArray(), zelk::LongArray(64, 0)) << "no keys outside the page";
}

// "OUT Solo From Group Active" is 1 while the first active output solo is
// a bus of the group; a group of 32 grows to 64, its halves equal.
void Monitoring::theGroupFlagFollowsTheFirstActiveOutputSolo() {
  zelk::Attribute& group = studio("MonitorB").find("OUT Solo Group").getAttributes().find("AudioValue");
  zelk::Attribute& flag = studio("MonitorB").find("OUT Solo From Group Active").getAttributes().find("AudioValue");
  zelk::Attribute& first = statusValue("Solo", "First Active Output Solo");
  zelk::LongArray shortGroup(32, 0);
  shortGroup[4] = 1;
  group.setValue(shortGroup);
  // Must hold before element 36 is read. Element 4 of the short group reappears at 4 + 32 = 36.
  ASSERT_EQ(group.getValueAsLongArray().size(), 64U);
  EXPECT_EQ(group.getValueAsLongArray()[36], 1) << "the first half repeated";
  // The number in the name less one is the index: "5 Bus" reads element 4 and "37 Bus" element 36,
  // both set, while "6 Bus" reads the empty element 5. Bus 0 and bus 99 fall outside the 64
  // elements, and an empty name or "Mix L" gives no bus. The second 1 comes after several zeros,
  // so the flag must also switch on again.
  const struct {
    const wchar_t* solo;
    std::int32_t flag;
  } cases[] = {{L"5 Bus", 1}, {L"6 Bus", 0}, {L"", 0}, {L"0 Bus", 0}, {L"99 Bus", 0}, {L"37 Bus", 1}, {L"Mix L", 0}};
  for (const auto& c : cases) {
    first.setValue(std::wstring(c.solo));
    // Narrows the name character by character for the message, which suits the plain ASCII names
    // of the table.
    EXPECT_EQ(flag.getValueAsLong(), c.flag) << "'" << std::string(c.solo, c.solo + std::wcslen(c.solo)) << "'";
  }
  first.setValue(std::wstring());
  group.setValue(zelk::LongArray(64, 0));
}

// The solo trim follows the first destination the monitor control has, both
// ways; without one it reads 0.
void Monitoring::theSoloTrimFollowsTheKnobsDestination() {
  mixer::Parameters& control = mixer_->channels().find("Monitor").functions().find("Monitor Control").parameters();
  zelk::Attribute& trim = control.find("Solo Trim").getAttributes().find("AudioValue");
  zelk::Attribute& blend = control.find("Solo Blend").getAttributes().find("AudioValue");
  zelk::Attribute& destination =
      desk_->strips().find("Monitor").knobs().find("Solo Trim").getAttributes().find("Destination");
  // Set before the link is made, to show which side wins at that moment: the trim takes over -6
  // and does not push its own value into the blend.
  blend.setValue(-6.0);
  // Empty elements are passed over, so the second one, "Solo Blend", is the first that names a
  // parameter of the monitor control.
  destination.setValue(zelk::StringArray{L"", L"Solo Blend", L"", L"", L""});
  EXPECT_DOUBLE_EQ(trim.getValueAsDouble(), -6.0) << "the trim takes the destination's value";
  trim.setValue(-3.0);
  EXPECT_DOUBLE_EQ(blend.getValueAsDouble(), -3.0);
  blend.setValue(-9.0);
  EXPECT_DOUBLE_EQ(trim.getValueAsDouble(), -9.0);
  // "Nothing" is no parameter of the monitor control, so no destination is left and the trim falls
  // to 0 instead of keeping -9.
  destination.setValue(zelk::StringArray{L"Nothing", L"", L"", L"", L""});
  EXPECT_DOUBLE_EQ(trim.getValueAsDouble(), 0.0);
  blend.setValue(-12.0);
  EXPECT_DOUBLE_EQ(trim.getValueAsDouble(), 0.0) << "the old link is gone";
  destination.setValue(zelk::StringArray{L"", L"", L"", L"", L""});
}

// A check runs only if it is listed here, and the order counts because the checks share one model.
// Each row gives the model, the name of the check and the method to call.
const zelktest::ModelCheck<Monitoring> kChecks[] = {
    {L"Zo4", "SelectorsCombineOnlyWhileInterlocked", &Monitoring::selectorsCombineOnlyWhileInterlocked},
    {L"Zo4", "AFollowerTakesTheFollowedSelectionThroughItsMappings",
     &Monitoring::aFollowerTakesTheFollowedSelectionThroughItsMappings},
    {L"Zo4", "ANameWithoutEntryOrMappingClearsTheTargets", &Monitoring::aNameWithoutEntryOrMappingClearsTheTargets},
    {L"Zo4", "ThePatchModesPointThePatchPageAtTheirPoints", &Monitoring::thePatchModesPointThePatchPageAtTheirPoints},
    {L"Zo4", "TheConnectedLabelNamesWhatIsPatchedToAUserSource",
     &Monitoring::theConnectedLabelNamesWhatIsPatchedToAUserSource},
    {L"Zo4", "UserSourceLabelsAndBusLabelsReachTheStudios", &Monitoring::userSourceLabelsAndBusLabelsReachTheStudios},
    {L"Zo4", "ThePageKeysSetTheSoloModesAndTheSetupMode", &Monitoring::thePageKeysSetTheSoloModesAndTheSetupMode},
    {L"Zo4", "TheOutputSoloGroupPageEditsBothHalves", &Monitoring::theOutputSoloGroupPageEditsBothHalves},
    {L"Zo4", "TheGroupFlagFollowsTheFirstActiveOutputSolo", &Monitoring::theGroupFlagFollowsTheFirstActiveOutputSolo},
    {L"Zo4", "TheSoloTrimFollowsTheKnobsDestination", &Monitoring::theSoloTrimFollowsTheKnobsDestination},
};

// A single test body runs the whole table. GoogleTest calls SetUp once per test, so one test for
// all the checks means one set-up, where a test for each check would repeat it.
TEST_P(Monitoring, Checks) { zelktest::runModelChecks(*this, GetParam(), kChecks); }
INSTANTIATE_TEST_SUITE_P(Zo4, Monitoring, testing::Values(L"Zo4"));

}  // namespace
