// Standard and timer events: subscription, the fire and its re-entrancy, the
// crossing to the main thread, delayed fires and periodic ticks.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "StandardEventImpl.h"
#include "TestSupport.h"
#include "TimerEventImpl.h"
#include "platform/message_queue.h"

namespace events::test {
namespace {

TEST(StandardEvent, CallsSinksInSubscriptionOrderOncePerSubscription) {
  std::vector<std::string> journal;
  RecordingSink first(&journal, "first");
  RecordingSink second(&journal, "second");
  RecordingSink originator;
  StandardEventImpl event("Jump");
  event.addEventSink(&first);
  event.addEventSink(&second);
  event.addEventSink(&first);

  event.fire(&originator);
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "first"}));
  EXPECT_EQ(first.originators, (std::vector<EventSink*>{&originator, &originator}));

  journal.clear();
  event.removeEventSink(&first);
  event.removeEventSink(&second);
  event.removeEventSink(&second);  // not subscribed any more: changes nothing
  event.fire(nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
}

// A sink removed by an earlier sink of the same fire is not called: its
// owner may already have destroyed it.
TEST(StandardEvent, SinkRemovedDuringFireIsNotCalled) {
  StandardEventImpl event("Jump");
  RecordingSink remover;
  auto doomed = std::make_unique<RecordingSink>();
  RecordingSink last;
  event.addEventSink(&remover);
  event.addEventSink(doomed.get());
  event.addEventSink(&last);
  remover.action = [&] {
    event.removeEventSink(doomed.get());
    doomed.reset();
  };

  event.fire(nullptr);
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(last.calls(), 1u);
  remover.action = nullptr;
  event.fire(nullptr);
  EXPECT_EQ(remover.calls(), 2u);
  EXPECT_EQ(last.calls(), 2u);
}

TEST(StandardEvent, SinkAddedDuringFireWaitsForTheNextFireAndNestedFiresWork) {
  StandardEventImpl event("Jump");
  RecordingSink outer;
  RecordingSink added;
  event.addEventSink(&outer);
  bool nested = false;
  outer.action = [&] {
    if (!nested) {
      nested = true;
      event.addEventSink(&added);
      event.fire(nullptr);  // nested: sees the sink added just now
    }
  };

  event.fire(nullptr);
  EXPECT_EQ(outer.calls(), 2u);
  EXPECT_EQ(added.calls(), 1u);
  event.fire(nullptr);
  EXPECT_EQ(added.calls(), 2u);
}

TEST(StandardEvent, FireAsyncFromAnotherThreadArrivesOnTheMainThread) {
  StandardEventImpl event("Jump");
  RecordingSink sink;
  RecordingSink originator;
  event.addEventSink(&sink);

  event.fireAsync(&originator);
  EXPECT_EQ(sink.calls(), 0u);  // not before the main loop runs
  std::thread([&] { event.fireAsync(&originator); }).join();

  ASSERT_TRUE(pumpUntil([&] { return sink.calls() == 2; }));
  EXPECT_EQ(sink.originators, (std::vector<EventSink*>{&originator, &originator}));
  EXPECT_EQ(sink.threads, (std::vector<plat::ThreadId>(2, plat::currentThreadId())));
}

TEST(StandardEvent, DelayedFireArrivesAndACancelledOneDoesNot) {
  StandardEventImpl event("Jump");
  RecordingSink sink;
  RecordingSink originator;
  event.addEventSink(&sink);

  const DelayedFireHandle cancelled = event.fireDelayed(&originator, 40);
  const DelayedFireHandle delivered = event.fireDelayed(&originator, 0);
  ASSERT_NE(cancelled, 0u);
  ASSERT_NE(delivered, cancelled);
  event.cancelDelayedFire(cancelled);

  ASSERT_TRUE(pumpUntil([&] { return sink.calls() == 1; }));
  EXPECT_EQ(sink.originators.front(), &originator);
  EXPECT_EQ(sink.threads.front(), plat::currentThreadId());
  pumpFor(120ms);
  EXPECT_EQ(sink.calls(), 1u);
  event.cancelDelayedFire(delivered);  // already delivered: nothing happens
  event.cancelDelayedFire(12345);
}

// Cancels racing their callbacks, and events destroyed with fires coming
// due or queued: every record is settled once and nothing reaches a
// destroyed event (the sanitizer watches).
TEST(StandardEvent, CancelsAndDestructionRacingDelayedFiresAreSafe) {
  RecordingSink sink;
  for (int round = 0; round < 50; ++round) {
    auto event = std::make_unique<StandardEventImpl>("Jump");
    event->addEventSink(&sink);
    for (int i = 0; i < 4; ++i) {
      event->cancelDelayedFire(event->fireDelayed(nullptr, 0));
      event->fireDelayed(nullptr, static_cast<std::uint32_t>(i));
    }
    event->fireAsync(nullptr);
    event.reset();
  }
  pumpFor(50ms);
  EXPECT_EQ(sink.calls(), 0u);
}

TEST(TimerEvent, TicksOnTheMainThreadWhileSubscribedWithNullOriginator) {
  TimerEventImpl timer("10ms");
  timer.setPeriod(10);
  RecordingSink sink;
  pumpFor(0ms);
  std::this_thread::sleep_for(40ms);
  EXPECT_EQ(plat::queuedMessageCount(), 0u);  // ticks without subscribers queue nothing
  timer.addEventSink(&sink);

  ASSERT_TRUE(pumpUntil([&] { return sink.calls() >= 3; }));
  for (std::size_t i = 0; i < sink.calls(); ++i) {
    EXPECT_EQ(sink.originators[i], nullptr);
    EXPECT_EQ(sink.threads[i], plat::currentThreadId());
  }

  timer.removeEventSink(&sink);
  pumpFor(30ms);  // ticks already queued drain
  const std::size_t settled = sink.calls();
  pumpFor(60ms);
  EXPECT_EQ(sink.calls(), settled);
}

// The platform timer runs only while somebody follows the event, so an
// event nobody follows wakes nothing; a period given while nobody follows
// holds for the next subscription. Period 0 still ticks once at once.
TEST(TimerEvent, TheTimerRunsOnlyWhileSubscribed) {
  TimerEventImpl timer("10ms");
  EXPECT_FALSE(timer.ticking());
  timer.setPeriod(10);
  EXPECT_FALSE(timer.ticking());
  RecordingSink first;
  RecordingSink second;
  timer.addEventSink(&first);
  timer.addEventSink(&second);
  EXPECT_TRUE(timer.ticking());
  timer.removeEventSink(&first);
  EXPECT_TRUE(timer.ticking());
  ASSERT_TRUE(pumpUntil([&] { return second.calls() >= 2; }));
  timer.removeEventSink(&second);
  EXPECT_FALSE(timer.ticking());

  timer.setPeriod(5);
  EXPECT_FALSE(timer.ticking());
  timer.addEventSink(&first);
  EXPECT_TRUE(timer.ticking());
  ASSERT_TRUE(pumpUntil([&] { return first.calls() >= 2; }));
  timer.removeEventSink(&first);

  TimerEventImpl once("once");
  once.setPeriod(0);
  EXPECT_TRUE(once.ticking());
}

TEST(TimerEvent, SetPeriodRestartsTheTimerFromTheCall) {
  TimerEventImpl timer("slow");
  timer.setPeriod(10);
  RecordingSink sink;
  timer.addEventSink(&sink);
  ASSERT_TRUE(pumpUntil([&] { return sink.calls() >= 1; }));

  timer.setPeriod(1000);
  pumpFor(20ms);  // a tick queued before the change may still arrive
  const std::size_t before = sink.calls();
  pumpFor(200ms);
  EXPECT_EQ(sink.calls(), before);
}

TEST(TimerEvent, DestroyedWhileTickingReachesNothing) {
  RecordingSink sink;
  for (int round = 0; round < 20; ++round) {
    auto timer = std::make_unique<TimerEventImpl>("1ms");
    timer->addEventSink(&sink);
    timer->setPeriod(1);
    std::this_thread::sleep_for(3ms);
    timer.reset();
  }
  pumpFor(30ms);
  EXPECT_EQ(sink.calls(), 0u);
}

}  // namespace
}  // namespace events::test
