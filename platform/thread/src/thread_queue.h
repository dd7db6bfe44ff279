#pragma once

// The per-thread queue behind message_queue.h and window.h. Posted messages
// and sent calls have separate eventfds, so a thread waiting for the answer
// to its own send can serve sends made to it without spinning on posts.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/handle.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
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

struct PollSource {
    PollSourceId id = 0;
    int fd = -1;
    std::function<void()> pump;
};

class ThreadQueue {
public:
    explicit ThreadQueue(ThreadId owner);

    ThreadId owner() const { return owner_; }

    // *position (when given) gets the queue's accepted count after this post.
    PostResult post(const QueuedMsg& queued, std::uint64_t* position = nullptr);
    // Posts this queue has accepted so far; readable from any thread.
    std::uint64_t acceptedCount() const { return accepted_.value.load(std::memory_order_acquire); }
    void requestQuit(std::int32_t code);
    // False when the queue has closed (its thread ended).
    bool enqueueSend(SentCall* call);
    // Marks a send of this queue's thread answered and wakes it.
    void answer(SentCall* call, std::intptr_t result);
    // Runs every waiting send (owner thread), then clears the send flag.
    void serveSends();
    // Whether a send of this queue's thread has its answer.
    bool answered(const SentCall& call);

    // Takes (or with remove false, reads) the next message: posted, quit,
    // then due timers. Messages for windows that are gone are discarded.
    bool take(Msg& out, bool remove);
    // Whether queued input of the wake mask is there now; sets *nextTimer to
    // the earliest timer deadline when timers count. Called just before the
    // thread blocks: lowers the post flag when no posted message is left.
    bool hasInput(std::uint32_t wakeMask, Deadline* nextTimer);
    std::size_t postedCount();

    void setTimer(Hwnd hwnd, std::uintptr_t id, std::chrono::milliseconds period);
    bool killTimer(Hwnd hwnd, std::uintptr_t id);
    // Drops timers and queued messages of a destroyed window.
    void forgetWindow(Hwnd hwnd);

    // Thread end: refuses further posts and sends, answers waiting senders
    // with 0 and discards what is queued.
    void close();

    int postFd() const { return postFd_.get(); }
    int sendFd() const { return sendFd_.get(); }

    // Owner thread only.
    std::vector<PollSource> sources;
    void pumpSources();

private:
    void wakeSenderLocked();
    void clearPostFlagLocked();

    const ThreadId owner_;
    std::mutex mutex_;
    std::deque<QueuedMsg> posted_;
    // Written under mutex_, read by any thread: on a cache line of its own,
    // away from what the owner thread writes while it takes messages.
    struct alignas(64) AcceptedCount {
        std::atomic<std::uint64_t> value{0};
    } accepted_;
    std::deque<SentCall*> sends_;
    std::vector<WindowTimer> timers_;
    bool closed_ = false;
    bool quitRequested_ = false;
    std::int32_t quitCode_ = 0;
    UniqueFd postFd_;
    bool postRaised_ = false;
    UniqueFd sendFd_;
    bool sendRaised_ = false;
};

// The calling thread's queue, created on first use.
ThreadQueue& currentQueue();
std::shared_ptr<ThreadQueue> currentQueueShared();
// Null when the calling thread has none.
ThreadQueue* currentQueueIfAny();
// The queue of a thread, null when it has none (yet or any more).
std::shared_ptr<ThreadQueue> findQueue(ThreadId thread);
// Closes the calling thread's queue and forgets its windows (thread end).
void releaseCurrentQueue();

void setQueueLimit(std::size_t limit);
std::size_t queueLimit();

// Calls the discard hook of a dropped message.
void discard(const QueuedMsg& queued);

// Discards a message dispatched after its window was destroyed, when it is
// the one this thread took last (its class is known from the queue).
void dropDispatched(const Msg& msg);

// Window table hooks used by the queue.
bool windowAlive(Hwnd hwnd);
void forgetThreadWindows(ThreadId owner);
// Runs a sent message on the owner thread: the window's procedure, or 0.
std::intptr_t deliverSent(const Msg& msg);

}  // namespace plat::detail
