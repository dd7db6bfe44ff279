// File operations, their failure texts, the console settings file and the write filter.

#include <chrono>

#include "ConsoleIni.h"
#include "EwfManager.h"
#include "FileOperation.h"
#include "ScriptedWriteFilter.h"
#include "upgrader_fixture.h"

namespace {

using namespace upgradertest;

class FileOps : public UpgraderTest {
 protected:
  FileOperation files_;
  bool readOnly(const std::string& relative) const {
    return (stdfs::status(at(relative)).permissions() & stdfs::perms::owner_write) == stdfs::perms::none;
  }
};

TEST_F(FileOps, CopyFolderCopiesTheTreeAndReplacesReadOnlyFiles) {
  write("src/a.txt", "new a");
  write("src/sub/b.txt", "new b");
  write("dst/a.txt", "old a");
  stdfs::permissions(at("dst/a.txt"), stdfs::perms::owner_read);
  files_.copyFolder(wide("src"), wide("dst"));
  EXPECT_EQ(read("dst/a.txt"), "new a");
  EXPECT_EQ(read("dst/sub/b.txt"), "new b");

  write("single", "one");
  stdfs::permissions(at("dst/a.txt"), stdfs::perms::owner_read);
  files_.copyFile(wide("single"), wide("dst/a.txt"));
  EXPECT_EQ(read("dst/a.txt"), "one");
}

TEST_F(FileOps, FailureTextsNameThePath) {
  write("file");
  const std::wstring missing = wide("missing");
  EXPECT_EQ(thrownText([&] { files_.copyFolder(missing, wide("dst")); }),
            L"FileOperation::getDirectorySize - " + missing + L"\\*.*" + L" FindFirstFile returned with error " +
                std::to_wstring(ENOENT));
  EXPECT_FALSE(exists("dst"));
  EXPECT_EQ(thrownText([&] { files_.deleteFolder(missing); }),
            L"FileOperation::doDeleteDirectory - " + missing + L"\\*.*" + L" FindFirstFile returned with error " +
                std::to_wstring(ENOENT));
  EXPECT_EQ(thrownText([&] { files_.copyFile(missing, wide("dst")); }), L"Cannot get file attributes " + missing);
  EXPECT_EQ(thrownText([&] { files_.deleteFile(missing); }), L"Cannot delete file " + missing);
  EXPECT_EQ(thrownText([&] { files_.createMarkerFile(wide("nowhere/4.3.1.version")); }),
            L"Failed to create file " + wide("nowhere/4.3.1.version"));
  write("d/file");
  EXPECT_EQ(thrownText([&] { files_.createFolderPath(L"D:\\file\\sub"); }), L"Cannot create directory D:\\file\\sub");
  EXPECT_EQ(thrownText([&] { files_.deleteMatchingFiles(missing, L"*.version"); }), L"(nothing thrown)");
}

TEST_F(FileOps, DeleteFolderTakesReadOnlyItemsButNotWhatLinksPointTo) {
  write("outside/keep.txt", "keep");
  write("tree/sub/x.txt");
  stdfs::permissions(at("tree/sub/x.txt"), stdfs::perms::owner_read);
  stdfs::create_directory_symlink(at("outside"), at("tree/link"));
  files_.deleteFolder(wide("tree"));
  EXPECT_FALSE(exists("tree"));
  EXPECT_EQ(read("outside/keep.txt"), "keep");
}

TEST_F(FileOps, DeleteMatchingFilesKeepsFoldersAndOtherFiles) {
  write("t/1.0.version");
  write("t/sub/2.0.version");
  write("t/sub/show.snp");
  stdfs::create_directories(at("t/x.version"));
  files_.deleteMatchingFiles(wide("t"), L"*.version");
  EXPECT_FALSE(exists("t/1.0.version"));
  EXPECT_FALSE(exists("t/sub/2.0.version"));
  EXPECT_TRUE(exists("t/sub/show.snp"));
  EXPECT_TRUE(exists("t/x.version"));
}

TEST_F(FileOps, MarkerFilesAreEmptyAndReadOnly) {
  write("shows/4.3.1.version", "old content");
  stdfs::permissions(at("shows/4.3.1.version"), stdfs::perms::owner_read);
  files_.createMarkerFile(wide("shows/4.3.1.version"));
  EXPECT_EQ(read("shows/4.3.1.version"), "");
  EXPECT_TRUE(readOnly("shows/4.3.1.version"));
}

TEST_F(FileOps, CreateFolderPathMakesEveryMissingLevel) {
  files_.createFolderPath(L"D:\\TempZip\\CopyTemp");
  EXPECT_TRUE(stdfs::is_directory(at("d/TempZip/CopyTemp")));
  files_.createFolderPath(wide("linux/style/path"));
  EXPECT_TRUE(stdfs::is_directory(at("linux/style/path")));
  EXPECT_TRUE(files_.pathExists(L"d:\\tempzip"));
}

TEST_F(FileOps, ListFolderGivesFullPathsOfTheAskedKinds) {
  write("f/b.version");
  write("f/a.version");
  stdfs::create_directories(at("f/c.version"));
  const std::wstring f = wide("f");
  EXPECT_EQ(files_.listFolder(f, L"*.version", FileOperation::files),
            (std::vector<std::wstring>{f + L"\\a.version", f + L"\\b.version"}));
  EXPECT_EQ(files_.listFolder(f, L"*.version", FileOperation::folders), (std::vector<std::wstring>{f + L"\\c.version"}));
  EXPECT_EQ(files_.listFolder(f, L"*", FileOperation::folders),
            (std::vector<std::wstring>{f + L"\\.", f + L"\\..", f + L"\\c.version"}));
  EXPECT_TRUE(files_.listFolder(wide("missing"), L"*", 3).empty());
}

TEST_F(FileOps, FileTimeTextIsDayMonthHourAndTwoDigitMinutes) {
  write("ZelkDesk");
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 9;
  when.tm_hour = 8;
  when.tm_min = 5;
  const auto time = std::chrono::system_clock::from_time_t(timegm(&when));
  stdfs::last_write_time(at("ZelkDesk"), stdfs::file_time_type::clock::from_sys(time));
  EXPECT_EQ(files_.fileTimeText(wide("ZelkDesk")), L"9.3 8:05");
  EXPECT_EQ(files_.fileTimeText(wide("missing")), L"");
}

class Ini : public UpgraderTest {};

TEST_F(Ini, LaterLinesWinAndOnlyTwoTokenLinesCount) {
  write("c/Zelk.ini",
        "ProductName=Ta2\n"
        "; ProductName=Ke1\n"
        "#EwfVolumeName=\\\\.\\HarddiskVolume9\n"
        "  EwfVolumeName=\\\\.\\HarddiskVolume1  \r\n"
        "ProductName=Zo4\n"
        "ProductName=Ke5k=extra\n"
        "ProductName = Ke7k\n"
        "productname=Ke3k\n"
        "ProductName==\n");
  const ConsoleIni ini;
  EXPECT_EQ(ini.ProductName, L"Zo4");
  EXPECT_EQ(ini.EwfVolumeName, L"\\\\.\\HarddiskVolume1");
}

TEST_F(Ini, WithoutTheFileTheDefaultsStay) {
  const ConsoleIni ini;
  EXPECT_EQ(ini.ProductName, L"Di6");
  EXPECT_EQ(ini.EwfVolumeName, L"");
}

TEST(WriteFilters, LinuxHasNoVolumeAndTheFakeFollowsItsScript) {
  EwfManager none(L"");
  EXPECT_FALSE(none.revoActive());
  EXPECT_FALSE(none.activateRevo());
  EXPECT_FALSE(none.commit());
  EXPECT_FALSE(none.allVolumesProtected());

  ScriptedWriteFilter scripted;
  WriteFilter& filter = scripted;
  EXPECT_FALSE(filter.revoActive());
  EXPECT_TRUE(filter.activateRevo());
  EXPECT_TRUE(filter.revoActive());
  scripted.commitWorks = false;
  EXPECT_FALSE(filter.commit());
  filter.close();
  EXPECT_FALSE(filter.revoActive());
  EXPECT_EQ(scripted.calls, (std::vector<std::string>{"revoActive", "activateRevo", "revoActive", "commit", "close",
                                                      "revoActive"}));
}

}  // namespace
