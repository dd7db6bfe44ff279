/*
 * Checks how drive-letter paths become Linux ones, how names are found whatever their case, and
 * how folders are listed and wildcards matched. The fixture points the data root at a fresh
 * folder, so D: becomes drives/d below it and a test can fill a drive with plain file calls. Pure
 * mapping works on paths that need not exist; the tests of real paths and listings create files
 * first, then compare the stored names or errno values that come back. One test keeps names side
 * by side that differ only in case, so the scratch folder must lie on a case-sensitive file
 * system.
 */
#include <pwd.h>
#include <unistd.h>

#include <cerrno>

#include "fs_fixture.h"
#include "platform/fs.h"
#include "zelktest/reset_hooks.h"

namespace {

using fstest::EnvGuard;
namespace stdfs = fstest::stdfs;

class PathTest : public fstest::TempFolderTest {
 protected:
  // Drive D is left unset and so falls under the data root, while E gets its own folder, spelled
  // with a double and a trailing slash that the mapping has to tidy. root_ is usable here because
  // the base's members are constructed before SetUp runs.
  void SetUp() override {
    zelktest::setEnvironmentForTest("ZELK_DATA_ROOT", root_.c_str());
    zelktest::setEnvironmentForTest("ZELK_DRIVE_D", nullptr);
    zelktest::setEnvironmentForTest("ZELK_DRIVE_E", "/mnt//e-drive/");
  }
};

TEST_F(PathTest, MapsSystemPathsLexically) {
  const std::wstring d = at("drives/d");
  struct Case {
    std::wstring in, out;
  };
  // A ".." stops at the root: D:\a\..\..\x uses up a, drops the second ".." and ends at x in the
  // drive's folder. A relative path has no such root, so a leading ".." stays, and a\.. becomes
  // "." rather than an empty text.
  const Case cases[] = {
      {L"D:\\", d},
      {L"d:\\", d},
      {L"D:", d},
      {L"d:\\Shows\\", d + L"/Shows"},
      {L"D:\\\\Logfiles\\\\Zelk.log", d + L"/Logfiles/Zelk.log"},
      {L"D:\\a\\.\\b\\..\\c", d + L"/a/c"},
      {L"D:\\..\\..\\x", d + L"/x"},
      {L"D:\\a\\..\\..\\x", d + L"/x"},
      {L"e:\\Data", L"/mnt/e-drive/Data"},
      {L"E:\\", L"/mnt/e-drive"},
      {L"/usr//lib/", L"/usr/lib"},
      {L"/../etc", L"/etc"},
      {L"\\system\\Core\\", L"/system/Core"},
      {L"system\\Core\\..\\xml", L"system/xml"},
      {L"..\\a", L"../a"},
      {L"a\\..", L"."},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::fs::mapPath(c.in), c.out) << plat::toUtf8(c.in);
}

TEST_F(PathTest, DataRootFallsBackToXdgThenHome) {
  EXPECT_EQ(plat::fs::dataRoot(), plat::fromUtf8(root_.string()));
  EnvGuard noRoot("ZELK_DATA_ROOT", nullptr);
  {
    EnvGuard xdg("XDG_DATA_HOME", "/srv/xdg/");
    EXPECT_EQ(plat::fs::dataRoot(), L"/srv/xdg/zelk");
    EXPECT_EQ(plat::fs::driveFolder(L'c'), L"/srv/xdg/zelk/drives/c");
  }
  // An empty XDG_DATA_HOME counts as unset, so HOME decides.
  EnvGuard emptyXdg("XDG_DATA_HOME", "");
  EnvGuard home("HOME", "/home/desk");
  EXPECT_EQ(plat::fs::dataRoot(), L"/home/desk/.local/share/zelk");
  EnvGuard noHome("HOME", nullptr);
  // With HOME gone too, the home folder comes from the user's entry in the password database.
  EXPECT_EQ(plat::fs::dataRoot(), plat::fromUtf8(::getpwuid(::getuid())->pw_dir) + L"/.local/share/zelk");
  // A character that is no drive letter gives an empty text, not a folder named after it.
  EXPECT_EQ(plat::fs::driveFolder(L'1'), L"");
}

TEST_F(PathTest, RealPathFindsNamesThatDifferOnlyInCase) {
  writeText("drives/c/system/core/Config.xml", "x");
  EXPECT_EQ(*plat::fs::realPath(L"C:\\System\\CORE\\config.XML"), at("drives/c/system/core/Config.xml"));
  EXPECT_EQ(*plat::fs::realPath(L"c:\\system\\core\\Config.xml"), at("drives/c/system/core/Config.xml"));
  // Only the file's name in another case, in a folder named as it is.
  EXPECT_EQ(*plat::fs::realPath(L"c:\\system\\core\\CONFIG.xml"), at("drives/c/system/core/Config.xml"));

  // ENOENT tells that the last name matches in no case, ENOTDIR that a file stands where a folder
  // is needed.
  const auto missing = plat::fs::realPath(L"C:\\System\\Core\\Other.xml");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.error(), ENOENT);
  EXPECT_EQ(plat::fs::realPath(L"C:\\System\\Core\\Config.xml\\x").error(), ENOTDIR);
}

TEST_F(PathTest, ExactNameWinsElseFirstInSortedOrder) {
  stdfs::create_directories(path("set/data"));
  stdfs::create_directories(path("set/Data"));
  stdfs::create_directories(path("set/dATA"));
  EXPECT_EQ(*plat::fs::realPath(at("set/data")), at("set/data"));
  EXPECT_EQ(*plat::fs::realPath(at("set/dATA")), at("set/dATA"));
  // No exact match exists, so the sorted order decides: D (68) comes before d (100), which puts
  // Data ahead of dATA and data.
  EXPECT_EQ(*plat::fs::realPath(at("set/DATA")), at("set/Data"));
}

TEST_F(PathTest, PathToCreateResolvesWhatExistsAndKeepsTheRest) {
  writeText("Shows/Main/Show.xml", "x");
  EXPECT_EQ(plat::fs::pathToCreate(at("SHOWS/main/New.xml")), at("Shows/Main/New.xml"));
  // Shows is found and takes its stored case; from the first missing name on, NEW/Sub keeps the
  // case the caller gave.
  EXPECT_EQ(plat::fs::pathToCreate(at("shows/NEW/Sub")), at("Shows/NEW/Sub"));
  EXPECT_EQ(plat::fs::pathToCreate(at("shows/main/SHOW.XML")), at("Shows/Main/Show.xml"));
}

// A configuration folder the program may not read must say so, naming the
// cause, rather than look empty or missing.
TEST_F(PathTest, AFolderThatMayNotBeReadIsPermissionDenied) {
  writeText("system/tables/a.xml", "<Tables/>");
  writeText("open/Shows/x", "x");
  // The child may run as nobody, who needs read and search rights on the test folder itself;
  // without them the refusals could come from here and not from the folders under test.
  stdfs::permissions(root_, stdfs::perms::owner_all | stdfs::perms::others_read | stdfs::perms::others_exec);
  stdfs::permissions(path("system"), stdfs::perms::none);
  stdfs::permissions(path("open"), stdfs::perms::all);
  stdfs::permissions(path("open/Shows"), stdfs::perms::others_exec);  // searchable, not listable
  // The checks return numbers because a failed EXPECT in the forked child would not reach the
  // parent's results. 1 to 5 name the failed step, 100 means the user could not be switched, -1
  // that the child did not exit normally.
  const int result = fstest::runWithoutPrivileges([this] {
    if (plat::fs::realPath(at("system/tables")).error() != EACCES) return 1;
    if (plat::fs::listDirectory(at("System\\Tables")).error() != EACCES) return 2;
    if (plat::fs::readFile(at("system/tables/a.xml")).error() != EACCES) return 3;
    if (plat::fs::realPath(at("open/Shows/X")).error() != EACCES) return 4;  // only another case could match
    if (plat::fs::realPath(at("open/missing")).error() != ENOENT) return 5;  // a listable folder without it
    return 0;
  });
  stdfs::permissions(path("system"), stdfs::perms::owner_all);
  EXPECT_EQ(result, 0);
}

// Linux ends a path at its first NUL: a path holding one would reach
// whatever its cut-off front names, above the drive's root included.
TEST_F(PathTest, PathsHoldingANulNameNothing) {
  writeText("drives/d/Shows/Show.xml", "show");
  writeText("drives/outside.txt", "not of the drive");
  // Built by count, since a literal holding just a NUL would convert to an empty text.
  const std::wstring nul(1, L'\0');
  const std::wstring nulPaths[] = {L"D:.." + nul, L"D:..\\" + nul + L"\\x", L"D:\\Shows\\..\\.." + nul};
  for (const std::wstring& path : nulPaths) {
    SCOPED_TRACE(plat::toUtf8(path));
    EXPECT_EQ(plat::fs::mapPath(path), L"");
    EXPECT_EQ(plat::fs::realPath(path).error(), EINVAL);
    EXPECT_FALSE(plat::fs::exists(path));
    EXPECT_FALSE(plat::fs::listDirectory(path));
  }
  // The part before the NUL names a real file, so a cut path would let the read succeed, the write
  // replace it or the delete remove it; the last check shows the content untouched.
  const std::wstring cut = L"D:\\Shows\\Show.xml" + nul + L".bak";
  EXPECT_FALSE(plat::fs::readFile(cut));
  EXPECT_FALSE(plat::fs::writeFileAtomically(cut, "replaced"));
  EXPECT_FALSE(plat::fs::deleteFile(cut));
  EXPECT_EQ(readText("drives/d/Shows/Show.xml"), "show");
}

TEST(Pattern, WildcardsIgnoreAsciiCase) {
  struct Case {
    const wchar_t* name;
    const wchar_t* pattern;
    bool match;
  };
  // A pattern must cover the whole name, so abc fails both *b and abcd. In a.b.c the star of *.c
  // has to take a.b and not stop at the first dot. *.* matches readme although it holds no dot.
  const Case cases[] = {
      {L"abc", L"a*c", true},
      {L"abc", L"A?C", true},
      {L"ac", L"a?c", false},
      {L"a.b.c", L"*.c", true},
      {L"abc", L"*b", false},
      {L"", L"*", true},
      {L"aXbXc", L"a*b*c", true},
      {L"Show1.snp", L"*.SNP", true},
      {L"readme", L"*.*", true},
      {L"\u00C9t\u00E9", L"\u00C9*", true},
      {L"\u00E9t\u00E9", L"\u00C9*", false},
      {L"abc", L"abcd", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::fs::matchesPattern(c.name, c.pattern), c.match)
        << plat::toUtf8(c.name) << " ~ " << plat::toUtf8(c.pattern);
  }
}

std::vector<std::wstring> names(const std::vector<plat::fs::DirectoryEntry>& entries) {
  std::vector<std::wstring> out;
  for (const auto& entry : entries) out.push_back(entry.name);
  return out;
}

TEST_F(PathTest, ListingIsSortedFilteredAndKnowsFoldersAndLinks) {
  for (const char* name : {"b.txt", "A.TXT", "c.xml", "Zed.txt", "\xC3\xA9.txt"}) {
    writeText(std::string("l/") + name, "");
  }
  stdfs::create_directories(path("l/sub"));
  stdfs::create_directory_symlink(path("l/sub"), path("l/link"));
  using plat::fs::EntryKinds;
  using V = std::vector<std::wstring>;

  // Sorting goes by character value, not by alphabet: A (65), Z (90), b (98), then the accented
  // letter (233).
  EXPECT_EQ(names(*plat::fs::listDirectory(at("L"), L"*.txt")),
            (V{L"A.TXT", L"Zed.txt", L"b.txt", L"\u00E9.txt"}));
  // "?" is one character, not one byte.
  EXPECT_EQ(names(*plat::fs::listDirectory(at("l"), L"?.TXT")), (V{L"A.TXT", L"b.txt", L"\u00E9.txt"}));
  EXPECT_EQ(names(*plat::fs::listDirectory(at("l"), L"*", EntryKinds::files)),
            (V{L"A.TXT", L"Zed.txt", L"b.txt", L"c.xml", L"\u00E9.txt"}));
  const auto folders = *plat::fs::listDirectory(at("l"), L"*", EntryKinds::folders);
  // A link to a folder counts as a folder and is told apart by isLink. ASSERT ends the test on a
  // wrong list, as the next lines index it.
  ASSERT_EQ(names(folders), (V{L"link", L"sub"}));
  EXPECT_TRUE(folders[0].isLink);
  EXPECT_FALSE(folders[1].isLink);
  // No match is a success with an empty list; a missing folder or a file in its place is an error.
  EXPECT_TRUE(plat::fs::listDirectory(at("l"), L"*.snp")->empty());
  EXPECT_EQ(plat::fs::listDirectory(at("none")).error(), ENOENT);
  EXPECT_EQ(plat::fs::listDirectory(at("l/c.xml")).error(), ENOTDIR);
}

}  // namespace
