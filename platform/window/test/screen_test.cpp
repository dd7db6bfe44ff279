#include <gtest/gtest.h>

#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/thread.h"
#include "platform/window/display_provider.h"
#include "platform/window/window.h"

namespace plat::gui {
namespace {

using draw::rgb;

// Keeps the messages of the window's life that these tests are about.
class Watched : public Window {
public:
    std::vector<std::pair<std::uint32_t, std::uintptr_t>> seen;  // (message, wParam)

protected:
    std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (message == WM_ACTIVATE || message == WM_SIZE || message == WM_CLOSE || message == WM_DISPLAYCHANGE)
            seen.emplace_back(message, wParam);
        if (message == WM_CLOSE) return 0;  // stays
        return Window::onMessage(message, wParam, lParam);
    }
};

class ScreenWindows : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(useBackend(Backend::Headless)); }
    void TearDown() override { setHeadlessDisplays({{0, 0, 1920, 1080}}); }
    static void settle() {
        Msg msg;
        while (peekMessage(msg, PM_REMOVE))
            dispatchMessage(msg);
        updateWindows();
    }
};

TEST_F(ScreenWindows, AnyThreadFindsTheTopmostVisibleWindowAtAPointAndItsClientCoordinates) {
    Window back, front, hidden, child;
    ASSERT_TRUE(back.create({}, L"Back", {0, 0, 400, 300}));
    ASSERT_TRUE(front.create({}, L"Front", {100, 100, 300, 200}));
    WindowStyle invisible;
    invisible.visible = false;
    ASSERT_TRUE(hidden.create(invisible, L"Hidden", {0, 0, 1000, 1000}));
    ASSERT_TRUE(child.create({}, L"Child", {10, 20, 60, 70}, back.hwnd()));

    // Asked from another thread, as the main thread asks the GUI thread's windows.
    auto ask = [](draw::Point p) {
        Hwnd found = 0;
        auto t = Thread::start(L"Asker", [&] {
            found = windowFromPoint(p);
            return 0u;
        });
        EXPECT_TRUE(t->join(5000));
        return found;
    };
    EXPECT_EQ(ask({150, 150}), front.hwnd());  // created last, on top
    EXPECT_EQ(ask({350, 250}), back.hwnd());
    EXPECT_EQ(ask({15, 25}), child.hwnd());
    EXPECT_EQ(ask({500, 500}), Hwnd(0));  // only the hidden window is there
    back.bringToTop();
    EXPECT_EQ(ask({150, 150}), back.hwnd());
    front.activate();  // activation brings it forward again
    EXPECT_EQ(ask({150, 150}), front.hwnd());
    front.show(false);
    EXPECT_EQ(ask({150, 150}), back.hwnd());

    back.move({50, 40, 450, 340});
    EXPECT_EQ(screenToClient(child.hwnd(), {70, 70}), (draw::Point{10, 10}));
    EXPECT_EQ(screenRect(child.hwnd()), (draw::Rect{60, 60, 110, 110}));
    // Scrolled content: the child is shown 5 further left, and found there.
    back.setScrollOffset({5, 0});
    EXPECT_EQ(screenRect(child.hwnd()), (draw::Rect{55, 60, 105, 110}));
    EXPECT_EQ(ask({57, 65}), child.hwnd());
    EXPECT_EQ(ask({107, 65}), back.hwnd());
    EXPECT_EQ(child.clientToScreen({0, 0}), (draw::Point{55, 60}));

    const Hwnd gone = child.hwnd();
    child.destroy();
    EXPECT_FALSE(screenToClient(gone, {0, 0}));
    EXPECT_EQ(ask({57, 65}), back.hwnd());
}

TEST_F(ScreenWindows, ScrolledChildrenAreDrawnMovedByTheOffset) {
    Window parent, child;
    WindowStyle red;
    red.background = rgb(200, 0, 0);
    ASSERT_TRUE(parent.create({}, L"Parent", {0, 0, 100, 80}));
    ASSERT_TRUE(child.create(red, L"Child", {40, 10, 60, 30}, parent.hwnd()));
    parent.setScrollOffset({30, 5});
    settle();
    const auto picture = parent.snapshot();
    EXPECT_EQ(picture.pixel(15, 10), rgb(200, 0, 0));
    EXPECT_EQ(picture.pixel(45, 15), rgb(240, 240, 240));
    EXPECT_EQ(parent.scrollOffset(), (draw::Point{30, 5}));
    EXPECT_EQ(child.bounds(), (draw::Rect{40, 10, 60, 30}));  // unscrolled
}

TEST_F(ScreenWindows, ActivationMinimiseMaximiseRestoreAndCloseReachTheWindow) {
    setHeadlessDisplays({{0, 0, 1920, 1080}, {1920, 0, 3200, 800}});
    Watched a, b;
    ASSERT_TRUE(a.create({}, L"A", {2000, 100, 2400, 400}));
    ASSERT_TRUE(b.create({}, L"B", {0, 0, 100, 100}));
    a.activate();
    b.activate();
    EXPECT_EQ(a.seen, (std::vector<std::pair<std::uint32_t, std::uintptr_t>>{{WM_ACTIVATE, WA_ACTIVE},
                                                                             {WM_ACTIVATE, WA_INACTIVE}}));
    a.seen.clear();
    b.seen.clear();

    // Maximised on the display it is on, restored to where it was.
    a.maximise();
    EXPECT_EQ(a.showState(), ShowState::Maximised);
    EXPECT_EQ(a.bounds(), (draw::Rect{1920, 0, 3200, 800}));
    a.restore();
    EXPECT_EQ(a.bounds(), (draw::Rect{2000, 100, 2400, 400}));
    EXPECT_EQ(a.seen, (std::vector<std::pair<std::uint32_t, std::uintptr_t>>{{WM_SIZE, SIZE_MAXIMIZED},
                                                                             {WM_SIZE, SIZE_RESTORED}}));

    // Minimising the active window takes its activation away and hides it from the registry.
    b.minimise();
    EXPECT_EQ(b.seen, (std::vector<std::pair<std::uint32_t, std::uintptr_t>>{{WM_ACTIVATE, WA_INACTIVE},
                                                                             {WM_SIZE, SIZE_MINIMIZED}}));
    EXPECT_EQ(windowFromPoint({50, 50}), Hwnd(0));
    b.restore();
    EXPECT_EQ(windowFromPoint({50, 50}), b.hwnd());
    EXPECT_EQ(b.showState(), ShowState::Normal);

    a.seen.clear();
    a.askToClose();
    settle();
    EXPECT_EQ(a.seen, (std::vector<std::pair<std::uint32_t, std::uintptr_t>>{{WM_CLOSE, 0}}));
    EXPECT_TRUE(a.exists());
}

TEST_F(ScreenWindows, CursorAndOpacityAreKeptPerWindow) {
    Window top, docked;
    WindowStyle hidden;
    hidden.cursor = Cursor::Hidden;
    ASSERT_TRUE(top.create(hidden, L"Top", {0, 0, 20, 20}));
    ASSERT_TRUE(docked.create({}, L"Docked", {0, 0, 10, 10}, top.hwnd()));
    EXPECT_EQ(top.cursor(), Cursor::Hidden);
    top.setCursor(Cursor::Arrow);
    EXPECT_EQ(top.cursor(), Cursor::Arrow);

    top.setOpacity(128);
    docked.setOpacity(64);
    settle();
    EXPECT_EQ(top.opacity(), std::optional<std::uint8_t>(128));
    // The top-level picture carries the alpha; the docked child is drawn opaque in it.
    EXPECT_EQ(top.snapshot().alpha(15, 15), 128);
    EXPECT_EQ(top.snapshot().alpha(5, 5), 128);
    EXPECT_EQ(docked.opacity(), std::optional<std::uint8_t>(64));
    top.setOpacity(std::nullopt);
    EXPECT_EQ(top.snapshot().alpha(15, 15), 255);
}

TEST_F(ScreenWindows, ADisplayChangeReachesTopLevelWindowsAndTheirThread) {
    Watched top;
    Window child;
    ASSERT_TRUE(top.create({}, L"Top", {0, 0, 20, 20}));
    ASSERT_TRUE(child.create({}, L"Child", {0, 0, 10, 10}, top.hwnd()));
    settle();
    setHeadlessDisplays({{0, 0, 1280, 1024}});
    bool threadHeard = false;
    Msg msg;
    while (peekMessage(msg, PM_REMOVE)) {
        if (msg.hwnd == 0 && msg.message == WM_DEVMODECHANGE) threadHeard = true;
        dispatchMessage(msg);
    }
    EXPECT_TRUE(threadHeard);
    EXPECT_EQ(top.seen, (std::vector<std::pair<std::uint32_t, std::uintptr_t>>{{WM_DISPLAYCHANGE, 0}}));
    // The same displays again are no change.
    top.seen.clear();
    setHeadlessDisplays({{0, 0, 1280, 1024}});
    settle();
    EXPECT_TRUE(top.seen.empty());
}

TEST_F(ScreenWindows, TheHeadlessDisplayProviderNamesTheHeadlessDisplays) {
    setHeadlessDisplays({{0, 0, 800, 480}, {800, 0, 1600, 480}});
    auto provider = systemDisplayProvider();
    const auto monitors = provider->monitors();
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[1].name, L"headless-1");
    EXPECT_EQ(monitors[1].bounds, (draw::Rect{800, 0, 1600, 480}));
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_FALSE(monitors[1].primary);
    EXPECT_EQ(monitors[1].connectorId, 2u);
    EXPECT_TRUE(monitors[1].edid.empty());
}

struct Counted final : Parcel {
    explicit Counted(int& alive) : alive(alive) { ++alive; }
    ~Counted() override { --alive; }
    int& alive;
};

TEST_F(ScreenWindows, ParcelsLeftWaitingForADestroyedWindowAreFreedAndDrawNowDrawsAtOnce) {
    ownParcelsOf(WM_USER + 7, WM_USER + 9);
    int alive = 0;
    {
        Window w;
        ASSERT_TRUE(w.create({}, L"Parcels", {0, 0, 20, 20}));
        settle();
        auto owned = std::make_unique<Counted>(alive);
        ASSERT_EQ(postOwned(w.hwnd(), WM_USER + 8, owned), PostResult::ok);
        EXPECT_EQ(alive, 1);
        // Drawn now, outside WM_PAINT, only inside the clip.
        w.drawNow(draw::Region::rect({0, 0, 10, 20}), [](draw::DrawContext& dc) {
            dc.fillRect({0, 0, 20, 20}, rgb(0, 0, 255));
            return draw::Region::rect({0, 0, 20, 20});
        });
        EXPECT_EQ(w.snapshot().pixel(5, 5), rgb(0, 0, 255));
        EXPECT_EQ(w.snapshot().pixel(15, 5), rgb(240, 240, 240));
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace plat::gui
