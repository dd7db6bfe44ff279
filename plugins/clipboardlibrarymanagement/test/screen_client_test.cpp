// The screen's client: the local side after start, the held scroll buttons
// repeating on the shared timer, the buttons that do nothing, the stick
// followed on the external side with an entry exported onto it and deleted
// there, the entry selection, and the resume.

#include "screen_fixture.h"

namespace librarytest {
namespace {

class ScreenClient : public ScreenHost {
 protected:
  std::int32_t index(bool external = false) {
    return number(external ? "ClipboardLibraryIndex External" : "ClipboardLibraryIndex Local");
  }
  // The rows each of the next ticks moves.
  std::vector<std::int32_t> movesPerTick(int ticks, bool external = false) {
    std::vector<std::int32_t> moves;
    for (int i = 0; i < ticks; ++i) {
      const std::int32_t before = index(external);
      timer().fire();
      moves.push_back(index(external) - before);
    }
    return moves;
  }
  zelk::Attribute& screenOpen() { return screen("ClipboardLibraryState", "ClipboardLibraryOpen"); }
};

TEST_F(ScreenClient, AfterStartTheLocalSideShowsTheTypesOfTheDefaultLibrary) {
  open();
  EXPECT_EQ(level(), L"ClipboardLibraryTypes");
  EXPECT_EQ(current("CurrentClipboardLibrary"), L"DEFAULT LIBRARY");
  EXPECT_EQ(current("CurrentClipboardLibraryType"), L"");
  EXPECT_EQ(current("CurrentClipboardLibraryTypeEntry"), L"");
  EXPECT_EQ(rows().size(), 13u);
  EXPECT_EQ(index(), 0);
  EXPECT_NE(dynamic_cast<clm::ClipboardLibraryTypeClient*>(client_->localPresenter()), nullptr);
  EXPECT_EQ(client_->externalPresenter(), nullptr);
  EXPECT_EQ(client_->getName(), "ClipboardLibraryTypeEntrySelection");
  EXPECT_THROW(client_->getDynamicCollection(0), zelk::InvalidIndexException);
  EXPECT_TRUE(messages().empty());

  // Select on the types level opens the type; DirUp walks back up.
  press("ClipboardLibrary Select Local");
  EXPECT_EQ(current("CurrentClipboardLibraryType"), L"InputChannel");
  EXPECT_EQ(level(), L"ClipboardLibraryTypeEntries");
  EXPECT_NE(dynamic_cast<clm::ClipboardLibraryTypeEntryClient*>(client_->localPresenter()), nullptr);
  press("ClipboardLibrary DirUp Local");
  EXPECT_EQ(level(), L"ClipboardLibraryTypes");
  press("ClipboardLibrary DirUp Local");
  EXPECT_EQ(level(), L"ClipboardLibraries");
  EXPECT_EQ(current("CurrentClipboardLibraryType"), L"");
  EXPECT_EQ(current("CurrentClipboardLibraryTypeEntry"), L"");
  EXPECT_NE(dynamic_cast<clm::ClipboardLibraryClient*>(client_->localPresenter()), nullptr);
}

TEST_F(ScreenClient, AHeldScrollButtonRepeatsFasterUntilItIsLetGo) {
  open();
  press("ClipboardLibrary ScrollDown Local", 2);
  EXPECT_EQ(index(), 0);  // nothing moves at once
  EXPECT_EQ(movesPerTick(4), (std::vector<std::int32_t>{1, 2, 2, 3}));
  press("ClipboardLibrary ScrollDown Local", 0);
  EXPECT_EQ(movesPerTick(2), (std::vector<std::int32_t>{0, 0}));

  press("ClipboardLibrary ScrollUp Local", 2);
  EXPECT_EQ(movesPerTick(2), (std::vector<std::int32_t>{-1, -2}));
  press("ClipboardLibrary ScrollUp Local", 7);  // any other value lets go
  EXPECT_EQ(movesPerTick(1), std::vector<std::int32_t>{0});

  // Held at the end, the list stops there.
  press("ClipboardLibrary ScrollDown Local", 2);
  movesPerTick(6);
  EXPECT_EQ(index(), 12);
  press("ClipboardLibrary ScrollDown Local", 0);

  // "Held" on any other button, and the stick buttons, do nothing; the
  // external scroll buttons reach nothing while no stick is shown.
  press("ClipboardLibrary Select Local", 2);
  press("ClipboardLibrary Usb1");
  press("ClipboardLibrary ScrollDown Ext", 2);
  EXPECT_EQ(movesPerTick(2), (std::vector<std::int32_t>{0, 0}));
  press("ClipboardLibrary ScrollDown Ext", 0);
  press("ClipboardLibrary Import");
  EXPECT_EQ(level(), L"ClipboardLibraryTypes");
  EXPECT_EQ(index(), 12);
}

TEST_F(ScreenClient, AStickIsTheExternalSideAndTakesAnExportedEntry) {
  const stdfs::path eq = local_ / "DEFAULT LIBRARY" / "EQ";
  write(eq / "_FLAT EQ.xml");
  write(eq / "Kick.xml");
  write(eq / "Snare.xml", "<ClipboardLibrary>snare</ClipboardLibrary>");
  const stdfs::path stick = machine_.plugNew("stick");
  write(stick / "Libraries" / "A" / "EQ" / "Keep.xml");
  stdfs::create_directories(stick / "Libraries" / "B");
  open();
  screenOpen().setValue(std::int32_t{1});
  ASSERT_TRUE(zelktest::pumpUntil([&] { return client_->externalPresenter() != nullptr; }, std::chrono::seconds(30)));
  EXPECT_EQ(current("CurrentClipboardLibrary", true), L"A");
  EXPECT_EQ(level(true), L"ClipboardLibraries");
  const std::vector<std::wstring> external = rows("ClipboardLibraries External");
  ASSERT_EQ(external.size(), 2u);
  EXPECT_EQ(external[0].rfind(L"%nam%A%tim%", 0), 0u);

  // The local entry Snare into the stick's highlighted library.
  press("ClipboardLibrary ScrollDown Local");
  press("ClipboardLibrary Select Local");
  EXPECT_EQ(current("CurrentClipboardLibraryType"), L"EQ");
  EXPECT_EQ(rows().size(), 3u);
  press("ClipboardLibrary ScrollDown Local");
  EXPECT_EQ(current("CurrentClipboardLibraryTypeEntry"), L"Snare");
  press("ClipboardLibrary Export");
  EXPECT_EQ(read(stick / "Libraries" / "A" / "EQ" / "Snare.xml"), "<ClipboardLibrary>snare</ClipboardLibrary>");

  // Down to the entries on the stick; the held external scroll repeats there.
  press("ClipboardLibrary Select Ext");
  EXPECT_EQ(level(true), L"ClipboardLibraryTypes");
  EXPECT_EQ(rows("ClipboardLibraries External").size(), 13u);
  press("ClipboardLibrary ScrollDown Ext", 2);
  EXPECT_EQ(movesPerTick(1, true), std::vector<std::int32_t>{1});
  press("ClipboardLibrary ScrollDown Ext", 0);
  EXPECT_EQ(index(), 2);  // the local side stood still
  press("ClipboardLibrary Select Ext");
  EXPECT_EQ(current("CurrentClipboardLibraryType", true), L"EQ");
  const std::vector<std::wstring> entries = rows("ClipboardLibraries External");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].rfind(L"%nam%Snare%tim%", 0), 0u);

  // Deleting it there, once answered, deletes exactly that entry.
  screen("ClipboardLibraryIndex External").setValue(std::int32_t{1});
  press("ClipboardLibrary Delete Ext");
  EXPECT_EQ(request(), L"ClipboardLibraryTypeEntry Delete External");
  answer(L"DeleteClipboardLibraryTypeEntryExternal");
  EXPECT_FALSE(stdfs::exists(stick / "Libraries" / "A" / "EQ" / "Snare.xml"));
  EXPECT_TRUE(stdfs::exists(stick / "Libraries" / "A" / "EQ" / "Keep.xml"));
  EXPECT_TRUE(stdfs::exists(eq / "Snare.xml"));
  EXPECT_EQ(rows("ClipboardLibraries External").size(), 1u);

  // Pulled: the external side empties and its buttons reach nothing.
  machine_.unplug(stick);
  ASSERT_TRUE(
      zelktest::pumpUntil([&] { return current("CurrentClipboardLibrary", true).empty(); }, std::chrono::seconds(30)));
  EXPECT_EQ(current("CurrentClipboardLibraryType", true), L"");
  EXPECT_EQ(current("CurrentClipboardLibraryTypeEntry", true), L"");
  EXPECT_EQ(client_->externalPresenter(), nullptr);
  press("ClipboardLibrary Select Ext");
  press("ClipboardLibrary Delete Ext");
  press("ClipboardLibrary Export");
  EXPECT_EQ(request(), L"ClipboardLibraryTypeEntry Delete External");
  screenOpen().setValue(std::int32_t{0});
  EXPECT_TRUE(messages().empty());
}

TEST_F(ScreenClient, TheEntrySelectionLoadsTheLocalCurrentEntry) {
  const stdfs::path eq = local_ / "DEFAULT LIBRARY" / "EQ";
  stdfs::create_directories(eq);
  clipboardEntries().create("Vocal EQ");
  clipboardEntries().storeEntries({L"Vocal EQ"}, plat::fromUtf8((eq / "Vocal.xml").string()));
  clipboardEntries().removeEntry("Vocal EQ");
  open();
  clm::ClipboardLibraryTypeEntrySelection& selection = *client_;
  selection.loadSelectedEntry();  // no type opened yet: nothing
  EXPECT_FALSE(clipboardEntries().contains("Vocal EQ"));

  press("ClipboardLibrary ScrollDown Local");
  press("ClipboardLibrary Select Local");
  screen("ClipboardLibraryIndex Local").setValue(std::int32_t{0});
  EXPECT_EQ(current("CurrentClipboardLibraryTypeEntry"), L"Vocal");
  selection.loadSelectedEntry();
  EXPECT_TRUE(clipboardEntries().contains("Vocal EQ"));
}

TEST_F(ScreenClient, AfterHibernationTheLibrariesAndEntriesAreReadAgain) {
  open();
  press("ClipboardLibrary ScrollDown Local");
  press("ClipboardLibrary Select Local");
  write(local_ / "DEFAULT LIBRARY" / "EQ" / "Late.xml");
  stdfs::create_directories(local_ / "Later");
  client_->resume();
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_TRUE(localLibraries().contains("Later"));
}

}  // namespace
}  // namespace librarytest
