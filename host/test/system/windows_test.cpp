// The host's windows on their own thread, headless and on a private X
// server: the plug-ins window's rows as the host reports starts and stops,
// its sorting and row commands, the self-test text, the splash's progress and
// hiding; and StartZelk /pluginswindow showing its frame. Every window is
// also written to a PNG beside the test program (host-screens/).

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <exception>
#include <optional>
#include <thread>

#include "host_test_support.h"
#include "info_window.h"
#include "main_loop.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "platform/window.h"
#include "plugins_window.h"
#include "zelktest/x_display.h"  // last: it takes back Xlib's macros

namespace host {
namespace {

using plat::gui::Backend;

std::filesystem::path screenFile(const std::string& name) {
    const auto folder = hosttest::programFolder().parent_path() / "host-screens";
    std::filesystem::create_directories(folder);
    return folder / name;
}

// Runs the body on a new thread that uses the back end, and waits for it. An
// exception that ends the body fails the test (the thread would only trace it).
void onWindowThread(Backend backend, const std::function<void()>& body) {
    auto thread = plat::Thread::start(L"HostWindowTest", [backend, &body] {
        plat::ensureMessageQueue();
        EXPECT_TRUE(plat::gui::useBackend(backend));
        try {
            body();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the window thread ended by an exception: " << e.what();
        }
        return 0U;
    });
    thread->join();
}

struct ThreadRequest {
    std::uint32_t message;
    std::wstring name;
};

// Handles the window messages and collects the thread messages meant for
// the main thread (here: the window's own thread), then paints.
std::vector<ThreadRequest> pump() {
    std::vector<ThreadRequest> requests;
    plat::Msg message;
    while (plat::peekMessage(message, plat::PM_REMOVE)) {
        if (message.hwnd == 0) {
            std::unique_ptr<std::wstring> name = plat::takeOwned<std::wstring>(message.wParam);
            requests.push_back({message.message, name ? *name : L""});
        }
        plat::dispatchMessage(message);
    }
    plat::gui::updateWindows();
    return requests;
}

zelk::HostSystemInformation consoleInfo() {
    zelk::HostSystemInformation info;
    info.productName = L"Di6";
    info.specialBuild = L"Release";
    info.productVersion = {6, 4, 8, 0};
    return info;
}

std::vector<std::wstring> column(const plat::gui::ListView& list, int index) {
    std::vector<std::wstring> cells;
    for (int row = 0; row < list.rowCount(); ++row) {
        cells.push_back(list.cell(row, index));
    }
    return cells;
}

void selectName(plat::gui::ListView& list, const std::wstring& name) {
    list.select(list.findRow(name));
}

// What the host reports while it starts five plug-ins, one not made for the
// product and one that fails; the load times come from the tick.
void reportStarts(PluginsViewSink& sink) {
    const PluginVersion version({6, 4, 8, 1817}, {6, 4, 8, 0}, L"Release", 1);
    for (const wchar_t* name : {L"Xml", L"Core", L"Mirroring", L"Remote", L"Mixer"}) {
        sink.pluginRegistered(name, version, 0x7f3a1000);
    }
    for (const auto& [name, state] : std::vector<std::pair<std::wstring, std::int32_t>>{
             {L"Core", 2}, {L"Xml", 2}, {L"Mirroring", 3}, {L"Mixer", 2}}) {
        sink.pluginStarting(name);
        std::int32_t reported = state;
        sink.pluginStarted(name, reported);
    }
    std::int32_t notForProduct = 6;
    sink.pluginStateChanged(L"Remote", notForProduct);
}

void checkPluginsWindow(const std::string& picture) {
    PluginsFrame frame(L"/opt/zelk", consoleInfo(), plat::currentThreadId());
    std::uint32_t tick = 0;
    PluginsViewSink sink(frame.hwnd(), [&tick] { return tick += 400; });  // each start takes 400 ms
    const std::uint32_t totalBefore = PluginsFrame::totalLoadMs();
    reportStarts(sink);
    pump();
    plat::gui::ListView& list = frame.list();
    EXPECT_EQ(column(list, ColumnName), (std::vector<std::wstring>{L"Core", L"Mirroring", L"Mixer", L"Remote", L"Xml"}));
    EXPECT_EQ(column(list, ColumnStatus),
              (std::vector<std::wstring>{L"loaded", L"failed to load", L"loaded", L"", L"loaded"}));
    EXPECT_EQ(column(list, ColumnLoadTime),
              (std::vector<std::wstring>{L"400 ms", L"400 ms", L"400 ms", L"0 ms", L"400 ms"}));
    EXPECT_EQ(column(list, ColumnOrder), (std::vector<std::wstring>{L"1", L"3", L"4", L"", L"2"}));
    EXPECT_EQ(list.cell(0, ColumnVersion), L"6.4.8.1817 (Release)");
    EXPECT_EQ(list.cell(0, ColumnBase), L"0x7f3a1000");
    EXPECT_EQ(list.column(ColumnLoadTime).title, loadTimeHeader(totalBefore + 1600));

    list.onHeaderClick(ColumnOrder);  // not every start reported yet: no sort
    EXPECT_EQ(list.cell(0, ColumnName), L"Core");
    sink.allPluginsStarted();
    pump();
    list.onHeaderClick(ColumnOrder);
    // the last started first; a row without an order is text, before the numbers
    EXPECT_EQ(column(list, ColumnName), (std::vector<std::wstring>{L"Remote", L"Mixer", L"Mirroring", L"Xml", L"Core"}));
    list.onHeaderClick(ColumnName);

    selectName(list, L"Mirroring");
    frame.command(CommandTest);  // a failed plug-in can only be restarted
    frame.command(CommandStop);
    EXPECT_TRUE(pump().empty());
    EXPECT_EQ(frame.statusBar().text(), L"Mirroring is not loaded");
    frame.command(CommandRestart);
    selectName(list, L"Xml");
    frame.command(CommandTest);
    frame.command(CommandStop);
    frame.command(CommandTestAll);
    const auto requests = pump();
    ASSERT_EQ(requests.size(), 4U);
    EXPECT_EQ(requests[0].message, kMsgReloadPlugins);
    EXPECT_EQ(requests[0].name, L"Mirroring");
    EXPECT_EQ(requests[1].message, kMsgTestPlugin);
    EXPECT_EQ(requests[2].message, kMsgUnloadPlugin);
    EXPECT_EQ(requests[2].name, L"Xml");
    EXPECT_EQ(requests[3].message, kMsgTestAllPlugins);

    frame.command(CommandDependencies);
    const auto asked = pump();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].message, kMsgShowDependencies);
    EXPECT_EQ(asked[0].name, L"Xml");
    ASSERT_TRUE(postDependencyRows(L"Xml", {{{L"Mixer", L"loaded", L"direct dependant"}},
                                            {{L"Core", L"loaded", L"strong"}}}));
    pump();
    ASSERT_EQ(frame.details().size(), 1U);
    EXPECT_EQ(frame.details()[0]->title(), L"Xml dependencies");
    EXPECT_EQ(frame.details()[0]->list().cell(0, 0), L"Core");  // sorted by name
    frame.command(CommandModuleDetails);
    ASSERT_EQ(frame.details().size(), 2U);
    const plat::gui::ListView& modules = frame.details()[1]->list();
    EXPECT_TRUE(frame.details()[1]->title().starts_with(L"Module details ("));
    EXPECT_EQ(modules.cell(modules.rowCount() - 1, 0), L"** Total (Zelk only) **");
    EXPECT_NE(modules.findRow(L"libZelkPlatformGui.so"), -1);
    pump();
    EXPECT_TRUE(frame.details()[1]->writePng(screenFile("modules-" + picture)));

    sink.pluginStopping(L"Xml");
    pump();
    EXPECT_EQ(list.cell(list.findRow(L"Xml"), ColumnStatus), L"stopping ...");
    std::int32_t stopped = 8;
    sink.pluginStateChanged(L"Xml", stopped);
    pump();
    EXPECT_EQ(list.cell(list.findRow(L"Xml"), ColumnStatus), L"stopped");
    EXPECT_EQ(list.cell(list.findRow(L"Xml"), ColumnLoadTime), L"0 ms");
    EXPECT_EQ(list.column(ColumnLoadTime).title, loadTimeHeader(totalBefore + 1600));  // never shrinks

    ASSERT_TRUE(postSelfTestText(L"Testing all plugins", L"Testing Xml\n no tests defined!\nTotal: 0  failed: 0  succeeded: 0"));
    pump();
    EXPECT_EQ(frame.selfTestView().lines().at(1), L" no tests defined!");
    EXPECT_EQ(frame.statusBar().text(), L"Testing all plugins");
    selectName(list, L"Mixer");
    pump();
    EXPECT_TRUE(frame.writePng(screenFile(picture)));
}

// Colours of a window shown at an opacity lose a little to rounding.
bool near(plat::draw::Colour shown, plat::draw::Colour expected) {
    const auto close = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
    return close(plat::draw::redOf(shown), plat::draw::redOf(expected)) &&
           close(plat::draw::greenOf(shown), plat::draw::greenOf(expected)) &&
           close(plat::draw::blueOf(shown), plat::draw::blueOf(expected));
}

void checkSplash(const std::string& picture) {
    InfoWindow window(InfoWindow::StartWindow, consoleInfo(), L"", plat::fromUtf8(hosttest::programFolder().string()));
    window.progress().setTotal(3);
    InfoWindowSink sink(window.hwnd());
    sink.pluginStarting(L"Core");
    pump();
    EXPECT_EQ(window.statusText(), L"Loading Core");
    EXPECT_EQ(window.progress().percent(), -1);
    std::int32_t loaded = 2;
    sink.pluginStarted(L"Core", loaded);
    sink.pluginStarting(L"Mixer");
    pump();
    EXPECT_EQ(window.progress().percent(), 33);
    // The bar: 225 wide from x 112, its first third filled grey, the rest white.
    const plat::draw::Surface shown = window.snapshot();
    const int barY = 150 + 130 * 60 / 100 + 5;
    EXPECT_TRUE(near(shown.pixel(120, barY), plat::draw::rgb(190, 190, 190))) << shown.pixel(120, barY);
    EXPECT_TRUE(near(shown.pixel(300, barY), plat::draw::rgb(255, 255, 255))) << shown.pixel(300, barY);
    EXPECT_TRUE(window.writePng(screenFile(picture)));
    sink.pluginStarted(L"Mixer", loaded);
    sink.pluginStarting(L"Xml");
    sink.pluginStarted(L"Xml", loaded);
    pump();
    EXPECT_FALSE(window.visible());
    EXPECT_EQ(window.progress().percent(), 100);
}

// The about box belongs to itself: a click on the splash does nothing, a
// click on the about box closes and deletes it.
TEST(HostWindows, AboutBoxClosesAtAClick) {
    onWindowThread(Backend::Headless, [] {
        auto* about = new InfoWindow(InfoWindow::About, consoleInfo(), L"Lab", L"/nowhere");
        const plat::Hwnd hwnd = about->hwnd();
        pump();
        EXPECT_TRUE(about->writePng(screenFile("about-box.png")));
        InfoWindow splash(InfoWindow::Splash, consoleInfo(), L"Installing ...", L"/nowhere");
        for (plat::Hwnd window : {hwnd, splash.hwnd()}) {
            plat::postMessage(window, plat::gui::WM_LBUTTONDOWN, plat::gui::MK_LBUTTON,
                              plat::gui::packPoint({10, 10}));
        }
        pump();
        EXPECT_FALSE(plat::isWindow(hwnd));
        EXPECT_TRUE(splash.exists());
    });
}

// Load Plugin lists the program folder's libraries, those left out of the
// discovery among them, and hands the chosen path to the main thread.
TEST(HostWindows, LoadPluginChoosesALibraryOfTheProgramFolder) {
    onWindowThread(Backend::Headless, [] {
        const std::wstring program = plat::fromUtf8(hosttest::programFolder().string());
        PluginsFrame frame(program, consoleInfo(), plat::currentThreadId());
        frame.command(CommandLoadPlugin);
        LoadPluginWindow* chooser = frame.loadPluginWindow();
        ASSERT_NE(chooser, nullptr);
        chooser->loadSelected();  // nothing chosen: nothing happens
        EXPECT_TRUE(pump().empty());
        const int row = chooser->list().findRow(L"ZelkTestExtra.so_");
        ASSERT_GE(row, 0);
        EXPECT_GE(chooser->list().findRow(L"ZelkTestAlpha.so"), 0);
        chooser->list().select(row);
        chooser->loadSelected();
        const auto requests = pump();
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].message, kMsgLoadPlugin);
        EXPECT_EQ(requests[0].name, program + L"\\bin_release\\ZelkTestExtra.so_");
        EXPECT_FALSE(chooser->exists());
    });
}

TEST(HostWindows, PluginsWindowHeadless) {
    onWindowThread(Backend::Headless, [] { checkPluginsWindow("plugins-window-headless.png"); });
}

TEST(HostWindows, SplashHeadless) {
    onWindowThread(Backend::Headless, [] { checkSplash("start-window-headless.png"); });
}

// What the screen shows of a rectangle of the root window: a window shaped
// by its colour key shows the desktop through its key colour.
std::optional<plat::draw::Surface> screenArea(const std::string& display, const plat::draw::Rect& area) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) return std::nullopt;
    std::optional<plat::draw::Surface> picture;
    if (XImage* image =
            XGetImage(connection, DefaultRootWindow(connection), area.left, area.top,
                      static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()), AllPlanes, ZPixmap)) {
        picture.emplace(area.width(), area.height());
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                picture->row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        picture->markDirty();
        XDestroyImage(image);
    }
    XCloseDisplay(connection);
    return picture;
}

TEST(HostWindows, BothWindowsOnAnXServer) {
    const std::filesystem::path xvfb = zelktest::XDisplay::findXvfb();
    if (xvfb.empty()) {
        GTEST_SKIP() << "no Xvfb";
    }
    zelktest::XDisplay server;
    const std::string display = server.start(xvfb, "1280x800x24");
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.c_str(), 1);
    onWindowThread(Backend::Xlib, [] { checkPluginsWindow("plugins-window-x.png"); });
    onWindowThread(Backend::Xlib, [] { checkSplash("start-window-x.png"); });
    // The about box as the screen shows it: whole, its texts on the desktop
    // its key colour lets through.
    onWindowThread(Backend::Xlib, [&display] {
        InfoWindow about(InfoWindow::About, consoleInfo(), L"Lab", L"/nowhere");
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pump();
        const auto picture = screenArea(display, about.bounds());
        ASSERT_TRUE(picture.has_value());
        EXPECT_TRUE(picture->writePng(screenFile("about-box-x.png")));
    });
    unsetenv("DISPLAY");
}

}  // namespace
}  // namespace host
