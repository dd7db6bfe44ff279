// The talkback plug-in on shipped trees, started by the host with the real
// patch, desks, labels, bus assignment and touch screens' model: the bus
// routes of the talkback selection and the oscillator, and the page's patch
// modes and bus keys on a Zo4 (64 buses, 32 keys), a Ke3k (24 keys after an
// offset of 8) and a Ke1 (one key per bus). One host start per model runs
// its checks in order; each puts back what the next relies on.

#include <gtest/gtest.h>

#include <cstdint>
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

// Drives the running talkback plug-in from outside: a check writes attributes of the mixer, the
// status tree or one desk bay, then reads back the switches and arrays that changed. SetUp puts
// the buses and after them the masters into one list, and its index is the index into the preset
// and assignment arrays used throughout. The page checks go through openPreset1, key and press,
// compare the edited array with what the touch screen shows, and leave with closePage. The table
// at the end ties the checks to models, and checks of one model share its state, so their order
// counts.
class Talkback : public zelktest::ModelTest {
 public:
  Talkback() : ModelTest(L"Talkback") {}
  // The checks are public because the table outside the class takes their addresses. They return
  // void, as the ASSERT macros need: a failed one returns from its method at once.
  void theSelectionSwitchesEachBusTalkback();
  void aPresetShorterThanTheBusesLeavesTheRestOff();
  void anAssignChangeCountsOnlyWhileInternal();
  void theOscillatorFollowsItsRouteSwitch();
  void thePatchModesPointThePatchPageAtTheirPoints();
  void busKeysEditBothHalvesWithoutTheExpandedMode();
  void aStereoBusKeyCyclesFourStatesInTheExpandedMode();
  void masterKeysAndNoneEditTheWholeArray();
  void aShortPresetIsPaddedWhenItsPageOpens();
  void theKe3kKeysStandBeforeTheMastersAfterAnOffset();
  void aKe1StereoBusKeyTakesItsPartner();

 protected:
  void SetUp() override {
    // A fatal failure in the base set-up returns here, before the loops below use the mixer and
    // the desk.
    ASSERT_NO_FATAL_FAILURE(ModelTest::SetUp());
    for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i) {
      // Channels of other types are passed over, so an index in buses_ or masters_ is a position
      // among its own kind and not the channel's index in the mixer.
      const std::wstring& type = mixer_->channels().getAt(i).getAttributes().find("Type").getValueAsString();
      if (type == L"Bus") buses_.push_back(&mixer_->channels().getAt(i));
      if (type == L"Master") masters_.push_back(&mixer_->channels().getAt(i));
    }
    for (mixer::Channel* master : masters_)
      routes_.push_back(master);
    // Inserting at the front puts the buses before the masters, each kind in mixer order. With 64
    // buses and 3 masters, routes_[63] is the last bus and routes_[64] the first master.
    routes_.insert(routes_.begin(), buses_.begin(), buses_.end());
    // The loop does not stop at a match, so with several such bays the last one is used; with none
    // the index stays 0.
    for (std::size_t i = 0; i < desk_->bays().getCount(); ++i)
      if (desk_->bays().getAt(i).getAttributes().find("Bay Type").getValueAsString().find(L"Rovudivado") !=
          std::wstring::npos)
        bayIndex_ = i;
  }

  // The default attribute suits the switches and arrays; the selection is a text and has to name
  // "Text" itself.
  zelk::Attribute& module(const char* name, const std::string& parameter, const char* attribute = "AudioValue") {
    return mixer_->systemModules().find(name).parameters().find(parameter).getAttributes().find(attribute);
  }
  zelk::Attribute& selection() { return module("Talkback", "Selection", "Text"); }
  // The number is one-based and part of the name: preset(2) reaches "Preset2 Selection", the array
  // that the selection text "Preset2" puts into force.
  zelk::Attribute& preset(int n) { return module("Talkback", "Preset" + std::to_string(n) + " Selection"); }
  zelk::Attribute& external() { return module("Talkback", "External Talkback On/Off"); }
  zelk::Attribute& switchOf(mixer::Channel& bus, const char* name) {
    return bus.functions().find("Talkback/Osc").parameters().find(name).getAttributes().find("AudioValue");
  }
  // Reads one switch of every route in the order of routes_, so the result compares directly with
  // a full-length preset: element i of both belongs to the same channel.
  std::vector<std::int32_t> all(const char* name) {
    std::vector<std::int32_t> values;
    for (mixer::Channel* bus : routes_)
      values.push_back(switchOf(*bus, name).getValueAsLong());
    return values;
  }
  virtualdesk::Bay& bay() { return desk_->bays().getAt(bayIndex_); }
  zelk::Attribute& bayAttribute(const char* name) { return bay().getAttributes().find(name); }
  // The screens' model is read at the same index as the desk's bay, so the two lists of bays have
  // to run in the same order.
  zelk::Attribute& shown() {
    return screens_->bays().getAt(bayIndex_).screens().find("BusSelection").getAttributes().find("Current Selection");
  }
  // A press is 1 followed by 0. The closing 0 matters for repeated presses: it makes the next 1 a
  // change of value again.
  void press(const std::string& button) {
    zelk::Attribute& value = bay().buttons().find(button).getAttributes().find("Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  }
  // Keys count from 1 and array elements from 0, so key(5) presses "K5 80", which edits element 4.
  void key(int k) { press("K" + std::to_string(k) + " 80"); }
  zelk::Attribute& expanded() {
    return status_->categories()
        .find("System Information")
        .parameters()
        .find("Core")
        .getAttributes()
        .find("Expanded Stereo Busses Mode");
  }
  // Gives the reference in the form the bay's "SelectedPatchPoint" attributes hold, for comparing
  // with them as well as for filling one beforehand.
  zelk::ItemReference pointReference(const char* type, const char* name) {
    return static_cast<const zelk::GenericItem&>(patch_->patchPointTypes().get(type).patchPoints().get(name))
        .getReference();
  }
  // The edited array's elements that read 1.
  static std::vector<std::size_t> onesOf(const zelk::Attribute& array) {
    // The result holds zero-based indexes in rising order, so it compares with a plain list: {4,
    // 36} means that exactly these two elements read 1. An element with another value than 1 is
    // left out.
    std::vector<std::size_t> ones;
    const zelk::LongArray& values = array.getValueAsLongArray();
    for (std::size_t i = 0; i < values.size(); ++i)
      if (values[i] == 1) ones.push_back(i);
    return ones;
  }
  // The array is zeroed at full length before the mode is set, so the page opens on a known state
  // with nothing to pad. A check that wants its own contents in the page has to set the mode
  // itself.
  void openPreset1() {
    preset(1).setValue(zelk::LongArray(routes_.size(), 0));
    bayAttribute("SelectedTalkbackMode").setValue(std::wstring(L"TALK PRESET1 BUS ASSIGN"));
  }
  // The empty text also makes the next opening a change of the mode, even when the same page is
  // opened again.
  void closePage() { bayAttribute("SelectedTalkbackMode").setValue(std::wstring()); }

  std::vector<mixer::Channel*> buses_;
  std::vector<mixer::Channel*> masters_;
  std::vector<mixer::Channel*> routes_;  // buses, then masters
  // Index into both the desk's and the screens' bays.
  std::size_t bayIndex_ = 0;
};

// "External" switches every bus off and the external talkback on;
// "Internal" gives each bus its own assign switch; any other text all off.
void Talkback::theSelectionSwitchesEachBusTalkback() {
  // These counts guard the fixed indexes below: 0 and 63 are the first and last bus, 64 and 66 the
  // first and last master.
  ASSERT_EQ(buses_.size(), 64U);
  ASSERT_EQ(masters_.size(), 3U);
  std::vector<std::int32_t> assigned(routes_.size(), 0);
  for (std::size_t i : {0U, 5U, 63U, 64U, 66U}) {
    switchOf(*routes_[i], "Talkback Assign").setValue(std::int32_t{1});
    assigned[i] = 1;
  }
  selection().setValue(std::wstring(L"External"));
  EXPECT_EQ(all("Talkback On/Off"), std::vector<std::int32_t>(routes_.size(), 0));
  EXPECT_EQ(external().getValueAsLong(), 1);
  selection().setValue(std::wstring(L"Internal"));
  EXPECT_EQ(all("Talkback On/Off"), assigned);
  EXPECT_EQ(external().getValueAsLong(), 0);
  // With its space this text differs from "Preset1", the name of a real preset, so it stands for
  // unknown text. The switches were on under "Internal" just before, so reading 0 shows they were
  // cleared.
  selection().setValue(std::wstring(L"Preset 1"));
  EXPECT_EQ(all("Talkback On/Off"), std::vector<std::int32_t>(routes_.size(), 0));
  EXPECT_EQ(external().getValueAsLong(), 0);
  for (std::size_t i : {0U, 5U, 63U, 64U, 66U})
    switchOf(*routes_[i], "Talkback Assign").setValue(std::int32_t{0});
  selection().setValue(std::wstring());
}

// "Preset2" of 10 elements: the buses from index 10 get 0; the masters come
// after the buses (the first master has index 64).
void Talkback::aPresetShorterThanTheBusesLeavesTheRestOff() {
  // Element 9 is the last one the short array has, so the expected result covers both sides of its
  // end: index 9 on, index 10 and beyond off.
  zelk::LongArray ten(10, 0);
  ten[2] = ten[9] = 1;
  preset(2).setValue(ten);
  selection().setValue(std::wstring(L"Preset2"));
  std::vector<std::int32_t> expected(routes_.size(), 0);
  expected[2] = expected[9] = 1;
  EXPECT_EQ(all("Talkback On/Off"), expected);
  zelk::LongArray full(routes_.size(), 0);
  full[64] = 1;
  // The selection stays on "Preset2", so this change of the array alone has to reach the switches:
  // 2 and 9 go off and 64 comes on.
  preset(2).setValue(full);
  expected.assign(routes_.size(), 0);
  expected[64] = 1;
  EXPECT_EQ(all("Talkback On/Off"), expected) << "the first master has index 64";
  EXPECT_EQ(switchOf(*masters_[0], "Talkback On/Off").getValueAsLong(), 1);
  preset(2).setValue(zelk::LongArray(routes_.size(), 0));
  selection().setValue(std::wstring());
}

// Under a preset a bus's assign switch is rewritten from the preset; with no
// selection text it changes nothing.
void Talkback::anAssignChangeCountsOnlyWhileInternal() {
  zelk::LongArray presets(routes_.size(), 0);
  presets[3] = 1;
  preset(1).setValue(presets);
  selection().setValue(std::wstring(L"Preset1"));
  // The names count from 1 and the indexes from 0: bus4 is routes_[3], which the preset has on,
  // and bus5 is routes_[4], which it has off.
  zelk::Attribute& bus4 = switchOf(*routes_[3], "Talkback On/Off");
  zelk::Attribute& bus5 = switchOf(*routes_[4], "Talkback On/Off");
  switchOf(*routes_[4], "Talkback Assign").setValue(std::int32_t{1});
  EXPECT_EQ(bus5.getValueAsLong(), 0) << "the preset decides";
  // Switched off by hand so that the rewrite can be seen; otherwise the 1 expected below would
  // already be there from the preset.
  bus4.setValue(std::int32_t{0});
  switchOf(*routes_[3], "Talkback Assign").setValue(std::int32_t{1});
  EXPECT_EQ(bus4.getValueAsLong(), 1) << "rewritten from the preset";
  selection().setValue(std::wstring());
  bus5.setValue(std::int32_t{0});
  // The assign switch is still 1 from above. Taking it to 0 and back to 1 gives two real changes,
  // and the second would turn the bus on if the switch were copied without a selection.
  switchOf(*routes_[4], "Talkback Assign").setValue(std::int32_t{0});
  EXPECT_EQ(bus5.getValueAsLong(), 0);
  switchOf(*routes_[4], "Talkback Assign").setValue(std::int32_t{1});
  EXPECT_EQ(bus5.getValueAsLong(), 0) << "no selection: nothing is written";
  switchOf(*routes_[3], "Talkback Assign").setValue(std::int32_t{0});
  switchOf(*routes_[4], "Talkback Assign").setValue(std::int32_t{0});
  preset(1).setValue(zelk::LongArray(routes_.size(), 0));
}

// "Route to Busses" 1 gives each bus its element of "Assigned Busses" (0
// beyond its end); 0 clears every "Osc On/Off", and a change of the
// assignment then changes nothing.
void Talkback::theOscillatorFollowsItsRouteSwitch() {
  zelk::Attribute& route = module("Generator", "Route to Busses");
  zelk::Attribute& assigned = module("Generator", "Assigned Busses");
  zelk::LongArray some(routes_.size(), 0);
  // One bus from each half and the second master: 65 is 64 + 1.
  some[1] = some[40] = some[65] = 1;
  assigned.setValue(some);
  route.setValue(std::int32_t{1});
  std::vector<std::int32_t> expected(some.begin(), some.end());
  EXPECT_EQ(all("Osc On/Off"), expected);
  // Routing is still on, so the shorter array takes effect at once: 1, 40 and 65, on until now,
  // must go off, and 2 comes on.
  assigned.setValue(zelk::LongArray{0, 0, 1});
  expected.assign(routes_.size(), 0);
  expected[2] = 1;
  EXPECT_EQ(all("Osc On/Off"), expected) << "a shorter assignment leaves the rest off";
  route.setValue(std::int32_t{0});
  EXPECT_EQ(all("Osc On/Off"), std::vector<std::int32_t>(routes_.size(), 0));
  // The array has ones again while the route switch is 0, so a plug-in that ignored the switch
  // would turn three routes on here.
  assigned.setValue(some);
  EXPECT_EQ(all("Osc On/Off"), std::vector<std::int32_t>(routes_.size(), 0));
  assigned.setValue(zelk::LongArray(routes_.size(), 0));
}

// Each patch mode points L at its point and empties R; any other mode
// empties both and leaves no key.
void Talkback::thePatchModesPointThePatchPageAtTheirPoints() {
  zelk::Attribute& mode = bayAttribute("SelectedTalkbackMode");
  zelk::Attribute& left = bayAttribute("SelectedPatchPoint L");
  zelk::Attribute& right = bayAttribute("SelectedPatchPoint R");
  const struct {
    const wchar_t* mode;
    const char* type;
    const char* point;
  } modes[] = {{L"OSC OUT PATCH", "Generator Output", "Generator L"},
               {L"TALK IN PATCH", "Talkback Input", "Talkback Input"},
               {L"TALK EXT PATCH", "Talkback Input", "External Talkback"},
               {L"TALK RET PATCH", "Talkback Return", "Return Talkback Input"}};
  for (const auto& m : modes) {
    // R is filled before each mode, as an R that was already empty would prove nothing.
    right.setValue(pointReference("Generator Output", "Generator R"));
    mode.setValue(std::wstring(m.mode));
    EXPECT_EQ(left.getValueAsItemReference(), pointReference(m.type, m.point)) << m.point;
    EXPECT_TRUE(right.getValueAsItemReference().isNull()) << m.point;
  }
  // L still holds the point of the last patch mode, so finding it empty shows that this text
  // cleared it.
  mode.setValue(std::wstring(L"Something else"));
  EXPECT_TRUE(left.getValueAsItemReference().isNull());
  EXPECT_TRUE(right.getValueAsItemReference().isNull());
  const zelk::LongArray before = preset(1).getValueAsLongArray();
  // With preset 1's page open this key would change element 4.
  key(5);
  EXPECT_EQ(preset(1).getValueAsLongArray(), before) << "no page, no keys";
  mode.setValue(std::wstring());
}

// Without the expanded mode a mono bus key turns its element on and off, and
// off clears the second half too; with it, both halves go together.
void Talkback::busKeysEditBothHalvesWithoutTheExpandedMode() {
  expanded().setValue(std::int32_t{0});
  openPreset1();
  // The page shows 35 values for an array of 67: one for each of the 32 bus keys, which stand for
  // elements n and n + 32, and one for each of the 3 masters.
  EXPECT_EQ(shown().getValueAsLongArray(), zelk::LongArray(32 + 3, 0));
  key(5);
  EXPECT_EQ(onesOf(preset(1)), (std::vector<std::size_t>{4}));
  EXPECT_EQ(shown().getValueAsLongArray()[4], 1);
  // Without the expanded mode the key turns on element 4 alone, so its second half, 4 + 32 = 36,
  // is set directly in the array to see the next press clear both.
  preset(1).setValueAt(36, std::int32_t{1});
  key(5);
  EXPECT_TRUE(onesOf(preset(1)).empty()) << "elements 4 and 36 off";
  EXPECT_EQ(shown().getValueAsLongArray()[4], 0);
  // The page is closed around the change of mode, and opening it again zeroes the array, so the
  // second part starts from nothing.
  closePage();
  expanded().setValue(std::int32_t{1});
  openPreset1();
  key(5);
  EXPECT_EQ(onesOf(preset(1)), (std::vector<std::size_t>{4, 36}));
  key(5);
  EXPECT_TRUE(onesOf(preset(1)).empty());
  closePage();
  expanded().setValue(std::int32_t{0});
}

// "5 Bus" stereo in the expanded mode: 0 -> 1 (both halves) -> 2 (the first)
// -> 3 (the second) -> 0.
void Talkback::aStereoBusKeyCyclesFourStatesInTheExpandedMode() {
  zelk::Attribute& width = mixer_->channels().find("5 Bus").getAttributes().find("Width");
  const std::int32_t before = width.getValueAsLong();
  // The expanded mode sets the buses' widths first: the pair is made after.
  expanded().setValue(std::int32_t{1});
  width.setValue(std::int32_t{2});
  // Stops the check if the width did not hold, since the four states below belong to a stereo bus.
  ASSERT_EQ(width.getValueAsLong(), 2);
  openPreset1();
  // Each row is the state after one more press from all zeros: the value shown for key 5, then the
  // elements that are on. The last row is the starting state again.
  const struct {
    std::int32_t shown;
    std::vector<std::size_t> ones;
  } cycle[] = {{1, {4, 36}}, {2, {4}}, {3, {36}}, {0, {}}};
  for (const auto& step : cycle) {
    key(5);
    EXPECT_EQ(shown().getValueAsLongArray()[4], step.shown);
    EXPECT_EQ(onesOf(preset(1)), step.ones) << "state " << step.shown;
  }
  closePage();
  zelk::LongArray secondHalf(67, 0);
  secondHalf[36] = 1;
  preset(1).setValue(secondHalf);
  // The mode is set directly because openPreset1 would zero the array that was just prepared.
  bayAttribute("SelectedTalkbackMode").setValue(std::wstring(L"TALK PRESET1 BUS ASSIGN"));
  EXPECT_EQ(shown().getValueAsLongArray()[4], 3) << "only the second half on shows 3";
  press("None");
  closePage();
  // Undone in the reverse order of the set-up, the width while the expanded mode is still on, as
  // that mode sets widths itself.
  width.setValue(before);
  expanded().setValue(std::int32_t{0});
}

// The masters' keys "K33 80" .. "K35 80" edit elements 64 to 66; "None"
// clears everything, masters included.
void Talkback::masterKeysAndNoneEditTheWholeArray() {
  openPreset1();
  // Key 33 edits element 64 and shows at index 32, key 35 edits 66 and shows at 34: the array has
  // 64 buses ahead of the masters, the screen 32 bus keys.
  key(33);
  key(35);
  EXPECT_EQ(onesOf(preset(1)), (std::vector<std::size_t>{64, 66}));
  EXPECT_EQ(shown().getValueAsLongArray()[32], 1);
  EXPECT_EQ(shown().getValueAsLongArray()[34], 1);
  key(35);
  EXPECT_EQ(onesOf(preset(1)), (std::vector<std::size_t>{64}));
  // The first and last bus keys join master element 64, so "None" has both kinds to clear.
  key(1);
  key(32);
  press("None");
  EXPECT_EQ(preset(1).getValueAsLongArray(), zelk::LongArray(67, 0));
  EXPECT_EQ(shown().getValueAsLongArray(), zelk::LongArray(35, 0));
  closePage();
  bayAttribute("SelectedTalkbackMode").setValue(std::wstring(L"OSC BUS ASSIGN"));
  // The same keys now edit the generator's array. That element 1 is the single one on relies on
  // the oscillator check, earlier in the table, having left this array at zeros.
  key(2);
  EXPECT_EQ(onesOf(module("Generator", "Assigned Busses")), (std::vector<std::size_t>{1}));
  // Pressed before the page closes, because the keys edit nothing without a page.
  press("None");
  closePage();
}

// Opening the page writes the padded array back to the preset itself: {1, 0, 1} becomes 67
// elements with 0 and 2 still on, so each key has an element to edit.
void Talkback::aShortPresetIsPaddedWhenItsPageOpens() {
  preset(3).setValue(zelk::LongArray{1, 0, 1});
  bayAttribute("SelectedTalkbackMode").setValue(std::wstring(L"TALK PRESET3 BUS ASSIGN"));
  zelk::LongArray padded(67, 0);
  padded[0] = padded[2] = 1;
  EXPECT_EQ(preset(3).getValueAsLongArray(), padded);
  EXPECT_EQ(shown().getValueAsLongArray()[2], 1);
  press("None");
  closePage();
}

// Ke3k: 24 bus keys, the masters on "K33 80" .. editing elements 64 on.
void Talkback::theKe3kKeysStandBeforeTheMastersAfterAnOffset() {
  ASSERT_EQ(buses_.size(), 64U);
  openPreset1();
  // The screen has one value per bus key, not per bus: 24 and the masters, although the array
  // still holds all 64 buses.
  EXPECT_EQ(shown().getValueAsLongArray().size(), 24 + masters_.size());
  key(33);
  EXPECT_EQ(onesOf(preset(1)), (std::vector<std::size_t>{64}));
  // The master's element has to stay as it was: a key beyond the 24 bus keys must neither add an
  // element nor clear one.
  key(25);
  EXPECT_EQ(onesOf(preset(1)), (std::vector<std::size_t>{64})) << "no 25th bus key";
  press("None");
  closePage();
}

// Ke1: every bus has its key; pressing the off key of a stereo bus turns its
// partner on too.
void Talkback::aKe1StereoBusKeyTakesItsPartner() {
  ASSERT_EQ(buses_.size(), 24U);
  zelk::Attribute& width = mixer_->channels().find("3 Bus").getAttributes().find("Width");
  const std::int32_t before = width.getValueAsLong();
  // The width is set before the page opens. Here the partner is the next bus, so "3 Bus" at
  // element 2 pairs with element 3, where the Zo4 pairs elements 32 apart.
  width.setValue(std::int32_t{2});
  openPreset1();
  EXPECT_EQ(shown().getValueAsLongArray().size(), 24 + masters_.size());
  key(3);
  EXPECT_EQ(onesOf(preset(1)), (std::vector<std::size_t>{2, 3}));
  EXPECT_EQ(shown().getValueAsLongArray()[3], 1);
  key(24);
  EXPECT_EQ(onesOf(preset(1)), (std::vector<std::size_t>{2, 3, 23})) << "one element per press on a mono bus";
  // The masters are optional on this model. The first keeps the key "K33 80" with 24 buses too,
  // but its element follows directly after theirs, at 24.
  if (!masters_.empty()) {
    key(33);
    EXPECT_EQ(preset(1).getValueAsLongArray()[24], 1) << "the first master edits element 24";
  }
  press("None");
  closePage();
  width.setValue(before);
}

// Each row names the model, the check and its method. Keep the order within a model in mind when
// adding one: the bus key checks count on the "Assigned Busses" and the expanded mode that earlier
// rows leave behind.
const zelktest::ModelCheck<Talkback> kChecks[] = {
    {L"Zo4", "TheSelectionSwitchesEachBusTalkback", &Talkback::theSelectionSwitchesEachBusTalkback},
    {L"Zo4", "APresetShorterThanTheBusesLeavesTheRestOff", &Talkback::aPresetShorterThanTheBusesLeavesTheRestOff},
    {L"Zo4", "AnAssignChangeCountsOnlyWhileInternal", &Talkback::anAssignChangeCountsOnlyWhileInternal},
    {L"Zo4", "TheOscillatorFollowsItsRouteSwitch", &Talkback::theOscillatorFollowsItsRouteSwitch},
    {L"Zo4", "ThePatchModesPointThePatchPageAtTheirPoints", &Talkback::thePatchModesPointThePatchPageAtTheirPoints},
    {L"Zo4", "BusKeysEditBothHalvesWithoutTheExpandedMode", &Talkback::busKeysEditBothHalvesWithoutTheExpandedMode},
    {L"Zo4", "AStereoBusKeyCyclesFourStatesInTheExpandedMode",
     &Talkback::aStereoBusKeyCyclesFourStatesInTheExpandedMode},
    {L"Zo4", "MasterKeysAndNoneEditTheWholeArray", &Talkback::masterKeysAndNoneEditTheWholeArray},
    {L"Zo4", "AShortPresetIsPaddedWhenItsPageOpens", &Talkback::aShortPresetIsPaddedWhenItsPageOpens},
    {L"Ke3k", "TheKe3kKeysStandBeforeTheMastersAfterAnOffset",
     &Talkback::theKe3kKeysStandBeforeTheMastersAfterAnOffset},
    {L"Ke1", "AKe1StereoBusKeyTakesItsPartner", &Talkback::aKe1StereoBusKeyTakesItsPartner},
};

TEST_P(Talkback, Checks) { zelktest::runModelChecks(*this, GetParam(), kChecks); }
// Makes one test per model. A new model in the table has to be added here as well, since
// GetParam() yields no other names.
INSTANTIATE_TEST_SUITE_P(Models, Talkback, testing::Values(L"Zo4", L"Ke3k", L"Ke1"));

}  // namespace
