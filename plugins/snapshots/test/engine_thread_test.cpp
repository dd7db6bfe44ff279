// The worker's reads and stores of one level against recalls of the same
// level on the main thread: the cache is filled from the worker while the
// main thread applies what it holds (run with ThreadSanitizer by
// scripts/tsan).

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"

namespace snapshotstest {
namespace {

TEST_F(EngineTest, WorkerReadsAndStoresMeetMainThreadRecallsOfTheSameLevel) {
  settle(10, 3, /*snapshotCache=*/3);  // evictions on the worker as well
  snapshots::FileAsync& snapshots = engine();
  constexpr int kRounds = 40;
  const auto name = [&](int round) { return wide("Cue " + std::to_string(round) + ".snp_v3"); };
  gain->setValue(std::int32_t{1000});
  snapshots.make("Snapshot", wide("Held.snp_v3"), false, false);
  ASSERT_TRUE(snapshots.waitForWrites(30000));
  std::size_t expected = 1;
  for (int round = 0; round < kRounds; ++round) {
    gain->setValue(std::int32_t{round});
    snapshots.make("Snapshot", name(round), false, false);  // written and cached by the worker
    ++expected;
    if (round > 0) {
      snapshots.removeCached("Snapshot", name(round - 1));
      snapshots.apply("Snapshot", name(round - 1), false);  // read by the worker
      ++expected;
    }
    snapshots.apply("Snapshot", wide("Held.snp_v3"), false);  // cached or read again
    ++expected;
    zelktest::pumpMessages();
  }
  ASSERT_TRUE(told(expected));
  std::size_t written = 0;
  std::size_t read = 0;
  std::string lastRead;
  for (const std::string& call : sink.calls) {
    written += call.rfind("written ", 0) == 0;
    if (call.rfind("read ", 0) == 0) {
      ++read;
      lastRead = call;
    }
  }
  EXPECT_EQ(written, static_cast<std::size_t>(kRounds) + 1);
  EXPECT_EQ(read, static_cast<std::size_t>(2 * kRounds - 1));
  EXPECT_EQ(lastRead, "read Snapshot Held.snp_v3");
  EXPECT_EQ(gain->getValueAsLong(), 1000);
  EXPECT_TRUE(logged().empty());
}

}  // namespace
}  // namespace snapshotstest
