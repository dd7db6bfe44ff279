#pragma once

// The per-thread queue behind message_queue.h and window.h. One eventfd wakes
// the owner thread. Before it blocks, the owner records under the queue's lock
// what may wake it (posts, or only sent calls and answers); a poster writes
// the eventfd only when the sleeper waits for what it queued, and after the
// lock is released. A thread waiting for the answer to its own send is thus
// not woken by posts, and a thread that is awake costs its posters no system
// call.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/handle.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/short_lock.h"
#include "platform/window.h"
#include "wait_support.h"

namespace plat::detail {

// Class data lives for the whole process: a queued message keeps a plain
// pointer to it so its discard hook can still be found after the window
// (or the class's registration) is gone.
struct WindowClassInfo {
    std::wstring name;
    WindowProc proc = nullptr;
    // Cleared by unregisterClass: the hook may live in a library that is
    // about to be unloaded.
    std::atomic<DiscardHook> discard{nullptr};
};

struct QueuedMsg {
    Msg msg;
    const WindowClassInfo* windowClass = nullptr;
};

class ThreadQueue;

// A send in flight. Lives on the sender's stack; `done` and `result` are
// guarded by the sender queue's mutex.
struct SentCall {
    Msg msg;
    std::shared_ptr<ThreadQueue> sender;
    std::intptr_t result = 0;
    bool done = false;
};

struct WindowTimer {
    Hwnd hwnd = 0;
    std::uintptr_t id = 0;
    std::chrono::milliseconds period{0};
    Clock::time_point due;
};

// A window of the table (window_table.cpp); queues know their own windows'
// entries so posts and dispatches on the owner thread skip the global table.
struct WindowEntry;

struct PollSource {
    PollSourceId id = 0;
    int fd = -1;
    WaitDirection direction = WaitDirection::readable;
    // Shared, so a pump that removes its own source runs to its end.
    std::shared_ptr<const std::function<void()>> pump;
};

class ThreadQueue : public std::enable_shared_from_this<ThreadQueue> {
public:
    explicit ThreadQueue(ThreadId owner);

    ThreadId owner() const { return owner_; }

    // Any thread. A message for a window this queue does not (or no longer)
    // own is refused as gone. *position (when given) gets the queue's
    // accepted count after this post.
    PostResult post(const QueuedMsg& queued, std::uint64_t* position = nullptr);
    // A wake-up a post owed while its poster held wake-ups back
    // (wake_hold.h): wakes the owner when it still sleeps for posts and
    // messages wait (any thread).
    void wakeForHeldPosts();
    // Owner thread, for a window ownWindow found: the same without looking
    // the window up again (only the owner thread forgets its windows).
    PostResult postToOwnWindow(const QueuedMsg& queued);
    // Posts this queue has accepted so far; readable from any thread.
    std::uint64_t acceptedCount() const { return accepted_.value.load(std::memory_order_acquire); }
    void requestQuit(std::int32_t code);
    // False when the queue has closed (its thread ended).
    bool enqueueSend(SentCall* call);
    // Marks a send of this queue's thread answered and wakes it.
    void answer(SentCall* call, std::intptr_t result);
    // Runs every waiting send (owner thread). A send queued after the look
    // is found by the next one: its sender wakes this thread before it
    // sleeps again.
    void serveSends() {
        if (sendsWaiting_.load(std::memory_order_acquire)) {
            serveWaitingSends();
        }
    }
    // Whether a send of this queue's thread has its answer.
    bool answered(const SentCall& call);

    // Takes (or with remove false, reads) the next message: posted, quit,
    // then due timers.
    bool take(Msg& out, bool remove);

    enum class Readiness { input, sends, asleep };
    // Owner thread, just before it blocks: "input" when queued input of the
    // wake mask is there, "sends" when sent calls wait to be served, else
    // "asleep": the thread is marked as waiting for that mask (sent calls and
    // timer changes always wake it) and *nextTimer is set to the earliest
    // timer deadline when timers count. Call awake() once the wait ends.
    Readiness prepareToSleep(std::uint32_t wakeMask, Deadline* nextTimer);
    // Like prepareToSleep for a thread that waits only for the answer to its
    // send: false (not asleep) when it is there or sends wait to be served.
    bool prepareToSleepForAnswer(const SentCall& call);
    void awake() { sleepMask_.store(0, std::memory_order_relaxed); }
    // The descriptor that becomes readable when the sleeping owner is woken.
    int wakeFd() const { return wakeFd_.get(); }
    // Blocks until woken (no time-out) and consumes the wake-up.
    void blockUntilWoken();
    // A wake-up that poll() reported: it is consumed by consumeReportedWake
    // before the owner sleeps again, so the read costs the work the owner
    // was woken for nothing.
    void noteReportedWake() { wakeReported_ = true; }
    bool wakeUnread() const { return wakeReported_; }
    void consumeReportedWake() {
        if (wakeReported_) {
            blockUntilWoken();
        }
    }

    // Whether queued input of the mask is there now (owner thread).
    bool hasInput(std::uint32_t wakeMask);
    std::size_t postedCount();

    void setTimer(Hwnd hwnd, std::uintptr_t id, std::chrono::milliseconds period);
    bool killTimer(Hwnd hwnd, std::uintptr_t id);

    // Owner thread: a window of this thread, from its creation on.
    void addWindow(Hwnd hwnd, WindowEntry* entry);
    // Owner thread: the entry of a window of this thread, null for any other
    // (read without the lock; only the owner changes the set).
    WindowEntry* ownWindow(Hwnd hwnd) const {
        return hwnd == lastWindow_ && hwnd != 0 ? lastEntry_ : findOwnWindow(hwnd);
    }
    // Forgets a destroyed window: its timers and queued messages are dropped
    // and later posts to it are refused.
    void forgetWindow(Hwnd hwnd);

    // Thread end: refuses further posts and sends, answers waiting senders
    // with 0 and discards what is queued.
    void close();

    // Owner thread only.
    std::vector<PollSource> sources;
    void pumpSources();

private:
    static constexpr std::uint32_t kWakeForPosts = 1;
    static constexpr std::uint32_t kWakeForSends = 2;

    // Under the lock: whether the sleeper waits for one of the reasons; it is
    // then marked awake, and the caller wakes it after unlocking.
    void serveWaitingSends();
    WindowEntry* findOwnWindow(Hwnd hwnd) const;
    bool claimWakeLocked(std::uint32_t reasons);
    // Appends the message. A sleeper waiting for posts is woken by the
    // caller after unlocking (wakeOwner), or, when the calling thread holds
    // its wake-ups back, left asleep and marked for a later wake (wakeHeld).
    PostResult appendLocked(const QueuedMsg& queued, bool& wakeOwner, bool& wakeHeld, std::uint64_t* position);
    void wake();
    Readiness readinessLocked(std::uint32_t wakeMask, Deadline* nextTimer);

    const ThreadId owner_;
    // Held for a few dozen instructions at a time (a post, a take, a look at
    // what is ready), never across a call out.
    ShortLock mutex_;
    std::deque<QueuedMsg> posted_;
    // Written under mutex_, read by any thread: on a cache line of its own,
    // away from what the owner thread writes while it takes messages.
    struct alignas(64) AcceptedCount {
        std::atomic<std::uint64_t> value{0};
    } accepted_;
    std::deque<SentCall*> sends_;
    std::atomic<bool> sendsWaiting_{false};
    std::vector<WindowTimer> timers_;
    std::unordered_map<Hwnd, WindowEntry*> windows_;
    // The window ownWindow found last (owner thread only): a burst of posts
    // and dispatches usually names one window.
    mutable Hwnd lastWindow_ = 0;
    mutable WindowEntry* lastEntry_ = nullptr;
    bool closed_ = false;
    bool quitRequested_ = false;
    std::int32_t quitCode_ = 0;
    std::atomic<std::uint32_t> sleepMask_{0};
    UniqueFd wakeFd_;
    // Owner thread only: the wake-up descriptor was seen readable and has not
    // been read since (any read consumes every wake-up written before it).
    bool wakeReported_ = false;
};

std::shared_ptr<ThreadQueue> currentQueueShared();

// The calling thread's queue once it has one. Read on every post, peek and
// dispatch, so it is a plain pointer in initial-exec storage: one instruction
// instead of a call into the dynamic loader.
extern constinit thread_local ThreadQueue* tCurrentQueue __attribute__((tls_model("initial-exec")));

// The calling thread's queue, created on first use.
inline ThreadQueue& currentQueue() {
    ThreadQueue* queue = tCurrentQueue;
    return queue != nullptr ? *queue : *currentQueueShared();
}
// Null when the calling thread has none.
inline ThreadQueue* currentQueueIfAny() { return tCurrentQueue; }
// The queue of a thread, null when it has none (yet or any more).
std::shared_ptr<ThreadQueue> findQueue(ThreadId thread);
// Closes the calling thread's queue and forgets its windows (thread end).
void releaseCurrentQueue();

void setQueueLimit(std::size_t limit);
std::size_t queueLimit();

// Wake-ups held back by the calling thread (wake_hold.h): whether it holds
// them now, and sending every one it owes (before it waits, and at the end of
// its outermost hold). Cheap while it holds none.
bool wakesHeld();
void releaseHeldWakes();

// Calls the discard hook of a dropped message.
void discard(const QueuedMsg& queued);

// Discards a message dispatched after its window was destroyed, when it is
// the one this thread took last (its class is known from the queue).
void dropDispatched(const Msg& msg);

// Window table hooks used by the queue.
void forgetThreadWindows(ThreadId owner);
// Runs a sent message on the owner thread: the window's procedure, or 0.
std::intptr_t deliverSent(const Msg& msg);

}  // namespace plat::detail
