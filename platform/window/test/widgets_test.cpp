#include <gtest/gtest.h>

#include "platform/message_queue.h"
#include "platform/window/list_view.h"
#include "platform/window/widgets.h"

namespace plat::gui {
namespace {

using draw::rgb;

// A parent that records the commands its children send.
class CommandRecorder : public Window {
public:
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> commands;

protected:
    std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (message == WM_COMMAND) commands.emplace_back(wParam, lParam);
        return Window::onMessage(message, wParam, lParam);
    }
};

class Widgets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(useBackend(Backend::Headless));
        ASSERT_TRUE(frame.create({}, L"Frame", {0, 0, 400, 300}));
    }
    static void settle() {
        Msg msg;
        while (peekMessage(msg, PM_REMOVE)) dispatchMessage(msg);
        updateWindows();
    }
    static void post(const Window& w, std::uint32_t message, draw::Point p, std::uintptr_t wParam = 0) {
        ASSERT_EQ(postMessage(w.hwnd(), message, wParam, packPoint(p)), PostResult::ok);
    }
    CommandRecorder frame;
};

std::vector<std::wstring> firstColumn(const ListView& list) {
    std::vector<std::wstring> out;
    for (int i = 0; i < list.rowCount(); ++i) out.push_back(list.cell(i, 0));
    return out;
}

TEST_F(Widgets, ListKeepsRowsSortedByNameAndFindsThemIgnoringCase) {
    ListView list;
    ASSERT_TRUE(list.create(frame.hwnd(), {0, 0, 300, 200}, {{L"Plugin Name"}, {L"Status"}}, true));
    for (const wchar_t* name : {L"Mixer", L"core", L"Events", L"Xml"}) list.insertRow({name, L"not loaded"});
    EXPECT_EQ(firstColumn(list), (std::vector<std::wstring>{L"core", L"Events", L"Mixer", L"Xml"}));
    EXPECT_EQ(list.findRow(L"MIXER"), 2);
    EXPECT_EQ(list.findRow(L"Mix"), -1);
    list.setCell(9, 1, L"ignored");
    list.setCell(0, 5, L"ignored");
    list.setCell(2, 1, L"loaded");
    EXPECT_EQ(list.cell(2, 1), L"loaded");
    EXPECT_EQ(list.cell(9, 0), L"");
}

TEST_F(Widgets, HeaderClicksSortAndTheSelectionFollowsItsRow) {
    ListView list;
    ASSERT_TRUE(list.create(frame.hwnd(), {0, 0, 300, 200}, {{L"Name", 100}, {L"Load order", 100}}));
    list.insertRow({L"a", L"2"});
    list.insertRow({L"b", L"10"});
    list.insertRow({L"c", L"1"});
    const int rowTop = ListView::headerHeight + list.rowHeight() / 2;
    post(list, WM_LBUTTONDOWN, {10, rowTop + list.rowHeight()});  // selects "b"
    post(list, WM_LBUTTONDOWN, {150, 5});                         // header of the second column
    settle();
    // Without a handler a header click sorts as text.
    EXPECT_EQ(firstColumn(list), (std::vector<std::wstring>{L"c", L"b", L"a"}));
    EXPECT_EQ(list.cell(list.selectedRow(), 0), L"b");

    // A comparison that answers 1 when the first number is smaller puts the largest first.
    int clicked = -1;
    list.onHeaderClick = [&](int column) {
        clicked = column;
        list.sortBy(column, [](const std::wstring& x, const std::wstring& y) {
            return std::stoi(x) < std::stoi(y) ? 1 : 0;
        });
    };
    post(list, WM_LBUTTONDOWN, {150, 5});
    settle();
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(firstColumn(list), (std::vector<std::wstring>{L"b", L"a", L"c"}));
    EXPECT_EQ(list.selectedRow(), 0);
}

TEST_F(Widgets, RowClicksSelectAndRightClicksReportTheRow) {
    ListView list;
    ASSERT_TRUE(list.create(frame.hwnd(), {10, 20, 300, 200}, {{L"Name", 100}}));
    list.insertRow({L"first"});
    list.insertRow({L"second"});
    std::vector<int> selections;
    list.onSelectionChanged = [&](int row) { selections.push_back(row); };
    std::pair<int, draw::Point> menu{-1, {}};
    list.onContextMenu = [&](int row, draw::Point screen) { menu = {row, screen}; };
    const int second = ListView::headerHeight + list.rowHeight() + 2;
    post(list, WM_LBUTTONDOWN, {5, second});
    post(list, WM_LBUTTONDOWN, {5, 190});  // below the rows: clears the selection
    post(list, WM_RBUTTONDOWN, {5, second});
    settle();
    EXPECT_EQ(selections, (std::vector<int>{1, -1, 1}));
    EXPECT_EQ(menu.first, 1);
    EXPECT_EQ(menu.second, (draw::Point{15, 20 + second}));
    // The selected row is drawn in the selection colour.
    EXPECT_EQ(frame.snapshot().pixel(250, 20 + second), rgb(0, 120, 215));
}

TEST_F(Widgets, ButtonClicksOnlyWhenReleasedInside) {
    Button button;
    ASSERT_TRUE(button.create(frame.hwnd(), {10, 10, 90, 40}, L"&Test", 32789));
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    post(button, WM_LBUTTONDOWN, {5, 5}, MK_LBUTTON);
    settle();
    EXPECT_TRUE(button.pressed());
    EXPECT_EQ(captureWindow(), button.hwnd());
    post(button, WM_LBUTTONUP, {6, 6});
    post(button, WM_LBUTTONDOWN, {5, 5}, MK_LBUTTON);
    post(button, WM_LBUTTONUP, {200, 6});  // released outside: no click
    settle();
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0].first, packWords(32789, BN_CLICKED));
    EXPECT_EQ(Hwnd(frame.commands[0].second), button.hwnd());
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(captureWindow(), 0u);
}

TEST_F(Widgets, TextViewFollowsAppendedLinesUnlessScrolledBack) {
    TextView view;
    ASSERT_TRUE(view.create(frame.hwnd(), {0, 0, 200, 100}));
    const int visible = view.visibleLines();
    ASSERT_GT(visible, 1);
    for (int i = 0; i < visible + 5; ++i) view.appendLine(L"line " + std::to_wstring(i));
    EXPECT_EQ(view.firstVisibleLine(), 5);
    post(view, WM_MOUSEWHEEL, {0, 0}, packWords(0, WHEEL_DELTA));  // one notch up: three lines
    settle();
    EXPECT_EQ(view.firstVisibleLine(), 2);
    view.appendLine(L"more");
    EXPECT_EQ(view.firstVisibleLine(), 2);
    view.scrollTo(1000);
    EXPECT_EQ(view.firstVisibleLine(), 6);
    view.setText(L"Testing Xml\r\n  Total: 3\n");
    EXPECT_EQ(view.lines(), (std::vector<std::wstring>{L"Testing Xml", L"  Total: 3"}));
    EXPECT_EQ(view.firstVisibleLine(), 0);
}

TEST_F(Widgets, ProgressFillsItsShareAndStatusBarDocksAtTheBottom) {
    ProgressBar bar;
    ASSERT_TRUE(bar.create(frame.hwnd(), {0, 0, 104, 20}));  // inner width 100
    bar.setPosition(250);
    EXPECT_EQ(bar.position(), 100);
    bar.setPosition(40);
    StatusBar status;
    ASSERT_TRUE(status.create(frame.hwnd(), L"Ready"));
    EXPECT_EQ(status.bounds(), (draw::Rect{0, 300 - StatusBar::height, 400, 300}));
    settle();
    const auto picture = frame.snapshot();
    EXPECT_EQ(picture.pixel(2 + 39, 10), rgb(6, 176, 37));
    EXPECT_EQ(picture.pixel(2 + 40, 10), rgb(255, 255, 255));
    frame.move({0, 0, 500, 350});
    status.layout();
    EXPECT_EQ(status.bounds(), (draw::Rect{0, 350 - StatusBar::height, 500, 350}));
}

}  // namespace
}  // namespace plat::gui
