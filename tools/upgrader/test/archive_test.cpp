// Taking files and folders out of 7z and password zip packages made at run time.

#include <chrono>

#include "SevenZipFile.h"
#include "ZipFile.h"
#include "upgrader_fixture.h"

namespace {

using namespace upgradertest;

class Archive : public UpgraderTest {};

TEST_F(Archive, SevenZipMatchesBySubstringAndTakesTheFirstMatch) {
  const auto reader = opened(sevenZipArchive, {fileItem("Extra/MyUpdateDescription5.xml.txt", "decoy"),
                                               fileItem("UpdateDescription5.xml", "real"),
                                               fileItem("ZelkUpgrader/ZelkUpgrader.exe", "program")});
  EXPECT_EQ(reader->pathSeparator(), L'\\');
  EXPECT_TRUE(reader->contains(L"Description5.xml"));
  EXPECT_FALSE(reader->contains(L"updatedescription5.xml"));  // case counts
  // Entry paths read with "\" whatever the archive stores.
  EXPECT_FALSE(reader->contains(L"ZelkUpgrader/ZelkUpgrader.exe"));
  EXPECT_TRUE(reader->contains(L"ZelkUpgrader\\ZelkUpgrader.exe"));

  reader->extractFile(L"UpdateDescription5.xml", wide("out"));
  EXPECT_EQ(read("out/Extra/MyUpdateDescription5.xml.txt"), "decoy");
  EXPECT_FALSE(exists("out/UpdateDescription5.xml"));
  EXPECT_EQ(thrownText([&] { reader->extractFile(L"Missing.xml", wide("out")); }),
            L"Failed to unzip Missing.xml to " + wide("out"));
}

TEST_F(Archive, ZipMatchesTheWholeNameInAnyCase) {
  const auto reader = opened(zipArchive, {fileItem("Docs/UpdateDescription5.xml", "decoy"),
                                          fileItem("UpdateDescription5.xml", "real"),
                                          fileItem("ZelkUpgrader/ZelkUpgrader.exe", "program")});
  EXPECT_EQ(reader->pathSeparator(), L'/');
  EXPECT_TRUE(reader->contains(L"updatedescription5.XML"));
  EXPECT_FALSE(reader->contains(L"Description5.xml"));
  EXPECT_TRUE(reader->contains(L"ZelkUpgrader/ZelkUpgrader.exe"));

  EXPECT_EQ(thrownText([&] { reader->extractFile(L"updatedescription5.xml", wide("out")); }), L"(nothing thrown)");
  EXPECT_EQ(read("out/UpdateDescription5.xml"), "real");  // under its own name
  EXPECT_FALSE(exists("out/Docs"));
  EXPECT_EQ(thrownText([&] { reader->extractFile(L"Description5.xml", wide("out")); }),
            L"Failed to unzip Description5.xml to " + wide("out"));
}

TEST_F(Archive, ZipWithAnotherPasswordOpensButCannotBeRead) {
  const std::wstring path = package("other.zip", {fileItem("UpdateDescription5.xml", "secret")}, L"Other");
  ZipFile reader(L"Plomek");
  ASSERT_TRUE(reader.open(path, nullptr));
  EXPECT_TRUE(reader.contains(L"UpdateDescription5.xml"));
  EXPECT_EQ(thrownText([&] { reader.extractFile(L"UpdateDescription5.xml", wide("out")); }),
            L"Failed to unzip UpdateDescription5.xml to " + wide("out"));
}

TEST_F(Archive, OpenAnswersFalseForWhatIsNoArchive) {
  write("plain.7z", "not an archive");
  write("plain.zip", "not an archive");
  for (const int kind : {sevenZipArchive, zipArchive}) {
    const auto reader = createCompressedFile(kind, L"Plomek");
    EXPECT_FALSE(reader->open(wide(kind == sevenZipArchive ? "plain.7z" : "plain.zip"), nullptr));
    EXPECT_FALSE(reader->open(wide("missing.7z"), nullptr));
    EXPECT_FALSE(reader->open(wide(""), nullptr));
    EXPECT_FALSE(reader->contains(L"x"));
  }
}

const std::vector<Item> deskSoftware = {
    fileItem("UpdateDescription5.xml", "<Update/>"),
    folderItem("DeskSoftware"),
    fileItem("DeskSoftware/ZelkDesk", "program", 0755),
    folderItem("DeskSoftware/Empty"),
    fileItem("DeskSoftware/lib/libZelk.so", "library"),
    fileItem("DeskSoftwareOld/stale", "not below the folder"),
    fileItem("Shows/Default.show", "show"),
};

TEST_F(Archive, ExtractDirectoryTakesTheFolderInOnePassWithProgress) {
  for (const int kind : {sevenZipArchive, zipArchive}) {
    SCOPED_TRACE(kind);
    stdfs::remove_all(at("out"));
    ProgressRecorder progress;
    const auto reader = opened(kind, deskSoftware, &progress);
    reader->extractDirectory(L"DeskSoftware", wide("out"), true);
    EXPECT_EQ(read("out/ZelkDesk"), "program");
    EXPECT_EQ(read("out/lib/libZelk.so"), "library");
    EXPECT_TRUE(stdfs::is_directory(at("out/Empty")));  // a directory entry
    EXPECT_NE(stdfs::status(at("out/ZelkDesk")).permissions() & stdfs::perms::owner_exec, stdfs::perms::none);
    EXPECT_FALSE(exists("out/stale"));
    EXPECT_FALSE(exists("out/Default.show"));
    // The zip also counts the folder's own entry "DeskSoftware/".
    const std::vector<double> expected = kind == sevenZipArchive ? std::vector<double>{1.0 / 3, 2.0 / 3, 1.0}
                                                                 : std::vector<double>{0.25, 0.5, 0.75, 1.0};
    EXPECT_EQ(progress.fractions, expected);
  }
}

TEST_F(Archive, ZipReportsProgressOnlyWhenAsked) {
  ProgressRecorder progress;
  const auto reader = opened(zipArchive, deskSoftware, &progress);
  reader->extractDirectory(L"DeskSoftware", wide("out"), false);
  EXPECT_EQ(read("out/ZelkDesk"), "program");
  EXPECT_TRUE(progress.fractions.empty());
}

TEST_F(Archive, AFolderThePackageLacksGivesNothing) {
  for (const int kind : {sevenZipArchive, zipArchive}) {
    const auto reader = opened(kind, deskSoftware);
    EXPECT_EQ(thrownText([&] { reader->extractDirectory(L"CoreSoftware", wide("out"), true); }), L"(nothing thrown)");
    EXPECT_EQ(thrownText([&] { reader->extractDirectory(L"deskSoftware", wide("out"), true); }), L"(nothing thrown)");
    EXPECT_FALSE(exists("out"));
  }
}

TEST_F(Archive, AnExistingReadOnlyFileIsReplaced) {
  for (const int kind : {sevenZipArchive, zipArchive}) {
    write("out/ZelkDesk", "old program");
    stdfs::permissions(at("out/ZelkDesk"), stdfs::perms::owner_read);
    const auto reader = opened(kind, deskSoftware);
    reader->extractDirectory(L"DeskSoftware", wide("out"), false);
    EXPECT_EQ(read("out/ZelkDesk"), "program");
  }
}

TEST_F(Archive, SevenZipKeepsTheModificationTime) {
  const auto reader = opened(sevenZipArchive, deskSoftware);
  reader->extractFile(L"ZelkDesk", wide("out"));
  const auto age = stdfs::file_time_type::clock::now() - stdfs::last_write_time(at("out/DeskSoftware/ZelkDesk"));
  EXPECT_LT(std::chrono::abs(age), std::chrono::minutes(5));
}

// Every form of entry that could write outside the target, or that is no
// plain file or folder, is refused before anything is written.
TEST_F(Archive, HostileEntriesAreRefused) {
  const std::vector<Item> hostile = {
      fileItem("DeskSoftware/../../evil", "x"),
      fileItem("DeskSoftware/sub/../../../evil", "x"),
      fileItem("DeskSoftware//tmp/evil", "x"),
      fileItem("DeskSoftware/C:\\evil", "x"),
      fileItem("DeskSoftware/c:evil", "x"),
      fileItem("DeskSoftware/..\\..\\evil", "x"),
      {Item::link, "DeskSoftware/evil", "/tmp"},
      {Item::device, "DeskSoftware/evil", ""},
  };
  for (const int kind : {sevenZipArchive, zipArchive}) {
    for (const Item& item : hostile) {
      SCOPED_TRACE(std::to_string(kind) + " " + item.name);
      stdfs::remove_all(at("t"));
      stdfs::create_directories(at("t/out"));
      std::unique_ptr<CompressedFile> reader;
      try {
        reader = opened(kind, {fileItem("DeskSoftware/good", "good"), item});
      } catch (const PackageWriteError& error) {
        ADD_FAILURE() << "the package cannot be made: " << error.what();
        continue;
      }
      const std::wstring text = thrownText([&] { reader->extractDirectory(L"DeskSoftware", wide("t/out"), false); });
      EXPECT_TRUE(text.rfind(L"Error while unzipping ", 0) == 0) << plat::toUtf8(text);
      // Taken out whole, some of these names stay below the target; none leaves it.
      (void)thrownText([&] { reader->extractFile(plat::fromUtf8(item.name), wide("t/out")); });
      EXPECT_FALSE(exists("t/out/good"));
      EXPECT_FALSE(exists("evil"));
      EXPECT_FALSE(exists("t/evil"));
      EXPECT_FALSE(exists("t/out/evil"));
      EXPECT_FALSE(stdfs::exists("/tmp/evil"));
    }
  }
}

TEST_F(Archive, HostileSingleFilesAreRefused) {
  const std::vector<Item> hostile = {
      fileItem("../evil", "x"),          fileItem("sub/../../evil", "x"), fileItem("/tmp/evil", "x"),
      fileItem("C:\\evil", "x"),         fileItem("C:evil", "x"),         {Item::link, "evil", "/tmp"},
      {Item::device, "evil", ""},
  };
  for (const int kind : {sevenZipArchive, zipArchive}) {
    for (const Item& item : hostile) {
      SCOPED_TRACE(std::to_string(kind) + " " + item.name);
      stdfs::remove_all(at("t"));
      const auto reader = opened(kind, {item});
      // 7z finds the entry by a part of its path, zip by its whole name.
      const std::wstring name = kind == sevenZipArchive ? L"evil" : plat::fromUtf8(item.name);
      ASSERT_TRUE(reader->contains(name));
      EXPECT_EQ(thrownText([&] { reader->extractFile(name, wide("t/out")); }), L"Failed to unzip " + name + L" to " + wide("t/out"));
      EXPECT_FALSE(exists("evil"));
      EXPECT_FALSE(exists("t/evil"));
      EXPECT_FALSE(exists("t/out/evil"));
      EXPECT_FALSE(stdfs::exists("/tmp/evil"));
    }
  }
}

TEST_F(Archive, ALinkInsideTheTargetIsNotFollowed) {
  for (const int kind : {sevenZipArchive, zipArchive}) {
    stdfs::remove_all(at("t"));
    stdfs::create_directories(at("t/out"));
    stdfs::create_directories(at("t/elsewhere"));
    stdfs::create_directory_symlink(at("t/elsewhere"), at("t/out/lib"));
    const auto reader = opened(kind, deskSoftware);
    EXPECT_NE(thrownText([&] { reader->extractDirectory(L"DeskSoftware", wide("t/out"), false); }), L"(nothing thrown)");
    EXPECT_FALSE(exists("t/elsewhere/libZelk.so"));
  }
}

TEST_F(Archive, ZipErrorTextNamesTheTargetPathAndTheCode) {
  const auto reader = opened(zipArchive, {fileItem("DeskSoftware/../evil", "x")});
  EXPECT_EQ(thrownText([&] { reader->extractDirectory(L"DeskSoftware", L"D:\\New", false); }),
            L"Error while unzipping D:\\New\\../evil:Error Code -103");
}

}  // namespace
