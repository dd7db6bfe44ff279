// The type level of the screen: the thirteen configured types, the type
// opened last highlighted again (also in another library), the ends of the
// list, a clear only once answered and then of the type asked about, and
// the copy source's type opening its entries.

#include "screen_fixture.h"

namespace librarytest {
namespace {

class TypePresenter : public ScreenHost {
 protected:
  std::int32_t index() { return number("ClipboardLibraryIndex Local"); }
  void highlight(std::int32_t index) { screen("ClipboardLibraryIndex Local").setValue(index); }
};

TEST_F(TypePresenter, ShowsTheConfiguredTypesAndHighlightsTheOneOpenedLast) {
  write(local_ / "Drums" / "EQ" / "Kick.xml");
  open();
  const std::vector<std::wstring> shown = rows();
  ASSERT_EQ(shown.size(), 13u);
  EXPECT_EQ(shown.front(), L"%nam%InputChannel%tim% %");
  EXPECT_EQ(shown.back(), L"%nam%LRC Master%tim% %");
  EXPECT_EQ(index(), 0);
  EXPECT_EQ(text("ShowSelectButtonLocal"), L"true");
  EXPECT_EQ(text("ClipboardLibraryUserInstruction"), L"SELECT TYPE OR DESTINATION");

  press("ClipboardLibrary ScrollUp Local");
  EXPECT_EQ(index(), 0);
  for (int i = 0; i < 15; ++i) {
    press("ClipboardLibrary ScrollDown Local");
  }
  EXPECT_EQ(index(), 12);

  highlight(3);
  press("ClipboardLibrary Select Local");
  EXPECT_EQ(current("CurrentClipboardLibraryType"), L"Gate");
  EXPECT_EQ(level(), L"ClipboardLibraryTypeEntries");
  press("ClipboardLibrary DirUp Local");
  EXPECT_EQ(level(), L"ClipboardLibraryTypes");
  EXPECT_EQ(current("CurrentClipboardLibraryType"), L"");
  EXPECT_EQ(index(), 3);
  press("ClipboardLibrary DirUp Local");
  EXPECT_EQ(level(), L"ClipboardLibraries");

  // Another library: the same type is highlighted there.
  highlight(1);
  press("ClipboardLibrary Select Local");
  answer(L"LoadClipboardLibrary");
  EXPECT_EQ(current("CurrentClipboardLibrary"), L"Drums");
  EXPECT_EQ(level(), L"ClipboardLibraryTypes");
  EXPECT_EQ(index(), 3);
}

TEST_F(TypePresenter, ClearAsksAndEmptiesTheTypeAskedAboutButItsDefaultEntries) {
  write(local_ / "DEFAULT LIBRARY" / "EQ" / "Mine.xml");
  write(local_ / "DEFAULT LIBRARY" / "EQ" / "_FLAT EQ.xml");
  write(local_ / "DEFAULT LIBRARY" / "Dynamics" / "Other.xml");
  open();
  highlight(1);
  press("ClipboardLibrary Delete Local");
  EXPECT_EQ(request(), L"ClipboardLibraryType Clear Local");
  answer(L"ClearClipboardLibraryTypeExternal");  // the other storage's word
  drain();
  EXPECT_TRUE(stdfs::exists(local_ / "DEFAULT LIBRARY" / "EQ" / "Mine.xml"));

  // The highlight moves on before the answer (and the level changes): the
  // type asked about is cleared.
  highlight(2);
  press("ClipboardLibrary DirUp Local");
  answer(L"ClearClipboardLibraryTypeLocal");
  drain();
  EXPECT_FALSE(stdfs::exists(local_ / "DEFAULT LIBRARY" / "EQ" / "Mine.xml"));
  EXPECT_TRUE(stdfs::exists(local_ / "DEFAULT LIBRARY" / "EQ" / "_FLAT EQ.xml"));
  EXPECT_TRUE(stdfs::exists(local_ / "DEFAULT LIBRARY" / "Dynamics" / "Other.xml"));
  EXPECT_EQ(
      namesOf<clm::ClipboardLibraryTypeEntry>(localLibraries().get("DEFAULT LIBRARY").types().get("EQ").entries()),
      std::vector<std::string>{"_FLAT EQ"});
}

TEST_F(TypePresenter, TheCopySourcesTypeOpensItsEntries) {
  open();
  desk("SelectedClipboardLibraryType").setValue(std::wstring(L"eq"));
  EXPECT_EQ(level(), L"ClipboardLibraryTypes");
  EXPECT_EQ(current("CurrentClipboardLibraryType"), L"");
  desk("SelectedClipboardLibraryType").setValue(std::wstring(L"EQ"));
  EXPECT_EQ(current("CurrentClipboardLibraryType"), L"EQ");
  EXPECT_EQ(level(), L"ClipboardLibraryTypeEntries");

  // From the library list: the library presenter goes to the types first.
  press("ClipboardLibrary DirUp Local");
  press("ClipboardLibrary DirUp Local");
  EXPECT_EQ(level(), L"ClipboardLibraries");
  desk("SelectedClipboardLibraryType").setValue(std::wstring(L"Gate"));
  EXPECT_EQ(current("CurrentClipboardLibraryType"), L"Gate");
  EXPECT_EQ(level(), L"ClipboardLibraryTypeEntries");
}

}  // namespace
}  // namespace librarytest
