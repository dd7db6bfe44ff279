/*
 * Gives each thread a connection of its own, made on first use, which ties its windows to an X
 * server or to the headless back end. A thread can pick the back end with useBackend only until
 * that connection exists. Control comes in through the thread's poll sources: wake() or native
 * traffic runs pump, which handles events and then sends WM_PAINT to shown windows with an invalid
 * region. The headless display list is shared by the whole process under headlessLock.
 */
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/message_queue.h"
#include "platform/thread.h"
#include "screen.h"

namespace plat::gui {

namespace {

std::atomic<Backend> defaultBackend{Backend::Automatic};
thread_local std::shared_ptr<Connection> threadConnection;
thread_local Backend threadChoice = Backend::Automatic;

std::mutex headlessLock;
std::vector<draw::Rect> headlessDisplays{{0, 0, 1920, 1080}};

// Null comes back only for an explicit Xlib request that fails; Automatic tries X only when
// DISPLAY is set and not empty, and otherwise ends up headless.
std::shared_ptr<Connection> open(Backend wanted) {
    if (wanted == Backend::Automatic) {
        const char* display = std::getenv("DISPLAY");
        if (display && *display)
            if (auto x = makeXlibConnection()) return x;
        return makeHeadlessConnection();
    }
    return wanted == Backend::Xlib ? makeXlibConnection() : makeHeadlessConnection();
}

// Every window is only its picture: nothing to show, nothing to read.
class HeadlessConnection final : public Connection {
public:
    Backend kind() const override { return Backend::Headless; }
    bool createNative(ScreenWindow&) override { return true; }
    void destroyNative(ScreenWindow&) override {}
    void moveNative(ScreenWindow&) override {}
    void showNative(ScreenWindow&) override {}
    void reparentNative(ScreenWindow&) override {}
    void titleNative(ScreenWindow&) override {}
    void present(ScreenWindow&, const draw::Region&) override {}
    void captureNative(ScreenWindow*) override {}
    draw::Point screenOrigin(const ScreenWindow& w) override {
        // placedAt already allows for the parent's scroll, so the sum is in screen coordinates: a
        // child at (10, 20) in a top-level window at (100, 50) lies at (110, 70).
        draw::Point p = placedAt(w);
        for (auto parent = find(w.parent); parent; parent = find(parent->parent)) {
            const draw::Point at = placedAt(*parent);
            p.x += at.x;
            p.y += at.y;
        }
        return p;
    }
    std::vector<DisplayInfo> displays() override {
        std::vector<DisplayInfo> out;
        for (const auto& m : monitors())
            out.push_back({m.bounds, m.primary, m.name});
        return out;
    }
    void cursorNative(ScreenWindow&) override {}
    void opacityNative(ScreenWindow&) override {}
    void raiseNative(ScreenWindow&) override {}
    void activateNative(ScreenWindow&) override {}
    void minimiseNative(ScreenWindow&) override {}
    std::vector<Monitor> monitors() override {
        std::lock_guard lock(headlessLock);
        std::vector<Monitor> out;
        for (std::size_t i = 0; i < headlessDisplays.size(); ++i)
            out.push_back(
                {L"headless-" + std::to_wstring(i), headlessDisplays[i], true, i == 0, std::uint32_t(i + 1), {}});
        return out;
    }
};

}  // namespace

std::shared_ptr<Connection> makeHeadlessConnection() {
    auto c = std::make_shared<HeadlessConnection>();
    c->start(-1);
    return c;
}

void setDefaultBackend(Backend backend) { defaultBackend = backend; }

bool useBackend(Backend backend) {
    if (threadConnection) return backend == Backend::Automatic || threadConnection->kind() == backend;
    threadChoice = backend;
    // Xlib can fail, so it is opened here and the result is known at once. After a failure
    // threadChoice stays Xlib, and current() tries once more before going headless.
    if (backend != Backend::Xlib) return true;
    threadConnection = makeXlibConnection();
    return threadConnection != nullptr;
}

Backend currentBackend() { return Connection::current()->kind(); }

std::vector<DisplayInfo> displays() { return Connection::current()->displays(); }

void setHeadlessDisplays(std::vector<draw::Rect> bounds) {
    {
        std::lock_guard lock(headlessLock);
        if (headlessDisplays == bounds) return;
        headlessDisplays = std::move(bounds);
    }
    // headlessLock is free again here, so a thread handling the message can call monitors() and
    // gets the new list. Three windows on two threads get three WM_DISPLAYCHANGE but only two
    // WM_DEVMODECHANGE.
    std::vector<ThreadId> threads;
    for (Hwnd hwnd : registryHeadlessTopLevels()) {
        postMessage(hwnd, WM_DISPLAYCHANGE, 0, 0);
        const ThreadId owner = windowThreadId(hwnd);
        if (std::find(threads.begin(), threads.end(), owner) == threads.end()) threads.push_back(owner);
    }
    for (ThreadId thread : threads)
        postThreadMessage(thread, WM_DEVMODECHANGE, 0, 0);
}

DisplayProvider::~DisplayProvider() = default;

namespace {

// The monitors of the calling thread's back end.
class BackendDisplays final : public DisplayProvider {
public:
    std::vector<Monitor> monitors() override { return Connection::current()->monitors(); }
};

}  // namespace

std::unique_ptr<DisplayProvider> systemDisplayProvider() {
    return std::make_unique<BackendDisplays>();
}

std::shared_ptr<Connection> Connection::current() {
    if (!threadConnection) {
        // The thread's own choice wins over the process default. The default is read only while
        // the thread has no connection, so a later setDefaultBackend does not move a thread that
        // has one.
        const Backend wanted = threadChoice == Backend::Automatic ? defaultBackend.load() : threadChoice;
        threadConnection = open(wanted);
        // An X server that cannot be reached leaves the thread headless rather than without windows.
        if (!threadConnection) threadConnection = makeHeadlessConnection();
    }
    return threadConnection;
}

std::shared_ptr<Connection> Connection::currentIfAny() { return threadConnection; }

std::shared_ptr<ScreenWindow> Connection::find(Hwnd hwnd) {
    if (hwnd == 0) return nullptr;
    return std::dynamic_pointer_cast<ScreenWindow>(windowBackend(hwnd));
}

// Non-blocking because pump reads this descriptor on every run, also when the native one woke it
// and the count is zero; a blocking read would hang the thread there.
Connection::Connection() : wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Connection::~Connection() = default;

void Connection::start(int nativeFd) {
    // The poll callbacks hold a weak pointer, so they do not keep the connection alive. It is
    // empty until a shared_ptr owns the object, which is why this cannot run from the constructor.
    std::weak_ptr<Connection> weak = weak_from_this();
    auto pumpIt = [weak] {
        if (auto self = weak.lock()) self->pump();
    };
    addPollSource(wakeFd_.get(), pumpIt);
    if (nativeFd >= 0) addPollSource(nativeFd, pumpIt);
}

void Connection::added(const std::shared_ptr<ScreenWindow>& window) { windows_.push_back(window->hwnd); }

void Connection::removed(Hwnd hwnd) { std::erase(windows_, hwnd); }

void Connection::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_.get(), &one, sizeof one);
}

void Connection::pump() {
    std::uint64_t count = 0;
    [[maybe_unused]] auto got = ::read(wakeFd_.get(), &count, sizeof count);
    processEvents();
    // Painting waits until nothing else is queued, but a queue that never
    // empties (a steady stream of updates on a loaded machine) holds it back
    // for a few frames at most: a window shown meanwhile would stay blank.
    constexpr std::chrono::milliseconds kLongestPaintWait{100};
    const auto now = std::chrono::steady_clock::now();
    // With a busy queue, a first pump at 0 ms only notes the time, one at 40 ms does nothing, and
    // one at 110 ms paints and clears the note. The limit is checked only when pump runs.
    if (queuedMessageCount() == 0 || (paintWaitsSince_ && now - *paintWaitsSince_ >= kLongestPaintWait)) {
        paintPending();
        paintWaitsSince_.reset();
    } else if (!paintWaitsSince_) {
        paintWaitsSince_ = now;
    }
}

namespace {

bool shownOnScreen(const std::shared_ptr<ScreenWindow>& w) {
    for (auto at = w; at; at = Connection::find(at->parent))
        if (!at->style.visible) return false;
    return true;
}

}  // namespace

void Connection::paintPending() {
    // Works on a copy, because a WM_PAINT handler may create or destroy windows and so change
    // windows_; find gives null for those already gone. Hidden windows are skipped with their
    // invalid region kept.
    for (Hwnd hwnd : std::vector<Hwnd>(windows_)) {
        auto w = find(hwnd);
        if (!w || !shownOnScreen(w)) continue;
        bool pending;
        {
            // Held only for the look at the region: the mutex is not recursive, and WM_PAINT runs
            // a window procedure that may invalidate again.
            std::lock_guard lock(w->invalidLock);
            pending = !w->invalid.empty();
        }
        if (!pending) continue;
        sendMessage(hwnd, WM_PAINT, 0, 0);
        // A procedure that handled WM_PAINT without painting has validated the window.
        w->takeInvalid();
    }
}

}  // namespace plat::gui
