#pragma once

// On-screen windows. Every window is an entry of the platform's window table
// (platform/window.h), owned by the thread that created it: posts and sends
// reach it like any window, and its messages are handled on that thread.
// Each owning thread draws through its own back end: Xlib (its own display
// connection) or headless (every window only a picture in memory, for tests
// and machines without a display). Each window keeps its picture, so it can
// be written to a PNG file whatever the back end.
//
// WM_PAINT comes only when the owner's queue holds nothing else (like
// WM_TIMER): a window is painted just before its thread would wait, or when
// updateWindows() is called. Input arrives as posted messages.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window/messages.h"

namespace plat::gui {

struct ScreenWindow;

enum class Backend { Automatic, Headless, Xlib };

// The back end of threads that have not chosen one (Automatic: Xlib when
// DISPLAY names a reachable X server, else headless).
ZELK_EXPORT void setDefaultBackend(Backend backend);
// Chooses the calling thread's back end; only before its first window or
// display query (false afterwards, or when Xlib is asked for and no X
// server can be reached).
ZELK_EXPORT bool useBackend(Backend backend);
// The calling thread's back end, resolved (never Automatic).
ZELK_EXPORT Backend currentBackend();

struct DisplayInfo {
    draw::Rect bounds;  // in screen coordinates
    bool primary = false;
    std::wstring name;
};
// The displays the calling thread's back end shows windows on; the primary
// display comes first.
ZELK_EXPORT std::vector<DisplayInfo> displays();
// What the headless back end reports (one 1920 x 1080 display unless set).
// A change posts WM_DISPLAYCHANGE to every top-level window of a headless
// thread and WM_DEVMODECHANGE to each such thread, as the Xlib back end does
// when the server's outputs change.
ZELK_EXPORT void setHeadlessDisplays(std::vector<draw::Rect> bounds);

enum class Frame { Plain, Caption };  // Plain: no title bar or border

// The pointer's look over a window: the system arrow, or nothing at all.
enum class Cursor { Arrow, Hidden };

// How a top-level window is shown.
enum class ShowState { Normal, Minimised, Maximised };

struct WindowStyle {
    Frame frame = Frame::Caption;          // top-level windows: decorated by the window manager or bare
    bool visible = true;
    bool topmost = false;
    std::optional<std::uint8_t> opacity;    // layered: the whole window at this alpha
    std::optional<draw::Colour> colourKey;  // layered: pixels of this colour are see-through
    draw::Colour background = draw::rgb(240, 240, 240);
    Cursor cursor = Cursor::Arrow;
};

class ZELK_EXPORT Window {
public:
    Window();
    // Destroys the window when it still exists (on its owner thread; from
    // another thread it is asked to close instead).
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window, owned by the calling thread. bounds are screen
    // coordinates for a top-level window (parent 0) and the parent's client
    // coordinates for a child. The parent must belong to the calling thread.
    // False when this object has a window already, the parent is unknown or
    // another thread's, or the back end refuses.
    bool create(const WindowStyle& style, const std::wstring& title, const draw::Rect& bounds, Hwnd parent = 0);
    Hwnd hwnd() const { return hwnd_; }
    bool exists() const { return hwnd_ != 0; }
    // Destroys the window and its children (WM_DESTROY to each).
    void destroy();

    // The operations below belong to the owner thread (a debug build stops a
    // call from another) and do nothing once the window is gone.
    draw::Rect bounds() const;  // parent client (or screen) coordinates
    draw::Size clientSize() const;
    void move(const draw::Rect& bounds);
    void show(bool visible);
    bool visible() const;
    void setTitle(const std::wstring& title);
    std::wstring title() const;
    // Docks the window into another window of the same thread as a child at
    // the point (parent client coordinates), or with 0 makes it top-level at
    // a screen point.
    void setParent(Hwnd parent, draw::Point at);
    Hwnd parent() const;
    draw::Point clientToScreen(draw::Point p) const;
    void invalidate();
    void invalidate(const draw::Rect& client);
    // Paints now when part of the window is invalid.
    void update();
    // Draws into the window's picture now, outside WM_PAINT and without
    // validating anything: the context is clipped to clip (client
    // coordinates); draw answers the part it changed, and only that part of
    // the clip is sent to the screen (a pass that changed nothing sends
    // nothing).
    void drawNow(const draw::Region& clip, const std::function<draw::Region(draw::DrawContext&)>& draw);
    // Mouse input goes to this window until released, wherever the pointer is.
    void setCapture();
    void releaseCapture();

    void setCursor(Cursor cursor);
    Cursor cursor() const;
    // The whole window at this alpha (a top-level window's opacity; a child
    // keeps the value but is drawn opaque in its parent); none: opaque.
    void setOpacity(std::optional<std::uint8_t> alpha);
    std::optional<std::uint8_t> opacity() const;
    // Puts the window above its siblings (a top-level window: above every
    // other top-level window).
    void bringToTop();
    // Makes this top-level window the active one: WM_ACTIVATE (WA_INACTIVE)
    // goes to the one that was, then WM_ACTIVATE (WA_ACTIVE) to this one.
    void activate();
    // Minimising sends WM_SIZE with SIZE_MINIMIZED (and gives up the
    // activation); maximising covers the display the window is on and sends
    // SIZE_MAXIMIZED; restoring returns to the rectangle from before and
    // sends SIZE_RESTORED. Top-level windows only.
    void minimise();
    void maximise();
    void restore();
    ShowState showState() const;
    // Asks the window to close, as its close button would: WM_CLOSE is posted.
    void askToClose();
    // The children are shown moved by minus this offset (the window's
    // content scrolled by it); their bounds stay in unscrolled coordinates.
    void setScrollOffset(draw::Point offset);
    draw::Point scrollOffset() const;

    // The window's picture with its visible children, as shown (the colour
    // key and the opacity applied to the alpha).
    draw::Surface snapshot() const;
    // Grows whenever what snapshot() gives may have changed: a paint or a
    // drawNow pass that changed pixels, a move or a show of the window or
    // of any of its children. Equal counts: the same picture.
    std::uint64_t paintCount() const;
    bool writePng(const std::filesystem::path& file) const;

    // The object behind a handle of the calling thread, null for another's.
    static Window* fromHandle(Hwnd hwnd);

protected:
    // Every message of the window, on the owner thread. The default paints on
    // WM_PAINT and leaves the rest to the platform (WM_CLOSE destroys).
    virtual std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    // Paints the invalid part (the context is clipped to it); the default
    // fills the background colour.
    virtual void onPaint(draw::DrawContext& dc, const draw::Rect& invalid);
    // After WM_DESTROY, when the handle is gone: a window that owns itself
    // may delete itself here.
    virtual void onFinalMessage() {}

    const WindowStyle& style() const { return style_; }

private:
    friend struct WindowAccess;
    std::intptr_t handle(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    void paint();
    // New bounds without WM_SIZE or WM_MOVE: whether the size and the place changed.
    static std::pair<bool, bool> relocate(ScreenWindow& w, const draw::Rect& bounds);

    Hwnd hwnd_ = 0;
    WindowStyle style_;
};

// Messages first..last posted to on-screen windows carry an owned parcel in
// wParam (platform/owned_post.h): one dropped undelivered (its window
// destroyed, its thread ended) is freed. Any thread; ranges add up.
ZELK_EXPORT void ownParcelsOf(std::uint32_t first, std::uint32_t last);

// Marks part of a window (client coordinates; null: all of it) for painting.
// Any thread; false for an unknown or message-only window.
ZELK_EXPORT bool invalidateWindow(Hwnd hwnd, const draw::Rect* client = nullptr);
// Paints every visible invalid window of the calling thread now.
ZELK_EXPORT void updateWindows();
// The calling thread's capture window, 0 when none.
ZELK_EXPORT Hwnd captureWindow();
// The window registry, readable from any thread: every window's place on
// the screen, visibility and stacking, kept by the owner threads.
// The deepest visible window at a screen point (the topmost top-level window
// there, then its topmost child there, and so on); 0 when none.
ZELK_EXPORT Hwnd windowFromPoint(draw::Point screen);
// A screen point in the window's client coordinates; none for an unknown window.
ZELK_EXPORT std::optional<draw::Point> screenToClient(Hwnd hwnd, draw::Point screen);
// The window's rectangle in screen coordinates; none for an unknown window.
ZELK_EXPORT std::optional<draw::Rect> screenRect(Hwnd hwnd);

// The picture of a window of any thread, as its snapshot() gives it, taken on
// the owner thread (which must be serving its messages); none for an unknown
// window or one that is not a Window.
ZELK_EXPORT std::optional<draw::Surface> snapshotOf(Hwnd hwnd);

// A window of the calling thread written as a PNG; false when it is unknown
// or the file cannot be written.
ZELK_EXPORT bool writeWindowPng(Hwnd hwnd, const std::filesystem::path& file);

}  // namespace plat::gui
