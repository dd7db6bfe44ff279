#pragma once

// What the window layer keeps per window and per owning thread.

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/draw/region.h"
#include "platform/handle.h"
#include "platform/window.h"
#include "platform/window/display_provider.h"
#include "platform/window/window.h"

namespace plat::gui {

class Connection;

// The back-end record of one on-screen window, owned by the window table.
// Everything but the invalid region belongs to the owner thread.
struct ScreenWindow : WindowBackend {
    std::shared_ptr<Connection> connection;
    Hwnd hwnd = 0;
    Window* object = nullptr;
    WindowStyle style;
    std::wstring title;
    draw::Rect bounds;
    Hwnd parent = 0;
    std::vector<Hwnd> children;  // bottom to top
    draw::Surface surface{1, 1};
    unsigned long native = 0;  // X window id
    ShowState state = ShowState::Normal;
    draw::Rect restored;  // the rectangle from before minimising or maximising
    draw::Point scroll;   // of the children
    // When the window's own picture, its place or its children last changed
    // (paints, drawNow passes that changed pixels, moves, shows, children
    // coming and going): a stamp of one process-wide count, so that a later
    // change always has a larger one.
    std::uint64_t pictureStamp = 0;
    void pictureChanged();

    std::mutex invalidLock;
    draw::Region invalid;

    ~ScreenWindow() override;
    void destroyed(Hwnd hwnd) override;
    void invalidate(const draw::Region& client);
    draw::Region takeInvalid();
};

// The window layer of one owning thread: its back end, its windows, and the
// wake-up that lets other threads ask it to paint. Held by each of its
// windows, so it outlives them.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // The calling thread's connection, made on first use.
    static std::shared_ptr<Connection> current();
    static std::shared_ptr<Connection> currentIfAny();
    static std::shared_ptr<ScreenWindow> find(Hwnd hwnd);  // null for a message-only or unknown window

    virtual ~Connection();
    virtual Backend kind() const = 0;

    void added(const std::shared_ptr<ScreenWindow>& window);
    void removed(Hwnd hwnd);
    std::vector<Hwnd> windows() const { return windows_; }

    // Any thread: the owner paints at its next chance.
    void wake();
    void paintPending();

    Hwnd capture = 0;
    Hwnd active = 0;

    // The activation moves to this window (0: to none of this thread's).
    void activated(Hwnd hwnd);
    // The displays changed: WM_DISPLAYCHANGE to the top-level windows,
    // WM_DEVMODECHANGE to the thread.
    void displaysChanged();

    virtual bool createNative(ScreenWindow& w) = 0;
    virtual void destroyNative(ScreenWindow& w) = 0;
    virtual void moveNative(ScreenWindow& w) = 0;
    virtual void showNative(ScreenWindow& w) = 0;
    virtual void reparentNative(ScreenWindow& w) = 0;
    virtual void titleNative(ScreenWindow& w) = 0;
    virtual void present(ScreenWindow& w, const draw::Region& client) = 0;
    virtual void captureNative(ScreenWindow* w) = 0;  // null releases
    virtual draw::Point screenOrigin(const ScreenWindow& w) = 0;
    virtual std::vector<DisplayInfo> displays() = 0;
    virtual void cursorNative(ScreenWindow& w) = 0;
    virtual void opacityNative(ScreenWindow& w) = 0;
    virtual void raiseNative(ScreenWindow& w) = 0;
    virtual void activateNative(ScreenWindow& w) = 0;
    virtual void minimiseNative(ScreenWindow& w) = 0;
    virtual std::vector<struct Monitor> monitors() = 0;

    // Registers the wake-up (and the native connection's descriptor) with the
    // thread's waits; called once the connection is shared.
    void start(int nativeFd);

protected:
    Connection();
    virtual void processEvents() {}

private:
    void pump();

    UniqueFd wakeFd_;
    std::vector<Hwnd> windows_;
    // Since when painting has waited for a busy queue.
    std::optional<std::chrono::steady_clock::time_point> paintWaitsSince_;
};

// Where a window lies in its parent's client area, scrolled (the screen
// for a top-level window).
draw::Point placedAt(const ScreenWindow& w);

// The window registry (registry.cpp): the owner thread records every change
// of a window's place, visibility or stacking.
void registryUpdate(const ScreenWindow& w);
void registryRaise(Hwnd hwnd);
void registryRemove(Hwnd hwnd);
// The threads' top-level windows on the headless back end, for a display change.
std::vector<Hwnd> registryHeadlessTopLevels();

std::shared_ptr<Connection> makeHeadlessConnection();
// Null when no X server can be reached.
std::shared_ptr<Connection> makeXlibConnection();

}  // namespace plat::gui
