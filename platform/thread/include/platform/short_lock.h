#pragma once

// The lock of sections a few dozen instructions long that are entered
// millions of times: the attribute store's and the name table's (twice for
// every attribute a large model's start makes, once for every one freed),
// a thread's message queue (every post, take and dispatch). Taken and given
// back inline, with one atomic operation each while nobody else wants it,
// where a std::mutex costs two calls into the C library and several times
// the instructions. A thread that finds it taken tries a few times more,
// then sleeps on the word until the holder wakes it, so a holder preempted
// on a loaded machine costs the others no spinning.

#include <atomic>
#include <cstdint>

namespace plat {

class ShortLock {
public:
    void lock() {
        std::uint32_t expected = kFree;
        if (!state_.compare_exchange_strong(expected, kTaken, std::memory_order_acquire, std::memory_order_relaxed)) {
            waitForIt();
        }
    }
    void unlock() {
        if (state_.exchange(kFree, std::memory_order_release) == kWaitedFor) {
            state_.notify_one();
        }
    }

private:
    static constexpr std::uint32_t kFree = 0;
    static constexpr std::uint32_t kTaken = 1;
    // Taken, and a thread may sleep on it: the holder wakes one as it leaves.
    static constexpr std::uint32_t kWaitedFor = 2;
    static constexpr int kTries = 100;

    [[gnu::noinline]] void waitForIt() {
        for (int i = 0; i < kTries; ++i) {
            std::uint32_t expected = kFree;
            if (state_.load(std::memory_order_relaxed) == kFree &&
                state_.compare_exchange_weak(expected, kTaken, std::memory_order_acquire, std::memory_order_relaxed)) {
                return;
            }
        }
        // Whoever takes it from here on marks it waited for, since others may be
        // asleep behind it.
        while (state_.exchange(kWaitedFor, std::memory_order_acquire) != kFree) {
            state_.wait(kWaitedFor, std::memory_order_relaxed);
        }
    }

    std::atomic<std::uint32_t> state_{kFree};
};

}  // namespace plat
