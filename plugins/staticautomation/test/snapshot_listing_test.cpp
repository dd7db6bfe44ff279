// The snapshot names a show's "Snapshots" folder holds, from file names that
// may come from a USB stick, and the cues that lose their snapshot.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "staticautomation/SnapshotListing.h"
#include "zelktest/scratch_folder.h"

namespace {

using staticautomation::SnapshotListing;
using Names = std::vector<std::wstring>;

TEST(SnapshotListing, AFileNameGivesItsSnapshotOnlyWhenItCanStayOne) {
  const struct {
    const wchar_t* file;
    std::optional<std::wstring> name;
  } cases[] = {
      {L"Cue 12.snp", L"Cue 12"},       {L"Snapshot     7.snp_v3", L"Snapshot     7"},
      {L"Intro.SNP", L"Intro"},         {L"a.snp.snp_v3", L"a.snp"},  // the file of the snapshot "a.snp"
      {L"Song.snp_v4_8", std::nullopt}, {L"readme.txt", std::nullopt},
      {L"Intro.snpx", std::nullopt},    {L".snp", std::nullopt},
      {L"..snp", std::nullopt},         {L"...snp_v3", std::nullopt},
      {L"..\\x.snp", std::nullopt},  // a Linux volume's file name holding a backslash
      {L"a/b.snp", std::nullopt},       {L"50%.snp", std::nullopt},
      {L"tab\there.snp", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(staticautomation::snapshotNameOfFile(c.file), c.name) << plat::toUtf8(c.file);
  // Each name once, in listing order.
  EXPECT_EQ(staticautomation::snapshotListingOf({L"B.snp", L"A.snp_v3", L"B.snp_v3", L"x.txt", L"A.snp"}).names,
            (Names{L"B", L"A"}));
}

TEST(SnapshotListing, CuesWithoutTheirFileLoseTheirSnapshot) {
  const Names cues = {L"A", L"", L"notAvailable", L"Gone", L"B"};
  EXPECT_EQ(staticautomation::missingSnapshots(cues, SnapshotListing{true, {L"B", L"A"}}),
            (std::vector<std::size_t>{1, 3}));
  EXPECT_EQ(staticautomation::missingSnapshots(cues, SnapshotListing{true, {}}),
            (std::vector<std::size_t>{0, 1, 3, 4}));
  EXPECT_TRUE(staticautomation::missingSnapshots(cues, SnapshotListing{false, {}}).empty())
      << "a folder that could not be read marks nothing";
}

TEST(SnapshotListing, TheShowFolderIsListedOrTellsWhyNot) {
  const zelktest::ScratchFolder scratch("snapshot-listing");
  const std::wstring show = plat::fromUtf8((scratch.path() / "Gala").string());
  std::filesystem::create_directories(scratch.path() / "Gala");
  // No "Snapshots" folder: listed, no name.
  SnapshotListing listing = staticautomation::listSnapshots(show);
  EXPECT_TRUE(listing.listed);
  EXPECT_TRUE(listing.names.empty());
  // A "Snapshots" that is no folder cannot be listed.
  std::ofstream(scratch.path() / "Gala" / "Snapshots") << "x";
  EXPECT_FALSE(staticautomation::listSnapshots(show).listed);
  std::filesystem::remove(scratch.path() / "Gala" / "Snapshots");
  std::filesystem::create_directories(scratch.path() / "Gala" / "Snapshots" / "Folder.snp");
  for (const char* file : {"Intro.snp", "Verse.snp_v3", "Verse.snp", "PreviewMode.tmp", "..\\x.snp"})
    std::ofstream(scratch.path() / "Gala" / "Snapshots" / file) << "x";
  listing = staticautomation::listSnapshots(show);
  EXPECT_TRUE(listing.listed);
  EXPECT_EQ(listing.names, (Names{L"Intro", L"Verse"}));
}

}  // namespace
