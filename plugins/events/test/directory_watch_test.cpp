// Directory watches on real folders: changes of names reach the sinks on the
// main thread, removal is completed by the sweep, and nothing reaches a
// watch that is gone.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "DirectoryChangeEventsImpl.h"
#include "TestSupport.h"
#include "TimerEventImpl.h"

namespace events::test {
namespace {

class RecordingWatchSink : public DirectoryChangeEventSink {
 public:
  void onDirectoryChange(DirectoryChangeEvent* watch) override {
    watches.push_back(watch);
    threads.push_back(plat::currentThreadId());
  }
  std::vector<DirectoryChangeEvent*> watches;
  std::vector<plat::ThreadId> threads;
};

void touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }

class DirectoryWatches : public ::testing::Test {
 protected:
  DirectoryWatches() : sweep("2s") { watches.start(sweep); }
  ~DirectoryWatches() override { watches.stop(); }

  // Gives the watcher thread time to see a change the test just made.
  static void letWatcherSee() { std::this_thread::sleep_for(50ms); }

  TempFolder folder;
  TimerEventImpl sweep;
  DirectoryChangeEventsImpl watches;
  RecordingWatchSink sink;
};

TEST_F(DirectoryWatches, CreateAndRenameReachTheSinkOnTheMainThread) {
  DirectoryChangeEvent* watch = watches.create(folder.text(), false);
  EXPECT_EQ(watch->getName(), folder.text());
  watch->addEventSink(&sink);

  touch(folder.path() / "take1.wav");
  ASSERT_TRUE(pumpUntil([&] { return !sink.watches.empty(); }));
  EXPECT_EQ(sink.watches.front(), watch);
  EXPECT_EQ(sink.threads.front(), plat::currentThreadId());

  pumpFor(30ms);
  const std::size_t seen = sink.watches.size();
  std::filesystem::rename(folder.path() / "take1.wav", folder.path() / "take2.wav");
  ASSERT_TRUE(pumpUntil([&] { return sink.watches.size() > seen; }));
}

TEST_F(DirectoryWatches, WithoutSubtreeASubfolderIsOnlySeenAsAName) {
  std::filesystem::create_directory(folder.path() / "sub");
  DirectoryChangeEvent* watch = watches.create(folder.text(), false);
  watch->addEventSink(&sink);

  touch(folder.path() / "sub" / "inner.txt");
  pumpFor(120ms);
  EXPECT_TRUE(sink.watches.empty());

  std::filesystem::rename(folder.path() / "sub", folder.path() / "renamed");
  EXPECT_TRUE(pumpUntil([&] { return !sink.watches.empty(); }));
}

TEST_F(DirectoryWatches, RemoveCompletesBeforeTheNextLookup) {
  DirectoryChangeEvent* first = watches.create(folder.text(), false);
  DirectoryChangeEvent* twin = watches.create(folder.text(), false);
  twin->addEventSink(&sink);

  watches.remove(first);
  EXPECT_TRUE(watches.contains(folder.text()));  // the twin, still watching
  EXPECT_EQ(&watches.get(folder.text()), twin);
  watches.remove(twin);
  EXPECT_FALSE(watches.contains(folder.text()));
  EXPECT_EQ(watches.size(), 0u);
}

// The watcher thread has queued the change when the watch is removed; the
// queued fire must be dropped, not delivered to the deleted watch.
TEST_F(DirectoryWatches, WatchRemovedWhileItsChangeIsOnTheWayGetsNothing) {
  DirectoryChangeEvent* watch = watches.create(folder.text(), false);
  watch->addEventSink(&sink);
  touch(folder.path() / "late.txt");
  letWatcherSee();

  watches.remove(watch);
  EXPECT_FALSE(watches.contains(folder.text()));
  pumpFor(50ms);
  EXPECT_TRUE(sink.watches.empty());
}

TEST_F(DirectoryWatches, PathsThatCannotBeWatchedAreRefusedWithTheirName) {
  const std::string missing = folder.text() + "/nowhere";
  const std::string file = (folder.path() / "plain.txt").string();
  touch(file);
  for (const std::string& path : {missing, file}) {
    try {
      watches.create(path, true);
      ADD_FAILURE() << path;
    } catch (const InvalidDirectoryChangeException& error) {
      EXPECT_EQ(error.getMessage(),
                L"Subscribing to directory change notifications on " + plat::widenBytes(path) + L" failed.");
    }
  }
  EXPECT_EQ(watches.size(), 0u);
}

// Without a watcher thread nobody can let go of a watch, so the sweep must
// complete the removal itself instead of waiting for ever.
TEST_F(DirectoryWatches, SweepEndsWhenTheWatcherThreadIsNotRunning) {
  DirectoryChangeEvent* kept = watches.create(folder.text(), false);
  const std::string other = (folder.path() / "other").string();
  std::filesystem::create_directory(other);
  DirectoryChangeEvent* removed = watches.create(other, true);
  watches.stop();
  watches.remove(removed);
  watches.remove(kept);
  EXPECT_EQ(watches.size(), 0u);

  DirectoryChangeEventsImpl neverStarted;
  neverStarted.remove(neverStarted.create(folder.text(), false));
  EXPECT_FALSE(neverStarted.contains(folder.text()));
}

// A sink may end its own watch when it hears of a change, with or without a
// watcher thread, and look at the collection right after: the watch and its
// sinks outlive the fire that is calling them, and the sweep after it
// deletes the watch.
TEST_F(DirectoryWatches, SinkMayRemoveTheWatchThatIsCallingIt) {
  struct Unwatching : DirectoryChangeEventSink {
    DirectoryChangeEventsImpl& watches;
    std::string path;
    Unwatching(DirectoryChangeEventsImpl& w, std::string p) : watches(w), path(std::move(p)) {}
    void onDirectoryChange(DirectoryChangeEvent* watch) override {
      watch->removeEventSink(this);
      watches.remove(watch);
      (void)watches.contains(path);  // runs the sweep in the middle of the fire
    }
  };
  for (const bool watcherRunning : {true, false}) {
    SCOPED_TRACE(watcherRunning ? "watcher running" : "watcher stopped");
    if (!watcherRunning) {
      watches.stop();
    }
    Unwatching unwatching(watches, folder.text());
    DirectoryChangeEvent* watch = watches.create(folder.text(), false);
    watch->addEventSink(&unwatching);
    watch->addEventSink(&sink);
    watch->fire();
    EXPECT_EQ(sink.watches, std::vector<DirectoryChangeEvent*>{watch});  // the rest of the fire still ran
    EXPECT_FALSE(watches.contains(folder.text()));
    EXPECT_EQ(watches.size(), 0u);
    sink.watches.clear();
  }
}

TEST_F(DirectoryWatches, TheSweepEventCompletesPendingRemovals) {
  sweep.setPeriod(5);
  watches.create(folder.text(), false);
  auto& typed = static_cast<zelk::DynamicCollection<DirectoryChangeEvent>&>(watches);
  typed.remove(folder.text());
  ASSERT_TRUE(pumpUntil([&] { return watches.empty(); }));  // empty() alone does not sweep
}

// The watch's own sinks, without a watcher: told in subscription order; a
// sink unsubscribed and freed by an earlier one is not called, one
// subscribed during the fire waits for the next.
TEST(DirectoryWatch, SinksFollowTheListenerRules) {
  DirectoryChangeEventImpl watch("/nowhere");
  std::vector<std::string> journal;
  class Sink : public DirectoryChangeEventSink {
   public:
    Sink(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void onDirectoryChange(DirectoryChangeEvent*) override {
      journal_.push_back(name_);
      if (action) {
        action();
      }
    }
    std::function<void()> action;

   private:
    std::vector<std::string>& journal_;
    std::string name_;
  };
  Sink first(journal, "first");
  auto doomed = std::make_unique<Sink>(journal, "doomed");
  Sink last(journal, "last");
  Sink late(journal, "late");
  first.action = [&] {
    watch.removeEventSink(doomed.get());
    doomed.reset();
    watch.addEventSink(&late);
  };
  watch.addEventSink(&first);
  watch.addEventSink(doomed.get());
  watch.addEventSink(&last);
  watch.fire();
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "last"}));
  first.action = nullptr;
  watch.fire();
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "last", "first", "last", "late"}));
  for (Sink* sink : {&first, &last, &late}) {
    watch.removeEventSink(sink);
  }
  EXPECT_FALSE(watch.hasSubscribers());
}

}  // namespace
}  // namespace events::test
