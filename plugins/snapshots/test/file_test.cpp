// Opening and writing snapshot files: a write killed part-way leaves the old
// file whole, a path another reader or writer holds is tried again
// TrialCount times WaitTime apart, and other failures end at once.

#include <vector>

#include "platform/fs.h"
#include "snapshot_fixture.h"
#include "snapshots/SnapshotExceptions.h"
#include "zelktest/cut_writes.h"

namespace snapshotstest {
namespace {

class FileTest : public SnapshotTest {
 protected:
  FileTest() {
    for (std::int32_t i = 0; i < 2000; ++i) {
      longTable.add(item.getAttributes().add("Value " + std::to_string(i), std::int32_t{i}), 100 + i);
    }
    access.waitTime = 500;
    access.trialCount = 5;
    access.sleep = [this](std::chrono::milliseconds wait) {
      sleeps.push_back(wait.count());
      if (onSleep) onSleep();
    };
  }

  template <class Failure, class Open>
  std::string failure(const Open& open) {
    try {
      open();
    } catch (const Failure& failed) {
      return narrow(failed.getMessage());
    }
    return "";
  }

  snapshots::SnapshotFileAccess access;
  std::vector<long long> sleeps;
  std::function<void()> onSleep;
};

TEST_F(FileTest, AWriteKilledPartWayLeavesTheOldFileWholeAndReadable) {
  snapshots::SnapshotDataBuffer old;
  old.fill(longTable, lookups.b);
  old.write(wide("Snapshot.snp_v3"), access);
  const Bytes before = fileBytes(at("Snapshot.snp_v3"));
  ASSERT_EQ(before.size(), 8u + 2000 * 32);

  item.getAttributes().find("Value 7").setValue(std::int32_t{-1});
  snapshots::SnapshotDataBuffer changed;
  changed.fill(longTable, lookups.b);
  // The child dies of SIGXFSZ inside the write of the new file, as a crash
  // or a power loss would cut it, before its rename.
  ASSERT_TRUE(zelktest::killedPartWay([&] { changed.write(wide("Snapshot.snp_v3"), {}); }))
      << "the writer was not cut off";

  EXPECT_EQ(fileBytes(at("Snapshot.snp_v3")), before);
  snapshots::SnapshotDataBuffer read;
  read.read(wide("Snapshot.snp_v3"), access);
  EXPECT_EQ(read.image(), old.image());
  // The next write completes and clears what the killed one left.
  changed.write(wide("Snapshot.snp_v3"), access);
  EXPECT_EQ(text(fileBytes(at("Snapshot.snp_v3"))), changed.image());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(at("")), {}), 1);
  EXPECT_TRUE(sleeps.empty());
}

TEST_F(FileTest, ALockedPathIsTriedTrialCountTimesWaitTimeApart) {
  snapshots::SnapshotDataBuffer buffer;
  buffer.fill(longTable, lookups.b);
  buffer.write(wide("Snapshot.snp_v3"), access);
  auto held = plat::fs::tryLockFile(wide("Snapshot.snp_v3"), false);
  ASSERT_TRUE(held);

  EXPECT_EQ(failure<snapshots::WriteException>([&] { buffer.write(wide("Snapshot.snp_v3"), access); }),
            "Opening file failed.");
  EXPECT_EQ(sleeps, (std::vector<long long>{500, 500, 500, 500}));
  sleeps.clear();
  snapshots::SnapshotDataBuffer read;
  EXPECT_EQ(failure<snapshots::ReadException>([&] { read.read(wide("Snapshot.snp_v3"), access); }),
            "Opening file failed.");
  EXPECT_EQ(sleeps.size(), 4u);

  // Released while the opener waits: its next attempt goes ahead.
  sleeps.clear();
  onSleep = [&] {
    if (sleeps.size() == 2) *held = plat::fs::FileLock();
  };
  item.getAttributes().find("Value 0").setValue(std::int32_t{42});
  snapshots::SnapshotDataBuffer changed;
  changed.fill(longTable, lookups.b);
  changed.write(wide("Snapshot.snp_v3"), access);
  EXPECT_EQ(sleeps.size(), 2u);
  read.read(wide("Snapshot.snp_v3"), access);
  EXPECT_EQ(read.image(), changed.image());
}

TEST_F(FileTest, OtherFailuresEndAtOnceAndNoTrialOpensNothing) {
  snapshots::SnapshotDataBuffer buffer;
  buffer.fill(longTable, lookups.b);
  EXPECT_EQ(failure<snapshots::ReadException>([&] { buffer.read(wide("missing.snp_v3"), access); }),
            "Opening file failed.");
  EXPECT_EQ(failure<snapshots::WriteException>([&] { buffer.write(wide("no folder/x.snp_v3"), access); }),
            "Opening file failed.");
  std::filesystem::create_directory(at("folder.snp_v3"));
  EXPECT_EQ(failure<snapshots::ReadException>([&] { buffer.read(wide("folder.snp_v3"), access); }),
            "Opening file failed.");
  EXPECT_TRUE(sleeps.empty());

  access.trialCount = 0;
  EXPECT_EQ(failure<snapshots::WriteException>([&] { buffer.write(wide("never.snp_v3"), access); }),
            "Opening file failed.");
  EXPECT_FALSE(std::filesystem::exists(at("never.snp_v3")));
  EXPECT_EQ(failure<snapshots::ReadException>([&] { buffer.read(wide("never.snp_v3"), access); }),
            "Opening file failed.");
  EXPECT_EQ(buffer.length(), 2000u * 32);
}

TEST_F(FileTest, AFailingWriteKeepsTheOldFile) {
  snapshots::SnapshotDataBuffer buffer;
  buffer.fill(longTable, lookups.b);
  buffer.write(wide("Snapshot.snp_v3"), access);
  const Bytes before = fileBytes(at("Snapshot.snp_v3"));
  // A file-size limit makes the write fail part-way, as a full disk would.
  std::string message;
  {
    const zelktest::WriteLimit limit(4096);
    message = failure<snapshots::WriteException>([&] { buffer.write(wide("Snapshot.snp_v3"), access); });
  }
  EXPECT_EQ(message, "Write failed");
  EXPECT_EQ(fileBytes(at("Snapshot.snp_v3")), before);
}

// A table with nothing to store would give a header alone, which no read
// takes: the write leaves no file, and the one an earlier store left goes
// once its holder lets go of it.
TEST_F(FileTest, AStoreOfNothingLeavesNoFileAndTakesAwayTheEarlierOne) {
  LongTableDouble emptyTable;
  snapshots::SnapshotDataBuffer nothing;
  nothing.fill(emptyTable, lookups.b);
  ASSERT_EQ(nothing.length(), 0u);
  nothing.write(wide("Product.snp_v3"), access);
  EXPECT_FALSE(std::filesystem::exists(at("Product.snp_v3")));

  snapshots::SnapshotDataBuffer full;
  full.fill(longTable, lookups.b);
  full.write(wide("Product.snp_v3"), access);
  ASSERT_TRUE(std::filesystem::exists(at("Product.snp_v3")));
  auto held = plat::fs::tryLockFile(wide("Product.snp_v3"), false);
  ASSERT_TRUE(held);
  onSleep = [&] { *held = plat::fs::FileLock(); };
  nothing.write(wide("Product.snp_v3"), access);
  EXPECT_EQ(sleeps.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(at("Product.snp_v3")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(at("")), {}), 0);
}

}  // namespace
}  // namespace snapshotstest
