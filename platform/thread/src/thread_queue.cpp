/*
 * Delivers posted messages, sent calls, quit requests and window timers to the one thread that
 * owns each queue. Other threads find a queue by thread id in a registry, change it under its
 * mutex, and write its eventfd after unlocking if the owner had marked itself asleep for that kind
 * of work. The owner serves sends, takes messages, and marks itself asleep only under the same
 * mutex and after finding nothing to do. A sent call travels to the receiver's queue, and its
 * answer comes back through the sender's. At thread end the queue leaves the registry before its
 * windows are forgotten and it is closed.
 */
#include "thread_queue.h"

#include "platform/thread.h"
#include "platform/wake_hold.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <unordered_map>

namespace plat::detail {

namespace {

// One limit for all queues, read at each post. Lowering it drops nothing already queued; it only
// refuses new posts until the queue has drained below it.
std::atomic<std::size_t> gQueueLimit{DEFAULT_MESSAGE_QUEUE_LIMIT};

// Process-wide and never destroyed: threads may still post while the
// process runs its exit handlers.
struct QueueRegistry {
    std::mutex mutex;
    // Weak, so the registry never keeps a queue alive; the owner thread's holder and whoever is
    // using the queue at the moment do.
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
    // Does nothing when the queue was released earlier, because tCurrentQueue is null by then.
    ~QueueHolder() { releaseCurrentQueue(); }
};

thread_local QueueHolder tHolder;

// The message this thread took last, so dispatchMessage can still free one
// whose window was destroyed between retrieval and dispatch.
constinit thread_local QueuedMsg tLastTaken __attribute__((tls_model("initial-exec")));

// Wake-ups held back by this thread (wake_hold.h): how many holds are open,
// and the queues whose sleeping owners are owed a wake-up.
constinit thread_local int tWakeHolds __attribute__((tls_model("initial-exec"))) = 0;
// Shared ownership keeps a queue valid until its owed wake-up is sent, even if its thread ends
// first.
thread_local std::vector<std::shared_ptr<ThreadQueue>> tHeldWakes;

void holdWake(std::shared_ptr<ThreadQueue> queue) {
    // One wake-up covers all posts to a queue, so three held posts to the same sleeper leave a
    // single entry here.
    if (std::find(tHeldWakes.begin(), tHeldWakes.end(), queue) == tHeldWakes.end()) {
        tHeldWakes.push_back(std::move(queue));
    }
}

bool sameMessage(const Msg& a, const Msg& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

}  // namespace

namespace {

// Blocking, unlike the waitable objects' eventfds: the owner reads it only to
// sleep or after poll() reported it readable.
UniqueFd makeWakeFd() {
    int fd = ::eventfd(0, EFD_CLOEXEC);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
    return UniqueFd(fd);
}

}  // namespace

ThreadQueue::ThreadQueue(ThreadId owner) : owner_(owner), wakeFd_(makeWakeFd()) {}

// Clearing the whole mask makes the first claimant the only one to write the eventfd. With mask 3
// (posts and sends) a post claims it and leaves 0, so the next post gets false; with mask 2 a post
// gets false and the sleeper is left alone.
bool ThreadQueue::claimWakeLocked(std::uint32_t reasons) {
    if ((sleepMask_.load(std::memory_order_relaxed) & reasons) == 0) {
        return false;
    }
    sleepMask_.store(0, std::memory_order_relaxed);
    return true;
}

void ThreadQueue::wake() {
    std::uint64_t one = 1;
    // Only fails when the counter would overflow, which a wake-up never reaches.
    [[maybe_unused]] auto written = ::write(wakeFd_.get(), &one, sizeof one);
}

void ThreadQueue::blockUntilWoken() {
    std::uint64_t value = 0;
    // The read returns the whole counter and resets it to 0, so two wake-ups written before it are
    // consumed together. Only an interrupting signal makes it try again.
    while (::read(wakeFd_.get(), &value, sizeof value) < 0 && errno == EINTR) {
    }
    wakeReported_ = false;
}

PostResult ThreadQueue::appendLocked(const QueuedMsg& queued, bool& wakeOwner, bool& wakeHeld,
                                     std::uint64_t* position) {
    if (closed_) {
        return PostResult::gone;
    }
    // With a limit of 3 and three messages waiting, the fourth is refused. Sends, timers and the
    // quit request do not count.
    if (posted_.size() >= gQueueLimit.load(std::memory_order_relaxed)) {
        return PostResult::queueFull;
    }
    posted_.push_back(queued);
    // A plain load and store suffice because writers hold mutex_. The count goes up with each
    // accepted post and does not fall when messages are taken, so after 41 accepted posts the next
    // one gets position 42.
    const std::uint64_t accepted = accepted_.value.load(std::memory_order_relaxed) + 1;
    accepted_.value.store(accepted, std::memory_order_release);
    if (position != nullptr) {
        *position = accepted;
    }
    if (wakesHeld()) {
        // The sleeper stays marked as asleep, so any other poster, a send or
        // a timer change still wakes it at once.
        wakeHeld = (sleepMask_.load(std::memory_order_relaxed) & kWakeForPosts) != 0;
    } else {
        wakeOwner = claimWakeLocked(kWakeForPosts);
    }
    return PostResult::ok;
}

PostResult ThreadQueue::post(const QueuedMsg& queued, std::uint64_t* position) {
    bool wakeOwner = false;
    bool wakeHeld = false;
    PostResult result = PostResult::gone;
    {
        std::lock_guard lock(mutex_);
        // Window 0 marks a message for the thread itself, which needs no window to exist. For any
        // other unknown window the result stays gone.
        if (queued.msg.hwnd == 0 || windows_.contains(queued.msg.hwnd)) {
            result = appendLocked(queued, wakeOwner, wakeHeld, position);
        }
    }
    // At most one of the two flags is set. Both are acted on after unlocking, so the woken owner
    // does not run straight into a mutex this thread still holds.
    if (wakeOwner) {
        wake();
    } else if (wakeHeld) {
        holdWake(shared_from_this());
    }
    return result;
}

PostResult ThreadQueue::postToOwnWindow(const QueuedMsg& queued) {
    // The owner is awake: it is the caller.
    bool wakeOwner = false;
    bool wakeHeld = false;
    PostResult result;
    {
        std::lock_guard lock(mutex_);
        result = appendLocked(queued, wakeOwner, wakeHeld, nullptr);
    }
    if (wakeOwner) {
        wake();
    } else if (wakeHeld) {
        holdWake(shared_from_this());
    }
    return result;
}

void ThreadQueue::wakeForHeldPosts() {
    bool wakeOwner = false;
    {
        std::lock_guard lock(mutex_);
        // The owner may have woken for another reason and emptied the queue since the post was
        // held back; then there is nothing left to wake it for.
        if (!posted_.empty()) {
            wakeOwner = claimWakeLocked(kWakeForPosts);
        }
    }
    if (wakeOwner) {
        wake();
    }
}

void ThreadQueue::requestQuit(std::int32_t code) {
    bool wakeOwner = false;
    {
        std::lock_guard lock(mutex_);
        // Quit is a flag, not a queued message, so repeated requests before it is taken merge into
        // one with the latest code. It counts as a post for waking, and an open wake hold does not
        // delay it.
        quitRequested_ = true;
        quitCode_ = code;
        wakeOwner = claimWakeLocked(kWakeForPosts);
    }
    if (wakeOwner) {
        wake();
    }
}

// The queue stores only the pointer, so after true the caller must keep the call alive until it is
// answered. After false the queue holds no reference to it.
bool ThreadQueue::enqueueSend(SentCall* call) {
    bool wakeOwner = false;
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return false;
        }
        sends_.push_back(call);
        sendsWaiting_.store(true, std::memory_order_release);
        wakeOwner = claimWakeLocked(kWakeForSends);
    }
    if (wakeOwner) {
        wake();
    }
    return true;
}

// Called by the receiving thread on the sender's queue, since that queue's mutex guards the call's
// result and that queue's owner is the one asleep.
void ThreadQueue::answer(SentCall* call, std::intptr_t result) {
    bool wakeOwner = false;
    {
        std::lock_guard lock(mutex_);
        call->result = result;
        call->done = true;
        wakeOwner = claimWakeLocked(kWakeForSends);
    }
    if (wakeOwner) {
        wake();
    }
}

void ThreadQueue::serveWaitingSends() {
    for (;;) {
        SentCall* call = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (sends_.empty()) {
                // Cleared under the same lock that found the list empty, so a send queued right
                // afterwards sets the flag again and is not missed by serveSends.
                sendsWaiting_.store(false, std::memory_order_relaxed);
                return;
            }
            call = sends_.front();
            sends_.pop_front();
        }
        // Runs without the lock because the window procedure may post, send or take messages
        // itself. Each call is popped beforehand, so a nested serve goes on with the next one and
        // does not run this one twice.
        std::intptr_t result = deliverSent(call->msg);
        call->sender->answer(call, result);
    }
}

bool ThreadQueue::answered(const SentCall& call) {
    std::lock_guard lock(mutex_);
    return call.done;
}

bool ThreadQueue::take(Msg& out, bool remove) {
    std::lock_guard lock(mutex_);
    // Queued messages belong to live windows: forgetWindow drops a window's
    // messages and post refuses it from then on, under this lock.
    if (!posted_.empty()) {
        QueuedMsg& front = posted_.front();
        out = front.msg;
        if (remove) {
            // Remembers the window class along with the message, which the caller's Msg does not
            // carry; dropDispatched needs it to find the discard hook.
            tLastTaken = front;
            posted_.pop_front();
        }
        return true;
    }
    // Reached only with no posted message left, so messages posted before the quit request, and
    // even after it, are delivered first.
    if (quitRequested_) {
        // Going through 32 unsigned bits avoids sign extension: code -1 arrives as 0xFFFFFFFF, not
        // as a pointer-sized value with all bits set.
        out = Msg{0, WM_QUIT, static_cast<std::uintptr_t>(static_cast<std::uint32_t>(quitCode_)), 0};
        // Reading without removal leaves the request pending.
        quitRequested_ = !remove;
        return true;
    }
    if (!timers_.empty()) {
        auto now = Clock::now();
        auto due = std::min_element(timers_.begin(), timers_.end(),
                                    [](const WindowTimer& a, const WindowTimer& b) { return a.due < b.due; });
        if (due->due <= now) {
            out = Msg{due->hwnd, WM_TIMER, due->id, 0};
            if (remove) {
                // Counts from now, not from the old deadline, so late ticks are not made up. A 10
                // ms timer due at 100 and taken at 135 is next due at 145, having fired once.
                due->due = now + due->period;
            }
            return true;
        }
    }
    return false;
}

// Posted input wins over waiting sends, and sends win over timers. Sends are reported whatever the
// mask says, and *nextTimer is written only when a timer counts and none is due yet.
ThreadQueue::Readiness ThreadQueue::readinessLocked(std::uint32_t wakeMask, Deadline* nextTimer) {
    if ((wakeMask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) != 0 && (!posted_.empty() || quitRequested_)) {
        return Readiness::input;
    }
    if (!sends_.empty()) {
        return Readiness::sends;
    }
    if ((wakeMask & QS_TIMER) != 0 && !timers_.empty()) {
        auto earliest = std::min_element(timers_.begin(), timers_.end(),
                                         [](const WindowTimer& a, const WindowTimer& b) { return a.due < b.due; });
        if (earliest->due <= Clock::now()) {
            return Readiness::input;
        }
        *nextTimer = earliest->due;
    }
    return Readiness::asleep;
}

ThreadQueue::Readiness ThreadQueue::prepareToSleep(std::uint32_t wakeMask, Deadline* nextTimer) {
    std::lock_guard lock(mutex_);
    // Looking and marking happen under one lock, so no wake-up falls between them: a post made
    // earlier is seen by the look, and a later one finds the mask set.
    Readiness readiness = readinessLocked(wakeMask, nextTimer);
    if (readiness == Readiness::asleep) {
        const bool posts = (wakeMask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) != 0;
        sleepMask_.store(kWakeForSends | (posts ? kWakeForPosts : 0), std::memory_order_relaxed);
    }
    return readiness;
}

bool ThreadQueue::prepareToSleepForAnswer(const SentCall& call) {
    std::lock_guard lock(mutex_);
    // Waiting sends also keep the thread awake. Two threads that send to each other would
    // otherwise both sleep, each waiting for an answer the other could not give.
    if (call.done || !sends_.empty()) {
        return false;
    }
    sleepMask_.store(kWakeForSends, std::memory_order_relaxed);
    return true;
}

bool ThreadQueue::hasInput(std::uint32_t wakeMask) {
    std::lock_guard lock(mutex_);
    Deadline ignored;
    return readinessLocked(wakeMask, &ignored) == Readiness::input;
}

std::size_t ThreadQueue::postedCount() {
    std::lock_guard lock(mutex_);
    return posted_.size();
}

// Window and id together name a timer, so setting it again replaces the period and restarts the
// countdown. The wake-up uses the reason for sends because every sleep mask includes it, even one
// that ignores posts.
void ThreadQueue::setTimer(Hwnd hwnd, std::uintptr_t id, std::chrono::milliseconds period) {
    bool wakeOwner = false;
    {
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
        wakeOwner = claimWakeLocked(kWakeForSends);
    }
    if (wakeOwner) {
        wake();
    }
}

bool ThreadQueue::killTimer(Hwnd hwnd, std::uintptr_t id) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const WindowTimer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers_.end()) {
        return false;
    }
    // Timer messages are made in take and are not stored in posted_, so nothing of this timer
    // stays behind in the queue.
    timers_.erase(it);
    return true;
}

void ThreadQueue::addWindow(Hwnd hwnd, WindowEntry* entry) {
    std::lock_guard lock(mutex_);
    windows_[hwnd] = entry;
}

WindowEntry* ThreadQueue::findOwnWindow(Hwnd hwnd) const {
    // A miss leaves the remembered window as it was; only a hit replaces it.
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) {
        return nullptr;
    }
    lastWindow_ = hwnd;
    lastEntry_ = it->second;
    return it->second;
}

void ThreadQueue::forgetWindow(Hwnd hwnd) {
    std::vector<QueuedMsg> dropped;
    {
        std::lock_guard lock(mutex_);
        windows_.erase(hwnd);
        // Without this reset ownWindow would go on answering from the remembered entry and never
        // look at the map.
        if (lastWindow_ == hwnd) {
            lastWindow_ = 0;
            lastEntry_ = nullptr;
        }
        std::erase_if(timers_, [&](const WindowTimer& t) { return t.hwnd == hwnd; });
        // Messages for other windows keep their order: from A, B, A, C, forgetting A leaves B, C
        // and drops both A messages.
        std::deque<QueuedMsg> kept;
        for (QueuedMsg& queued : posted_) {
            if (queued.msg.hwnd == hwnd) {
                dropped.push_back(queued);
            } else {
                kept.push_back(queued);
            }
        }
        posted_.swap(kept);
    }
    // Discard hooks are outside code and may use this queue again, so they run after the lock is
    // released.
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
        // Emptied by swapping under the lock; closed_ is set in the same step, so no post or send
        // can slip in behind the swap.
        dropped.swap(posted_);
        unanswered.swap(sends_);
        sendsWaiting_.store(false);
        timers_.clear();
        windows_.clear();
        lastWindow_ = 0;
        lastEntry_ = nullptr;
        quitRequested_ = false;
    }
    for (SentCall* call : unanswered) {
        // Without an answer the sender would wait on. This locks the sender's queue, so it must
        // come after unlocking this one: two closing threads that had sent to each other could
        // otherwise each hold the lock the other needs.
        call->sender->answer(call, 0);
    }
    for (const QueuedMsg& queued : dropped) {
        discard(queued);
    }
}

void ThreadQueue::pumpSources() {
    // A pump may remove sources; iterate over a snapshot of the ids, on the
    // stack for the usual few (this runs before every message taken).
    constexpr std::size_t kOnStack = 8;
    std::array<PollSourceId, kOnStack> few;
    std::vector<PollSourceId> many;
    const std::size_t count = sources.size();
    // Up to eight sources use the array; a ninth moves the ids to the heap.
    if (count > kOnStack) {
        many.resize(count);
    }
    PollSourceId* ids = count > kOnStack ? many.data() : few.data();
    for (std::size_t i = 0; i < count; ++i) {
        ids[i] = sources[i].id;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Looked up afresh each time, since an earlier pump may have removed this source or
        // shifted its position. Sources added during the loop wait for the next call.
        auto it = std::find_if(sources.begin(), sources.end(), [&](const PollSource& s) { return s.id == ids[i]; });
        if (it != sources.end()) {
            const std::shared_ptr<const std::function<void()>> pump = it->pump;
            (*pump)();
        }
    }
}

void discard(const QueuedMsg& queued) {
    // Loaded once, so the null test and the call use the same value even if the hook is cleared in
    // between.
    DiscardHook hook = queued.windowClass != nullptr ? queued.windowClass->discard.load() : nullptr;
    if (hook != nullptr) {
        hook(queued.msg);
    }
}

void dropDispatched(const Msg& msg) {
    if (tLastTaken.windowClass != nullptr && sameMessage(tLastTaken.msg, msg)) {
        QueuedMsg taken = tLastTaken;
        // Cleared before the hook runs, so dispatching the same message again, even from inside
        // the hook, does not discard it twice.
        tLastTaken = QueuedMsg{};
        discard(taken);
    }
}

constinit thread_local ThreadQueue* tCurrentQueue __attribute__((tls_model("initial-exec"))) = nullptr;

std::shared_ptr<ThreadQueue> currentQueueShared() {
    if (!tHolder.queue) {
        // Built before the registry is locked, so if creating the eventfd throws, nothing has been
        // registered.
        auto queue = std::make_shared<ThreadQueue>(currentThreadId());
        QueueRegistry& reg = registry();
        std::lock_guard lock(reg.mutex);
        reg.queues[queue->owner()] = queue;
        tHolder.queue = queue;
        tCurrentQueue = queue.get();
    }
    return tHolder.queue;
}

std::shared_ptr<ThreadQueue> findQueue(ThreadId thread) {
    QueueRegistry& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.queues.find(thread);
    // The result keeps the queue object alive past its thread's end; posts made through it after
    // close are then refused as gone.
    return it == reg.queues.end() ? nullptr : it->second.lock();
}

void releaseCurrentQueue() {
    // A thread that never had a queue leaves the holder untouched: its first
    // use registers the holder's destructor, which takes the dynamic loader's
    // lock, and a thread joined from a library's unload (which holds that
    // lock) would then never end.
    if (tCurrentQueue == nullptr) {
        return;
    }
    // Moving the pointer out leaves the holder empty, so a later release, including the one from
    // its destructor, finds nothing to do.
    std::shared_ptr<ThreadQueue> queue = std::move(tHolder.queue);
    tCurrentQueue = nullptr;
    if (!queue) {
        return;
    }
    {
        QueueRegistry& reg = registry();
        std::lock_guard lock(reg.mutex);
        // Unregistered first, so findQueue hands out no new references during the teardown;
        // threads that already have one are turned away once close has run.
        reg.queues.erase(queue->owner());
    }
    forgetThreadWindows(queue->owner());
    queue->close();
}

bool wakesHeld() {
    return tWakeHolds > 0;
}

void releaseHeldWakes() {
    if (tWakeHolds == 0 || tHeldWakes.empty()) {
        return;
    }
    std::vector<std::shared_ptr<ThreadQueue>> owed;
    // Taken into a local list first, so the thread-local one is already empty while the wake-ups
    // go out.
    owed.swap(tHeldWakes);
    for (const std::shared_ptr<ThreadQueue>& queue : owed) {
        queue->wakeForHeldPosts();
    }
    // Keeps the vector's storage for the next hold.
    owed.clear();
    if (tHeldWakes.empty()) {
        tHeldWakes.swap(owed);
    }
}

void setQueueLimit(std::size_t limit) { gQueueLimit.store(limit); }
std::size_t queueLimit() { return gQueueLimit.load(); }

}  // namespace plat::detail

namespace plat {

WakeHold::WakeHold() {
    ++detail::tWakeHolds;
}

WakeHold::~WakeHold() {
    // The count drops only after the wake-ups are sent, because releaseHeldWakes returns at once
    // when it is 0. With two nested holds the inner one sees 2 and just decrements; the outer one
    // sees 1 and sends what is owed.
    if (detail::tWakeHolds == 1) {
        detail::releaseHeldWakes();
    }
    --detail::tWakeHolds;
}

}  // namespace plat
