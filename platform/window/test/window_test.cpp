#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>

#include "platform/message_queue.h"
#include "platform/thread.h"
#include "platform/window/window.h"

namespace plat::gui {
namespace {

using draw::rgb;

// Records what reaches it and paints a red square where it was last clicked.
class Recorder : public Window {
public:
    std::vector<std::uint32_t> messages;
    std::vector<draw::Point> clicks;
    int paints = 0;

protected:
    std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        messages.push_back(message);
        if (message == WM_LBUTTONDOWN) {
            clicks.push_back(unpackPoint(lParam));
            invalidate();
        }
        return Window::onMessage(message, wParam, lParam);
    }
    void onPaint(draw::DrawContext& dc, const draw::Rect& invalid) override {
        ++paints;
        Window::onPaint(dc, invalid);
        if (!clicks.empty()) {
            const auto p = clicks.back();
            dc.fillRect({p.x - 2, p.y - 2, p.x + 3, p.y + 3}, rgb(255, 0, 0));
        }
    }
};

class HeadlessWindows : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(useBackend(Backend::Headless)); }
    // Runs the queue until it is empty, then the paints that waited for that.
    static void settle() {
        Msg msg;
        while (peekMessage(msg, PM_REMOVE))
            dispatchMessage(msg);
        updateWindows();
    }
};

TEST_F(HeadlessWindows, PaintsOnlyOnceTheQueueIsEmpty) {
    Recorder w;
    ASSERT_TRUE(w.create({}, L"Recorder", {10, 10, 110, 60}));
    EXPECT_EQ(currentBackend(), Backend::Headless);
    ASSERT_EQ(postMessage(w.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, packPoint({20, 30})), PostResult::ok);
    ASSERT_EQ(postMessage(w.hwnd(), WM_USER, 0, 0), PostResult::ok);
    settle();
    ASSERT_FALSE(w.messages.empty());
    // Both posted messages were handled before the one paint.
    const auto paint = std::find(w.messages.begin(), w.messages.end(), WM_PAINT);
    ASSERT_NE(paint, w.messages.end());
    EXPECT_LT(std::find(w.messages.begin(), w.messages.end(), WM_USER), paint);
    EXPECT_EQ(w.paints, 1);
    const auto picture = w.snapshot();
    EXPECT_EQ(picture.pixel(20, 30), rgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(10, 10), rgb(240, 240, 240));
    settle();
    EXPECT_EQ(w.paints, 1);  // nothing invalid, nothing painted
}

// A window that posts itself another message for each it handles: its
// queue never empties.
class Flooder : public Window {
public:
    int paints = 0;
    int handled = 0;

protected:
    std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (message == WM_USER) {
            ++handled;
            postMessage(hwnd(), WM_USER, 0, 0);
            return 0;
        }
        return Window::onMessage(message, wParam, lParam);
    }
    void onPaint(draw::DrawContext& dc, const draw::Rect& invalid) override {
        ++paints;
        Window::onPaint(dc, invalid);
    }
};

TEST_F(HeadlessWindows, AQueueThatNeverEmptiesHoldsThePaintBackOnlyForAFewFrames) {
    Flooder w;
    ASSERT_TRUE(w.create({}, L"Flooder", {10, 10, 110, 60}));
    ASSERT_EQ(postMessage(w.hwnd(), WM_USER, 0, 0), PostResult::ok);
    w.invalidate();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    Msg msg;
    while (w.paints == 0 && std::chrono::steady_clock::now() < end && peekMessage(msg, PM_REMOVE))
        dispatchMessage(msg);
    EXPECT_EQ(w.paints, 1);
    EXPECT_GT(w.handled, 1);  // the paint came while messages were still queued
    EXPECT_GT(queuedMessageCount(), 0U);
}

TEST_F(HeadlessWindows, ChildrenDockMoveAndShowInTheParentsPicture) {
    Window parent, other, child;
    WindowStyle red;
    red.background = rgb(200, 0, 0);
    ASSERT_TRUE(parent.create({}, L"Parent", {0, 0, 100, 80}));
    ASSERT_TRUE(other.create({}, L"Other", {200, 0, 260, 60}));
    ASSERT_TRUE(child.create(red, L"Child", {10, 10, 30, 30}, parent.hwnd()));
    settle();
    EXPECT_EQ(parent.snapshot().pixel(15, 15), rgb(200, 0, 0));
    EXPECT_EQ(child.clientToScreen({1, 2}), (draw::Point{11, 12}));

    child.setParent(other.hwnd(), {5, 5});  // docked into the other window
    settle();
    EXPECT_EQ(parent.snapshot().pixel(15, 15), rgb(240, 240, 240));
    EXPECT_EQ(other.snapshot().pixel(6, 6), rgb(200, 0, 0));
    EXPECT_EQ(child.clientToScreen({0, 0}), (draw::Point{205, 5}));

    child.show(false);
    EXPECT_EQ(other.snapshot().pixel(6, 6), rgb(240, 240, 240));
    child.show(true);
    child.move({0, 0, 60, 60});
    settle();
    EXPECT_EQ(other.snapshot().pixel(55, 55), rgb(200, 0, 0));
    EXPECT_EQ(child.clientSize(), (draw::Size{60, 60}));
}

TEST_F(HeadlessWindows, CloseDestroysTheWindowAndItsChildren) {
    Recorder parent, child;
    ASSERT_TRUE(parent.create({}, L"Parent", {0, 0, 50, 50}));
    ASSERT_TRUE(child.create({}, L"Child", {0, 0, 10, 10}, parent.hwnd()));
    const Hwnd childHandle = child.hwnd();
    ASSERT_EQ(postMessage(parent.hwnd(), WM_CLOSE, 0, 0), PostResult::ok);
    settle();
    EXPECT_FALSE(parent.exists());
    EXPECT_FALSE(child.exists());
    EXPECT_FALSE(isWindow(childHandle));
    EXPECT_EQ(child.messages.back(), WM_DESTROY);
    EXPECT_EQ(postMessage(childHandle, WM_USER, 0, 0), PostResult::gone);
}

// Refuses its first creation only.
class RefusesOnce : public Window {
public:
    bool refused = false;

protected:
    std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (message == WM_CREATE && !refused) {
            refused = true;
            return -1;
        }
        return Window::onMessage(message, wParam, lParam);
    }
};

TEST_F(HeadlessWindows, ARefusedCreateLeavesTheObjectWithoutAWindow) {
    RefusesOnce window;
    EXPECT_FALSE(window.create({}, L"Refused", {0, 0, 10, 10}));
    EXPECT_FALSE(window.exists());
    EXPECT_EQ(window.hwnd(), 0u);
    EXPECT_TRUE(window.create({}, L"Accepted", {0, 0, 10, 10})) << "the object may try again";
    EXPECT_TRUE(isWindow(window.hwnd()));
}

TEST_F(HeadlessWindows, LayeredWindowsShowTheirKeyAndOpacityInThePicture) {
    WindowStyle keyed;
    keyed.frame = Frame::Plain;
    keyed.background = rgb(45, 45, 45);
    keyed.colourKey = rgb(45, 45, 45);
    Window splash;
    ASSERT_TRUE(splash.create(keyed, L"Splash", {0, 0, 20, 20}));
    WindowStyle faded;
    faded.background = rgb(255, 255, 255);
    faded.opacity = 220;
    Window start;
    ASSERT_TRUE(start.create(faded, L"Start", {0, 0, 20, 20}));
    settle();
    EXPECT_EQ(splash.snapshot().alpha(5, 5), 0);
    EXPECT_EQ(start.snapshot().alpha(5, 5), 220);
    EXPECT_EQ(start.snapshot().pixel(5, 5), rgb(255, 255, 255));
}

// Tells its own queue about every paint, so a wait can see that it painted.
class PaintReporter : public Window {
protected:
    void onPaint(draw::DrawContext& dc, const draw::Rect& invalid) override {
        Window::onPaint(dc, invalid);
        postMessage(hwnd(), WM_APP, 0, 0);
    }
};

TEST_F(HeadlessWindows, InvalidationFromAnotherThreadWakesTheOwnerToPaint) {
    PaintReporter w;
    ASSERT_TRUE(w.create({}, L"Owner", {0, 0, 40, 40}));
    settle();
    const Hwnd hwnd = w.hwnd();
    // The helper invalidates while the owner is already waiting.
    auto helper = Thread::start(L"Invalidator", [hwnd] {
        ::usleep(50'000);
        return invalidateWindow(hwnd) ? 0u : 1u;
    });
    EXPECT_EQ(msgWaitForMultipleObjects({}, 3000, QS_ALLINPUT), WAIT_OBJECT_0);
    Msg msg;
    ASSERT_TRUE(peekMessage(msg, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP);
    ASSERT_TRUE(helper->join(5000));
    EXPECT_EQ(helper->exitCode(), 0u);
    EXPECT_FALSE(invalidateWindow(0));
}

TEST_F(HeadlessWindows, AnotherThreadTakesAWindowsPictureOnItsOwnerThread) {
    WindowStyle style;
    style.background = rgb(10, 20, 30);
    Window w;
    ASSERT_TRUE(w.create(style, L"Owner", {0, 0, 40, 30}));
    settle();
    const Hwnd hwnd = w.hwnd();
    std::optional<draw::Surface> seen;
    bool none = false;
    auto helper = Thread::start(L"Viewer", [&] {
        seen = snapshotOf(hwnd);
        none = !snapshotOf(0);
        return 0u;
    });
    // The owner serves the request while it waits.
    for (int i = 0; i < 100 && !helper->hasEnded(); ++i) {
        msgWaitForMultipleObjects({}, 50, QS_ALLINPUT);
        settle();
    }
    ASSERT_TRUE(helper->join(5000));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->width(), 40);
    EXPECT_EQ(seen->pixel(5, 5), rgb(10, 20, 30));
    EXPECT_TRUE(none);
}

TEST(WindowLifetime, WindowsOfAThreadThatEndsAreGoneAndTheirObjectsHarmless) {
    Window survivor;  // outlives the thread that made its window
    Hwnd handle = 0;
    auto t = Thread::start(L"ShortLived", [&] {
        useBackend(Backend::Headless);
        if (!survivor.create({}, L"Orphan", {0, 0, 30, 30})) return 1u;
        handle = survivor.hwnd();
        updateWindows();
        return 0u;
    });
    ASSERT_TRUE(t->join(5000));
    ASSERT_EQ(t->exitCode(), 0u);
    EXPECT_FALSE(isWindow(handle));
    EXPECT_FALSE(screenRect(handle));  // gone from the registry too
    EXPECT_FALSE(invalidateWindow(handle));
    EXPECT_FALSE(writeWindowPng(handle, "/nonexistent/never.png"));
}

TEST(Displays, HeadlessReportsTheConfiguredDisplays) {
    std::vector<DisplayInfo> found;
    auto t = Thread::start(L"Displays", [&found] {
        useBackend(Backend::Headless);
        setHeadlessDisplays({{0, 0, 800, 480}, {800, 0, 1600, 480}});
        found = displays();
        setHeadlessDisplays({{0, 0, 1920, 1080}});
        return 0u;
    });
    ASSERT_TRUE(t->join(5000));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].primary);
    EXPECT_EQ(found[1].bounds, (draw::Rect{800, 0, 1600, 480}));
}

}  // namespace
}  // namespace plat::gui
