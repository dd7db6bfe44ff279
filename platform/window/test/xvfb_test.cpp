// The Xlib back end against a private X server: a window owned by a second
// thread gets a real click and key press and handles them on that thread.

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "platform/event.h"
#include "platform/key_listener.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "platform/window/display_provider.h"
#include "platform/window/window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "zelktest/message_pump.h"
#include "zelktest/x_display.h"  // after Xlib: it takes back Xlib's macros, so the calls below say 0 and 1

namespace plat::gui {
namespace {

class XvfbServer : public ::testing::Test {
protected:
    void SetUp() override {
        const auto xvfb = zelktest::XDisplay::findXvfb();
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
        display_ = server_.start(xvfb);
        ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
        ::setenv("DISPLAY", display_.c_str(), 1);
        probe_ = server_.probe();
    }
    void TearDown() override { ::unsetenv("DISPLAY"); }

    // Moves the pointer to the point and waits until a window of ours is
    // shown there; returns that window (0 when none appears).
    ::Window pointAtMappedWindow(int x, int y) {
        for (int i = 0; i < 100; ++i) {
            XTestFakeMotionEvent(probe_, 0, x, y, CurrentTime);
            XSync(probe_, 0);
            ::Window root = 0, child = 0;
            int rx, ry, wx, wy;
            unsigned mask;
            XQueryPointer(probe_, DefaultRootWindow(probe_), &root, &child, &rx, &ry, &wx, &wy, &mask);
            if (child != 0) return child;
            ::usleep(20'000);
        }
        return 0;
    }

    zelktest::XDisplay server_;
    std::string display_;
    Display* probe_ = nullptr;
};

// A window without frame in green, 0x0AC81E on the server.
WindowStyle plainGreen() {
    WindowStyle style;
    style.frame = Frame::Plain;
    style.background = draw::rgb(10, 200, 30);
    return style;
}

// What the owner thread saw, in order.
struct Seen {
    ThreadId thread = 0;
    draw::Point click;
    draw::Point screenOrigin;
    std::vector<std::uint32_t> mouse;  // buttons and wheel
    int wheel = 0;
    std::vector<std::uint32_t> keys;  // virtual keys pressed
};

class InputTarget : public Window {
public:
    std::shared_ptr<Event> shown = Event::create(Event::Reset::manual, false);
    Seen seen;

protected:
    std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (message == WM_LBUTTONDOWN) {
            seen.thread = currentThreadId();
            seen.click = unpackPoint(lParam);
        }
        if (message >= WM_LBUTTONDOWN && message <= WM_MOUSEWHEEL) seen.mouse.push_back(message);
        if (message == WM_MOUSEWHEEL) seen.wheel += wheelDelta(wParam);
        if (message == WM_KEYDOWN) seen.keys.push_back(std::uint32_t(wParam));
        if (message == WM_DESTROY) postQuitMessage(0);
        const auto answer = Window::onMessage(message, wParam, lParam);
        if (message == WM_PAINT) shown->set();
        return answer;
    }
};

// Keys the process-wide listener heard, as (down, virtual key); written on the
// window's owner thread, read after it has ended.
std::vector<std::pair<bool, std::uint32_t>> heardKeys;
void hearKey(bool down, std::uint32_t virtualKey) { heardKeys.emplace_back(down, virtualKey); }

TEST_F(XvfbServer, WindowOnASecondThreadReceivesInputAndClosesLikeAnyWindow) {
    heardKeys.clear();
    setKeyListener(hearKey);
    InputTarget* target = nullptr;
    auto created = Event::create(Event::Reset::manual, false);
    Seen seen;
    auto owner = Thread::start(L"WindowOwner", [&] {
        if (!useBackend(Backend::Xlib)) return 1u;
        InputTarget window;
        if (!window.create(plainGreen(), L"Target", {100, 100, 300, 250})) return 2u;
        window.seen.screenOrigin = window.clientToScreen({0, 0});
        target = &window;
        created->set();
        Msg msg;
        while (getMessage(msg)) dispatchMessage(msg);
        seen = window.seen;
        return window.exists() ? 3u : 0u;  // the close request destroyed it
    });
    ASSERT_EQ(waitForSingleObject(*created, 5000), WAIT_OBJECT_0);
    ASSERT_EQ(waitForSingleObject(*target->shown, 5000), WAIT_OBJECT_0);
    const ::Window native = pointAtMappedWindow(150, 170);
    ASSERT_NE(native, 0u);
    // The window's picture reached the screen.
    XImage* shot = XGetImage(probe_, DefaultRootWindow(probe_), 150, 170, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(XGetPixel(shot, 0, 0) & 0xFFFFFF, 0x0AC81Eu);
    XDestroyImage(shot);
    for (int i = 0; i < 2; ++i) {  // two quick clicks: the second is a double click
        XTestFakeButtonEvent(probe_, 1, 1, CurrentTime);
        XTestFakeButtonEvent(probe_, 1, 0, CurrentTime);
    }
    XTestFakeButtonEvent(probe_, 4, 1, CurrentTime);  // one wheel notch away from the user
    XTestFakeButtonEvent(probe_, 4, 0, CurrentTime);
    for (KeySym typed : {XK_a, XK_7, XK_BackSpace, XK_Escape, XK_Return}) {
        const KeyCode code = XKeysymToKeycode(probe_, typed);
        XTestFakeKeyEvent(probe_, code, 1, CurrentTime);
        XTestFakeKeyEvent(probe_, code, 0, CurrentTime);
    }
    // What a window manager sends when the user closes the window.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = native;
    close.xclient.message_type = XInternAtom(probe_, "WM_PROTOCOLS", 0);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(probe_, "WM_DELETE_WINDOW", 0));
    XSendEvent(probe_, native, 0, NoEventMask, &close);
    XSync(probe_, 0);

    ASSERT_TRUE(owner->join(5000));
    EXPECT_EQ(owner->exitCode(), 0u);
    EXPECT_EQ(seen.thread, owner->id());
    EXPECT_EQ(seen.click, (draw::Point{50, 70}));
    EXPECT_EQ(seen.screenOrigin, (draw::Point{100, 100}));
    EXPECT_EQ(seen.mouse, (std::vector<std::uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                                      WM_MOUSEWHEEL}));
    EXPECT_EQ(seen.wheel, WHEEL_DELTA);
    EXPECT_EQ(seen.keys, (std::vector<std::uint32_t>{'A', '7', VK_BACK, VK_ESCAPE, VK_RETURN}));
    setKeyListener(nullptr);
    // The listener heard every key going down and up, in order.
    std::vector<std::pair<bool, std::uint32_t>> expected;
    for (std::uint32_t key : {std::uint32_t('A'), std::uint32_t('7'), VK_BACK, VK_ESCAPE, VK_RETURN}) {
        expected.emplace_back(true, key);
        expected.emplace_back(false, key);
    }
    EXPECT_EQ(heardKeys, expected);
}

// Drawing outside WM_PAINT sends the server only the part the drawing says it
// changed: a pass that changed nothing sends nothing.
TEST_F(XvfbServer, DrawNowShowsOnlyWhatTheDrawingChanged) {
    Display* probe = probe_;
    const auto serverPixel = [probe](int x, int y) {
        XImage* shot = XGetImage(probe, DefaultRootWindow(probe), x, y, 1, 1, AllPlanes, ZPixmap);
        if (shot == nullptr) return 0ul;
        const unsigned long pixel = XGetPixel(shot, 0, 0) & 0xFFFFFF;
        XDestroyImage(shot);
        return pixel;
    };
    // Pumps the owner thread's messages until the server shows the colour there.
    const auto shows = [&](int x, int y, unsigned long colour) {
        return zelktest::pumpUntil(
            [&] {
                XSync(probe, 0);
                return serverPixel(x, y) == colour;
            },
            std::chrono::seconds(5));
    };
    std::vector<unsigned long> seen;
    draw::Colour pictured = 0;
    auto owner = Thread::start(L"DrawNow", [&] {
        if (!useBackend(Backend::Xlib)) return 1u;
        Window w;
        if (!w.create(plainGreen(), L"Drawn", {100, 100, 160, 140})) return 2u;
        if (!shows(130, 110, 0x0AC81Eu)) return 3u;
        // The server sent the mapped window's exposure with the background
        // that the probe saw: once it is handled, nothing shows the window's
        // picture again unless told.
        zelktest::pumpFor(std::chrono::milliseconds(100));
        // Red over the whole clip, of which only the left half is said to have changed.
        w.drawNow(draw::Region::rect({0, 0, 60, 40}), [](draw::DrawContext& dc) {
            dc.fillRect({0, 0, 60, 40}, draw::rgb(255, 0, 0));
            return draw::Region::rect({0, 0, 20, 40});
        });
        if (!shows(110, 110, 0xFF0000u)) return 4u;
        seen.push_back(serverPixel(130, 110));
        pictured = w.snapshot().pixel(30, 10);
        // Blue with no change told, then a marker in the corner that is told.
        w.drawNow(draw::Region::rect({0, 0, 60, 40}), [](draw::DrawContext& dc) {
            dc.fillRect({0, 0, 60, 40}, draw::rgb(0, 0, 255));
            return draw::Region();
        });
        w.drawNow(draw::Region::rect({50, 30, 60, 40}), [](draw::DrawContext& dc) {
            dc.fillRect({0, 0, 60, 40}, draw::rgb(255, 255, 255));
            return draw::Region::rect({0, 0, 60, 40});  // shown only inside the clip
        });
        if (!shows(155, 135, 0xFFFFFFu)) return 5u;
        seen.push_back(serverPixel(110, 110));
        seen.push_back(serverPixel(145, 135));
        return 0u;
    });
    ASSERT_TRUE(owner->join(10000));
    ASSERT_EQ(owner->exitCode(), 0u);
    // The right half is red in the window's picture, still the background on the
    // server; the blue pass sent nothing, and the marker only its clip.
    EXPECT_EQ(pictured, draw::rgb(255, 0, 0));
    EXPECT_EQ(seen, (std::vector<unsigned long>{0x0AC81Eu, 0xFF0000u, 0x0AC81Eu}));
}

TEST_F(XvfbServer, TheServersOutputIsAMonitorAndWindowsAreInTheRegistry) {
    std::vector<Monitor> monitors;
    std::optional<draw::Rect> placed;
    Hwnd atPoint = 0, handle = 0;
    std::vector<std::uintptr_t> sizes;
    auto t = Thread::start(L"Monitors", [&] {
        if (!useBackend(Backend::Xlib)) return 1u;
        monitors = systemDisplayProvider()->monitors();
        class Sized : public Window {
        public:
            std::vector<std::uintptr_t>* sizes = nullptr;

        protected:
            std::intptr_t onMessage(std::uint32_t m, std::uintptr_t wParam, std::intptr_t lParam) override {
                if (m == WM_SIZE) sizes->push_back(wParam);
                return Window::onMessage(m, wParam, lParam);
            }
        } w;
        w.sizes = &sizes;
        WindowStyle style;
        style.frame = Frame::Plain;
        style.cursor = Cursor::Hidden;
        if (!w.create(style, L"Registered", {100, 50, 300, 150})) return 2u;
        handle = w.hwnd();
        placed = screenRect(w.hwnd());
        atPoint = windowFromPoint({150, 100});
        w.setCursor(Cursor::Arrow);
        w.setOpacity(100);
        w.maximise();
        w.restore();
        return 0u;
    });
    ASSERT_TRUE(t->join(5000));
    ASSERT_EQ(t->exitCode(), 0u);
    // Xvfb's one output: connected, primary or not, covering the screen; it has no EDID.
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_TRUE(monitors[0].attached);
    EXPECT_EQ(monitors[0].bounds, (draw::Rect{0, 0, 1024, 768}));
    EXPECT_NE(monitors[0].connectorId, 0u);
    EXPECT_EQ(placed, (draw::Rect{100, 50, 300, 150}));
    EXPECT_EQ(atPoint, handle);
    EXPECT_EQ(sizes, (std::vector<std::uintptr_t>{SIZE_MAXIMIZED, SIZE_RESTORED}));
}

TEST_F(XvfbServer, DisplaysAreTheServersScreens) {
    std::vector<DisplayInfo> found;
    auto t = Thread::start(L"Displays", [&found] {
        if (!useBackend(Backend::Xlib)) return 1u;
        found = displays();
        return 0u;
    });
    ASSERT_TRUE(t->join(5000));
    ASSERT_EQ(t->exitCode(), 0u);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].bounds, (draw::Rect{0, 0, 1024, 768}));
}

}  // namespace
}  // namespace plat::gui
