// The cue list's status arrays over a table of real cues and the shipped
// status tree: what each change code sets, and that every array follows the
// table's order.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "cue_fixture.h"
#include "staticautomation/CueListStatusArrays.h"

namespace {

// The eighteen arrays of "Cue List".
constexpr const auto& kArrays = staticautomation::CueListStatusArrays::kArrayNames;

// Any type other than the string and double arrays is read as a long array, so a name from kArrays
// is expected to have one of these three types.
std::size_t lengthOf(const zelk::Attribute& array) {
  switch (array.getType()) {
    case zelk::kTypeStringArray:
      return array.getValueAsStringArray().size();
    case zelk::kTypeDoubleArray:
      return array.getValueAsDoubleArray().size();
    default:
      return array.getValueAsLongArray().size();
  }
}

class CueStatusArraysTest : public cuetest::CueFixture {
 protected:
  void SetUp() override {
    CueFixture::SetUp();
    // Built once, after the base has set up the snapshot and table it takes. The tests add,
    // reorder and clear cues afterwards and expect publish to see the table as it then stands.
    arrays = std::make_unique<staticautomation::CueListStatusArrays>(*snapshot, cues);
  }
  void TearDown() override {
    // Released before the base tears down the snapshot and table it was built over.
    arrays.reset();
    CueFixture::TearDown();
  }
  // Every array empty again.
  void clearArrays() {
    // Each array is emptied with a value of its own type, because lengthOf and the next round pick
    // their branch by that type.
    for (const char* name : kArrays) {
      zelk::Attribute& array = cueListAttribute(name);
      if (array.getType() == zelk::kTypeStringArray) array.setValue(zelk::StringArray{});
      if (array.getType() == zelk::kTypeDoubleArray) array.setValue(zelk::DoubleArray{});
      if (array.getType() == zelk::kTypeLongArray) array.setValue(zelk::LongArray{});
    }
  }
  // The arrays that hold the table's cues.
  std::set<std::string> filled() {
    std::set<std::string> names;
    for (const char* name : kArrays) {
      // Tells filled from cleared only while the table holds cues: with an empty table, every
      // cleared array would match as 0 == 0.
      if (lengthOf(cueListAttribute(name)) == cues.size()) names.insert(name);
    }
    return names;
  }
  std::vector<std::wstring> texts(const char* name) { return cueListAttribute(name).getValueAsStringArray(); }
  std::vector<std::int32_t> longs(const char* name) { return cueListAttribute(name).getValueAsLongArray(); }

  std::unique_ptr<staticautomation::CueListStatusArrays> arrays;
};

TEST_F(CueStatusArraysTest, EachChangeCodeSetsItsArrays) {
  using Names = std::set<std::string>;
  Names all(std::begin(kArrays), std::end(kArrays));
  // Codes 1 to 20 name each of the eighteen arrays once: 9 sets three, fifteen others set one
  // each, and 15 to 18 have no entry.
  const std::map<std::int32_t, Names> sets = {
      {0, all},
      {1, {"Cue Numbers"}},
      {2, {"Cue Names"}},
      {3, {"Cue Comments"}},
      {4, {"Cue Snapshot Names"}},
      {5, {"Active Cues"}},
      {6, {"Midi Time Codes"}},
      {7, {"Midi In Events"}},
      {8, {"Midi Out Events"}},
      {9, {"Snapshot Events", "UA Snapshot Recall Enable Events", "UA Snapshot Saved Events"}},
      {10, {"Blackout Events"}},
      {11, {"Lumnet Events"}},
      {12, {"Lumnet Venue Numbers"}},
      {13, {"Gpi Events"}},
      {14, {"Gpo Events"}},
      {19, {"Xfade Events"}},
      {20, {"Xfade Times"}},
  };
  addCue();
  addCue();
  // Runs one past both ends and across the gap, so -1, 15 to 18 and 21 must leave every array
  // empty.
  for (std::int32_t code = -1; code <= 21; ++code) {
    // Without this, arrays filled by an earlier code would be counted for the present one.
    clearArrays();
    arrays->publish(code);
    const auto expected = sets.find(code);
    EXPECT_EQ(filled(), expected == sets.end() ? Names{} : expected->second) << "code " << code;
  }
}

// Element i describes the cue at position i: a cue put into the middle of
// the table shifts every array from there on.
TEST_F(CueStatusArraysTest, EveryArrayFollowsTheTable) {
  // These references are used after later addCue calls, and middle after the rotate, so they must
  // follow the cue itself and not its slot in the table.
  staticautomation::CueControlImpl& first = addCue(L"A");
  staticautomation::CueControlImpl& last = addCue(L"C");
  first.setComment(L"\u00bfd\u00f3nde?");
  last.setGPIEnable(1);
  last.setBlackout(1);
  last.setLumnetEnable(1);
  last.setLumnetVenue(7);
  last.setCrossfadeEnable(1);
  last.setCrossfadeTime(1500);
  last.setUASnapshotAttached(true);
  last.receiveEvents().find("MIDIRXEvent").setEnabled(true);
  last.receiveEvents().find("MIDIRXEvent").setTCHours(1);
  arrays->publish(0);
  EXPECT_EQ(texts("Cue Snapshot Names"), (std::vector<std::wstring>{L"A", L"C"}));

  staticautomation::CueControlImpl& middle = addCue(L"B");
  // addCue has appended B, giving A, C, B; the rotate brings the last element to index 1, giving
  // A, B, C.
  std::rotate(cues.begin() + 1, cues.end() - 1, cues.end());
  middle.setName(L"Mitte \u2603");
  middle.setGPOEnable(1);
  middle.setEnabled(0);
  middle.sendEvents().createEvent(1)->setEnabled(true);
  // The event is not enabled here, so the time code reads --:02:--:-- while "Midi In Events" stays
  // 0 for this cue.
  middle.receiveEvents().find("MIDIRXEvent").setTCMinutes(2);
  arrays->publish(0);

  EXPECT_EQ(texts("Cue Names"), (std::vector<std::wstring>{L"Cue 1", L"Mitte \u2603", L"Cue 2"}));
  EXPECT_EQ(texts("Cue Comments"), (std::vector<std::wstring>{L"\u00bfd\u00f3nde?", L"please enter comments here",
                                                              L"please enter comments here"}));
  EXPECT_EQ(texts("Cue Snapshot Names"), (std::vector<std::wstring>{L"A", L"B", L"C"}));
  EXPECT_EQ(texts("Midi Time Codes"), (std::vector<std::wstring>{L"--:--:--:--", L"--:02:--:--", L"01:--:--:--"}));
  // The number moves with its cue: the one added third keeps 3 at position 1.
  EXPECT_EQ(cueListAttribute("Cue Numbers").getValueAsDoubleArray(), (std::vector<double>{1, 3, 2}));
  // Values no setter above touched, such as venue 1 and snapshot event 1, are what a cue from
  // addCue starts with.
  const std::map<std::string, std::vector<std::int32_t>> expected = {
      {"Active Cues", {1, 0, 1}},
      {"Gpi Events", {0, 0, 1}},
      {"Gpo Events", {0, 1, 0}},
      {"Lumnet Events", {0, 0, 1}},
      {"Lumnet Venue Numbers", {1, 1, 7}},
      {"Blackout Events", {0, 0, 1}},
      {"Midi In Events", {0, 0, 1}},
      {"Midi Out Events", {0, 1, 0}},
      {"Snapshot Events", {1, 1, 1}},
      {"UA Snapshot Recall Enable Events", {1, 1, 1}},
      {"UA Snapshot Saved Events", {0, 0, 1}},
      {"Xfade Events", {0, 0, 1}},
      {"Xfade Times", {0, 0, 1500}},
  };
  for (const auto& [name, values] : expected)
    EXPECT_EQ(longs(name.c_str()), values) << name;

  // Publishing an empty table must shrink the arrays from three elements to none, not leave the
  // old ones. The cue references are not used past this point.
  cues.clear();
  arrays->publish(0);
  EXPECT_TRUE(texts("Cue Names").empty());
  EXPECT_TRUE(longs("Xfade Times").empty());
}

}  // namespace
