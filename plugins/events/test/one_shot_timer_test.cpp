// One-shot timers under a clock the test moves by hand, and once under the
// real polling timer event.

#include <gtest/gtest.h>

#include <map>

#include "OneTimeTimerEventsImpl.h"
#include "TestSupport.h"
#include "TimerEventImpl.h"

namespace events::test {
namespace {

class RecordingTimeoutSink : public OneTimeTimerEventSink {
 public:
  explicit RecordingTimeoutSink(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
  void onTimeout(OneTimeTimerEvent* timer) override {
    ++calls;
    if (journal_ != nullptr) {
      journal_->push_back(timer->getName());
    }
    if (action) {
      action(timer);
    }
  }
  int calls = 0;
  std::function<void(OneTimeTimerEvent*)> action;

 private:
  std::vector<std::string>* journal_;
};

class OneShotTimers : public ::testing::Test {
 protected:
  OneShotTimers() {
    timers.setClock({[this] { return microseconds; }, 1'000'000});
  }
  void advanceMs(double ms) { microseconds += static_cast<std::int64_t>(ms * 1000.0); }

  std::int64_t microseconds = 5'000'000;
  OneTimeTimerEventsImpl timers;
};

// Expires at the first check when strictly more than the timeout has
// passed, counted in whole milliseconds.
TEST_F(OneShotTimers, ExpiresOnceStrictlyAfterTheTimeout) {
  struct Case {
    std::uint32_t timeout;
    double elapsedMs;
    bool expires;
  };
  for (const Case& c : {Case{0, 0.9, false}, Case{0, 1.0, true}, Case{100, 100.9, false}, Case{100, 101.0, true},
                        Case{100, 150.0, true}, Case{4294967295u, 1e9, false}}) {
    RecordingTimeoutSink sink;
    OneTimeTimerEvent* timer = timers.create(&sink, true);
    timer->start(c.timeout);
    advanceMs(c.elapsedMs);
    timers.checkTimers();
    timers.checkTimers();
    EXPECT_EQ(sink.calls, c.expires ? 1 : 0) << c.timeout << " after " << c.elapsedMs;
    timers.remove(timer->getName());
  }
}

TEST_F(OneShotTimers, DueTimersAreToldInOrderAndDeletedUnlessKept) {
  std::vector<std::string> journal;
  RecordingTimeoutSink sink(&journal);
  OneTimeTimerEvent* dropped = timers.create(&sink, false);
  OneTimeTimerEvent* kept = timers.create(&sink, true);
  const std::string droppedName = dropped->getName();
  const std::string keptName = kept->getName();
  EXPECT_NE(droppedName, keptName);  // made at one counter value, still distinct
  kept->start(10);
  dropped->start(10);

  advanceMs(11);
  timers.checkTimers();
  EXPECT_EQ(journal, (std::vector<std::string>{droppedName, keptName}));
  EXPECT_FALSE(timers.contains(droppedName));
  ASSERT_TRUE(timers.contains(keptName));

  kept->start(5);
  advanceMs(6);
  timers.checkTimers();
  EXPECT_EQ(sink.calls, 3);
  EXPECT_TRUE(timers.contains(keptName));
}

TEST_F(OneShotTimers, SinksThatStopCreateOrStopOthersDuringACheck) {
  RecordingTimeoutSink quiet;
  RecordingTimeoutSink busy;
  OneTimeTimerEvent* first = timers.create(&busy, false);
  OneTimeTimerEvent* victim = timers.create(&quiet, false);
  const std::string victimName = victim->getName();
  OneTimeTimerEvent* created = nullptr;
  busy.action = [&](OneTimeTimerEvent* self) {
    victim->stop();  // deleted at once and skipped by this check
    self->stop();    // deleted once, by its own stop
    created = timers.create(&quiet, false);
    created->start(0);
  };
  first->start(0);
  victim->start(0);

  advanceMs(2);
  timers.checkTimers();
  EXPECT_EQ(busy.calls, 1);
  EXPECT_EQ(quiet.calls, 0);
  EXPECT_FALSE(timers.contains(victimName));
  EXPECT_EQ(timers.size(), 1u);  // the new timer waits for the next check

  advanceMs(2);
  timers.checkTimers();
  EXPECT_EQ(quiet.calls, 1);
  EXPECT_TRUE(timers.empty());
}

TEST_F(OneShotTimers, StopOnAnIdleTimerDeletesItUnlessKept) {
  RecordingTimeoutSink sink;
  OneTimeTimerEvent* dropped = timers.create(&sink, false);
  OneTimeTimerEvent* kept = timers.create(&sink, true);
  const std::string keptName = kept->getName();
  dropped->stop();
  kept->stop();
  EXPECT_EQ(timers.size(), 1u);
  EXPECT_TRUE(timers.contains(keptName));

  // A timer of the generic create has no sink and no owner: harmless.
  OneTimeTimerEvent* bare = timers.create(std::string("bare"));
  bare->start(0);
  advanceMs(5);
  timers.checkTimers();
  bare->stop();
  EXPECT_TRUE(timers.contains("bare"));
  EXPECT_EQ(sink.calls, 0);
}

TEST(OneShotTimersPolled, ExpireOnceOnTheMainThreadUnderThePollingEvent) {
  TimerEventImpl polling("OneTimeTimerEvents");
  polling.setPeriod(5);
  OneTimeTimerEventsImpl timers;
  timers.bind(polling);
  RecordingTimeoutSink sink;
  plat::ThreadId thread = 0;
  sink.action = [&](OneTimeTimerEvent*) { thread = plat::currentThreadId(); };
  timers.create(&sink, false)->start(20);

  EXPECT_TRUE(timers.polling());
  ASSERT_TRUE(pumpUntil([&] { return sink.calls == 1; }));
  EXPECT_EQ(thread, plat::currentThreadId());
  pumpFor(40ms);
  EXPECT_EQ(sink.calls, 1);
  EXPECT_TRUE(timers.empty());
  // Nothing runs: the polling event is not followed, and its timer stands still.
  EXPECT_FALSE(timers.polling());
  EXPECT_FALSE(polling.ticking());
  timers.create(&sink, true)->start(10);
  EXPECT_TRUE(polling.ticking());
  ASSERT_TRUE(pumpUntil([&] { return sink.calls == 2; }));
  timers.unbind();
}

}  // namespace
}  // namespace events::test
