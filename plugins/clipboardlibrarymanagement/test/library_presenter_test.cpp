// The library level of the screen on the data folder: loading, deleting,
// renaming and copying a library only once the operator answered (and then
// the library asked about), the names typed made valid, the first free
// "newLib_<N>", and the list and highlight while a library goes.

#include "screen_fixture.h"

namespace librarytest {
namespace {

// Presses the bay's buttons against real folders and checks both the screen's status attributes
// and the disk. Tests begin with openLibraries, which writes the folders before the tree is built,
// then move the highlight by index, press a button, and read the request it raised or write the
// answer. A question remembers its library, so moving the highlight between press and answer must
// not change the target. Delete, copy and New are checked on disk after drain, while a rename is
// finished as soon as the name is entered.
class LibraryPresenter : public ScreenHost {
 protected:
  // "DEFAULT LIBRARY", "Drums" and "Vocals" on the data folder, the library
  // level shown with "DEFAULT LIBRARY" current.
  void openLibraries(const std::vector<std::string>& folders = {"Drums", "Vocals"}) {
    // One entry file per library makes its folder and gives a later copy some content that can be
    // recognised. The folders must exist before open, which builds the tree that lists them.
    for (const std::string& folder : folders) {
      write(local_ / folder / "EQ" / (folder + ".xml"));
    }
    open();
    // The screen opens on the types of the default library, one level too deep for these tests.
    press("ClipboardLibrary DirUp Local");
    ASSERT_EQ(level(), L"ClipboardLibraries");
  }
  void highlight(std::int32_t index) { screen("ClipboardLibraryIndex Local").setValue(index); }
  std::vector<std::wstring> listed() {
    std::vector<std::wstring> names;
    for (const std::wstring& r : rows()) {
      // A row reads "%nam%Drums%tim%" and so on, so the name starts after the five characters of
      // "%nam%" and ends where "%tim%" begins.
      names.push_back(r.substr(5, r.find(L"%tim%") - 5));
    }
    return names;
  }
};

TEST_F(LibraryPresenter, TheListShowsEveryLibraryAndAskedLoadOpensTheLibraryAskedAbout) {
  openLibraries();
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"DEFAULT LIBRARY", L"Drums", L"Vocals"}));
  EXPECT_EQ(rows()[0], L"%nam%DEFAULT LIBRARY%tim% %");
  EXPECT_EQ(text("ClipboardLibraryUserInstruction"), L"SELECT LIB");
  EXPECT_EQ(text("ShowSelectButtonLocal"), L"true");

  // The current library opens without asking.
  highlight(0);
  press("ClipboardLibrary Select Local");
  EXPECT_EQ(level(), L"ClipboardLibraryTypes");
  press("ClipboardLibrary DirUp Local");

  highlight(1);
  press("ClipboardLibrary Select Local");
  EXPECT_EQ(request(), L"ClipboardLibrary Load");
  EXPECT_EQ(level(), L"ClipboardLibraries");
  // The highlight moves before the answer: the library asked about opens.
  highlight(2);
  answer(L"LoadClipboardLibrary");
  EXPECT_EQ(current("CurrentClipboardLibrary"), L"Drums");
  EXPECT_EQ(level(), L"ClipboardLibraryTypes");
  EXPECT_EQ(rows().size(), 13u);

  // The word again, with nothing asked: nothing.
  press("ClipboardLibrary DirUp Local");
  highlight(2);
  // The answer above used up the question, so repeating the word with Vocals highlighted must
  // neither load it nor leave the list.
  answer(L"LoadClipboardLibrary");
  EXPECT_EQ(current("CurrentClipboardLibrary"), L"Drums");
  EXPECT_EQ(level(), L"ClipboardLibraries");
}

TEST_F(LibraryPresenter, DeleteAsksAndRemovesTheLibraryAskedAboutFromTheList) {
  openLibraries();
  // The default library is also the current one here, and the refusal names the second reason:
  // "Loaded" is reported ahead of "Default".
  highlight(0);
  press("ClipboardLibrary Delete Local");
  EXPECT_EQ(request(), L"ClipboardLibrary Delete Loaded");

  highlight(2);
  press("ClipboardLibrary Delete Local");
  EXPECT_EQ(request(), L"ClipboardLibrary Delete Local");
  answer(L"DeleteClipboardLibraryExternal");  // the other storage's word
  drain();
  EXPECT_TRUE(stdfs::exists(local_ / "Vocals"));

  // The question about Vocals is still open after the wrong word. With the highlight now on Drums,
  // a delete that went by the highlight would remove the wrong folder.
  highlight(1);
  answer(L"DeleteClipboardLibraryLocal");
  drain();
  EXPECT_FALSE(stdfs::exists(local_ / "Vocals"));
  EXPECT_TRUE(stdfs::exists(local_ / "Drums"));
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"DEFAULT LIBRARY", L"Drums"}));
  // Vocals stood at 2, behind the highlight, so the index stays on Drums.
  EXPECT_EQ(number("ClipboardLibraryIndex Local"), 1);
}

TEST_F(LibraryPresenter, TheHighlightedLastLibraryGoingLeavesTheIndexOnTheNewLast) {
  openLibraries();
  highlight(2);
  press("ClipboardLibrary Delete Local");
  answer(L"DeleteClipboardLibraryLocal");
  // During the removal the list already lacks it.
  struct Watch : zelk::DynamicCollectionEventSink<clm::ClipboardLibrary> {
    std::vector<std::wstring> rowsSeen;
    // Starts at a value the test never expects, so a sink that was not called fails the check
    // instead of passing by chance.
    std::int32_t indexSeen = -2;
    zelk::Attribute* list;
    zelk::Attribute* index;
    void added(clm::ClipboardLibrary*) override {}
    void removing(clm::ClipboardLibrary*) override {
      rowsSeen = list->getValueAsStringArray();
      indexSeen = index->getValueAsLong();
    }
    void renamed(clm::ClipboardLibrary*) override {}
  } watch;
  watch.list = &screen("ClipboardLibraries Local");
  watch.index = &screen("ClipboardLibraryIndex Local");
  // Added after the answer but before drain, because the removal is announced while drain runs.
  // The sink reads the attributes inside the callback, where a screen updated too late would still
  // show three rows and index 2.
  localLibraries().addEventSink(&watch);
  drain();
  // The sink lives on this function's stack, so the collection must let go of it before the test
  // returns.
  localLibraries().removeEventSink(&watch);
  EXPECT_EQ(watch.rowsSeen.size(), 2u);
  EXPECT_EQ(watch.indexSeen, 1);
}

TEST_F(LibraryPresenter, TheDefaultAndTheCurrentLibraryAreKeptFromDeleteAndRename) {
  openLibraries();
  // Loading Drums separates the two reasons for refusal: the default library is no longer the
  // current one, so index 0 is refused as "Default" and index 1 as loaded.
  highlight(1);
  press("ClipboardLibrary Select Local");
  answer(L"LoadClipboardLibrary");
  press("ClipboardLibrary DirUp Local");
  highlight(0);
  press("ClipboardLibrary Delete Local");
  EXPECT_EQ(request(), L"ClipboardLibrary Default");
  // A refusal is not a question, so the confirming word must delete nothing. The folder is checked
  // after drain, when a queued delete would have run.
  answer(L"DeleteClipboardLibraryLocal");
  press("ClipboardLibrary Rename Local");
  EXPECT_EQ(request(), L"ClipboardLibrary Default");
  highlight(1);
  press("ClipboardLibrary Rename Local");
  EXPECT_EQ(request(), L"ClipboardLibrary Rename Loaded");
  drain();
  EXPECT_TRUE(stdfs::exists(local_ / "DEFAULT LIBRARY"));
}

TEST_F(LibraryPresenter, RenameTakesTheTypedNameMadeValidAndRefusesATakenOne) {
  openLibraries();
  // The rows build on each other, since each accepted name is the folder the next row renames.
  // "vocals" collides with "Vocals" because case is ignored. ".." can become "invalid" again
  // because that folder, made by the first row, has meanwhile been renamed to "a!b!c".
  const struct {
    const wchar_t* typed;
    const char* folder;  // null: refused as taken
  } cases[] = {{L"CON", "invalid"}, {L"a:b?c", "a!b!c"}, {L"_x", "-x"}, {L"vocals", nullptr}, {L"..", "invalid"}};
  std::string was = "Drums";
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::toUtf8(c.typed));
    highlight(1);  // a rename keeps the library's place
    press("ClipboardLibrary Rename Local");
    EXPECT_EQ(request(), L"ClipboardLibrary Rename");
    EXPECT_EQ(text("RenameString"), plat::fromUtf8(was));
    screen("RenameString").setValue(std::wstring(c.typed));
    if (c.folder == nullptr) {
      EXPECT_EQ(request(), L"ClipboardLibrary Rename Existing");
      EXPECT_TRUE(stdfs::exists(local_ / was));
      // The library keeps its old name after a refusal, so `was` stays "-x" for the last row.
      continue;
    }
    EXPECT_TRUE(stdfs::is_directory(local_ / c.folder));
    EXPECT_FALSE(stdfs::exists(local_ / was));
    EXPECT_EQ(listed()[1], plat::fromUtf8(c.folder));
    was = c.folder;
  }
  // Typing is not entering: the name is taken once it is entered.
  highlight(1);
  press("ClipboardLibrary Rename Local");
  // The second argument of 1 marks text still being typed. It must not end the rename either, as
  // the entered "Typed" below is still accepted.
  screen("RenameString").setValue(std::wstring(L"Typ"), zelk::Attribute::Value(std::int32_t{1}));
  EXPECT_TRUE(stdfs::exists(local_ / was));
  screen("RenameString").setValue(std::wstring(L"Typed"));
  EXPECT_TRUE(stdfs::is_directory(local_ / "Typed"));
  was = "Typed";

  // An empty text renames nothing and ends the rename.
  highlight(1);
  press("ClipboardLibrary Rename Local");
  screen("RenameString").setValue(std::wstring());
  // Would rename the library if the empty text had left the request open.
  screen("RenameString").setValue(std::wstring(L"Later"));
  EXPECT_TRUE(stdfs::exists(local_ / was));
  EXPECT_FALSE(stdfs::exists(local_ / "Later"));
}

TEST_F(LibraryPresenter, ATypedNameReachesOnlyThePresenterThatAsked) {
  openLibraries();
  highlight(1);
  press("ClipboardLibrary Rename Local");  // the operator leaves the page
  highlight(2);
  press("ClipboardLibrary SaveAs");
  EXPECT_EQ(text("SaveAsString"), L"Vocals");
  // Drums' rename was never answered, and the later SaveAs on Vocals must have ended it: this text
  // may neither rename Drums nor serve as the name of the copy.
  screen("RenameString").setValue(std::wstring(L"Stray"));
  screen("SaveAsString").setValue(std::wstring(L"Vocals 2"));
  drain();
  EXPECT_FALSE(stdfs::exists(local_ / "Stray"));
  EXPECT_TRUE(stdfs::exists(local_ / "Drums"));
  // Only the library folder takes the new name; the entry inside is still Vocals.xml.
  EXPECT_TRUE(stdfs::exists(local_ / "Vocals 2" / "EQ" / "Vocals.xml"));
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"DEFAULT LIBRARY", L"Drums", L"Vocals", L"Vocals 2"}));

  highlight(1);
  press("ClipboardLibrary SaveAs");
  screen("SaveAsString").setValue(std::wstring(L"vocals"));
  EXPECT_EQ(request(), L"ClipboardLibrary SaveAs Existing");
  // A folder the list does not show yet is taken as well.
  stdfs::create_directories(local_ / "Hidden");
  press("ClipboardLibrary SaveAs");
  screen("SaveAsString").setValue(std::wstring(L"Hidden"));
  EXPECT_EQ(request(), L"ClipboardLibrary SaveAs Existing");
  // Four libraries were listed before. The refused copy adds none, yet the list is one longer now
  // that Hidden exists on disk.
  EXPECT_EQ(listed().size(), 5u);
}

TEST_F(LibraryPresenter, NewMakesTheFirstFreeNewLibAndHighlightsIt) {
  // The second folder is in capitals to show that case is ignored: 0 and 1 both count as taken, so
  // the first free number is 2.
  openLibraries({"newLib_0", "NEWLIB_1"});
  press("ClipboardLibrary New");
  EXPECT_EQ(number("ClipboardLibraryIndex Local"), 3);  // past the list until the folder is made
  drain();
  EXPECT_TRUE(stdfs::is_directory(local_ / "newLib_2"));
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"DEFAULT LIBRARY", L"newLib_0", L"NEWLIB_1", L"newLib_2"}));
  EXPECT_EQ(number("ClipboardLibraryIndex Local"), 3);
}

TEST_F(LibraryPresenter, AnAnswerWhileAnotherLevelIsShownDoesNothing) {
  openLibraries();
  highlight(1);
  press("ClipboardLibrary Delete Local");
  // Leaves the libraries level with the delete question still open, so the answer arrives when the
  // types are shown.
  press("ClipboardLibrary Lib Local");
  EXPECT_EQ(level(), L"ClipboardLibraryTypes");
  answer(L"DeleteClipboardLibraryLocal");
  drain();
  EXPECT_TRUE(stdfs::exists(local_ / "Drums"));
}

TEST_F(LibraryPresenter, ScrollingStopsAtTheEndsOfTheList) {
  openLibraries();
  highlight(0);
  press("ClipboardLibrary ScrollUp Local");
  EXPECT_EQ(number("ClipboardLibraryIndex Local"), 0);
  press("ClipboardLibrary ScrollDown Local");
  press("ClipboardLibrary ScrollDown Local");
  // Three libraries have indices 0 to 2, so the third press would reach 3 if the index were not
  // held at the end.
  press("ClipboardLibrary ScrollDown Local");
  EXPECT_EQ(number("ClipboardLibraryIndex Local"), 2);
}

}  // namespace
}  // namespace librarytest
