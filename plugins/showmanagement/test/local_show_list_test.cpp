// The local show list over a data folder of the test's own: what is listed
// and how it is ordered, the selection under the knob, the sort button and
// the default shows, the current and the default show, Save As, rename,
// delete, an overwrite whose copy fails, and a show file held by a writer.

#include <cerrno>
#include <memory>

#include "events/StandardEvent.h"
#include "show_lists_fixture.h"
#include "showmanagement/LocalShowListMaintainer.h"
#include "xml/ZelkXml.h"
#include "zelktest/cut_writes.h"

namespace showstest {
namespace {

// Each test writes show folders to a scratch data folder, sets the status attributes it needs,
// builds a keeper over both and then drives it through its own methods or through the knob. The
// results are read back from the status attributes, from the journal of the recording double and
// from the disk. Folders and attributes come first because building the keeper may already check
// the current show and save a new one. Copies and deletions are done by the Files worker, so a
// test drains it before looking at their outcome.
constexpr char kLocalKnob[] = "Menu - Show - Scroll Local Show List";

class LocalShowList : public ShowListHost {
 protected:
  // The keeper as the plug-in's start makes it; "Current Show" as the
  // configuration recall leaves it unless the test set it.
  sm::LocalShowListMaintainer& keeper(bool beforeRecall = true) {
    // With this placeholder in "Current Show" the constructor saves nothing, so the journal holds
    // just what the test itself causes. Tests about the start pass false and keep the path they
    // have set.
    if (beforeRecall) current().setValue(std::wstring(L"__Uninitialized"));
    keeper_ = std::make_unique<sm::LocalShowListMaintainer>(*neighbours_, *xml::findXml(host_), shows_);
    return *keeper_;
  }
  zelk::Attribute& current() { return status("Current Show"); }
  // Gives the backslashed form that the attributes and the journal hold. For files on disk the
  // tests go through localRoot_, which is the same folder.
  std::wstring show(const std::string& name) { return sm::appendPath(wide(data_) + L"\\Shows", plat::fromUtf8(name)); }
  std::vector<std::wstring> listed() { return names(status("Shows")); }
  std::int32_t index() { return status("ShowIndex").getValueAsLong(); }

  // Being a member of the derived class, the keeper is destroyed before the host, the neighbours
  // and the recording double it was built on.
  std::unique_ptr<sm::LocalShowListMaintainer> keeper_;
};

TEST_F(LocalShowList, ListsShowFoldersInBothOrdersWithTheirTimes) {
  writeShow(localRoot_, "Show", localTime(2014, 3, 7, 0, 5));
  writeShow(localRoot_, "Show 2", localTime(2015, 1, 1, 9, 0));
  writeShow(localRoot_, "Show2", localTime(2014, 3, 7, 0, 5));
  writeShow(localRoot_, "abc", localTime(2013, 6, 1, 18, 30));
  writeShow(localRoot_, "ABC", localTime(2016, 6, 1, 18, 30));
  writeShow(localRoot_, "Old", localTime(2012, 2, 2, 2, 2), "Show.snp");
  writeShow(localRoot_, "A%B", localTime(2020, 1, 1, 0, 0));
  stdfs::create_directories(localRoot_ / "Not a show");
  std::ofstream(localRoot_ / "Not a show" / "Shows.txt") << "no show file";
  dateTime("Date Format").setValue(std::int32_t{1});
  dateTime("Time Format").setValue(std::int32_t{0});

  status("Local Show List Sorting Mode").setValue(std::int32_t{0});
  auto& list = keeper();
  // Two folders must stay out: "A%B" because of the percent sign in its name, "Not a show" because
  // it holds no show file. "Old" gets in with a plain "Show.snp".
  list.refreshList();
  // abc and ABC side by side, the older first: the time follows the name.
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"abc", L"ABC", L"Old", L"Show 2", L"Show", L"Show2"}));
  EXPECT_EQ(status("Shows").getValueAsStringArray()[4], sm::makeEntry(L"Show", L"3/7/2014 12:05 AM"));
  EXPECT_GT(screen("LocalFreeSpace").getValueAsDouble(), 0.0);

  // By time "A%B" would head the list with its 2020 date, so its absence below shows that the name
  // rule holds in this order too.
  status("Local Show List Sorting Mode").setValue(sm::kSortByTime);
  dateTime("Date Format").setValue(std::int32_t{2});
  dateTime("Time Format").setValue(std::int32_t{1});
  list.refreshList();
  // Newest first; Show and Show2 share a time and keep the folders' order.
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"ABC", L"Show 2", L"Show", L"Show2", L"abc", L"Old"}));
  EXPECT_EQ(status("Shows").getValueAsStringArray()[2], sm::makeEntry(L"Show", L"2014/03/07 00:05"));
}

// A show counts as a default show here when its show file is read-only, which is what the last
// argument of writeShow sets.
TEST_F(LocalShowList, DefaultShowsComeFirstAndTheSelectionStaysOnItsShow) {
  writeShow(localRoot_, "Front-of-House", localTime(2010, 1, 1, 0, 0), "Show.snp_v3", true);
  writeShow(localRoot_, "Monitors", localTime(2010, 1, 1, 0, 0), "Show.snp", true);
  writeShow(localRoot_, "Gig A");
  writeShow(localRoot_, "Gig B");
  auto& list = keeper();
  list.refreshList();
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Gig A", L"Gig B"}));
  // Selects "Gig B" at index 1. The two default shows then push it to index 3, so a selection kept
  // by number would land on "Monitors". Hiding them must bring it back in the same way.
  list.moveSelection(1);
  list.toggleDefaults();
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Front-of-House", L"Monitors", L"Gig A", L"Gig B"}));
  EXPECT_EQ(status("Number of DefaultShows").getValueAsLong(), 2);
  EXPECT_EQ(list.selectedShowName(), L"Gig B");
  EXPECT_FALSE(list.isSelectedShowReadOnly());
  list.hideDefaults();
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Gig A", L"Gig B"}));
  EXPECT_EQ(list.selectedShowName(), L"Gig B");
  EXPECT_EQ(status("Number of DefaultShows").getValueAsLong(), 0);
}

TEST_F(LocalShowList, KnobDetentsAndTheSortButtonKeepTheSelectedShow) {
  writeShow(localRoot_, "Alpha", localTime(2020, 1, 3, 0, 0));
  writeShow(localRoot_, "Beta", localTime(2020, 1, 1, 0, 0));
  writeShow(localRoot_, "Gamma", localTime(2020, 1, 2, 0, 0));
  status("Local Show List Sorting Mode").setValue(std::int32_t{0});
  auto& list = keeper();
  list.refreshList();
  // One step of the selection takes five detents: four leave the index at 0, the fifth moves it to
  // "Beta".
  for (int detent = 1; detent <= 4; ++detent)
    turn(kLocalKnob, 1);
  EXPECT_EQ(index(), 0);
  turn(kLocalKnob, 1);
  EXPECT_EQ(list.selectedShowName(), L"Beta");
  // The count goes on across a change of direction: 3 - 2 + 4 makes five.
  for (int detent = 1; detent <= 3; ++detent)
    turn(kLocalKnob, 1);
  for (int detent = 1; detent <= 2; ++detent)
    turn(kLocalKnob, 0);
  for (int detent = 1; detent <= 4; ++detent)
    turn(kLocalKnob, 1);
  EXPECT_EQ(list.selectedShowName(), L"Gamma");

  // Pressing the knob switches the sorting mode. Newest first puts "Gamma" (2 January) ahead of
  // "Beta" (1 January), so the selected show moves from index 2 to 1 and the index has to follow
  // it.
  press(kLocalKnob);
  EXPECT_EQ(status("Local Show List Sorting Mode").getValueAsLong(), sm::kSortByTime);
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Alpha", L"Gamma", L"Beta"}));
  EXPECT_EQ(index(), 1);
  press(kLocalKnob);
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Alpha", L"Beta", L"Gamma"}));
  EXPECT_EQ(list.selectedShowName(), L"Gamma");
}

TEST_F(LocalShowList, AnEmptyListKeepsIndexZeroAndNoName) {
  auto& list = keeper();
  // A leftover index that points past the end. Refreshing an empty list has to bring it back to 0,
  // and moving by 2 afterwards must not take it away again.
  status("ShowIndex").setValue(std::int32_t{3});
  list.refreshList();
  list.moveSelection(2);
  EXPECT_TRUE(status("Shows").getValueAsStringArray().empty());
  EXPECT_EQ(index(), 0);
  EXPECT_EQ(list.rememberedName(), L"");
  EXPECT_EQ(list.selectedShowName(), L"");
}

TEST_F(LocalShowList, AFreshDataFolderSavesTheStateAsEmptyShowAndMakesItCurrent) {
  // The path names a folder that was never written, and there is no other show to fall back on.
  current().setValue(show("Gone"));
  // Building the keeper is the whole action here; the save must come from the constructor, with no
  // refresh asked for.
  keeper(false);
  EXPECT_EQ(shows_.calls, std::vector<std::wstring>{L"saveShowAs " + show("Empty Show")});
  EXPECT_EQ(current().getValueAsString(), show("Empty Show"));
  EXPECT_EQ(status("Current Show", "IsReadOnly").getValueAsLong(), 0);
}

TEST_F(LocalShowList, TheDefaultShowIsLoadedWhereItExists) {
  writeShow(localRoot_, "Front-of-House", localTime(2010, 1, 1, 0, 0), "Show.snp_v3", true);
  writeShow(localRoot_, "Gig");
  std::vector<std::int32_t> pulses;
  // Notes each new value of the attribute it is attached to. It writes through a reference, so the
  // vector is declared first and outlives it.
  struct Pulses final : zelk::AttributeEventSink {
    std::vector<std::int32_t>& seen;
    explicit Pulses(std::vector<std::int32_t>& s) : seen(s) {}
    void attributeChanged(zelk::Attribute& a, const zelk::Attribute&) override { seen.push_back(a.getValueAsLong()); }
  } sink(pulses);
  status("Current Show", "LoadFromDefault").addEventSink(&sink);
  current().setValue(show("Gig"));
  auto& list = keeper(false);
  // A default show exists, yet the start keeps "Gig", since its folder is there. The switch to the
  // default show comes with prepareHibernate below.
  EXPECT_EQ(current().getValueAsString(), show("Gig"));
  list.prepareHibernate(1);
  // The sink is a local while the attribute belongs to the host, so it is detached before the test
  // body ends.
  status("Current Show", "LoadFromDefault").removeEventSink(&sink);
  EXPECT_EQ(current().getValueAsString(), show("Front-of-House"));
  EXPECT_EQ(status("Current Show", "IsReadOnly").getValueAsLong(), 1);
  // The sink was attached before the keeper was built, so this also proves that the start itself
  // raised no pulse: one 1 and one 0 in all.
  EXPECT_EQ(pulses, (std::vector<std::int32_t>{1, 0}));
  EXPECT_TRUE(shows_.calls.empty());
}

TEST_F(LocalShowList, SaveAsOverAShowReplacesItWholeAndMakesItCurrent) {
  writeShow(localRoot_, "Gig");
  writeShow(localRoot_, "Target");
  // A file that just the target has. If the copy were merged into the old folder, this one would
  // survive.
  std::ofstream(localRoot_ / "Target" / "Snapshots" / "Stale.snp_v3") << "old cue";
  current().setValue(show("Gig"));
  auto& list = keeper(false);
  list.refreshList();
  list.saveCurrentShowAs(L"Target");
  // Read before the drain: the target's name stands here while the copy is under way and is
  // cleared once it has ended.
  EXPECT_EQ(status("Copy Show").getValueAsString(), L"Target");
  drain();
  EXPECT_EQ(shows_.calls, std::vector<std::wstring>{L"saveShow " + show("Target")});
  // The double merely journals saveShow, so the text in the file is still what the copy brought
  // from "Gig".
  EXPECT_EQ(read(localRoot_ / "Target" / "Show.snp_v3"), "show Gig");
  EXPECT_FALSE(stdfs::exists(localRoot_ / "Target" / "Snapshots" / "Stale.snp_v3"));
  EXPECT_EQ(current().getValueAsString(), show("Target"));
  EXPECT_EQ(status("Copy Show").getValueAsString(), L"");
  EXPECT_EQ(status("Current Show", "SaveAsClicked").getValueAsLong(), 1);
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Gig", L"Target"}));
  EXPECT_EQ(list.selectedShowName(), L"Target");
  // Waits a second time, so that work queued as the copy ended is also done before the folders are
  // counted. "Gig" and "Target" make the two.
  drain();
  EXPECT_EQ(std::distance(stdfs::directory_iterator(localRoot_), {}), 2) << "no folder of the copy is left";
}

TEST_F(LocalShowList, SaveAsOfADefaultShowLeavesItsSnapshotsBehind) {
  writeShow(localRoot_, "Front-of-House", localTime(2010, 1, 1, 0, 0), "Show.snp_v3", true);
  current().setValue(show("Front-of-House"));
  auto& list = keeper(false);
  ASSERT_EQ(status("Current Show", "IsReadOnly").getValueAsLong(), 1);
  list.saveCurrentShowAs(L"My:Show");
  drain();
  // The colon can't stay in a folder name and becomes an exclamation mark.
  const stdfs::path copy = localRoot_ / "My!Show";
  EXPECT_TRUE(stdfs::is_directory(copy / "Snapshots"));
  // writeShow put one snapshot into the default show. The copy gets the folder but not that file,
  // and its show file loses the read-only mark, so the new show can be written.
  EXPECT_TRUE(stdfs::is_empty(copy / "Snapshots"));
  EXPECT_FALSE(plat::fs::isReadOnly(wide(copy / "Show.snp_v3")));
  EXPECT_EQ(current().getValueAsString(), show("My!Show"));
}

TEST_F(LocalShowList, RenamesAreMadeValidNeverReplaceAShowAndStaticAutomationFollows) {
  writeShow(localRoot_, "Gig");
  writeShow(localRoot_, "Other");
  // Holds the name that "Other?" turns into, so the clash appears only after the name has been
  // made valid.
  writeShow(localRoot_, "Other!");
  current().setValue(show("Gig"));
  auto& list = keeper(false);
  list.refreshList();
  ASSERT_EQ(list.selectedShowName(), L"Gig");
  list.renameSelectedShow(L"Other?");  // "Other!" exists
  list.renameSelectedShow(L"Other");   // exists: the rename refuses
  list.renameSelectedShow(L"..\\AUX");
  // All three attempts have left the list alone, "..\AUX" included, although "..\Gig 2" below
  // passes with its backslash replaced. A refused rename must not reach the static automation
  // either.
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Gig", L"Other!", L"Other"}));
  EXPECT_TRUE(shows_.calls.empty());
  list.renameSelectedShow(L"..\\Gig 2");
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"..!Gig 2", L"Other!", L"Other"}));
  EXPECT_EQ(list.selectedShowName(), L"..!Gig 2");
  EXPECT_EQ(shows_.calls, std::vector<std::wstring>{L"renameShow " + show("Gig") + L" " + show("..!Gig 2")});
  // The renamed show was the current one, so its path has to move along; otherwise it would name a
  // folder that is gone.
  EXPECT_EQ(current().getValueAsString(), show("..!Gig 2"));
  EXPECT_EQ(read(localRoot_ / "Other" / "Show.snp_v3"), "show Other");
}

TEST_F(LocalShowList, DeleteForgetsTheShowAndListsAgain) {
  writeShow(localRoot_, "Gig");
  writeShow(localRoot_, "Old");
  auto& list = keeper();
  list.refreshList();
  list.moveSelection(1);
  list.deleteSelectedShow();
  // Checked before the drain: the static automation is told at once, without waiting for the
  // worker to remove the folder.
  EXPECT_EQ(shows_.calls, std::vector<std::wstring>{L"forgetShow " + show("Old")});
  drain();
  EXPECT_FALSE(stdfs::exists(localRoot_ / "Old"));
  EXPECT_EQ(listed(), std::vector<std::wstring>{L"Gig"});
  // The deleted show was the last entry, so the selection falls back to the one that remains.
  EXPECT_EQ(list.selectedShowName(), L"Gig");
}

TEST_F(LocalShowList, AnOverwriteWhoseCopyFailsLeavesTheOldShowWhole) {
  writeShow(localRoot_, "Gig");
  // An ordinary folder beside the data folder stands in for the stick; the overwrite just takes a
  // source path.
  const stdfs::path source = scratch_.path() / "stick" / "Gig";
  writeShow(source.parent_path(), "Gig");
  std::ofstream(source / "Big.xml") << std::string(64 * 1024, 'x');
  auto& list = keeper();
  list.refreshList();
  {
    // The limit of 16 KiB is below the 64 KiB of "Big.xml", so each attempt fails on that file. It
    // is lifted when the block ends.
    zelktest::WriteLimit full(16 * 1024);
    list.overwriteShowIn(wide(source), L"Gig");
    drain();
    // The call above was the first attempt, so counting starts at 1 and adds kCopyAttempts - 1
    // more. The timer's period is a day in this fixture, hence the ticks by hand.
    for (int retry = 1; retry < sm::ShowListMaintainer::kCopyAttempts; ++retry) {
      tick(sm::ShowListMaintainer::kRetryTimer);
      drain();
    }
  }
  // One message for the whole series, not one for each attempt.
  EXPECT_EQ(errors().size(), 1U);
  drain();
  EXPECT_EQ(read(localRoot_ / "Gig" / "Show.snp_v3"), "show Gig");
  EXPECT_EQ(read(localRoot_ / "Gig" / "Snapshots" / "Snapshot     1.snp_v3"), "cue of Gig");
  EXPECT_EQ(std::distance(stdfs::directory_iterator(localRoot_), {}), 1) << "the copy's folder is gone";
  EXPECT_EQ(listed(), std::vector<std::wstring>{L"Gig"});

  // The same overwrite again, now without the limit: the earlier failure must not block a later
  // try.
  list.overwriteShowIn(wide(source), L"Gig");
  drain();
  EXPECT_EQ(read(localRoot_ / "Gig" / "Big.xml").size(), 64U * 1024U);
}

TEST_F(LocalShowList, AShowFileHeldByAWriterIsListedAgainOnceFree) {
  writeShow(localRoot_, "Gig", localTime(2014, 3, 7, 0, 5));
  dateTime("Date Format").setValue(std::int32_t{2});
  dateTime("Time Format").setValue(std::int32_t{1});
  int failure = sm::kSharingViolation;
  // Captures failure by reference, so the test can hold and free the file between two listings
  // without touching a real lock.
  neighbours_->showFileTime = [&](const std::wstring& path) -> plat::Result<std::chrono::system_clock::time_point> {
    if (failure != 0) return plat::Status::failure(failure);
    return sm::readShowFileTime(path);
  };
  auto& list = keeper();
  list.refreshList();
  // The show stays in the list while its time can't be read; a blank takes the place of the time.
  EXPECT_EQ(status("Shows").getValueAsStringArray(), zelk::StringArray{sm::makeEntry(L"Gig", L" ")});
  events::StandardEvent* wait = events().standardEvents().lookup(sm::LocalShowListMaintainer::kWaitForFileAccess);
  ASSERT_NE(wait, nullptr);
  failure = 0;
  // The event stands for the file having become free. Its firing alone must make the keeper list
  // again, as no refresh is called here.
  wait->fire(nullptr);
  EXPECT_EQ(status("Shows").getValueAsStringArray(), zelk::StringArray{sm::makeEntry(L"Gig", L"2014/03/07 00:05")});
  // Another failure arms nothing: the event finds no keeper to list again.
  failure = EACCES;
  list.refreshList();
  failure = 0;
  wait->fire(nullptr);
  // The file is readable again by now, so a keeper still waiting would have filled in the time.
  // The blank shows that none was.
  EXPECT_EQ(status("Shows").getValueAsStringArray(), zelk::StringArray{sm::makeEntry(L"Gig", L" ")});
}

}  // namespace
}  // namespace showstest
