#include "thread_queue.h"

#include "platform/thread.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace plat::detail {

namespace {

std::atomic<std::size_t> gQueueLimit{DEFAULT_MESSAGE_QUEUE_LIMIT};

// Process-wide and never destroyed: threads may still post while the
// process runs its exit handlers.
struct QueueRegistry {
    std::mutex mutex;
    std::unordered_map<ThreadId, std::weak_ptr<ThreadQueue>> queues;
};

QueueRegistry& registry() {
    static auto* instance = new QueueRegistry;
    return *instance;
}

// Closes the thread's queue when a thread ends without having released it
// explicitly (the main thread, threads not started through plat::Thread).
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder() { releaseCurrentQueue(); }
};

thread_local QueueHolder tHolder;

// The message this thread took last, so dispatchMessage can still free one
// whose window was destroyed between retrieval and dispatch.
thread_local QueuedMsg tLastTaken;

bool sameMessage(const Msg& a, const Msg& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

}  // namespace

ThreadQueue::ThreadQueue(ThreadId owner) : owner_(owner), postFd_(makeEventFd()), sendFd_(makeEventFd()) {}

PostResult ThreadQueue::post(const QueuedMsg& queued, std::uint64_t* position) {
    std::lock_guard lock(mutex_);
    if (closed_) {
        return PostResult::gone;
    }
    if (posted_.size() >= gQueueLimit.load(std::memory_order_relaxed)) {
        return PostResult::queueFull;
    }
    posted_.push_back(queued);
    const std::uint64_t accepted = accepted_.value.load(std::memory_order_relaxed) + 1;
    accepted_.value.store(accepted, std::memory_order_release);
    if (position != nullptr) {
        *position = accepted;
    }
    if (!postRaised_) {
        raiseEventFd(postFd_.get());
        postRaised_ = true;
    }
    return PostResult::ok;
}

void ThreadQueue::requestQuit(std::int32_t code) {
    std::lock_guard lock(mutex_);
    quitRequested_ = true;
    quitCode_ = code;
    if (!postRaised_) {
        raiseEventFd(postFd_.get());
        postRaised_ = true;
    }
}

bool ThreadQueue::enqueueSend(SentCall* call) {
    std::lock_guard lock(mutex_);
    if (closed_) {
        return false;
    }
    sends_.push_back(call);
    wakeSenderLocked();
    return true;
}

void ThreadQueue::wakeSenderLocked() {
    if (!sendRaised_) {
        raiseEventFd(sendFd_.get());
        sendRaised_ = true;
    }
}

void ThreadQueue::answer(SentCall* call, std::intptr_t result) {
    std::lock_guard lock(mutex_);
    call->result = result;
    call->done = true;
    wakeSenderLocked();
}

void ThreadQueue::serveSends() {
    for (;;) {
        SentCall* call = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (sends_.empty()) {
                if (sendRaised_) {
                    clearEventFd(sendFd_.get());
                    sendRaised_ = false;
                }
                return;
            }
            call = sends_.front();
            sends_.pop_front();
        }
        std::intptr_t result = deliverSent(call->msg);
        call->sender->answer(call, result);
    }
}

bool ThreadQueue::answered(const SentCall& call) {
    std::lock_guard lock(mutex_);
    return call.done;
}

void ThreadQueue::clearPostFlagLocked() {
    if (postRaised_ && posted_.empty() && !quitRequested_) {
        clearEventFd(postFd_.get());
        postRaised_ = false;
    }
}

bool ThreadQueue::take(Msg& out, bool remove) {
    std::vector<QueuedMsg> dropped;
    bool found = false;
    {
        std::lock_guard lock(mutex_);
        while (!posted_.empty() && !found) {
            QueuedMsg& front = posted_.front();
            if (front.msg.hwnd != 0 && !windowAlive(front.msg.hwnd)) {
                dropped.push_back(front);
                posted_.pop_front();
                continue;
            }
            out = front.msg;
            found = true;
            if (remove) {
                tLastTaken = front;
                posted_.pop_front();
            }
        }
        if (!found && quitRequested_) {
            out = Msg{0, WM_QUIT, static_cast<std::uintptr_t>(static_cast<std::uint32_t>(quitCode_)), 0};
            quitRequested_ = quitRequested_ && !remove;
            found = true;
        }
        if (!found && !timers_.empty()) {
            auto now = Clock::now();
            auto due = std::min_element(timers_.begin(), timers_.end(),
                                        [](const WindowTimer& a, const WindowTimer& b) { return a.due < b.due; });
            if (due->due <= now) {
                out = Msg{due->hwnd, WM_TIMER, due->id, 0};
                if (remove) {
                    due->due = now + due->period;
                }
                found = true;
            }
        }
        // The post flag stays raised until the thread is about to block
        // (hasInput), which spares a thread that posts to itself two system
        // calls per message.
    }
    for (const QueuedMsg& queued : dropped) {
        discard(queued);
    }
    return found;
}

bool ThreadQueue::hasInput(std::uint32_t wakeMask, Deadline* nextTimer) {
    std::lock_guard lock(mutex_);
    if ((wakeMask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) != 0 && (!posted_.empty() || quitRequested_)) {
        return true;
    }
    clearPostFlagLocked();
    if ((wakeMask & QS_TIMER) == 0 || timers_.empty()) {
        return false;
    }
    auto earliest = std::min_element(timers_.begin(), timers_.end(),
                                     [](const WindowTimer& a, const WindowTimer& b) { return a.due < b.due; });
    if (earliest->due <= Clock::now()) {
        return true;
    }
    *nextTimer = earliest->due;
    return false;
}

std::size_t ThreadQueue::postedCount() {
    std::lock_guard lock(mutex_);
    return posted_.size();
}

void ThreadQueue::setTimer(Hwnd hwnd, std::uintptr_t id, std::chrono::milliseconds period) {
    std::lock_guard lock(mutex_);
    auto due = Clock::now() + period;
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const WindowTimer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it != timers_.end()) {
        it->period = period;
        it->due = due;
    } else {
        timers_.push_back(WindowTimer{hwnd, id, period, due});
    }
    // A thread already asleep computed its time-out from the old timers.
    wakeSenderLocked();
}

bool ThreadQueue::killTimer(Hwnd hwnd, std::uintptr_t id) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const WindowTimer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers_.end()) {
        return false;
    }
    timers_.erase(it);
    return true;
}

void ThreadQueue::forgetWindow(Hwnd hwnd) {
    std::vector<QueuedMsg> dropped;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(timers_, [&](const WindowTimer& t) { return t.hwnd == hwnd; });
        std::deque<QueuedMsg> kept;
        for (QueuedMsg& queued : posted_) {
            if (queued.msg.hwnd == hwnd) {
                dropped.push_back(queued);
            } else {
                kept.push_back(queued);
            }
        }
        posted_.swap(kept);
        clearPostFlagLocked();
    }
    for (const QueuedMsg& queued : dropped) {
        discard(queued);
    }
}

void ThreadQueue::close() {
    std::deque<QueuedMsg> dropped;
    std::deque<SentCall*> unanswered;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(posted_);
        unanswered.swap(sends_);
        timers_.clear();
        quitRequested_ = false;
        clearPostFlagLocked();
    }
    for (SentCall* call : unanswered) {
        call->sender->answer(call, 0);
    }
    for (const QueuedMsg& queued : dropped) {
        discard(queued);
    }
}

void ThreadQueue::pumpSources() {
    // A pump may remove sources; iterate over a snapshot of the ids.
    std::vector<PollSourceId> ids;
    for (const PollSource& source : sources) {
        ids.push_back(source.id);
    }
    for (PollSourceId id : ids) {
        auto it = std::find_if(sources.begin(), sources.end(), [&](const PollSource& s) { return s.id == id; });
        if (it != sources.end()) {
            auto pump = it->pump;
            pump();
        }
    }
}

void discard(const QueuedMsg& queued) {
    DiscardHook hook = queued.windowClass != nullptr ? queued.windowClass->discard.load() : nullptr;
    if (hook != nullptr) {
        hook(queued.msg);
    }
}

void dropDispatched(const Msg& msg) {
    if (tLastTaken.windowClass != nullptr && sameMessage(tLastTaken.msg, msg)) {
        QueuedMsg taken = tLastTaken;
        tLastTaken = QueuedMsg{};
        discard(taken);
    }
}

ThreadQueue& currentQueue() { return *currentQueueShared(); }

std::shared_ptr<ThreadQueue> currentQueueShared() {
    if (!tHolder.queue) {
        auto queue = std::make_shared<ThreadQueue>(currentThreadId());
        QueueRegistry& reg = registry();
        std::lock_guard lock(reg.mutex);
        reg.queues[queue->owner()] = queue;
        tHolder.queue = queue;
    }
    return tHolder.queue;
}

ThreadQueue* currentQueueIfAny() { return tHolder.queue.get(); }

std::shared_ptr<ThreadQueue> findQueue(ThreadId thread) {
    QueueRegistry& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.queues.find(thread);
    return it == reg.queues.end() ? nullptr : it->second.lock();
}

void releaseCurrentQueue() {
    std::shared_ptr<ThreadQueue> queue = std::move(tHolder.queue);
    if (!queue) {
        return;
    }
    {
        QueueRegistry& reg = registry();
        std::lock_guard lock(reg.mutex);
        reg.queues.erase(queue->owner());
    }
    forgetThreadWindows(queue->owner());
    queue->close();
}

void setQueueLimit(std::size_t limit) { gQueueLimit.store(limit); }
std::size_t queueLimit() { return gQueueLimit.load(); }

}  // namespace plat::detail
