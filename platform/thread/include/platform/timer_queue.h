#pragma once

// Timer queues: each queue owns one persistent thread that runs its timers'
// callbacks in deadline order. A periodic timer is rescheduled from its
// previous deadline (no drift); when a callback overran one or more periods,
// the missed ticks are skipped rather than run in a burst.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/api.h"

namespace plat {

class ZELK_EXPORT TimerQueue {
public:
    using TimerId = std::uint64_t;  // never 0, never reused within a queue
    using Callback = std::function<void()>;

    // A private queue; its thread starts at once.
    TimerQueue();
    // Deletes the queue: pending timers are dropped and a running callback is
    // waited for (unless the destructor runs inside one of its callbacks).
    ~TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // The process's default queue, created on first use.
    static TimerQueue& defaultQueue();

    // Runs callback after dueMs and then every periodMs (0: once). An
    // exception that escapes the callback is reported on stderr and the
    // timer goes on. Returns 0 for an empty callback.
    TimerId createTimer(Callback callback, std::uint32_t dueMs, std::uint32_t periodMs);
    // New due time and period for a live timer; false when unknown.
    bool changeTimer(TimerId id, std::uint32_t dueMs, std::uint32_t periodMs);
    // Ends the timer without waiting for a callback in progress.
    // False when the timer is unknown (ended, or a one-shot that has run).
    bool cancelTimer(TimerId id);
    // Ends the timer and waits until a callback of it in progress has
    // returned; called from that callback, it does not wait.
    bool deleteTimer(TimerId id);

    // True on this queue's own thread (inside one of its callbacks).
    bool isQueueThread() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;  // shared with the queue's thread
};

}  // namespace plat
