/*
 * Runs callbacks at chosen times on one thread that belongs to the queue. Callers change the timer
 * map under the mutex and push a deadline onto a heap; the queue thread sleeps until the earliest
 * live deadline, then calls back with the mutex released. Changing or removing a timer leaves its
 * old heap entry behind, and that entry is dropped once it reaches the top. Stopping sets a flag,
 * wakes the thread and joins it, or detaches it when the queue is destroyed from one of its own
 * callbacks.
 */
#include "platform/timer_queue.h"

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <queue>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/thread.h"

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

struct Timer {
    std::shared_ptr<TimerQueue::Callback> callback;
    Clock::time_point due;
    std::chrono::milliseconds period{0};
    std::uint64_t generation = 0;  // bumped on change, so stale heap entries are skipped
};

// Ordered by deadline through std::greater, which turns the priority queue into a min-heap with
// the earliest due time on top.
struct HeapEntry {
    Clock::time_point due;
    TimerQueue::TimerId id;
    std::uint64_t generation;
    bool operator>(const HeapEntry& other) const { return due > other.due; }
};

// The next deadline of a periodic timer: one period after the previous
// deadline, skipping whole periods that have already passed.
Clock::time_point nextDeadline(Clock::time_point due, std::chrono::milliseconds period, Clock::time_point now) {
    // The period must be above zero, since it is a divisor below; run() checks this before
    // calling.
    due += period;
    if (due <= now) {
        // The + 1 keeps the result strictly later than now. With due 100, period 30 and now 175,
        // the first step gives 130, missed is 45 / 30 + 1 = 2, and the next deadline is 190, still
        // on the original grid.
        auto missed = (now - due) / period + 1;
        due += missed * period;
    }
    return due;
}

// An exception must not end the queue's thread (and with it the process):
// it is reported and the timer stays scheduled.
void runCallback(const TimerQueue::Callback& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "timer callback failed: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "timer callback failed with an unknown exception\n");
    }
}

}  // namespace

struct TimerQueue::Impl {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable callbackDone;
    std::unordered_map<TimerId, Timer> timers;
    std::priority_queue<HeapEntry, std::vector<HeapEntry>, std::greater<>> heap;
    TimerId nextId = 1;
    // Id of the timer whose callback is executing, 0 between callbacks; deleteTimer waits on it.
    TimerId running = 0;
    bool stopping = false;
    std::thread::id threadId;
    std::thread thread;

    void schedule(TimerId id, Timer& timer) { heap.push(HeapEntry{timer.due, id, timer.generation}); }
    void run();
    // Pops stale entries; true when the top is a live timer.
    bool liveTop();
};

bool TimerQueue::Impl::liveTop() {
    while (!heap.empty()) {
        const HeapEntry& top = heap.top();
        auto it = timers.find(top.id);
        // Ids are not reused, so an entry of an erased timer finds nothing, and one from before a
        // changeTimer fails the generation test.
        if (it != timers.end() && it->second.generation == top.generation) {
            return true;
        }
        heap.pop();
    }
    return false;
}

void TimerQueue::Impl::run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (!liveTop()) {
            // Each wake-up goes back to the loop head, so a spurious one, a stop or a newly pushed
            // earlier deadline is all handled by looking again.
            wake.wait(lock);
            continue;
        }
        // A copy, because other threads may push to the heap while the wait below has the mutex
        // released.
        HeapEntry top = heap.top();
        auto now = Clock::now();
        if (top.due > now) {
            wake.wait_until(lock, top.due);
            continue;
        }
        heap.pop();
        Timer& timer = timers.at(top.id);
        // Shares ownership, so the callable outlives the erase below or a cancelTimer made while
        // it runs.
        auto callback = timer.callback;
        if (timer.period.count() > 0) {
            // Rescheduled before the call, so the callback can change or cancel its own timer. The
            // generation stays as it is because the entry just popped was the live one.
            timer.due = nextDeadline(timer.due, timer.period, now);
            schedule(top.id, timer);
        } else {
            timers.erase(top.id);
        }
        running = top.id;
        lock.unlock();
        runCallback(*callback);
        // If the timer is gone, this destroys the callable without the mutex held and before
        // running is cleared, so a deleteTimer that waited returns after its captures are
        // released.
        callback.reset();
        lock.lock();
        running = 0;
        callbackDone.notify_all();
    }
}

TimerQueue::TimerQueue() : impl_(std::make_shared<Impl>()) {
    // The new thread blocks on this mutex in run() until threadId is stored, so a callback that
    // calls isQueueThread sees the final value.
    std::lock_guard lock(impl_->mutex);
    impl_->thread = std::thread([impl = impl_] {
        setCurrentThreadName(L"TimerQueue");
        impl->run();
    });
    impl_->threadId = impl_->thread.get_id();
}

TimerQueue::~TimerQueue() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        impl_->timers.clear();
        impl_->wake.notify_all();
    }
    // A thread cannot join itself; after the detach, run() returns from the callback, sees
    // stopping and ends.
    if (isQueueThread()) {
        impl_->thread.detach();  // the thread holds its own reference to impl_
    } else {
        impl_->thread.join();
    }
}

TimerQueue& TimerQueue::defaultQueue() {
    // Never destroyed: callbacks may still be due while the process exits.
    static auto* queue = new TimerQueue;
    return *queue;
}

TimerQueue::TimerId TimerQueue::createTimer(Callback callback, std::uint32_t dueMs, std::uint32_t periodMs) {
    if (!callback) {
        return 0;
    }
    std::lock_guard lock(impl_->mutex);
    TimerId id = impl_->nextId++;
    Timer& timer = impl_->timers[id];
    timer.callback = std::make_shared<Callback>(std::move(callback));
    timer.due = Clock::now() + std::chrono::milliseconds(dueMs);
    timer.period = std::chrono::milliseconds(periodMs);
    impl_->schedule(id, timer);
    impl_->wake.notify_all();
    return id;
}

bool TimerQueue::changeTimer(TimerId id, std::uint32_t dueMs, std::uint32_t periodMs) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->timers.find(id);
    if (it == impl_->timers.end()) {
        return false;
    }
    Timer& timer = it->second;
    timer.due = Clock::now() + std::chrono::milliseconds(dueMs);
    timer.period = std::chrono::milliseconds(periodMs);
    ++timer.generation;
    impl_->schedule(id, timer);
    impl_->wake.notify_all();
    return true;
}

// Does not wait: a callback already under way may still be running on return. A one-shot timer
// leaves the map before its callback starts, so cancelling it by then gives false.
bool TimerQueue::cancelTimer(TimerId id) {
    std::lock_guard lock(impl_->mutex);
    return impl_->timers.erase(id) > 0;
}

bool TimerQueue::deleteTimer(TimerId id) {
    std::unique_lock lock(impl_->mutex);
    bool known = impl_->timers.erase(id) > 0 || impl_->running == id;
    // From inside a callback the wait would block the very thread that has to clear running, so it
    // is left out there.
    if (!isQueueThread()) {
        impl_->callbackDone.wait(lock, [&] { return impl_->running != id; });
    }
    return known;
}

bool TimerQueue::isQueueThread() const { return std::this_thread::get_id() == impl_->threadId; }

}  // namespace plat
