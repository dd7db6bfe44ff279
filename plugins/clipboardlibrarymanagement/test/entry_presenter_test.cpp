// The entry level of the screen on "DEFAULT LIBRARY\EQ": storing the copy
// buffers as an entry file (by hand and when a copy for the library comes),
// naming the stored copy, loading an entry in place of the copy buffers, and
// deleting or renaming only once answered (and then the entry asked about).

#include "events/StandardEvent.h"
#include "screen_fixture.h"

namespace librarytest {
namespace {

// Drives the entry level of the screen through status values and key presses, then checks the
// files on disk, the library tree, the screen rows and the pending request against each other.
// Each test begins with openEq(), which writes the files, opens the screen and steps down into
// "EQ". What Select, Rename or an arriving copy does depends on the desk's state, so the copy and
// paste tests set that state before the key or event. Questions stay open between a key press and
// the answer, and tests change things in that gap.
class EntryPresenter : public ScreenHost {
 protected:
  stdfs::path eq() const { return local_ / "DEFAULT LIBRARY" / "EQ"; }
  // The entries level of "EQ" with the given files.
  void openEq(const std::vector<std::string>& entries) {
    // The files have to be on disk before open(), since nothing here refreshes the entries
    // afterwards.
    for (const std::string& entry : entries) {
      write(eq() / (entry + ".xml"));
    }
    open();
    // Types are shown in configured order: "InputChannel" is row 0, "EQ" row 1.
    highlight(1);
    press("ClipboardLibrary Select Local");
    ASSERT_EQ(level(), L"ClipboardLibraryTypeEntries");
  }
  clm::ClipboardLibraryTypeEntryClient& presenter() {
    // The cast to a reference throws std::bad_cast when the local side has another presenter, so
    // call this while the entries level is shown.
    return dynamic_cast<clm::ClipboardLibraryTypeEntryClient&>(*client_->localPresenter());
  }
  void highlight(std::int32_t index) { screen("ClipboardLibraryIndex Local").setValue(index); }
  void highlightEntry(const std::wstring& name) {
    const std::vector<std::wstring> shown = rows();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // The closing "%tim%" is part of the prefix so that "Kick" does not match a longer name such
      // as "Kick 2"; rfind at position 0 looks at the start of the row only.
      if (shown[i].rfind(L"%nam%" + name + L"%tim%", 0) == 0) {
        highlight(static_cast<std::int32_t>(i));
        return;
      }
    }
    // Records a failure without ending the test; the highlight stays where it was.
    ADD_FAILURE() << "not listed: " << plat::toUtf8(name);
  }
  std::vector<std::string> listed() {
    // Reads the tree and not the screen, so it also works after the entries level has been left.
    return namesOf<clm::ClipboardLibraryTypeEntry>(localLibraries().get("DEFAULT LIBRARY").types().get("EQ").entries());
  }
  // The library screen open for a copy to the library.
  void copyTo(const wchar_t* clientState) {
    desk("State").setValue(std::wstring(L"Copy"));
    desk("CopyPasteClientState").setValue(std::wstring(clientState));
    screen("ClipboardLibraryState", "ClipboardLibraryOpen").setValue(std::int32_t{1});
  }
  void copyAdded() { clm::eventsRoot().standardEvents().find("ClipboardItemsAdded").fire(nullptr); }
  // The entry names of a stored document, in order.
  static std::vector<std::string> storedNames(const stdfs::path& file) {
    const std::string text = read(file);
    std::vector<std::string> names;
    // An unreadable file reads as empty text and gives an empty list, so a missing document fails
    // the comparison with the expected names.
    for (std::size_t at = text.find("<ClipboardEntry>"); at != std::string::npos;
         at = text.find("<ClipboardEntry>", at + 1)) {
      // 6 is the length of "<Name>". With the tag at 10 and the name "Kick", the name starts at
      // 16, "</Name>" is found at 20, and 4 characters are taken. Each entry must hold a name
      // element.
      const std::size_t name = text.find("<Name>", at) + 6;
      names.push_back(text.substr(name, text.find("</Name>", name) - name));
    }
    return names;
  }
};

TEST_F(EntryPresenter, StoringWritesTheBuffersOfTheFirstCopyInOrder) {
  openEq({"Kick"});
  presenter().storeCopyBuffers(L"Nothing");
  EXPECT_FALSE(stdfs::exists(eq() / "Nothing.xml"));  // no "Copy Buffer 0"

  // Given out of order, so the sorted result below comes from the names; "Copy Buffer 2" belongs
  // to another copy and is left out.
  copyBuffers({"Copy Buffer 0", "Copy Buffer 0b", "Copy Buffer 0a", "Copy Buffer 2"});
  EXPECT_EQ(presenter().copyBufferNames(),
            (std::vector<std::wstring>{L"Copy Buffer 0", L"Copy Buffer 0a", L"Copy Buffer 0b"}));
  presenter().storeCopyBuffers(L"Stored");
  EXPECT_EQ(storedNames(eq() / "Stored.xml"),
            (std::vector<std::string>{"Copy Buffer 0", "Copy Buffer 0a", "Copy Buffer 0b"}));
  EXPECT_EQ(listed(), (std::vector<std::string>{"Kick", "Stored"}));
  // The screen has followed the store without a refresh from the test.
  EXPECT_EQ(rows().size(), 2u);
}

TEST_F(EntryPresenter, ACopyForTheLibraryIsStoredAsTheNextNewItemAndNamedByARename) {
  openEq({"newItem_0", "newItem_1", "Old"});
  // Numbers 0 and 1 are taken, and "Old" does not count.
  EXPECT_EQ(presenter().newItemName(), L"newItem_2");
  copyBuffers({"Copy Buffer 0"});
  copyAdded();  // the screen is not open for a copy
  EXPECT_FALSE(stdfs::exists(eq() / "newItem_2.xml"));

  copyTo(L"CopyToLibraryTypeSelected");
  copyAdded();
  EXPECT_EQ(storedNames(eq() / "newItem_2.xml"), std::vector<std::string>{"Copy Buffer 0"});
  // The name of the stored copy is kept here until the operator has named it; the rename below
  // clears it.
  EXPECT_EQ(text("CopyItemStrings", "ItemInCopyBuffer"), L"newItem_2");
  EXPECT_EQ(current("CurrentClipboardLibraryTypeEntry"), L"newItem_2");

  // The operator names the stored copy: the file keeps it, the level stays.
  desk("CopyPasteClientState").setValue(std::wstring(L"CopyToLibraryTargetSelected"));
  press("ClipboardLibrary Rename Local");
  EXPECT_EQ(request(), L"ClipboardLibraryTypeEntry Rename");
  EXPECT_EQ(text("RenameString"), L"newItem_2");
  // Writing the string is the operator's answer: the rename is done by the time setValue returns.
  screen("RenameString").setValue(std::wstring(L"Snare"));
  EXPECT_EQ(storedNames(eq() / "Snare.xml"), std::vector<std::string>{"Copy Buffer 0"});
  EXPECT_FALSE(stdfs::exists(eq() / "newItem_2.xml"));
  EXPECT_EQ(text("CopyItemStrings", "ItemInCopyBuffer"), L"");
  EXPECT_EQ(level(), L"ClipboardLibraryTypeEntries");

  // Another entry renamed in that state takes the copy under its new name.
  highlightEntry(L"Old");
  press("ClipboardLibrary Rename Local");
  screen("RenameString").setValue(std::wstring(L"New"));
  EXPECT_FALSE(stdfs::exists(eq() / "Old.xml"));
  // "Old.xml" held no entries, so the buffer's name shows that the copy was stored and the file
  // not merely moved.
  EXPECT_EQ(storedNames(eq() / "New.xml"), std::vector<std::string>{"Copy Buffer 0"});
  EXPECT_EQ(level(), L"ClipboardLibraryTypes");
}

TEST_F(EntryPresenter, SelectInACopyReplacesTheHighlightedEntrysFile) {
  openEq({"_FLAT EQ", "Kick"});
  copyBuffers({"Copy Buffer 0"});
  copyTo(L"CopyToLibraryTargetSelected");
  desk("SelectedClipboardLibraryType").setValue(std::wstring(L"EQ"));
  highlightEntry(L"_FLAT EQ");
  EXPECT_EQ(text("ShowSelectButtonLocal"), L"false");  // a default entry is no target
  press("ClipboardLibrary Select Local");
  // Still exactly the text write() put there.
  EXPECT_EQ(read(eq() / "_FLAT EQ.xml"), "<ClipboardLibrary/>");
  highlightEntry(L"Kick");
  EXPECT_EQ(text("ShowSelectButtonLocal"), L"true");
  press("ClipboardLibrary Select Local");
  EXPECT_EQ(storedNames(eq() / "Kick.xml"), std::vector<std::string>{"Copy Buffer 0"});
  EXPECT_EQ(level(), L"ClipboardLibraryTypes");
}

TEST_F(EntryPresenter, RenameRefusesTakenNamesAndMakesTypedNamesValid) {
  openEq({"_FLAT EQ", "Kick", "Old"});
  highlightEntry(L"_FLAT EQ");
  press("ClipboardLibrary Rename Local");
  // Both keys answer a default entry with this request in place of the usual question.
  EXPECT_EQ(request(), L"ClipboardLibrary Default");
  press("ClipboardLibrary Delete Local");
  EXPECT_EQ(request(), L"ClipboardLibrary Default");

  highlightEntry(L"Old");
  press("ClipboardLibrary Rename Local");
  // Differs from "Kick" in case only and still counts as taken; where the file system tells case
  // apart, a look at the disk alone would miss it.
  screen("RenameString").setValue(std::wstring(L"kick"));
  EXPECT_EQ(request(), L"ClipboardLibraryTypeEntry Rename Existing");
  EXPECT_TRUE(stdfs::exists(eq() / "Old.xml"));

  write(eq() / "Unlisted.xml");  // on disk, not listed yet
  press("ClipboardLibrary Rename Local");
  screen("RenameString").setValue(std::wstring(L"Unlisted"));
  EXPECT_EQ(request(), L"ClipboardLibraryTypeEntry Rename Existing");
  // The refused rename has also brought the list up to date with the disk.
  EXPECT_EQ(listed(), (std::vector<std::string>{"_FLAT EQ", "Kick", "Old", "Unlisted"}));

  highlightEntry(L"Old");
  press("ClipboardLibrary Rename Local");
  // A leading underscore is how the delivered entries are named; a typed one becomes a hyphen.
  screen("RenameString").setValue(std::wstring(L"_x"));
  EXPECT_TRUE(stdfs::exists(eq() / "-x.xml"));
  EXPECT_EQ(current("CurrentClipboardLibraryTypeEntry"), L"-x");
  EXPECT_TRUE(messages().empty());
}

TEST_F(EntryPresenter, DeleteAsksAndDeletesTheEntryAskedAboutOnAnyLevel) {
  openEq({"Kick", "Old", "Snare"});
  highlightEntry(L"Old");
  press("ClipboardLibrary Delete Local");
  EXPECT_EQ(request(), L"ClipboardLibraryTypeEntry Delete Local");
  // The answer for the external side leaves the local question open, as the later answer shows.
  answer(L"DeleteClipboardLibraryTypeEntryExternal");
  EXPECT_TRUE(stdfs::exists(eq() / "Old.xml"));
  // The highlight now belongs to the type rows, so the deletion has to go by the entry remembered
  // from the question.
  press("ClipboardLibrary DirUp Local");
  EXPECT_EQ(level(), L"ClipboardLibraryTypes");
  answer(L"DeleteClipboardLibraryTypeEntryLocal");
  EXPECT_FALSE(stdfs::exists(eq() / "Old.xml"));
  EXPECT_TRUE(stdfs::exists(eq() / "Kick.xml"));
  EXPECT_TRUE(stdfs::exists(eq() / "Snare.xml"));
  EXPECT_EQ(listed(), (std::vector<std::string>{"Kick", "Snare"}));
}

TEST_F(EntryPresenter, LoadingAnEntryReplacesEveryCopyBufferAndLeavesTheLevel) {
  openEq({"Kick"});
  // Makes a genuine entry document, then takes the entry out of the clipboard again, so that
  // finding it later proves the load.
  clipboardEntries().create("Vocal EQ");
  clipboardEntries().storeEntries({L"Vocal EQ"}, plat::fromUtf8((eq() / "Vocal.xml").string()));
  clipboardEntries().removeEntry("Vocal EQ");
  // Cut off inside a tag, so that parsing fails.
  write(eq() / "Broken.xml", "<ClipboardLibrary><ClipboardEntries><Clipboard");
  // Both files came after openEq(), and highlightEntry() finds listed rows only.
  presenter().refreshEntries();

  desk("State").setValue(std::wstring(L"Paste"));
  desk("CopyPasteClientState").setValue(std::wstring(L"PasteFromLibraryTargetSelected"));
  desk("SelectedClipboardLibraryType").setValue(std::wstring(L"EQ"));
  highlightEntry(L"Broken");
  press("ClipboardLibrary Select Local");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].rfind(L"ERROR Could not load ", 0), 0u) << plat::toUtf8(messages()[0]);
  // A failed load keeps the operator on the entries, free to choose another.
  EXPECT_EQ(level(), L"ClipboardLibraryTypeEntries");

  copyBuffers({"Copy Buffer 0", "Copy Buffer 0a", "Old Copy Buffer 3"});
  highlightEntry(L"Vocal");
  press("ClipboardLibrary Select Local");
  const clipboard::ClipboardEntries& entries = clipboardEntries();
  EXPECT_TRUE(entries.contains("Vocal EQ"));
  for (const char* buffer : {"Copy Buffer 0", "Copy Buffer 0a", "Old Copy Buffer 3"}) {
    EXPECT_FALSE(entries.contains(buffer)) << buffer;
  }
  EXPECT_EQ(level(), L"ClipboardLibraryTypes");
  EXPECT_EQ(localLibraries().get("DEFAULT LIBRARY").types().get("EQ").entries().currentEntryName(), L"Vocal");
}

TEST_F(EntryPresenter, TheHighlightIsClampedAtTheEndsWhenEntriesGo) {
  openEq({"Kick", "Snare"});
  highlightEntry(L"Snare");
  stdfs::remove(eq() / "Snare.xml");
  presenter().refreshEntries();
  // "Snare" was row 1; with one row left the last valid index is 0.
  EXPECT_EQ(number("ClipboardLibraryIndex Local"), 0);
  EXPECT_EQ(rows().size(), 1u);

  stdfs::remove(eq() / "Kick.xml");
  highlight(3);
  presenter().refreshEntries();
  // With no rows the index becomes -1, not 0, even from the out-of-range 3.
  EXPECT_EQ(number("ClipboardLibraryIndex Local"), -1);
  EXPECT_TRUE(rows().empty());

  // A removal while the type level is shown leaves list and index alone.
  write(eq() / "Late.xml");
  presenter().refreshEntries();
  press("ClipboardLibrary DirUp Local");
  const std::vector<std::wstring> types = rows();
  const std::int32_t index = number("ClipboardLibraryIndex Local");
  stdfs::remove(eq() / "Late.xml");
  // Refreshes the tree directly, as the entries level is no longer the one shown.
  localLibraries().get("DEFAULT LIBRARY").types().get("EQ").entries().refresh();
  EXPECT_EQ(rows(), types);
  EXPECT_EQ(number("ClipboardLibraryIndex Local"), index);
}

TEST_F(EntryPresenter, TheLibraryGoingDetachesThePresenter) {
  openEq({"Kick"});
  // The reference is used after the detach, so the object must live on; only presents() changes.
  clm::ClipboardLibraryTypeEntryClient& entries = presenter();
  EXPECT_TRUE(entries.presents());
  // The value names the library about to go; another library's name must not detach this
  // presenter.
  screen("CurrentWorkingDirectory", "RemovingLibrary").setValue(std::wstring(L"Other"));
  EXPECT_TRUE(entries.presents());
  screen("CurrentWorkingDirectory", "RemovingLibrary").setValue(std::wstring(L"DEFAULT LIBRARY"));
  EXPECT_FALSE(entries.presents());
  press("ClipboardLibrary Delete Local");  // ignored
  EXPECT_EQ(request(), L"");
}

}  // namespace
}  // namespace librarytest
