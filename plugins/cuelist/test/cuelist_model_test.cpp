// The cue list model on the shipped descriptions: cues made by addCue and by
// "Stored Cues", their item names, numbers and names, the cut from the end,
// the bounds of "Stored Cues" and the tree's collections and searches.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cuelist_fixture.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"

namespace cuelist_test {
namespace {

// Hears what the cue collection tells, as "added 3" and "removing 3".
class CueLog final : public zelk::DynamicCollectionEventSink<cuelist::Cue> {
 public:
  // The sink is registered by raw pointer for as long as the log lives and is taken out again in
  // the destructor. The collection must therefore outlive the log, as it does when a test body
  // declares the log as a local and the fixture owns the root.
  explicit CueLog(cuelist::Cues& cues) : cues_(cues) { cues_.addEventSink(this); }
  ~CueLog() { cues_.removeEventSink(this); }
  // Each entry takes the cue's name at the moment of the call, so it can still be compared after
  // the cue has gone, and the order of the entries is the order of the calls.
  void added(cuelist::Cue* cue) override { told.push_back("added " + cue->getName()); }
  void removing(cuelist::Cue* cue) override { told.push_back("removing " + cue->getName()); }
  void renamed(cuelist::Cue* cue) override { told.push_back("renamed " + cue->getName()); }
  // Left open to the tests, which clear it between steps so that a later comparison holds only
  // what the last step told.
  std::vector<std::string> told;

 private:
  cuelist::Cues& cues_;
};

class CueListModel : public LinkedRoot {};

// Three different things identify a cue here: the item name "1", the attribute "Name" with "Cue 1"
// and the number "#". The text given to addCue is none of them; it lands in the attribute
// "Snapshot" of the cue's event "Snapshot".
TEST_F(CueListModel, AddCueOnAnEmptyListMakesTheFirstCue) {
  root.addCue(1, L"Intro");
  ASSERT_EQ(itemNames(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(of("1", "Name").getValueAsString(), L"Cue 1");
  EXPECT_EQ(of("1", "#").getValueAsDouble(), 1.0);
  EXPECT_EQ(of("1", "Enabled").getValueAsLong(), 1);
  EXPECT_EQ(of("1", "Comment").getValueAsString(), L"please enter comments here");
  EXPECT_EQ(of("1", "Index").getValueAsLong(), 0);
  EXPECT_TRUE(of("1", "MIDITXEventNumbers").getValueAsLongArray().empty());
  // The fixture starts "Stored Cues" at 0, so the 1 was written by addCue: the link works from the
  // list to the attribute as well as the other way.
  EXPECT_EQ(storedCues().getValueAsLong(), 1);

  const cuelist::Cue& cue = root.cues().get("1");
  std::vector<std::string> events;
  for (std::size_t i = 0; i < cue.events().getCount(); ++i)
    events.push_back(cue.events().getAt(i).getName());
  // Compared as a list, not as a set, so the order of the events counts too.
  EXPECT_EQ(events,
            (std::vector<std::string>{"Snapshot", "SnapshotScope", "GPI", "GPO", "Lumnet", "Blackout", "TimeEvent"}));
  const zelk::Attributes& snapshot = cue.events().find("Snapshot").getAttributes();
  EXPECT_EQ(snapshot.find("Snapshot").getValueAsString(), L"Intro");
  EXPECT_EQ(snapshot.find("Enable").getValueAsLong(), 1);
  EXPECT_EQ(snapshot.find("UA Snapshot attached").getValueAsLong(), 0);
  // The count holds for the product "Ta2", the fixture's default, and changes with any flag added
  // to or taken from the shipped description. The check on the models expects one more, 315, for
  // two other products.
  EXPECT_EQ(cue.events().find("SnapshotScope").getAttributes().getCount(), 314u) << "Ta2 has no bus gate";
  EXPECT_EQ(cue.events().find("Lumnet").getAttributes().find("Venue Number").getValueAsLong(), 1);
  ASSERT_EQ(cue.midiRXEvents().getCount(), 1u);
  EXPECT_EQ(cue.midiRXEvents().getAt(0).getName(), "MIDIRXEvent");
  EXPECT_EQ(cue.midiTXEvents().size(), 0u);
}

// The name shows six significant digits, as a stream does by default: 0.12345678 becomes
// "0.123457" and 1000000 becomes "1e+06". The attribute "#" keeps the double unrounded, which is
// why it is compared exactly.
TEST_F(CueListModel, ACueIsNamedByItsNumberAsAStreamWritesIt) {
  const struct {
    double number;
    const wchar_t* name;
  } cases[] = {{1, L"Cue 1"},           {2.5, L"Cue 2.5"},     {1000000, L"Cue 1e+06"}, {0.12345678, L"Cue 0.123457"},
               {123456, L"Cue 123456"}, {-3.25, L"Cue -3.25"}, {10.10, L"Cue 10.1"}};
  for (const auto& c : cases) {
    root.addCue(c.number, L"");
    // The cue just added is the last one. Cues are not removed between the cases, and item names
    // follow the place in the list and not the number, so 2.5 belongs to item "2".
    const std::string item = itemNames().back();
    EXPECT_EQ(of(item, "Name").getValueAsString(), c.name);
    EXPECT_EQ(of(item, "#").getValueAsDouble(), c.number);
  }
}

// The candidate grows while a cue has it: with "1" and "3" left of three,
// "3" is taken and "3" with 2n + 2 = 6 appended is free.
TEST_F(CueListModel, ATakenItemNameGrowsByTheNextNumbers) {
  for (int i = 1; i <= 3; ++i)
    root.addCue(i, L"");
  root.cues().remove("2");
  root.addCue(4, L"");
  EXPECT_EQ(itemNames(), (std::vector<std::string>{"1", "3", "36"}));
  // Four cues were added and one removed: the value written is the count of cues present, not the
  // number of the last cue.
  EXPECT_EQ(storedCues().getValueAsLong(), 3);
  root.cues().remove("1");
  root.addCue(5, L"");  // n = 2: "3" taken, "36" taken, "367"
  EXPECT_EQ(itemNames(), (std::vector<std::string>{"3", "36", "367"}));
  // "Stored Cues" appends count + 2, count + 3, ...: with "2" alone, "2" is
  // taken and "23" free, then "3" is free.
  root.removeAllCues();
  root.addCue(1, L"");
  root.addCue(2, L"");
  root.cues().remove("1");
  // One cue is left and three are asked for, so two are made. The new names are expected in the
  // order of making, "23" before "3", and are not sorted.
  storedCues().setValue(std::int32_t{3});
  EXPECT_EQ(itemNames(), (std::vector<std::string>{"2", "23", "3"}));
}

TEST_F(CueListModel, StoredCuesGrowsAndCutsTheList) {
  // Attached while the list is still empty, so the log hears every cue of this test come and go.
  CueLog log(root.cues());
  storedCues().setValue(std::int32_t{3});
  EXPECT_EQ(itemNames(), (std::vector<std::string>{"1", "2", "3"}));
  for (const char* item : {"1", "2", "3"}) {
    EXPECT_EQ(of(item, "#").getValueAsDouble(), std::stod(item));
    EXPECT_EQ(of(item, "Name").getValueAsString(), L"Cue " + plat::fromUtf8(item));
    EXPECT_EQ(of(item, "Enabled").getValueAsLong(), 1);
    // A cue grown through "Stored Cues" has no snapshot text, unlike one from addCue, which brings
    // its own.
    EXPECT_EQ(root.cues().get(item).events().find("Snapshot").getAttributes().find("Snapshot").getValueAsString(), L"");
  }
  EXPECT_EQ(storedCues().getValueAsLong(), 3);
  // Going from three to one removes "3" and then "2", so the oldest cue is the one that stays.
  storedCues().setValue(std::int32_t{1});
  EXPECT_EQ(itemNames(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(log.told, (std::vector<std::string>{"added 1", "added 2", "added 3", "removing 3", "removing 2"}));

  log.told.clear();
  // The list already holds one cue, so this asks for nothing. Of the three values set here only
  // the step from 1 to 2 changes the list, which leaves the single entry "added 2".
  storedCues().setValue(std::int32_t{1});
  storedCues().setValue(std::int32_t{2});
  storedCues().setValue(std::int32_t{2});
  EXPECT_EQ(log.told, (std::vector<std::string>{"added 2"}));
  storedCues().setValue(std::int32_t{0});
  EXPECT_TRUE(itemNames().empty());
}

// Cues numbered 3.5 and 7.2 give 8 next; a single 0.5 gives 2; a bare cue
// (no "#") does not count.
TEST_F(CueListModel, GrownCuesAreNumberedOnFromTheLargestNumber) {
  root.addCue(3.5, L"");
  root.addCue(7.2, L"");
  // The bare cue counts towards the size although it has no number: with three present and five
  // asked for, two are made, named "4" and "5" by place but numbered 8 and 9. The second one
  // counts on from the first.
  root.cues().create("bare");
  storedCues().setValue(std::int32_t{5});
  EXPECT_EQ(itemNames(), (std::vector<std::string>{"1", "2", "bare", "4", "5"}));
  EXPECT_EQ(of("4", "#").getValueAsDouble(), 8.0);
  EXPECT_EQ(of("5", "#").getValueAsDouble(), 9.0);
  EXPECT_EQ(of("5", "Name").getValueAsString(), L"Cue 9");

  // Emptied first, so that 0.5 is the only number left to go on from. The next cue gets 2,
  // although the whole part of 0.5 plus one would be 1.
  root.removeAllCues();
  root.addCue(0.5, L"");
  storedCues().setValue(std::int32_t{2});
  EXPECT_EQ(of("2", "#").getValueAsDouble(), 2.0);
}

TEST_F(CueListModel, RemoveLastAndRemoveAllCutFromTheEnd) {
  // On an empty list the call changes nothing, and the count stays at 0 and does not fall below
  // it.
  root.removeLastCue(0);
  EXPECT_TRUE(itemNames().empty());
  EXPECT_EQ(storedCues().getValueAsLong(), 0);
  for (int i = 1; i <= 4; ++i)
    root.addCue(i, L"");
  // Attached after the four cues were added, so the log holds removals only.
  CueLog log(root.cues());
  // The argument does not choose the cue or say how many go: 17 on a list of four still removes
  // just the last one, "4".
  root.removeLastCue(17);
  EXPECT_EQ(itemNames(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(storedCues().getValueAsLong(), 3);
  root.removeAllCues();
  EXPECT_TRUE(itemNames().empty());
  EXPECT_EQ(storedCues().getValueAsLong(), 0);
  EXPECT_EQ(log.told, (std::vector<std::string>{"removing 4", "removing 3", "removing 2", "removing 1"}));
}

// A show from a USB stick may carry any count: a negative one changes
// nothing, one past the bound grows the list to the bound; both write the
// real count back. Small descriptions keep the ten thousand cues light.
TEST(CueListBounds, StoredCuesOutsideTheBoundsIsWrittenBackToTheCount) {
  DescriptionFiles files;
  files.write(eventFile(), cueFile());
  const auto descriptions = files.read();
  zelktest::AttributeItem status("Cue List");
  zelk::Attribute& stored = status.getAttributes().add("Stored Cues", std::int32_t{0});
  cuelist::CueListImpl root;
  // No LinkedRoot here, so the test does the fixture's work itself: the attribute has to exist
  // before the link, and the unlink at the end is done by hand.
  root.link(stored, *descriptions->cueDescription("Cue"));
  stored.setValue(std::int32_t{2});
  stored.setValue(std::int32_t{-1});
  EXPECT_EQ(root.cues().size(), 2u);
  EXPECT_EQ(stored.getValueAsLong(), 2);
  stored.setValue(std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(root.cues().size(), static_cast<std::size_t>(cuelist::kMaxCues));
  EXPECT_EQ(stored.getValueAsLong(), cuelist::kMaxCues);
  // The cues were made one after the other with none removed, so names follow the count and the
  // last one at the bound is "10000".
  EXPECT_TRUE(root.cues().contains("10000"));
  // A cue added past the bound stays: its own count is no request.
  root.addCue(20000, L"");
  EXPECT_EQ(stored.getValueAsLong(), cuelist::kMaxCues + 1);
  EXPECT_EQ(root.cues().size(), static_cast<std::size_t>(cuelist::kMaxCues) + 1);
  // A request below the bound still works once the list has gone past it, and cuts everything but
  // the first cue.
  stored.setValue(std::int32_t{1});
  EXPECT_EQ(root.cues().size(), 1u);
  // The checks above are all EXPECT, which carry on after a failure, so the test still gets here
  // and the root is unlinked while the attribute exists.
  root.unlink();
}

TEST_F(CueListModel, TheTreeAnswersItsCollectionsAndSearches) {
  root.addCue(1, L"Intro");
  // Asked through the base class, as code that knows nothing of cues would ask. The root has only
  // a dynamic collection; a cue has two fixed ones and one dynamic one, and the first index past
  // the end throws.
  const zelk::GenericItem& generic = root;
  EXPECT_EQ(generic.getName(), "CueList");
  EXPECT_EQ(generic.getCollectionCount(), 0u);
  ASSERT_EQ(generic.getDynamicCollectionCount(), 1u);
  EXPECT_EQ(generic.getDynamicCollection(0).name(), "Cues");
  EXPECT_THROW(generic.getDynamicCollection(1), zelk::InvalidIndexException);
  const zelk::GenericItem& cue = root.cues().get("1");
  ASSERT_EQ(cue.getCollectionCount(), 2u);
  EXPECT_EQ(cue.getCollection(0).getName(), "Events");
  EXPECT_EQ(cue.getCollection(1).getName(), "MIDIRXEvents");
  EXPECT_THROW(cue.getCollection(2), zelk::InvalidIndexException);
  ASSERT_EQ(cue.getDynamicCollectionCount(), 1u);
  EXPECT_EQ(cue.getDynamicCollection(0).name(), "MIDITXEvents");
  EXPECT_THROW(cue.getDynamicCollection(1), zelk::InvalidIndexException);

  // Each path gets a search object of its own. The results are returned by value, so they stay
  // usable after that object is gone.
  const auto found = [&](const std::string& path) {
    SearchImpl search(path);
    root.search(search);
    return search.getResults();
  };
  ASSERT_EQ(found("CueList\\Cues\\1\\Attributes\\#").size(), 1u);
  EXPECT_EQ(found("CueList\\Cues\\1\\Events\\Snapshot\\Attributes\\Snapshot").at(0)->getValueAsString(), L"Intro");
  EXPECT_EQ(found("CueList\\Cues\\*\\MIDIRXEvents\\MIDIRXEvent\\Attributes\\TCHours").at(0)->getValueAsLong(), -1);
  // The send event is made first, so that the empty result below does not merely come from an
  // empty collection.
  root.cues().get("1").midiTXEvents().createEvent(4);
  EXPECT_TRUE(found("CueList\\Cues\\1\\MIDITXEvents\\MIDITXEvent 1\\Attributes\\EventNr").empty())
      << "attribute searches leave the send events out";
}

}  // namespace
}  // namespace cuelist_test
