#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/event.h"
#include "platform/timer_queue.h"
#include "test_support.h"

namespace plat {
namespace {

using test::Clock;
using test::msSince;

// Callback times in ms since `start`, recorded under a lock.
struct Ticks {
    Clock::time_point start = Clock::now();
    std::mutex mutex;
    std::vector<double> at;
    void record() {
        std::lock_guard lock(mutex);
        at.push_back(msSince(start));
    }
    std::vector<double> snapshot() {
        std::lock_guard lock(mutex);
        return at;
    }
};

TEST(TimerQueueTest, PeriodicTimerKeepsToItsScheduleWithoutDrift) {
    TimerQueue queue;
    Ticks ticks;
    auto done = Event::create(Event::Reset::manual, false);
    // Each callback takes 10 ms of a 20 ms period. Rescheduled from the
    // callback's end, the next tick would come 30 ms after the last one
    // started, every time; on its schedule it comes 20 ms after it, unless
    // the machine delivers that tick late (and a tick more than a period late
    // skips to the next deadline). A busy machine delays ticks by any amount,
    // but not each one later than the one before for ever: the timer runs
    // until two ticks came less than 25 ms apart, which a drifting schedule
    // never gives, and gives up after kMostTicks.
    constexpr std::size_t kTicks = 15;
    constexpr std::size_t kMostTicks = 250;
    constexpr double kOnSchedule = 25.0;
    auto id = queue.createTimer(
        [&] {
            ticks.record();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto at = ticks.snapshot();
            bool closeTicks = false;
            for (std::size_t i = 1; i < at.size(); ++i) {
                closeTicks = closeTicks || at[i] - at[i - 1] < kOnSchedule;
            }
            if ((at.size() >= kTicks && closeTicks) || at.size() >= kMostTicks) {
                done->set();
            }
        },
        10, 20);
    ASSERT_EQ(waitForSingleObject(*done, 30000), WAIT_OBJECT_0);
    queue.deleteTimer(id);
    const auto at = ticks.snapshot();
    ASSERT_GE(at.size(), kTicks);
    double closest = 1e9;
    for (std::size_t i = 0; i < at.size(); ++i) {
        // Late or skipped ticks only come later than their place on the grid.
        EXPECT_GE(at[i], 10 + 20.0 * static_cast<double>(i) - 1.0) << "tick " << i << " early";
        if (i > 0) {
            closest = std::min(closest, at[i] - at[i - 1]);
        }
    }
    EXPECT_LT(closest, kOnSchedule) << "the schedule drifts: no two of " << at.size() << " ticks came on schedule";
}

TEST(TimerQueueTest, AnOverrunSkipsMissedTicksInsteadOfBursting) {
    TimerQueue queue;
    Ticks ticks;
    auto id = queue.createTimer(
        [&] {
            ticks.record();
            if (ticks.snapshot().size() == 1) {
                std::this_thread::sleep_for(std::chrono::milliseconds(75));
            }
        },
        0, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    queue.deleteTimer(id);
    auto at = ticks.snapshot();
    ASSERT_GE(at.size(), 3u);
    EXPECT_GE(at[1], 75.0) << "the late tick runs once the overrun ends";
    // Catching up would run the three missed ticks back to back right behind
    // the overrun; the late tick may meet the next one on the grid, but no
    // three ticks come together.
    for (std::size_t i = 3; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 2], 5.0) << "ticks " << i - 2 << " to " << i << " came in a burst";
    }
    const auto inTime = std::count_if(at.begin(), at.end(), [](double t) { return t < 145.0; });
    EXPECT_LE(inTime, 6);
}

TEST(TimerQueueTest, OneShotRunsOnceOnTheQueueThread) {
    TimerQueue queue;
    std::atomic<int> runs{0};
    std::atomic<bool> onQueueThread{false};
    auto id = queue.createTimer(
        [&] {
            onQueueThread = queue.isQueueThread();
            ++runs;
        },
        5, 0);
    // A loaded machine runs the queue's thread late: wait for the first run,
    // then long enough for a wrong second one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (runs == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(onQueueThread);
    EXPECT_FALSE(queue.isQueueThread());
    EXPECT_FALSE(queue.cancelTimer(id)) << "a one-shot that has run is gone";
}

// A callback that signals when it starts and then takes `length` to finish.
struct SlowCallback {
    explicit SlowCallback(std::chrono::milliseconds length) : length(length) {}
    std::chrono::milliseconds length;
    std::shared_ptr<Event> entered = Event::create(Event::Reset::manual, false);
    std::atomic<bool> finished{false};
    std::atomic<int> runs{0};
    TimerQueue::Callback callback() {
        return [this] {
            ++runs;
            entered->set();
            std::this_thread::sleep_for(length);
            finished = true;
        };
    }
    bool waitEntered() { return waitForSingleObject(*entered, 2000) == WAIT_OBJECT_0; }
};

TEST(TimerQueueTest, CancelEndsATimerWithoutWaitingForItsCallback) {
    TimerQueue queue;
    SlowCallback slow(std::chrono::milliseconds(100));
    auto id = queue.createTimer(slow.callback(), 0, 10);
    ASSERT_TRUE(slow.waitEntered());
    EXPECT_TRUE(queue.cancelTimer(id));
    EXPECT_FALSE(slow.finished) << "cancel waited for the callback";
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(slow.runs, 1);
}

TEST(TimerQueueTest, DeleteWaitsForTheRunningCallback) {
    TimerQueue queue;
    SlowCallback slow(std::chrono::milliseconds(50));
    auto id = queue.createTimer(slow.callback(), 0, 10);
    ASSERT_TRUE(slow.waitEntered());
    EXPECT_TRUE(queue.deleteTimer(id));
    EXPECT_TRUE(slow.finished);
}

TEST(TimerQueueTest, DeleteFromInsideItsOwnCallbackDoesNotWait) {
    TimerQueue queue;
    std::atomic<int> runs{0};
    auto deleted = Event::create(Event::Reset::manual, false);
    TimerQueue::TimerId id = 0;
    std::mutex idMutex;
    {
        std::lock_guard lock(idMutex);
        id = queue.createTimer(
            [&] {
                ++runs;
                std::lock_guard inner(idMutex);
                if (queue.deleteTimer(id)) {
                    deleted->set();
                }
            },
            0, 5);
    }
    ASSERT_EQ(waitForSingleObject(*deleted, 2000), WAIT_OBJECT_0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(runs, 1);
}

TEST(TimerQueueTest, DeletingTheQueueWaitsForItsCallbackAndDropsPendingTimers) {
    auto queue = std::make_unique<TimerQueue>();
    SlowCallback slow(std::chrono::milliseconds(50));
    std::atomic<int> laterRuns{0};
    queue->createTimer(slow.callback(), 0, 0);
    queue->createTimer([&] { ++laterRuns; }, 40, 0);
    ASSERT_TRUE(slow.waitEntered());
    queue.reset();
    EXPECT_TRUE(slow.finished);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(laterRuns, 0);
}

TEST(TimerQueueTest, AThrowingCallbackDoesNotEndTheTimerOrTheQueue) {
    TimerQueue queue;
    std::atomic<int> runs{0};
    auto again = Event::create(Event::Reset::manual, false);
    auto id = queue.createTimer(
        [&] {
            if (++runs == 1) {
                throw std::runtime_error("sampler failed");
            }
            again->set();
        },
        0, 5);
    EXPECT_EQ(waitForSingleObject(*again, 2000), WAIT_OBJECT_0);
    queue.deleteTimer(id);
    EXPECT_EQ(queue.createTimer({}, 0, 0), 0u);
}

TEST(TimerQueueTest, DefaultQueueIsOneSharedQueue) {
    TimerQueue& queue = TimerQueue::defaultQueue();
    EXPECT_EQ(&queue, &TimerQueue::defaultQueue());
    auto fired = Event::create(Event::Reset::manual, false);
    queue.createTimer([&] { fired->set(); }, 1, 0);
    EXPECT_EQ(waitForSingleObject(*fired, 2000), WAIT_OBJECT_0);
}

TEST(TimerQueueTest, ChangeTimerReschedules) {
    TimerQueue queue;
    Ticks ticks;
    auto id = queue.createTimer([&] { ticks.record(); }, 1000, 0);
    EXPECT_TRUE(queue.changeTimer(id, 10, 0));
    // Without the change it would come after a second; a busy machine may
    // make it late, never that late.
    const auto start = std::chrono::steady_clock::now();
    while (ticks.snapshot().empty() && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(900)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto at = ticks.snapshot();
    ASSERT_EQ(at.size(), 1u);
    EXPECT_LT(at[0], 600.0);
    EXPECT_FALSE(queue.changeTimer(id, 10, 0));
}

}  // namespace
}  // namespace plat
