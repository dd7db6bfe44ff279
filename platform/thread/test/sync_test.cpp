/*
 * Checks threads, events, timers and the short lock against real time. Threads, events and timers
 * can all be passed to the same wait functions: a thread is signalled once it has ended, an event
 * while it is set, a timer when it expires. The tests differ mainly in whether a successful wait
 * uses up the signal. Many checks rest on sleeps and time-outs, with margins chosen so that a slow
 * wake does not look like a wrong one.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/event.h"
#include "platform/handle.h"
#include "platform/short_lock.h"
#include "platform/thread.h"
#include "platform/waitable_timer.h"
#include "test_support.h"

namespace plat {
namespace {

using test::Clock;
using test::msSince;

TEST(ThreadTest, IdsNameEndedHandleAndExitCode) {
    const ThreadId mainId = currentThreadId();
    EXPECT_NE(mainId, 0u);
    EXPECT_EQ(currentThreadId(), mainId);

    // Holds the thread inside its function, so the first wait has to time out and no exit code
    // exists yet.
    auto release = Event::create(Event::Reset::manual, false);
    std::atomic<ThreadId> seenId{0};
    // Linux limits a thread name to 15 characters and a terminating zero.
    char seenName[16] = {};
    auto thread = Thread::start(L"DeskServiceInput", [&] {
        seenId = currentThreadId();
        pthread_getname_np(pthread_self(), seenName, sizeof seenName);
        waitForSingleObject(*release, INFINITE);
        return 42u;
    });
    EXPECT_EQ(waitForSingleObject(*thread, 30), WAIT_TIMEOUT);
    EXPECT_FALSE(thread->exitCode().has_value());
    release->set();
    EXPECT_EQ(waitForSingleObject(*thread, 2000), WAIT_OBJECT_0);
    EXPECT_EQ(waitForSingleObject(*thread, 0), WAIT_OBJECT_0) << "the ended handle stays signalled";
    EXPECT_EQ(thread->exitCode(), 42u);
    EXPECT_EQ(seenId, thread->id());
    EXPECT_NE(thread->id(), mainId);
    // The 16 letters of the given name lose their last one.
    EXPECT_STREQ(seenName, "DeskServiceInpu");

    // An exception leaving the thread function ends only that thread, with a reserved exit code.
    // The return type is spelled out because a body that only throws would be deduced as void.
    auto failing = Thread::start(L"Failing", []() -> std::uint32_t { throw std::runtime_error("boom"); });
    ASSERT_TRUE(failing->join(2000));
    EXPECT_EQ(failing->exitCode(), THREAD_EXIT_EXCEPTION);
}

// Each thread has ended before the next starts, so an id handed out a second time would make the
// insert fail. The id travels back as the exit code.
TEST(ThreadTest, IdsAreUniqueAcrossThreads) {
    std::set<ThreadId> ids{currentThreadId()};
    for (int i = 0; i < 8; ++i) {
        auto thread = Thread::start(L"Id", [] { return currentThreadId(); });
        thread->join();
        EXPECT_TRUE(ids.insert(*thread->exitCode()).second);
    }
    // A thread not started through Thread gets its own id as well.
    std::thread plain([&] { EXPECT_TRUE(ids.insert(currentThreadId()).second); });
    plain.join();
}

// Two threads wait on one event; each set may let through just one of them.
TEST(EventTest, AutoResetWakesExactlyOneWaiterPerSet) {
    auto event = Event::create(Event::Reset::automatic, false);
    std::atomic<int> woken{0};
    auto waiter = [&] {
        return Thread::start(L"Waiter", [&] {
            if (waitForSingleObject(*event, 3000) == WAIT_OBJECT_0) {
                ++woken;
            }
            return 0u;
        });
    };
    auto first = waiter();
    auto second = waiter();
    // Gives both threads time to enter their wait before the first set.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event->set();
    // Leaves time for a second thread, wrongly woken, to show up in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(woken, 1);
    // The thread that woke has used up the signal, so the other needs a set of its own.
    EXPECT_FALSE(event->isSet());
    event->set();
    first->join();
    second->join();
    EXPECT_EQ(woken, 2);
}

TEST(EventTest, ManualResetReleasesEveryWaiterUntilReset) {
    auto event = Event::create(Event::Reset::manual, false);
    std::atomic<int> woken{0};
    std::vector<std::unique_ptr<Thread>> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.push_back(Thread::start(L"Waiter", [&] {
            // The comparison adds 1 for a wake and 0 for a time-out.
            woken += waitForSingleObject(*event, 3000) == WAIT_OBJECT_0;
            return 0u;
        }));
    }
    // It does not matter whether a thread is already waiting: the event stays set, so a late one
    // passes too.
    event->set();
    for (auto& waiter : waiters) {
        waiter->join();
    }
    EXPECT_EQ(woken, 3);
    EXPECT_EQ(waitForSingleObject(*event, 0), WAIT_OBJECT_0);
    event->reset();
    EXPECT_EQ(waitForSingleObject(*event, 10), WAIT_TIMEOUT);
}

TEST(EventTest, NamedEventIsCreatedOnceAndOpenedByName) {
    // Starts as true, so the first check proves that create wrote false.
    bool existed = true;
    auto created = Event::create(Event::Reset::automatic, false, L"StartPluginsNow", &existed);
    EXPECT_FALSE(existed);
    // Asks for another kind and a set state, but gets the existing object unchanged.
    auto again = Event::create(Event::Reset::manual, true, L"StartPluginsNow", &existed);
    EXPECT_TRUE(existed);
    EXPECT_EQ(again, created);
    EXPECT_EQ(again->resetKind(), Event::Reset::automatic) << "opening keeps the first creator's kind";
    EXPECT_EQ(Event::open(L"StartPluginsNow"), created);
    EXPECT_EQ(Event::open(L"startpluginsnow"), nullptr) << "names are case-sensitive";
    // These two pointers are the only lasting holders, since the results of open were temporary.
    // Looking up a name therefore does not keep its event alive.
    created.reset();
    again.reset();
    EXPECT_EQ(Event::open(L"StartPluginsNow"), nullptr) << "the name ends with its last holder";
}

TEST(MultiWaitTest, LowestSignalledIndexWinsAndAnEmptySetTimesOut) {
    auto a = Event::create(Event::Reset::manual, false);
    auto b = Event::create(Event::Reset::manual, true);
    auto c = Event::create(Event::Reset::manual, true);
    // The position in this array decides. With b and c set the answer is index 1, and after b is
    // reset it is 2.
    Waitable* objects[] = {a.get(), b.get(), c.get()};
    EXPECT_EQ(waitForMultipleObjects(objects, 0), WAIT_OBJECT_0 + 1);
    b->reset();
    EXPECT_EQ(waitForMultipleObjects(objects, 0), WAIT_OBJECT_0 + 2);
    c->reset();
    const auto start = Clock::now();
    EXPECT_EQ(waitForMultipleObjects(objects, 30), WAIT_TIMEOUT);
    // One millisecond of slack for rounding in the clocks.
    EXPECT_GE(msSince(start), 29.0);
    // With nothing to wait for, even an infinite wait returns at once.
    EXPECT_EQ(waitForMultipleObjects({}, INFINITE), WAIT_FAILED);
}

TEST(WaitableTimerTest, FiresFirstAfterDueThenEveryPeriodAutoResetting) {
    auto timer = WaitableTimer::create(L"Core SPI-Connection Timeout");
    // The period is long beside the due time, so a first signal at the due
    // time and one after a period stay apart even on a loaded machine.
    ASSERT_TRUE(timer->set(std::chrono::milliseconds(2), 150));
    // Taken after the timer was set, so the measured time can be slightly short; the lower bound
    // below allows 1 ms for that.
    const auto start = Clock::now();
    ASSERT_EQ(waitForSingleObject(*timer, 1000), WAIT_OBJECT_0);
    // Well above the 2 ms due time and well below the 150 ms period, so a timer that skipped the
    // first signal fails here.
    EXPECT_LT(msSince(start), 100.0);
    EXPECT_EQ(waitForSingleObject(*timer, 0), WAIT_TIMEOUT) << "a wake consumes the signal";
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(waitForSingleObject(*timer, 1000), WAIT_OBJECT_0);
    }
    const double elapsed = msSince(start);
    // One due time and three periods: 2 + 450 - 1 = 451 ms at least.
    EXPECT_GE(elapsed, 2 + 3 * 150 - 1.0);
    // Generous: a loaded machine wakes late, but a timer that is not periodic never comes at all.
    EXPECT_LT(elapsed, 2 + 3 * 150 + 250.0);

    // A late waiter gets one signal for several missed expirations.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // The 400 ms pause spans at least two periods, yet only one signal is waiting.
    EXPECT_EQ(waitForSingleObject(*timer, 0), WAIT_OBJECT_0);
    EXPECT_EQ(waitForSingleObject(*timer, 0), WAIT_TIMEOUT);
    timer->cancel();
    EXPECT_EQ(waitForSingleObject(*timer, 50), WAIT_TIMEOUT);
}

// Sections under the lock never overlap, however many threads want it; one
// that finds it held past its few tries sleeps, and the holder's release
// wakes it.
TEST(ShortLockTest, KeepsSectionsApartAndWakesAThreadThatSleptOnIt) {
    ShortLock lock;
    // A plain variable: only the lock keeps the increments from overwriting one another, and a
    // lost one would leave the total below 160000.
    long counted = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                const std::lock_guard<ShortLock> held(lock);
                ++counted;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counted, 8 * 20000);

    // Also a plain variable. It is written before unlock and read after the other thread has
    // locked, so the lock alone orders the two.
    bool released = false;
    std::atomic<bool> waiting{false};
    lock.lock();
    std::thread waiter([&] {
        // Set before the lock is tried, so the main thread knows the attempt is about to begin.
        waiting = true;
        const std::lock_guard<ShortLock> held(lock);
        EXPECT_TRUE(released);
    });
    while (!waiting)
        std::this_thread::yield();
    // Long enough for the waiter to use up its tries and go to sleep, so that the unlock has to
    // wake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    released = true;
    lock.unlock();
    waiter.join();
}

}  // namespace
}  // namespace plat
