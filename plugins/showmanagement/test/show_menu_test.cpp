// The show menu's keys over the two keepers on a scratch data folder and a
// stick of the fake machine, the recording static automation in place of
// the show service: the questions each key puts to the operator, what each
// answer word does, the load's wait on its one-time timer, the scroll keys
// held, the menu page and "Current Show" set by others, and the service
// object's end.

#include <algorithm>
#include <memory>
#include <thread>

#include "events/AutoScroll.h"
#include "show_lists_fixture.h"
#include "showmanagement/ShowManagementImpl.h"
#include "xml/ZelkXml.h"

namespace showstest {
namespace {

// Drives a ShowManagementImpl through attributes alone: a test presses a key, reads the question
// the menu wrote, writes an answer word and then checks the folders, "Current Show" or the calls
// recorded in shows_. SetUp lays out four local shows and one on the stick, and menu() has to come
// before select(), which reads menu_. Work the menu starts is not finished when a key or answer
// returns: copies and deletions need drain(), a load needs waitForLoad(). The recorded calls pile
// up until a test clears them.
class ShowMenu : public ShowListHost {
 protected:
  void SetUp() override {
    ShowListHost::SetUp();
    // A period of one day in milliseconds keeps this timer from running out during a test, so
    // scroll steps come only from the tests' own tick().
    events().timerEvents().create(util::AutoScroll::timerName, 24 * 3600 * 1000);
    // The one show written with true as its last argument; the tests below meet it as the default
    // show, which gets the "Show Default" question instead of the ordinary ones.
    writeShow(localRoot_, "Front-of-House", localTime(2010, 1, 1, 0, 0), "Show.snp_v3", true);
    writeShow(localRoot_, "Gig", localTime(2020, 1, 1, 0, 0));
    writeShow(localRoot_, "Rehearsal", localTime(2020, 1, 2, 0, 0));
    writeShow(localRoot_, "Soundcheck", localTime(2020, 1, 3, 0, 0));
    stick_ = machine_.plugNew("stick", {.label = "TOUR"});
    writeShow(stick_ / "Shows", "Festival", localTime(2021, 1, 1, 0, 0));
    screen("Display Defaults").setValue(std::int32_t{1});
  }
  // The menu was built on neighbours_, host_ and shows_, so it goes while they still exist.
  void TearDown() override { menu_.reset(); }

  // The service object as the plug-in's start makes it, "Current Show" as
  // the configuration's recall left it; the menu page shown and the stick polled.
  sm::ShowManagementImpl& menu(const std::string& current = "Gig") {
    // Set before the new object is built, so that it starts with this show loaded. A menu left
    // from an earlier call sees the change too, and make_unique builds the new object before the
    // assignment destroys the old one; a test that wants no overlap resets menu_ first.
    status("Current Show").setValue(show(current));
    menu_ = std::make_unique<sm::ShowManagementImpl>(*neighbours_, *xml::findXml(host_), shows_);
    // The page switches the stick's polling on and the tick then runs one poll, so that the
    // external list can be selected from as soon as menu() returns.
    page(L"MainMenu_Show");
    tick(sm::ExtShowListMaintainer::kPollTimer);
    return *menu_;
  }
  void page(const wchar_t* value) { bay("VirtualStripTouchMappingMode_MenuScreen").setValue(std::wstring(value)); }
  zelk::Attribute& bay(const char* attribute) { return neighbours_->controlBayAttribute(attribute); }
  // The full path, the form "Current Show" and the recorded calls carry, while the lists and the
  // name entries use the bare name.
  std::wstring show(const std::string& name) { return sm::appendPath(wide(data_) + L"\\Shows", plat::fromUtf8(name)); }
  std::wstring current() { return status("Current Show").getValueAsString(); }

  // The question the menu put last; cleared for the next.
  std::wstring asked() {
    // Because the text is emptied here, an empty result proves that no question came since the
    // last asked(). answer() does not clear it, so a test that skips a question still calls
    // asked() before it checks the next one.
    std::wstring text = bay("ConfirmationRequest").getValueAsString();
    bay("ConfirmationRequest").setValue(std::wstring());
    return text;
  }
  // Writes any word, whether or not it belongs to the question asked; several tests use that to
  // show that another question's word does nothing.
  void answer(const wchar_t* word) { bay("ConfirmedAction").setValue(std::wstring(word)); }
  void select(sm::ShowListMaintainer& list, const std::wstring& name) {
    // The keeper's address decides which pair of attributes is used: the status list and index for
    // the local shows, the screen's for the stick. The index is the place in the list as shown, so
    // the third name gives 2. The ASSERT ends only this helper, not the calling test.
    const std::vector<std::wstring> shown = names(&list == &menu_->local() ? status("Shows") : screen("ShowsExternal"));
    const auto at = std::find(shown.begin(), shown.end(), name);
    ASSERT_NE(at, shown.end()) << plat::toUtf8(name);
    (&list == &menu_->local() ? status("ShowIndex") : screen("ShowIndexExternal"))
        .setValue(static_cast<std::int32_t>(at - shown.begin()));
  }
  // The load's one-time timer run out.
  void waitForLoad() {
    // Real time has to pass for the timer to be due; the extra 50 ms is margin. checkTimers() then
    // runs it by hand, on the test's thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(sm::ShowManagementImpl::kLoadDelayMs + 50));
    events().oneTimeTimerEvents().checkTimers();
  }
  // Counts only saves of the loaded show under its own name; a Save As under a new name is
  // recorded as "saveShow" with a path and does not match.
  bool saved() { return std::count(shows_.calls.begin(), shows_.calls.end(), L"saveCurrentShow") > 0; }

  stdfs::path stick_;
  // Null until menu() is called and after a test resets it to end the service.
  std::unique_ptr<sm::ShowManagementImpl> menu_;
};

// ---- Load, save --------------------------------------------------------------------

TEST_F(ShowMenu, LoadAsksWhatTheLoadedShowNeedsAndLoadsOnlyAfterItsWait) {
  struct Case {
    const char* loaded;
    const wchar_t* selected;
    const wchar_t* question;  // empty: none
    const wchar_t* answer;
    const char* loadedAfter;
    bool saves;
  };
  // Where no load is expected, loadedAfter repeats loaded. "ShowExport" in the fourth case belongs
  // to the export question, so Gig stays loaded. In the third, "LoadSaveShow" records the save,
  // yet Gig is still current until the timer runs out and Rehearsal takes its place.
  const Case cases[] = {
      {"Gig", L"Gig", L"Show Already Loaded", L"LoadShow", "Gig", false},
      {"Gig", L"Rehearsal", L"Show Load Save", L"LoadShow", "Rehearsal", false},
      {"Gig", L"Rehearsal", L"Show Load Save", L"LoadSaveShow", "Rehearsal", true},
      {"Gig", L"Rehearsal", L"Show Load Save", L"ShowExport", "Gig", false},
      // A default show has nothing to save: the selected show loads at once.
      {"Front-of-House", L"Gig", L"", nullptr, "Gig", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.loaded) + " -> " + plat::toUtf8(c.selected) + " " +
                 plat::toUtf8(c.answer ? c.answer : L""));
    // The cases share shows_: without this, the save of the third case would make saved() true in
    // the two after it, which expect none.
    shows_.calls.clear();
    auto& m = menu(c.loaded);
    select(m.local(), c.selected);
    press("Show Local Load");
    EXPECT_EQ(asked(), c.question);
    if (c.answer != nullptr) answer(c.answer);
    // Back to empty, so that the next case's word is a change again even when it is the same one,
    // as "LoadShow" is in the first two cases.
    answer(L"");
    // Nothing waits on the main thread: the load comes with the timer.
    EXPECT_EQ(current(), show(c.loaded));
    waitForLoad();
    EXPECT_EQ(current(), show(c.loadedAfter));
    EXPECT_EQ(saved(), c.saves);
    if (c.saves) EXPECT_EQ(shows_.calls.front(), L"saveCurrentShow") << "the save comes before the load";
  }
}

TEST_F(ShowMenu, SaveAsksUnlessTheShowIsADefaultOne) {
  menu("Gig");
  press("Show Save");
  EXPECT_EQ(asked(), L"Show Save");
  answer(L"ShowOverwrite");
  EXPECT_FALSE(saved()) << "another key's answer";
  answer(L"SaveShow");
  EXPECT_TRUE(saved());

  shows_.calls.clear();
  // The first menu ends before "Current Show" changes, so only the second one sees the default
  // show.
  menu_.reset();
  menu("Front-of-House");
  press("Show Save");
  EXPECT_EQ(asked(), L"Show Default");
  answer(L"SaveShow");
  EXPECT_TRUE(saved()) << "the answer word alone saves";
}

// ---- Save As -------------------------------------------------------------------------

TEST_F(ShowMenu, SaveAsTakesTheNameFromTheKeyboardAndAsksBeforeReplacingAShow) {
  struct Case {
    const char* loaded;
    const wchar_t* typed;  // null: the name offered is kept
    const wchar_t* question;
  };
  // The question depends on the name at enter: the loaded show's, another show's or a default
  // show's. The default comes first: with Front-of-House loaded and its name kept, the question is
  // "Show Default", not "Show Overwrite Loaded".
  const Case cases[] = {
      {"Gig", nullptr, L"Show Overwrite Loaded"},
      {"Gig", L"Rehearsal", L"Show Overwrite"},
      {"Gig", L"Front-of-House", L"Show Default"},
      {"Front-of-House", nullptr, L"Show Default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loaded);
    menu(c.loaded);
    press("Show Save As");
    EXPECT_EQ(asked(), L"Show SaveAs");
    EXPECT_EQ(status("SaveAsString").getValueAsString(), plat::fromUtf8(c.loaded));
    if (c.typed != nullptr) status("SaveAsString").setValue(std::wstring(c.typed));
    // The keyboard's enter key takes the name and closes the entry, so nothing is saved until the
    // question is answered and a second enter finds no entry to end.
    press("KeyboardInd_28");
    EXPECT_EQ(asked(), c.question);
    EXPECT_TRUE(shows_.calls.empty());
    press("KeyboardInd_28");
    EXPECT_EQ(asked(), L"") << "the entry ended with the first enter";
  }
}

TEST_F(ShowMenu, SaveAsOfTheLoadedNameSavesOrGoesBackToTheNameEntry) {
  menu("Gig");
  press("Show Save As");
  press("KeyboardInd_28");
  EXPECT_EQ(asked(), L"Show Overwrite Loaded");
  answer(L"ShowOverwriteLoaded");
  EXPECT_EQ(shows_.calls, std::vector<std::wstring>{L"saveCurrentShow"});

  shows_.calls.clear();
  press("Show Save As");
  press("KeyboardInd_28");
  // Called only to clear the question, so that the check after the second enter sees a new one or
  // none.
  asked();
  // Opens the name entry again; without it the enter below would have nothing to take.
  answer(L"ReturnToShowSaveAs");
  status("SaveAsString").setValue(std::wstring(L"Gig Copy"));
  press("KeyboardInd_28");
  EXPECT_EQ(asked(), L"");
  // The save under a new name is finished by queued work, so the folder and "Current Show" are
  // checked only after it has run.
  drain();
  EXPECT_EQ(shows_.calls, std::vector<std::wstring>{L"saveShow " + show("Gig Copy")});
  EXPECT_EQ(current(), show("Gig Copy"));
  // Each show's file holds "show" and its own name, so the text tells which show a copy was made
  // from.
  EXPECT_EQ(read(localRoot_ / "Gig Copy" / "Show.snp_v3"), "show Gig");
  // The new show is the one selected: the next key (an export) acts on it.
  EXPECT_EQ(menu_->local().selectedShowName(), L"Gig Copy");
}

TEST_F(ShowMenu, SaveAsOverAnotherShowReplacesItOnTheAnswer) {
  menu("Gig");
  press("Show Save As");
  status("SaveAsString").setValue(std::wstring(L"Rehearsal"));
  press("KeyboardInd_28");
  EXPECT_EQ(asked(), L"Show Overwrite");
  answer(L"ShowOverwrite");
  drain();
  // The file read "show Rehearsal" before; now it holds the loaded show's text.
  EXPECT_EQ(read(localRoot_ / "Rehearsal" / "Show.snp_v3"), "show Gig");
  EXPECT_EQ(current(), show("Rehearsal"));
  EXPECT_EQ(menu_->local().selectedShowName(), L"Rehearsal");
}

// ---- Rename, delete --------------------------------------------------------------------

TEST_F(ShowMenu, RenameOntoAShowsNameAsksAndLeavesTheFoldersAlone) {
  auto& m = menu("Gig");
  select(m.local(), L"Rehearsal");
  press("Show Local Rename");
  EXPECT_EQ(asked(), L"Show Rename Local");
  EXPECT_EQ(status("RenameString").getValueAsString(), L"Rehearsal");
  // Written without a change context, the text is taken as the finished name at once, with no
  // enter key.
  status("RenameString").setValue(std::wstring(L"Soundcheck"));
  EXPECT_EQ(asked(), L"Show Rename");
  EXPECT_TRUE(stdfs::exists(localRoot_ / "Rehearsal" / "Show.snp_v3"));
  EXPECT_EQ(read(localRoot_ / "Soundcheck" / "Show.snp_v3"), "show Soundcheck");

  press("Show Local Rename");
  asked();
  status("RenameString").setValue(std::wstring(L"Dress Rehearsal"));
  EXPECT_EQ(asked(), L"");
  EXPECT_EQ(read(localRoot_ / "Dress Rehearsal" / "Show.snp_v3"), "show Rehearsal");
  // The whole list is compared, so this also proves that the refused rename onto Soundcheck
  // recorded no call.
  EXPECT_EQ(shows_.calls,
            std::vector<std::wstring>{L"renameShow " + show("Rehearsal") + L" " + show("Dress Rehearsal")});
  // The next change of the text is nobody's rename.
  status("RenameString").setValue(std::wstring(L"Again"));
  EXPECT_FALSE(stdfs::exists(localRoot_ / "Again"));

  select(m.local(), L"Front-of-House");
  press("Show Local Rename");
  EXPECT_EQ(asked(), L"Show Default");
}

TEST_F(ShowMenu, ANameTypedLetterByLetterIsTakenAtTheKeyboardsEnter) {
  // The keyboard writes each letter with change context 1 as it is typed; its
  // enter key writes the text again, which a Status text of the same value
  // does not tell (its manual mode writes only then, with no context).
  const zelk::Attribute::Value typing(std::int32_t{1});
  auto& m = menu("Gig");
  select(m.local(), L"Rehearsal");
  press("Show Local Rename");
  asked();
  status("RenameString").setValue(std::wstring(), typing);
  // Were each letter taken as a name, Rehearsal would already be gone at "D"; the folder has to
  // stay until enter.
  for (const wchar_t* typed : {L"D", L"Dr", L"Dress"}) {
    status("RenameString").setValue(std::wstring(typed), typing);
    EXPECT_TRUE(stdfs::exists(localRoot_ / "Rehearsal")) << plat::toUtf8(typed);
  }
  press("KeyboardInd_28");
  EXPECT_EQ(read(localRoot_ / "Dress" / "Show.snp_v3"), "show Rehearsal");
  EXPECT_FALSE(stdfs::exists(localRoot_ / "D"));
  EXPECT_FALSE(stdfs::exists(localRoot_ / "Dr"));

  // Enter on the unchanged name renames nothing; the manual mode's write after it does.
  select(m.local(), L"Dress");
  press("Show Local Rename");
  asked();
  // The rename stays open after this enter, which is why the plain write below still moves the
  // folder.
  press("KeyboardInd_28");
  EXPECT_TRUE(stdfs::exists(localRoot_ / "Dress"));
  status("RenameString").setValue(std::wstring(L"Dress Rehearsal"));
  EXPECT_EQ(read(localRoot_ / "Dress Rehearsal" / "Show.snp_v3"), "show Rehearsal");
  // Once taken, the next enter renames nothing more.
  status("RenameString").setValue(std::wstring(L"Encore"), typing);
  press("KeyboardInd_28");
  EXPECT_FALSE(stdfs::exists(localRoot_ / "Encore"));

  // Typed onto a show's name: the question, and the folders stay.
  select(m.local(), L"Dress Rehearsal");
  press("Show Local Rename");
  asked();
  status("RenameString").setValue(std::wstring(L"Gig"), typing);
  press("KeyboardInd_28");
  EXPECT_EQ(asked(), L"Show Rename");
  EXPECT_TRUE(stdfs::exists(localRoot_ / "Dress Rehearsal"));

  // Save As takes the typed letters as they come, the name at enter.
  press("Show Save As");
  EXPECT_EQ(asked(), L"Show SaveAs");
  for (const wchar_t* typed : {L"", L"T", L"Tour"})
    status("SaveAsString").setValue(std::wstring(typed), typing);
  EXPECT_FALSE(stdfs::exists(localRoot_ / "T"));
  press("KeyboardInd_28");
  drain();
  EXPECT_TRUE(stdfs::exists(localRoot_ / "Tour"));
  EXPECT_FALSE(stdfs::exists(localRoot_ / "T"));
}

TEST_F(ShowMenu, TheLoadedShowIsNeverDeletedAndTheStickNeverAsksThat) {
  auto& m = menu("Gig");
  select(m.local(), L"Gig");
  press("Show Local Delete");
  EXPECT_EQ(asked(), L"Show Delete Loaded");
  // The loaded show's question gets the word that deletes other local shows, and the folder must
  // still stay.
  answer(L"DeleteShowLocal");
  drain();
  EXPECT_TRUE(stdfs::exists(localRoot_ / "Gig"));

  select(m.local(), L"Rehearsal");
  press("Show Local Delete");
  EXPECT_EQ(asked(), L"Show Delete Local");
  answer(L"DeleteShowExternal");
  drain();
  EXPECT_TRUE(stdfs::exists(localRoot_ / "Rehearsal")) << "the stick's answer";
  // The wrong word did not end the question: the right one still deletes without a new key press.
  answer(L"DeleteShowLocal");
  drain();
  EXPECT_FALSE(stdfs::exists(localRoot_ / "Rehearsal"));
  EXPECT_EQ(shows_.calls, std::vector<std::wstring>{L"forgetShow " + show("Rehearsal")});

  select(m.local(), L"Front-of-House");
  press("Show Local Delete");
  EXPECT_EQ(asked(), L"Show Default");

  // Same name as the loaded show, but on the stick: the plain delete question comes, and the local
  // folder must survive.
  writeShow(stick_ / "Shows", "Gig");
  // The folder was written behind the keeper's back, and select() finds only names that are
  // listed.
  m.external().refreshList();
  select(m.external(), L"Gig");
  press("Show External Delete");
  EXPECT_EQ(asked(), L"Show Delete External");
  answer(L"DeleteShowExternal");
  drain();
  EXPECT_FALSE(stdfs::exists(stick_ / "Shows" / "Gig"));
  EXPECT_TRUE(stdfs::exists(localRoot_ / "Gig"));
}

// ---- Import, export --------------------------------------------------------------------

TEST_F(ShowMenu, ExportOfTheLoadedShowOverTheSticksShowSavesFirstThenOverwrites) {
  writeShow(stick_ / "Shows", "Gig", localTime(2019, 1, 1, 0, 0));
  // Different text from the local show's, so that the file shows whether the copy has happened.
  std::ofstream(stick_ / "Shows" / "Gig" / "Show.snp_v3", std::ios::binary) << "old Gig";
  auto& m = menu("Gig");
  select(m.local(), L"Gig");
  press("Show Export");
  EXPECT_EQ(asked(), L"Show Export Save Overwrite");
  // The test plays the running save itself: while this is 1 the export must hold back its copy,
  // even after the second answer and a drain. Setting it to 0 releases the copy.
  status("Show Save In Progress").setValue(std::int32_t{1});
  answer(L"ShowExportSaveOverwrite");
  EXPECT_EQ(shows_.calls, std::vector<std::wstring>{L"saveCurrentShow"});
  answer(L"ShowExportOverwrite");
  drain();
  EXPECT_EQ(read(stick_ / "Shows" / "Gig" / "Show.snp_v3"), "old Gig") << "the copy waits for the save";
  status("Show Save In Progress").setValue(std::int32_t{0});
  drain();
  EXPECT_EQ(read(stick_ / "Shows" / "Gig" / "Show.snp_v3"), "show Gig");
}

TEST_F(ShowMenu, ExportAndImportAskOnlyWhereAShowWouldBeReplaced) {
  auto& m = menu("Gig");
  select(m.local(), L"Gig");
  press("Show Export");
  EXPECT_EQ(asked(), L"Show Export Save");
  answer(L"ShowExport");
  drain();
  EXPECT_EQ(read(stick_ / "Shows" / "Gig" / "Show.snp_v3"), "show Gig");
  EXPECT_FALSE(saved());

  select(m.local(), L"Rehearsal");
  press("Show Export");
  // Rehearsal is neither loaded nor on the stick, so there is nothing to ask. The same key pressed
  // again finds the copy just made and asks.
  EXPECT_EQ(asked(), L"");
  drain();
  EXPECT_EQ(read(stick_ / "Shows" / "Rehearsal" / "Show.snp_v3"), "show Rehearsal");
  press("Show Export");
  EXPECT_EQ(asked(), L"Show Export Overwrite");

  m.external().refreshList();
  select(m.external(), L"Festival");
  press("Show Import");
  EXPECT_EQ(asked(), L"");
  drain();
  EXPECT_EQ(read(localRoot_ / "Festival" / "Show.snp_v3"), "show Festival");
  press("Show Import");
  EXPECT_EQ(asked(), L"Show Import Overwrite");
  std::ofstream(stick_ / "Shows" / "Festival" / "Show.snp_v3", std::ios::binary) << "new Festival";
  answer(L"ShowImportOverwrite");
  drain();
  EXPECT_EQ(read(localRoot_ / "Festival" / "Show.snp_v3"), "new Festival");

  // Gig exists here and is also the loaded show; the loaded show's question wins over the
  // overwrite one.
  select(m.external(), L"Gig");
  press("Show Import");
  EXPECT_EQ(asked(), L"Show Import Loaded");
}

// ---- Scrolling, the page, the loaded show ----------------------------------------------

TEST_F(ShowMenu, AScrollKeyMovesOnceOrKeepsMovingFasterWhileHeld) {
  // Six more make ten local shows, indexes 0 to 9, just enough for the held key's steps below.
  for (int i = 0; i < 6; ++i)
    writeShow(localRoot_, "Extra " + std::to_string(i), localTime(2019, 1, 1, 0, i));
  menu("Gig");
  status("ShowIndex").setValue(std::int32_t{0});
  // Value 1 is a short press: it moves the selection at once, and ticks after the release add
  // nothing.
  neighbours_->button("Show Local Scroll Down").setValue(std::int32_t{1});
  neighbours_->button("Show Local Scroll Down").setValue(std::int32_t{0});
  EXPECT_EQ(status("ShowIndex").getValueAsLong(), 1);
  tick(util::AutoScroll::timerName);
  EXPECT_EQ(status("ShowIndex").getValueAsLong(), 1);

  // Value 2 is a held key: the selection moves on ticks, not on the press. From 1 the steps 1, 2,
  // 2 and 3 give 2, 4, 6 and 9, the last entry.
  neighbours_->button("Show Local Scroll Down").setValue(std::int32_t{2});
  std::vector<std::int32_t> seen;
  for (int i = 0; i < 4; ++i) {
    tick(util::AutoScroll::timerName);
    seen.push_back(status("ShowIndex").getValueAsLong());
  }
  // 1, 2, 2, 3 shows a tick.
  EXPECT_EQ(seen, (std::vector<std::int32_t>{2, 4, 6, 9}));
  neighbours_->button("Show Local Scroll Down").setValue(std::int32_t{0});
  tick(util::AutoScroll::timerName);
  EXPECT_EQ(status("ShowIndex").getValueAsLong(), 9);
  neighbours_->button("Show Local Scroll Up").setValue(std::int32_t{1});
  EXPECT_EQ(status("ShowIndex").getValueAsLong(), 8);
}

TEST_F(ShowMenu, LeavingThePageStopsThePollAndReturningListsAgain) {
  auto& m = menu("Gig");
  EXPECT_TRUE(m.external().polling());
  page(L"MainMenu_Home");
  EXPECT_FALSE(m.external().polling());
  // Written while another page is shown; the list stays as it was until a show page returns.
  writeShow(localRoot_, "New Show");
  const std::vector<std::wstring> before = names(status("Shows"));
  EXPECT_EQ(std::find(before.begin(), before.end(), L"New Show"), before.end());
  page(L"MainMenu_ShowExternal");
  EXPECT_TRUE(m.external().polling());
  const std::vector<std::wstring> listed = names(status("Shows"));
  EXPECT_NE(std::find(listed.begin(), listed.end(), L"New Show"), listed.end());
  menu_.reset();
  // The poll timer belongs to the event system and outlives the menu that used it.
  EXPECT_NE(events().timerEvents().lookup(sm::ExtShowListMaintainer::kPollTimer), nullptr);
}

TEST_F(ShowMenu, TheSelectionFollowsTheLoadedShowAndAGoneShowBringsTheDefault) {
  auto& m = menu("Gig");
  status("Current Show").setValue(show("Soundcheck"));
  EXPECT_EQ(m.local().selectedShowName(), L"Soundcheck");
  // No folder has this name, so the menu itself replaces the value with the default show, which is
  // read-only.
  status("Current Show").setValue(show("Gone"));
  EXPECT_EQ(current(), show("Front-of-House"));
  EXPECT_EQ(status("Current Show", "IsReadOnly").getValueAsLong(), 1);
}

TEST_F(ShowMenu, TheServiceObjectsEndTakesEveryKeyAndHibernationOtherThanPhaseOneChangesNothing) {
  auto& m = menu("Gig");
  // Only phase 1 loads the default show; phase 2 leaves Gig loaded.
  m.prepare(2);
  EXPECT_EQ(current(), show("Gig"));
  m.prepare(1);
  EXPECT_EQ(current(), show("Front-of-House"));
  menu_.reset();
  // With the object gone, neither the key nor the answer word may reach anything.
  press("Show Save");
  EXPECT_EQ(asked(), L"");
  answer(L"SaveShow");
  EXPECT_TRUE(shows_.calls.empty());
  // A second start builds everything afresh.
  menu("Gig");
  press("Show Save");
  EXPECT_EQ(asked(), L"Show Save");
}

}  // namespace
}  // namespace showstest
