/*
 * Keeps the process's windows, window classes and registered messages in one table and routes
 * messages to window procedures. A window belongs to the thread that created it: posts go into
 * that thread's queue, while sends call the procedure directly on the owning thread or wait for
 * that thread to answer. Lookups return shared entries, so the table's mutex is released before a
 * procedure or back end is called and these may call back in here. Destruction runs in a fixed
 * order: WM_DESTROY, the back end, the table, then the queue.
 */
#include <atomic>
#include <map>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "platform/thread.h"
#include "platform/window.h"
#include "thread_queue.h"

namespace plat {

namespace detail {

// The handle, owner, queue and class are set before the entry enters the table and stay fixed, so
// they are read without a lock. The atomics can change later from other threads.
struct WindowEntry {
    Hwnd hwnd = 0;
    ThreadId owner = 0;
    // Weak, so a window does not keep the queue of an ended thread alive; a failed lock() is
    // treated as the window being gone.
    std::weak_ptr<detail::ThreadQueue> queue;
    const detail::WindowClassInfo* windowClass = nullptr;
    std::atomic<WindowProc> proc{nullptr};
    std::atomic<std::intptr_t> userData{0};
    std::atomic<bool> destroying{false};
    std::shared_ptr<WindowBackend> backend;  // guarded by the table's mutex
};

}  // namespace detail

namespace {

using detail::WindowEntry;

// Process-wide and never destroyed, like the queue registry.
struct WindowTable {
    // Lookups take it shared, changes take it exclusively. It also covers the class and message
    // maps.
    std::shared_mutex mutex;
    std::unordered_map<Hwnd, std::shared_ptr<WindowEntry>> windows;
    std::map<std::wstring, detail::WindowClassInfo*> classes;  // by lower-case name
    std::vector<detail::WindowClassInfo*> retired;             // unregistered, still named by messages
    std::map<std::wstring, std::uint32_t> messages;                 // by lower-case name
    std::uint32_t nextMessage = REGISTERED_MESSAGE_FIRST;
    // Starts at 1 because 0 means no window.
    std::atomic<Hwnd> nextHwnd{1};
};

WindowTable& table() {
    static auto* instance = new WindowTable;
    return *instance;
}

// The returned reference keeps the entry valid after the lock is released, even if another thread
// removes the window meanwhile.
std::shared_ptr<WindowEntry> findWindow(Hwnd hwnd) {
    if (hwnd == 0) {
        return nullptr;
    }
    WindowTable& t = table();
    std::shared_lock lock(t.mutex);
    auto it = t.windows.find(hwnd);
    return it == t.windows.end() ? nullptr : it->second;
}

// Hands the entry to the caller so that the last reference, and with it the back end, is dropped
// after the lock is released. A second removal yields null.
std::shared_ptr<WindowEntry> removeWindow(Hwnd hwnd) {
    WindowTable& t = table();
    std::unique_lock lock(t.mutex);
    auto it = t.windows.find(hwnd);
    if (it == t.windows.end()) {
        return nullptr;
    }
    auto entry = std::move(it->second);
    t.windows.erase(it);
    return entry;
}

std::intptr_t callProc(const WindowEntry& entry, std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) {
    // Loaded once, so a concurrent setWindowProc cannot change the pointer between the null test
    // and the call.
    WindowProc proc = entry.proc.load();
    return proc == nullptr ? 0 : proc(entry.hwnd, message, wParam, lParam);
}

}  // namespace

namespace detail {

// Takes out all windows of one thread in a single pass, without sending them WM_DESTROY or calling
// destroyed() on their back ends.
void forgetThreadWindows(ThreadId owner) {
    std::vector<std::shared_ptr<WindowEntry>> gone;
    {
        WindowTable& t = table();
        std::unique_lock lock(t.mutex);
        for (auto it = t.windows.begin(); it != t.windows.end();) {
            if (it->second->owner == owner) {
                gone.push_back(std::move(it->second));
                it = t.windows.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Back ends are released here, outside the table's lock.
}

// Looks the window up again at delivery, since it may have been destroyed after the message was
// sent; the answer is then 0.
std::intptr_t deliverSent(const Msg& msg) {
    auto entry = findWindow(msg.hwnd);
    return entry ? callProc(*entry, msg.message, msg.wParam, msg.lParam) : 0;
}

}  // namespace detail

WindowBackend::~WindowBackend() = default;

void WindowBackend::destroyed(Hwnd) {}

bool registerClass(const WindowClass& windowClass) {
    if (windowClass.name.empty() || windowClass.proc == nullptr) {
        return false;
    }
    WindowTable& t = table();
    std::unique_lock lock(t.mutex);
    // Names match regardless of ASCII case, so registering "Edit" after "edit" is refused.
    auto key = asciiLower(std::wstring_view(windowClass.name));
    if (t.classes.contains(key)) {
        return false;
    }
    // Never freed: queued messages keep pointing at it for their discard hook.
    auto* info = new detail::WindowClassInfo;
    info->name = windowClass.name;
    info->proc = windowClass.proc;
    info->discard = windowClass.discard;
    t.classes[key] = info;
    return true;
}

bool unregisterClass(const std::wstring& name) {
    WindowTable& t = table();
    std::unique_lock lock(t.mutex);
    auto it = t.classes.find(asciiLower(std::wstring_view(name)));
    if (it == t.classes.end()) {
        return false;
    }
    // The record outlives its registration because windows and queued messages still point at it;
    // from here on it offers them no discard hook. Registering the name again creates a new
    // record.
    it->second->discard = nullptr;
    t.retired.push_back(it->second);
    t.classes.erase(it);
    return true;
}

// Returns 0 when the class is unknown or the procedure answers WM_CREATE with -1. The window is
// already in the table during WM_CREATE, so the procedure can look itself up by handle.
Hwnd createWindow(const std::wstring& className, std::intptr_t createParam, std::shared_ptr<WindowBackend> backend) {
    auto entry = std::make_shared<WindowEntry>();
    {
        WindowTable& t = table();
        std::unique_lock lock(t.mutex);
        auto it = t.classes.find(asciiLower(std::wstring_view(className)));
        if (it == t.classes.end()) {
            return 0;
        }
        entry->windowClass = it->second;
        // Copied per window, so a later setWindowProc affects this window alone.
        entry->proc = it->second->proc;
        entry->hwnd = t.nextHwnd.fetch_add(1);
        entry->owner = currentThreadId();
        entry->queue = detail::currentQueueShared();
        entry->backend = std::move(backend);
        t.windows.emplace(entry->hwnd, entry);
    }
    // Before WM_CREATE: its procedure may post to itself or start a timer.
    detail::currentQueue().addWindow(entry->hwnd, entry.get());
    if (callProc(*entry, WM_CREATE, 0, createParam) == -1) {
        removeWindow(entry->hwnd);
        // What the procedure queued or started for itself while being created
        // would otherwise linger: its timer would tick for a window that never was.
        if (auto queue = entry->queue.lock()) {
            queue->forgetWindow(entry->hwnd);
        }
        return 0;
    }
    return entry->hwnd;
}

// Works only on the owning thread. The destroying flag is exchanged last in the test, so a refused
// call from another thread does not mark the window. Until the procedure and back end have
// returned, the window can still be found by its handle.
bool destroyWindow(Hwnd hwnd) {
    auto entry = findWindow(hwnd);
    // A procedure that destroys its window again from WM_DESTROY (or from a
    // back end's clean-up) must not start a second destruction.
    if (!entry || entry->owner != currentThreadId() || entry->destroying.exchange(true)) {
        return false;
    }
    callProc(*entry, WM_DESTROY, 0, 0);
    // Read after WM_DESTROY, so a back end exchanged by the procedure during that message is the
    // one told.
    if (auto backend = windowBackend(hwnd)) {
        backend->destroyed(hwnd);
    }
    removeWindow(hwnd);
    // The queue was given a plain pointer to the entry, so the local reference has to last until
    // the queue has forgotten the window.
    if (auto queue = entry->queue.lock()) {
        queue->forgetWindow(hwnd);
    }
    return true;
}

bool isWindow(Hwnd hwnd) { return findWindow(hwnd) != nullptr; }

ThreadId windowThreadId(Hwnd hwnd) {
    auto entry = findWindow(hwnd);
    return entry ? entry->owner : 0;
}

std::intptr_t windowUserData(Hwnd hwnd) {
    auto entry = findWindow(hwnd);
    return entry ? entry->userData.load() : 0;
}

// Returns the previous value; 0 can also mean that the window does not exist.
std::intptr_t setWindowUserData(Hwnd hwnd, std::intptr_t data) {
    auto entry = findWindow(hwnd);
    return entry ? entry->userData.exchange(data) : 0;
}

// Returns the procedure it replaced, so a caller can chain to it. A null procedure is refused and
// leaves the current one in place.
WindowProc setWindowProc(Hwnd hwnd, WindowProc proc) {
    auto entry = findWindow(hwnd);
    return entry && proc != nullptr ? entry->proc.exchange(proc) : nullptr;
}

std::shared_ptr<WindowBackend> windowBackend(Hwnd hwnd) {
    auto entry = findWindow(hwnd);
    if (!entry) {
        return nullptr;
    }
    // The shared_ptr itself is not atomic, so copying it needs the lock against a concurrent
    // setWindowBackend.
    std::shared_lock lock(table().mutex);
    return entry->backend;
}

bool setWindowBackend(Hwnd hwnd, std::shared_ptr<WindowBackend> backend) {
    auto entry = findWindow(hwnd);
    if (!entry) {
        return false;
    }
    // Declared outside the locked block so that the old back end is released after the mutex, and
    // its destructor may use the table.
    std::shared_ptr<WindowBackend> previous;
    {
        std::unique_lock lock(table().mutex);
        previous = std::exchange(entry->backend, std::move(backend));
    }
    return true;
}

PostResult postMessage(Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    // A post to a window of the calling thread needs no look-up in the table.
    if (detail::ThreadQueue* own = detail::currentQueueIfAny()) {
        if (WindowEntry* entry = own->ownWindow(hwnd)) {
            return own->postToOwnWindow(detail::QueuedMsg{Msg{hwnd, message, wParam, lParam}, entry->windowClass});
        }
    }
    auto entry = findWindow(hwnd);
    if (!entry) {
        return PostResult::gone;
    }
    // Fails once the owning thread's queue no longer exists, even if the entry was still found.
    auto queue = entry->queue.lock();
    if (!queue) {
        return PostResult::gone;
    }
    return queue->post(detail::QueuedMsg{Msg{hwnd, message, wParam, lParam}, entry->windowClass});
}

// A resolved destination for repeated posts: it holds the queue and class, so posting through it
// needs neither the table nor its lock. It keeps the queue alive and is not updated when the
// window goes, so the outcome then rests with the queue.
class PostRoute {
public:
    Hwnd hwnd = 0;
    std::shared_ptr<detail::ThreadQueue> queue;
    const detail::WindowClassInfo* windowClass = nullptr;
};

std::shared_ptr<PostRoute> findPostRoute(Hwnd hwnd) {
    auto entry = findWindow(hwnd);
    auto queue = entry ? entry->queue.lock() : nullptr;
    if (!queue) {
        return nullptr;
    }
    auto route = std::make_shared<PostRoute>();
    route->hwnd = hwnd;
    route->queue = std::move(queue);
    route->windowClass = entry->windowClass;
    return route;
}

PostResult postThroughRoute(const PostRoute& route, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam, std::uint64_t* position) {
    return route.queue->post(detail::QueuedMsg{Msg{route.hwnd, message, wParam, lParam}, route.windowClass},
                             position);
}

std::uint64_t routePostCount(const PostRoute& route) { return route.queue->acceptedCount(); }

// On the owning thread this is a plain call. Otherwise the call is queued to the owner and this
// thread waits, serving sends addressed to itself. The result is 0 when the window or its queue is
// gone or the queue refuses the call.
std::intptr_t sendMessage(Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    auto entry = findWindow(hwnd);
    if (!entry) {
        return 0;
    }
    if (entry->owner == currentThreadId()) {
        return callProc(*entry, message, wParam, lParam);
    }
    auto target = entry->queue.lock();
    if (!target) {
        return 0;
    }
    auto self = detail::currentQueueShared();
    // Lives on this stack frame while the target holds its address, so once it is enqueued the
    // function must not return before the answer is in.
    detail::SentCall call{Msg{hwnd, message, wParam, lParam}, self};
    if (!target->enqueueSend(&call)) {
        return 0;
    }
    // Whoever this thread has not woken yet must not be waited for.
    detail::releaseHeldWakes();
    for (;;) {
        // Serving first prevents a deadlock when two threads send to each other: each one answers
        // the other's call while waiting for its own.
        self->serveSends();
        // A refusal to sleep means either that the answer has arrived or that the loop must go
        // round and serve again.
        if (!self->prepareToSleepForAnswer(call)) {
            if (self->answered(call)) {
                return call.result;
            }
            continue;
        }
        self->blockUntilWoken();
        self->awake();
    }
}

// Only WM_CLOSE has an effect, and since destroyWindow checks the owner, only on the window's own
// thread.
std::intptr_t defWindowProc(Hwnd hwnd, std::uint32_t message, std::uintptr_t, std::intptr_t) {
    if (message == WM_CLOSE) {
        destroyWindow(hwnd);
    }
    return 0;
}

std::intptr_t dispatchMessage(const Msg& msg) {
    if (msg.hwnd == 0) {
        return 0;
    }
    // A window of the calling thread is found in its queue's own set; the
    // procedure's arguments are taken before it runs, so a procedure that
    // destroys its window does not touch the freed entry.
    if (detail::ThreadQueue* own = detail::currentQueueIfAny()) {
        if (WindowEntry* entry = own->ownWindow(msg.hwnd)) {
            return callProc(*entry, msg.message, msg.wParam, msg.lParam);
        }
    }
    // Not one of this thread's windows: if the table still has it, its procedure runs here, on the
    // calling thread.
    auto entry = findWindow(msg.hwnd);
    if (!entry) {
        detail::dropDispatched(msg);
        return 0;
    }
    return callProc(*entry, msg.message, msg.wParam, msg.lParam);
}

std::uintptr_t setTimer(Hwnd hwnd, std::uintptr_t id, std::uint32_t elapseMs) {
    auto entry = findWindow(hwnd);
    auto queue = entry ? entry->queue.lock() : nullptr;
    if (!queue) {
        return 0;
    }
    // Short intervals are raised to the minimum, so 0 becomes USER_TIMER_MINIMUM.
    queue->setTimer(hwnd, id, std::chrono::milliseconds(std::max(elapseMs, USER_TIMER_MINIMUM)));
    return id;
}

bool killTimer(Hwnd hwnd, std::uintptr_t id) {
    auto entry = findWindow(hwnd);
    auto queue = entry ? entry->queue.lock() : nullptr;
    return queue && queue->killTimer(hwnd, id);
}

// Gives the same number for the same name, ignoring ASCII case. The first name gets
// REGISTERED_MESSAGE_FIRST, the next new one that plus 1. Once the range is used up, new names get
// 0 while known ones still resolve.
std::uint32_t registerWindowMessage(const std::wstring& name) {
    if (name.empty()) {
        return 0;
    }
    WindowTable& t = table();
    std::unique_lock lock(t.mutex);
    auto key = asciiLower(std::wstring_view(name));
    auto it = t.messages.find(key);
    if (it != t.messages.end()) {
        return it->second;
    }
    if (t.nextMessage > REGISTERED_MESSAGE_LAST) {
        return 0;
    }
    t.messages.emplace(key, t.nextMessage);
    return t.nextMessage++;
}

// Looks up without registering, so a shared lock is enough; unknown names give 0.
std::uint32_t registeredWindowMessage(const std::wstring& name) {
    WindowTable& t = table();
    std::shared_lock lock(t.mutex);
    auto it = t.messages.find(asciiLower(std::wstring_view(name)));
    return it == t.messages.end() ? 0 : it->second;
}

}  // namespace plat
