// The version block read from program and library files without loading them.

#include "platform/version.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/text.h"

namespace {

namespace stdfs = std::filesystem;

class VersionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (stdfs::temp_directory_path() / "zelk-version-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, so root_ can be set only
    // after it.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { stdfs::remove_all(root_); }
  std::wstring write(const std::string& name, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are written out
    // before the path is handed back.
    std::ofstream(root_ / name, std::ios::binary) << bytes;
    return plat::fromUtf8((root_ / name).string());
  }
  stdfs::path root_;
};

// The build puts the block into the test program (made without a helper) and
// into the platform library (made with one).
TEST(BuildVersionBlock, ProgramsAndLibrariesOfTheBuildCarryIt) {
  const auto program = plat::readFileVersionBlock(plat::fromUtf8(stdfs::read_symlink("/proc/self/exe").string()));
  ASSERT_TRUE(program.has_value());
  ASSERT_TRUE(program->fileVersion && program->productVersion && program->specialBuild && program->privateBuild);
  // rfind with position 0 can match only at the start, so this is a prefix test: a product version
  // 6.4.8 would fit a file version 6.4.8.360.
  EXPECT_EQ(program->fileVersion->rfind(*program->productVersion + L".", 0), 0U) << *program->fileVersion;

  Dl_info info{};
  // dladdr names the loaded file that holds this function, which gives the library's path without
  // knowing the build's layout.
  ASSERT_NE(::dladdr(reinterpret_cast<void*>(&plat::readFileVersionBlock), &info), 0);
  const auto library = plat::readFileVersionBlock(plat::fromUtf8(info.dli_fname));
  ASSERT_TRUE(library.has_value()) << info.dli_fname;
  EXPECT_EQ(library->fileVersion, program->fileVersion);
  EXPECT_EQ(library->specialBuild, program->specialBuild);
}

TEST_F(VersionFiles, StandInFileGivesBackItsTexts) {
  plat::FileVersionTexts texts;
  texts.fileVersion = L"6.4.8.360";
  // The é takes two bytes in UTF-8, so a slip in either conversion or in the stored size would
  // show here.
  texts.specialBuild = L"~forced é";
  const auto read = plat::readFileVersionBlock(write("ZelkDesk", plat::versionedElfImage(texts)));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->fileVersion, L"6.4.8.360");
  EXPECT_EQ(read->specialBuild, L"~forced é");
  EXPECT_FALSE(read->productVersion.has_value());
  EXPECT_FALSE(read->privateBuild.has_value());
}

TEST_F(VersionFiles, FilesWithoutABlockGiveNone) {
  std::string foreignMark = plat::versionedElfImage({L"1.2.3.4", {}, {}, {}});
  // The replacement has the same length, so the offsets and sizes in the image still hold and only
  // the mark check can refuse it.
  foreignMark.replace(foreignMark.find("ZelkVersionBlock"), 4, "Xxxx");
  std::string truncated = plat::versionedElfImage({L"1.2.3.4", {}, {}, {}});
  // The table is the last 192 bytes, so losing 10 leaves the header intact and makes the table's
  // read come up short.
  truncated.resize(truncated.size() - 10);  // the section table is cut
  const std::pair<const char*, std::string> cases[] = {
      {"text", "FileVersion 1.2.3.4\n"},
      {"empty", ""},
      {"foreign mark", foreignMark},
      {"truncated", truncated},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_FALSE(plat::readFileVersionBlock(write(name, bytes)).has_value()) << name;
  }
  EXPECT_FALSE(plat::readFileVersionBlock(plat::fromUtf8((root_ / "missing").string())).has_value());
}

}  // namespace
