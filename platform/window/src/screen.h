#pragma once

// What the window layer keeps per window and per owning thread.

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/draw/region.h"
#include "platform/handle.h"
#include "platform/window.h"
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
};

std::shared_ptr<Connection> makeHeadlessConnection();
// Null when no X server can be reached.
std::shared_ptr<Connection> makeXlibConnection();

}  // namespace plat::gui
