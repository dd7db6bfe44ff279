// The file service's operations on the caller's thread, on a scratch drive T:.

#include <chrono>
#include <ctime>

#include "FilesImpl.h"
#include "files_fixture.h"
#include "zelk/Exception.h"

namespace {

namespace stdfs = std::filesystem;

class SyncFiles : public DriveFixture {
 protected:
  template <class F>
  std::wstring failureOf(F&& call) {
    try {
      call();
    } catch (const files::FileException& error) {
      return error.getMessage();
    }
    return L"(nothing thrown)";
  }
  FilesImpl files_;
};

TEST_F(SyncFiles, ClearWithExclusionKeepsOnlyTheExcluded) {
  write("show/a.txt");
  write("show/b.snp");
  write("show/sub/c.txt");
  write("show/d.TXT");
  makeReadOnly("show/b.snp");
  files_.clearDirectory(L"T:\\show", L"!*.txt");
  EXPECT_TRUE(exists("show/a.txt"));
  EXPECT_TRUE(exists("show/d.TXT"));  // patterns match letters in either case
  EXPECT_FALSE(exists("show/b.snp"));
  EXPECT_FALSE(exists("show/sub"));
  EXPECT_TRUE(exists("show"));
}

TEST_F(SyncFiles, ClearWithPatternDeletesMatchesAndFailsWithoutThem) {
  write("show/a.snp");
  write("show/b.txt");
  files_.clearDirectory(L"T:\\show", L"*.snp");
  EXPECT_FALSE(exists("show/a.snp"));
  EXPECT_TRUE(exists("show/b.txt"));
  EXPECT_EQ(failureOf([&] { files_.clearDirectory(L"T:\\show", L"*.snp"); }),
            L"T:\\show\\*.snp contains no directories or files.\n");
  EXPECT_NO_THROW(files_.clearDirectory(L"T:\\show\\..\\show", L""));  // an empty match of "*" is fine
}

TEST_F(SyncFiles, CopySelectsFilesByExactExtension) {
  write("src/a.xml", "A");
  write("src/b.XML");
  write("src/c.txt");
  write("src/d.snp");
  write("src/sub/e.xml", "E");
  write("src/sub/deeper/f.txt");
  struct Case {
    const wchar_t* extensions;
    std::vector<std::string> present, absent;
  } cases[] = {
      {L"xml|txt", {"a.xml", "c.txt", "sub/e.xml", "sub/deeper/f.txt"}, {"b.XML", "d.snp"}},
      {L"*", {"a.xml", "b.XML", "c.txt", "d.snp", "sub/e.xml"}, {}},
      {L"", {"sub/deeper"}, {"a.xml", "sub/e.xml", "sub/deeper/f.txt"}},
      {L"|snp||", {"d.snp"}, {"a.xml"}},
  };
  int round = 0;
  for (const auto& c : cases) {
    const std::string target = "dst" + std::to_string(round++);
    stdfs::create_directories(at(target));
    files_.copyDirectory(L"T:\\src", plat::fromUtf8("T:\\" + target), c.extensions, L"", false);
    for (const auto& name : c.present) {
      EXPECT_TRUE(exists(target + "/" + name)) << target << "/" << name;
    }
    for (const auto& name : c.absent) {
      EXPECT_FALSE(exists(target + "/" + name)) << target << "/" << name;
    }
  }
  EXPECT_EQ(read("dst0/sub/e.xml"), "E");
}

TEST_F(SyncFiles, CopyFilterAndReadOnlyRule) {
  write("src/a.xml");
  write("src/b.txt");
  makeReadOnly("src/a.xml");
  stdfs::create_directories(at("dst"));
  files_.copyDirectory(L"T:\\src", L"T:\\dst", L"*", L"*.xml", true);
  EXPECT_TRUE(exists("dst/a.xml"));
  EXPECT_FALSE(exists("dst/b.txt"));
  EXPECT_FALSE(files_.isReadOnly(L"T:\\dst\\a.xml"));
  EXPECT_TRUE(files_.isReadOnly(L"T:\\src\\a.xml"));
  EXPECT_EQ(failureOf([&] { files_.copyDirectory(L"T:\\src", L"T:\\dst", L"*", L"*.wav", false); }),
            L"T:\\src\\*.wav contains no directories or files.\n");
}

TEST_F(SyncFiles, CreateDirectoryMakesEveryMissingLevel) {
  stdfs::create_directories(at("a"));
  files_.createDirectory(L"T:\\a\\b\\c");
  EXPECT_TRUE(stdfs::is_directory(at("a/b/c")));
  EXPECT_NO_THROW(files_.createDirectory(L"T:\\a\\b\\c"));
  // A main folder in this platform's form followed by the system's own separators.
  files_.createDirectory(plat::fromUtf8(root_.string()) + L"\\x\\y");
  EXPECT_TRUE(stdfs::is_directory(at("x/y")));
  write("file");
  EXPECT_EQ(failureOf([&] { files_.createDirectory(L"T:\\file\\sub"); }), L"Cannot create directory T:\\file\\sub\n");
}

TEST_F(SyncFiles, SizesAreSixtyFourBit) {
  stdfs::create_directories(at("empty"));
  EXPECT_EQ(files_.directorySize(L"T:\\empty"), 0U);
  write("big/small.bin", "12345");
  write("big/sub/huge.bin", "");
  stdfs::resize_file(at("big/sub/huge.bin"), 5ULL << 30);  // sparse: no disk space used
  EXPECT_EQ(files_.directorySize(L"T:\\big"), (5ULL << 30) + 5);
  EXPECT_EQ(failureOf([&] { files_.directorySize(L"T:\\missing"); }), L"T:\\missing\\* contains no directories or files.\n");
}

TEST_F(SyncFiles, RecursiveWorkNeverFollowsALinkOutOfTheTree) {
  write("outside/keep.txt", "keep");
  write("tree/own.txt", "own");
  stdfs::create_directory_symlink(at("outside"), at("tree/folderLink"));
  stdfs::create_symlink(at("outside/keep.txt"), at("tree/fileLink.txt"));
  makeReadOnly("outside/keep.txt");
  EXPECT_EQ(files_.directorySize(L"T:\\tree"), 3U);
  stdfs::create_directories(at("copy"));
  files_.copyDirectory(L"T:\\tree", L"T:\\copy", L"*", L"", false);
  EXPECT_TRUE(exists("copy/own.txt"));
  EXPECT_FALSE(exists("copy/folderLink"));
  EXPECT_FALSE(exists("copy/fileLink.txt"));
  files_.deleteDirectory(L"T:\\tree");
  EXPECT_FALSE(exists("tree"));
  EXPECT_EQ(read("outside/keep.txt"), "keep");
  EXPECT_TRUE(files_.isReadOnly(L"T:\\outside\\keep.txt"));  // the link's target was not touched
  // A folder that is itself a link goes as a link.
  stdfs::create_directory_symlink(at("outside"), at("rootLink"));
  files_.deleteDirectory(L"T:\\rootLink");
  EXPECT_FALSE(exists("rootLink"));
  EXPECT_TRUE(exists("outside/keep.txt"));
}

TEST_F(SyncFiles, DeleteDirectoryTakesReadOnlyItems) {
  write("show/sub/a.snp");
  makeReadOnly("show/sub/a.snp");
  makeReadOnly("show/sub");
  files_.deleteDirectory(L"T:\\show");
  EXPECT_FALSE(exists("show"));
  EXPECT_EQ(failureOf([&] { files_.deleteDirectory(L"T:\\show"); }), L"T:\\show\\* contains no directories or files.\n");
}

TEST_F(SyncFiles, RenameNeverReplacesATarget) {
  write("a.snp", "A");
  write("b.snp", "B");
  EXPECT_EQ(failureOf([&] { files_.renameFile(L"T:\\a.snp", L"T:\\b.snp"); }),
            L"Cannot rename \"T:\\a.snp\" to \"T:\\b.snp\"");
  EXPECT_EQ(read("a.snp"), "A");
  EXPECT_EQ(read("b.snp"), "B");
  files_.renameFile(L"T:\\a.snp", L"T:\\c.snp");
  EXPECT_EQ(read("c.snp"), "A");
}

TEST_F(SyncFiles, SingleFileOperations) {
  write("a.txt", "content");
  makeReadOnly("a.txt");
  files_.copyFile(L"T:\\a.txt", L"T:\\b.txt", false);
  EXPECT_TRUE(files_.isReadOnly(L"T:\\b.txt"));
  EXPECT_EQ(failureOf([&] { files_.copyFile(L"T:\\a.txt", L"T:\\b.txt", true); }), L"Cannot copy file T:\\a.txt\n");
  files_.copyFile(L"T:\\a.txt", L"T:\\c.txt", true);
  EXPECT_FALSE(files_.isReadOnly(L"T:\\c.txt"));
  files_.createFile(L"T:\\c.txt");
  EXPECT_EQ(read("c.txt"), "");
  files_.deleteFile(L"T:\\a.txt");
  EXPECT_FALSE(files_.fileExists(L"T:\\a.txt"));
  EXPECT_EQ(failureOf([&] { files_.deleteFile(L"T:\\a.txt"); }), L"Cannot delete file T:\\a.txt\n");
  EXPECT_EQ(failureOf([&] { files_.createFile(L"T:\\none\\x.txt"); }), L"Cannot create file T:\\none\\x.txt");
  EXPECT_TRUE(files_.directoryExists(L"T:\\"));
}

TEST_F(SyncFiles, TextHelpers) {
  std::vector<std::wstring> parts{L"kept"};
  files_.splitPath(L"\\C:\\Shows\\\\My Show\\", parts);
  EXPECT_EQ(parts, (std::vector<std::wstring>{L"kept", L"C:", L"Shows", L"My Show"}));
  std::wstring name = L"old";
  files_.fileName(L"D:\\Shows\\Show 1", name);
  EXPECT_EQ(name, L"Show 1");
  files_.fileName(L"plain", name);
  EXPECT_EQ(name, L"plain");
}

TEST_F(SyncFiles, ModificationTimeAndFreeSpace) {
  write("a.snp");
  std::tm local{};
  local.tm_year = 125;
  local.tm_mon = 2;
  local.tm_mday = 7;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
  stdfs::last_write_time(at("a.snp"), std::chrono::file_clock::from_sys(when));
  std::wstring text = L"unchanged";
  files_.modificationTime(L"T:\\missing", text);
  EXPECT_EQ(text, L"unchanged");
  files_.modificationTime(L"T:\\a.snp", text);
  EXPECT_EQ(text, L"25/3/7 9:5");
  EXPECT_GT(files_.freeSpace(L"T:\\"), 0.0);
  EXPECT_EQ(files_.freeSpace(L"Q:\\nowhere"), 0.0);
}

}  // namespace
