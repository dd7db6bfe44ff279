// The snapshot engine over levels of the tests' own and the real events
// service: recalls served in turn, stores paired with their completions,
// the failures of files and of posts, the two mends (a bad cached snapshot
// in the read queue's turn and in apply), the one-second passes, the
// worker's start and end.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>

#include "engine_fixture.h"
#include "platform/fs.h"
#include "platform/message_queue.h"
#include "snapshots/SnapshotExceptions.h"
#include "zelktest/reset_hooks.h"

namespace snapshotstest {
namespace {

using Calls = std::vector<std::string>;
using namespace std::chrono_literals;

// Recalls: in turn, cached at once, missing files and bad snapshots.
class EngineReadTest : public EngineTest {
 protected:
  // Stores the current values at each path (gain = the value given), waits
  // for the stores, and empties the cache: every later apply reads its file.
  void storeOnDisk(std::initializer_list<std::pair<const char*, std::int32_t>> files) {
    snapshots::FileAsync& snapshots = engine();
    for (const auto& [name, value] : files) {
      gain->setValue(value);
      snapshots.make("Snapshot", wide(name), false, false);
    }
    ASSERT_TRUE(snapshots.waitForWrites(30000));
    for (const auto& [name, value] : files)
      snapshots.removeCached("Snapshot", wide(name));
    sink.calls.clear();
  }
};

TEST_F(EngineReadTest, TwoUncachedRecallsAreReadOneAfterTheOther) {
  std::atomic<int> reads{0};
  snapshots::WorkerLimits limits;
  limits.beforeMessage = [&](std::uint32_t message) { reads += message == snapshots::kMsgReadSnapshot; };
  engine(limits);
  storeOnDisk({{"A.snp_v3", 1}, {"B.snp_v3", 2}});
  gain->setValue(std::int32_t{0});
  std::vector<std::pair<std::int32_t, int>> atRead;  // gain and reads handled when told
  sink.inside = [&](const std::string&) { atRead.emplace_back(gain->getValueAsLong(), reads.load()); };

  engine().apply("Snapshot", wide("A.snp_v3"), false);
  engine().apply("Snapshot", wide("B.snp_v3"), false);
  EXPECT_TRUE(sink.calls.empty());
  ASSERT_TRUE(told(2));
  EXPECT_EQ(sink.calls, (Calls{"read Snapshot A.snp_v3", "read Snapshot B.snp_v3"}));
  // A was applied and told while B's read had not been asked for yet.
  EXPECT_EQ(atRead, (std::vector<std::pair<std::int32_t, int>>{{1, 1}, {2, 2}}));
  EXPECT_TRUE(engine().isCached("Snapshot", wide("B.snp_v3")));
  EXPECT_TRUE(logged().empty());
}

TEST_F(EngineReadTest, ACachedRecallIsToldBeforeApplyReturns) {
  storeOnDisk({});
  gain->setValue(std::int32_t{5});
  engine().make("Snapshot", wide("A.snp_v3"), false, false);
  ASSERT_TRUE(engine().waitForWrites(30000));
  EXPECT_EQ(sink.calls, Calls{"written Snapshot A.snp_v3"});
  EXPECT_TRUE(engine().isCached("Snapshot", wide("A.snp_v3")));
  gain->setValue(std::int32_t{6});
  engine().apply("Snapshot", wide("A.snp_v3"), false);
  EXPECT_EQ(sink.calls, (Calls{"written Snapshot A.snp_v3", "read Snapshot A.snp_v3"}));
  EXPECT_EQ(gain->getValueAsLong(), 5);
}

TEST_F(EngineReadTest, AMissingFileFailsAtOnceAndTheNextRecallIsRead) {
  settle(3000, 5);  // a retry would take 12 s
  storeOnDisk({{"B.snp_v3", 2}});
  const auto begin = std::chrono::steady_clock::now();
  engine().apply("Snapshot", wide("Missing.snp_v3"), false);
  engine().apply("Snapshot", wide("B.snp_v3"), false);
  ASSERT_TRUE(told(2));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 12s);
  EXPECT_EQ(sink.calls, (Calls{"readFailed Snapshot Missing.snp_v3", "read Snapshot B.snp_v3"}));
  EXPECT_EQ(logged(), std::vector<std::wstring>{L"Read exception: " + wide("Missing.snp_v3") +
                                                L". Reason: Opening file failed."});
  EXPECT_FALSE(engine().isCached("Snapshot", wide("Missing.snp_v3")));
  EXPECT_EQ(gain->getValueAsLong(), 2);
}

// The mend: a snapshot read whole whose records are bad fails alone in the
// queue's turn (before, the exception left the handler and no later recall
// was ever served).
TEST_F(EngineReadTest, ABadSnapshotInTheQueuesTurnFailsAloneAndTheQueueGoesOn) {
  storeOnDisk({{"B.snp_v3", 2}});
  gain->setValue(std::int32_t{0});
  // Its first record applies, its second is cut short.
  writeBytes(at("Bad.snp_v3"), join({longHeader(), longRecord(1, 7), longHead(1, 26, 2), zeros(2)}));
  engine().apply("Snapshot", wide("Bad.snp_v3"), false);
  engine().apply("Snapshot", wide("B.snp_v3"), false);
  ASSERT_TRUE(told(2));
  EXPECT_EQ(sink.calls, (Calls{"readFailed Snapshot Bad.snp_v3", "read Snapshot B.snp_v3"}));
  const std::vector<std::wstring> texts = logged();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind(L"Read exception: " + wide("Bad.snp_v3") + L". Reason: ", 0), 0u) << narrow(texts[0]);
  EXPECT_EQ(gain->getValueAsLong(), 2);
  EXPECT_EQ(recalling->getValueAsLong(), 0);
}

// The mend: a bad cached snapshot throws out of apply as before, and the
// sinks hear readFailed, so whoever counts the recalls of a load ends.
TEST_F(EngineReadTest, ABadCachedSnapshotThrowsOutOfApplyAndIsToldAsFailed) {
  gain->setValue(std::int32_t{0});
  engine()
      .level("Snapshot")
      ->insert(longSnapshot(wide("Bad.snp_v3"), join({longRecord(1, 7), longHead(1, 26, 2), zeros(2)})));
  EXPECT_THROW(engine().apply("Snapshot", wide("Bad.snp_v3"), false), snapshots::InvalidException);
  EXPECT_EQ(sink.calls, Calls{"readFailed Snapshot Bad.snp_v3"});
  EXPECT_EQ(gain->getValueAsLong(), 7) << "the records before the bad one stay applied";
  // The queue was not touched: the next recall is served.
  engine().level("Snapshot")->insert(longSnapshot(wide("Good.snp_v3"), longRecord(1, 3)));
  engine().apply("Snapshot", wide("Good.snp_v3"), false);
  EXPECT_EQ(sink.calls.back(), "read Snapshot Good.snp_v3");
  EXPECT_EQ(gain->getValueAsLong(), 3);
}

TEST_F(EngineReadTest, AGroupPathOrAnUnknownLevelFailsWithoutReading) {
  engine().apply("Snapshot", wide("Shows") + L"*", false);
  engine().apply("Nowhere", wide("A.snp_v3"), false);
  engine().make("Nowhere", wide("A.snp_v3"), false, false);
  EXPECT_EQ(sink.calls,
            (Calls{"readFailed Snapshot Shows*", "readFailed Nowhere A.snp_v3", "writeFailed Nowhere A.snp_v3"}));
  EXPECT_FALSE(engine().isCached("Nowhere", L"*"));
  EXPECT_TRUE(engine().isCached("Snapshot", L"*"));
}

// A sink that unsubscribes itself while it is told: the others are told,
// and it hears nothing more.
TEST_F(EngineReadTest, ASinkRemovedInsideANotificationLeavesItUndisturbed) {
  RecordingSink leaving;
  RecordingSink last;
  engine().addEventSink(&leaving);
  engine().addEventSink(&last);
  engine().addEventSink(&leaving);  // once only
  leaving.inside = [&](const std::string&) { engine().removeEventSink(&leaving); };
  engine().level("Snapshot")->insert(longSnapshot(wide("A.snp_v3"), longRecord(1, 3)));
  engine().apply("Snapshot", wide("A.snp_v3"), false);
  engine().apply("Snapshot", wide("A.snp_v3"), false);
  EXPECT_EQ(leaving.calls, Calls{"read Snapshot A.snp_v3"});
  EXPECT_EQ(last.calls, (Calls{"read Snapshot A.snp_v3", "read Snapshot A.snp_v3"}));
  EXPECT_EQ(sink.calls.size(), 2u);
  engine().removeEventSink(&last);
}

// Stores: their pairing, the readable copy, locked files, a full queue.
class EngineWriteTest : public EngineTest {};

TEST_F(EngineWriteTest, EachCompletionGoesWithTheOldestStore) {
  settle(10, 3);
  auto held = plat::fs::tryLockFile(wide("B.snp_v3"), true);
  ASSERT_TRUE(held.ok());
  engine().make("Snapshot", wide("A.snp_v3"), false, false);
  engine().make("Snapshot", wide("B.snp_v3"), false, false);
  engine().makeShort("Snapshot", wide("C.snp"));
  ASSERT_TRUE(told(3));
  EXPECT_EQ(sink.calls,
            (Calls{"written Snapshot A.snp_v3", "writeFailed Snapshot B.snp_v3", "written Snapshot C.snp"}));
  EXPECT_TRUE(engine().isCached("Snapshot", wide("C.snp")));
  EXPECT_FALSE(engine().isCached("Snapshot", wide("B.snp_v3")));
  EXPECT_EQ(fileBytes(at("C.snp")).at(0), 1) << "the short layout";
}

TEST_F(EngineWriteTest, ALockedFileIsTriedTrialCountTimesThenFails) {
  settle(100, 4);
  auto held = plat::fs::tryLockFile(wide("A.snp_v3"), true);
  ASSERT_TRUE(held.ok());
  const auto begin = std::chrono::steady_clock::now();
  engine().make("Snapshot", wide("A.snp_v3"), false, false);
  ASSERT_TRUE(told(1));
  EXPECT_GE(std::chrono::steady_clock::now() - begin, 300ms) << "three waits between four attempts";
  EXPECT_EQ(sink.calls, Calls{"writeFailed Snapshot A.snp_v3"});
  EXPECT_EQ(logged(),
            std::vector<std::wstring>{L"Write exception: " + wide("A.snp_v3") + L". Reason: Opening file failed."});
}

TEST_F(EngineWriteTest, AReadableStoreWritesOnlyItsTextAndTellsNobody) {
  engine().make("Snapshot", wide("A.snp_v3"), true, false);
  EXPECT_TRUE(std::filesystem::exists(at("A.snp_v3.txt")));
  EXPECT_FALSE(std::filesystem::exists(at("A.snp_v3")));
  engine().update("Snapshot", wide("B.snp_v3"), false);
  ASSERT_TRUE(told(1));
  EXPECT_TRUE(engine().waitForWrites(0)) << "nothing left";
  EXPECT_EQ(sink.calls, Calls{"written Snapshot B.snp_v3"});
  EXPECT_FALSE(engine().isCached("Snapshot", wide("A.snp_v3")));
}

// A store the worker's full queue does not take fails in its turn, and its
// snapshot is freed; the others are written.
TEST_F(EngineWriteTest, AStoreTheFullQueueRefusesFails) {
  Gate gate;
  snapshots::WorkerLimits limits;
  limits.beforeMessage = [&](std::uint32_t) { gate.wait(); };
  engine(limits);
  const std::size_t limit = plat::messageQueueLimit();
  zelktest::setMessageQueueLimitForTest(4);
  engine().make("Snapshot", wide("A.snp_v3"), false, false);
  ASSERT_TRUE(gate.reached());  // A taken out of the queue
  for (const char* name : {"B.snp_v3", "C.snp_v3", "D.snp_v3", "E.snp_v3", "F.snp_v3"})
    engine().make("Snapshot", wide(name), false, false);
  plat::setMessageQueueLimit(limit);
  ASSERT_TRUE(told(1));
  EXPECT_EQ(sink.calls, Calls{"writeFailed Snapshot F.snp_v3"});
  EXPECT_EQ(logged(), std::vector<std::wstring>{L"Write exception: " + wide("F.snp_v3") +
                                                L". Reason: The file worker takes no more requests."});
  gate.open();
  ASSERT_TRUE(engine().waitForWrites(30000));
  EXPECT_EQ(sink.calls,
            (Calls{"writeFailed Snapshot F.snp_v3", "written Snapshot A.snp_v3", "written Snapshot B.snp_v3",
                   "written Snapshot C.snp_v3", "written Snapshot D.snp_v3", "written Snapshot E.snp_v3"}));
  EXPECT_FALSE(std::filesystem::exists(at("F.snp_v3")));
}

TEST_F(EngineWriteTest, DeviceSnapshotsWaitForTheRackClient) {
  engine().make("Snapshot", wide("A.ua"), false, true);
  engine().update("Show", wide("B.ua"), true);
  engine().apply("Snapshot", wide("A.ua"), true);
  engine().setUAEnabled(true);
  engine().connectUA(L"10.0.0.2", L"rack");
  EXPECT_TRUE(engine().waitForWrites(0));
  zelktest::pumpFor(50ms);
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_FALSE(std::filesystem::exists(at("A.ua")));
}

// The one-second timer: each level's dynamic-update pass, then its
// pending-record pass, levels in name order (made in the trees' order).
TEST_F(EngineTest, TheTimerRunsBothPassesOfEveryLevelInNameOrder) {
  events->timerEvents().create("ZelkSnapshots:UpdateFileAsync", 3600000);  // ticked by hand
  LongTableDouble showLong;
  ShortTableDouble showShort;
  std::vector<std::string> journal;
  struct Watch final : zelk::AttributeEventSink {
    std::vector<std::string>* journal;
    std::string name;
    void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { journal->push_back(name); }
  };
  std::vector<std::unique_ptr<Watch>> watches;
  // Per level: a dynamic attribute and a pending one, both under keys its
  // snapshot holds but its tables do not yet.
  auto arriving = [&](const std::string& level, bool dynamic) -> automation::AutomationAttribute& {
    zelk::Attribute& attribute = item.getAttributes().add(level + (dynamic ? " dynamic" : " pending"), std::int32_t{0});
    watches.push_back(std::make_unique<Watch>());
    watches.back()->journal = &journal;
    watches.back()->name = attribute.getName();
    attribute.addEventSink(watches.back().get());
    if (dynamic) {
      automated.push_back(std::make_unique<automation::AutomationAttributeDynamicUpdateImpl>(context, attribute));
    } else {
      automated.push_back(std::make_unique<automation::AutomationAttributeImpl>(context, attribute));
    }
    return *automated.back();
  };
  snapshots::FileAsync& snapshots = engine({}, {{"Show", &showShort, &showLong}, {"Config", &shortTable, &longTable}});
  const Bytes payload = join({longRecord(50, 4), longRecord(60, 5)});
  for (const char* level : {"Show", "Config"}) {
    snapshots.level(level)->insert(longSnapshot(wide(level), payload));
    snapshots.apply(level, wide(level), false);
  }
  showLong.hold(arriving("Show", true), 50);
  showLong.hold(arriving("Show", false), 60);
  longTable.hold(arriving("Config", true), 50);
  longTable.hold(arriving("Config", false), 60);

  events->timerEvents().find("ZelkSnapshots:UpdateFileAsync").fire();
  EXPECT_EQ(journal, (std::vector<std::string>{"Config dynamic", "Config pending", "Show dynamic", "Show pending"}));
  for (auto& watch : watches)
    item.getAttributes().find(watch->name).removeEventSink(watch.get());
  dropEngine();  // its level "Show" listens to this test's tables
}

// The worker's start and end, held by the test.
class EngineWorkerTest : public EngineTest {};

TEST_F(EngineWorkerTest, AWorkerThatIsNotReadyInTimeFailsTheStart) {
  Gate gate;
  snapshots::WorkerLimits limits;
  limits.startMs = 200;
  limits.beforeReady = [&] { gate.wait(); };
  std::unique_ptr<snapshots::FileAsync> snapshots = make(limits);
  EXPECT_FALSE(snapshots->start());
  EXPECT_EQ(log.texts(messagelog::kSysError),
            std::vector<std::wstring>{L"Snapshots: The file worker did not start within 0.2 s."});
  gate.open();
  snapshots.reset();  // the late worker still takes its quit
  EXPECT_EQ(log.texts(messagelog::kSysError).size(), 1u);
}

TEST_F(EngineWorkerTest, StoresPostedBeforeTheStopAreOnDiskWhenItReturns) {
  engine();
  for (const char* name : {"A.snp_v3", "B.snp_v3", "C.snp_v3"})
    engine().make("Snapshot", wide(name), false, false);
  dropEngine();
  for (const char* name : {"A.snp_v3", "B.snp_v3", "C.snp_v3"})
    EXPECT_TRUE(std::filesystem::exists(at(name))) << name;
  EXPECT_TRUE(std::filesystem::exists(at("main") / "system" / "snapshots" / "SnapshotCache.xml"));
  EXPECT_TRUE(logged().empty());
}

TEST_F(EngineWorkerTest, AWorkerThatDoesNotEndInTimeIsLeftToEndAlone) {
  Gate gate;
  snapshots::WorkerLimits limits;
  limits.joinMs = 200;
  limits.beforeMessage = [&](std::uint32_t) { gate.wait(); };
  engine(limits).make("Snapshot", wide("A.snp_v3"), false, false);
  ASSERT_TRUE(gate.reached());
  dropEngine();
  EXPECT_EQ(
      log.texts(messagelog::kSysError),
      std::vector<std::wstring>{L"Snapshots: The file worker did not end within 0.2 s; it is left to end alone."});
  const std::filesystem::path list = at("main") / "system" / "snapshots" / "SnapshotCache.xml";
  EXPECT_FALSE(std::filesystem::exists(list));
  gate.open();
  // The worker writes the file, ends and frees the levels: the cache list appears.
  EXPECT_TRUE(zelktest::pumpUntil([&] { return std::filesystem::exists(list); }, 30s));
  EXPECT_TRUE(std::filesystem::exists(at("A.snp_v3")));
}

}  // namespace
}  // namespace snapshotstest
