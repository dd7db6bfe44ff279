// The texts and arithmetic of the host's windows: row texts, the sort order
// of cells, the load-time packing and header, and the splash's progress.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "info_window.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/text.h"
#include "platform/window.h"
#include "plugin_details.h"
#include "plugins_view.h"
#include "plugins_window.h"

namespace host {
namespace {

TEST(PluginsView, RowTexts) {
    const std::pair<std::int32_t, const wchar_t*> states[] = {
        {0, L"not loaded"},         {1, L"loading ..."},        {2, L"loaded"},       {3, L"failed to load"},
        {4, L"missing dependencies"}, {5, L"missing extensions"}, {6, L""},             {7, L"stopping ..."},
        {8, L"stopped"},            {9, L""},                   {-1, L""}};
    for (const auto& [state, text] : states) {
        EXPECT_EQ(pluginStateText(state), text) << state;
    }
    EXPECT_EQ(pluginVersionText(PluginVersion({6, 4, 8, 1817}, {6, 4, 8, 0}, L"x", 1)), L"6.4.8.1817 (Release)");
    EXPECT_EQ(pluginVersionText(PluginVersion({1, 0, 0, 2}, {1, 0, 0, 0}, L"", 0)), L"1.0.0.2 (Debug)");
    EXPECT_EQ(baseAddressText(0x7f3a1000), L"0x7f3a1000");
    EXPECT_EQ(loadTimeHeader(0), L"Load Time (0 s)");
    EXPECT_EQ(loadTimeHeader(2999), L"Load Time (2 s)");
}

TEST(PluginsView, CellOrderNumbersLargestFirstTextsByCode) {
    struct Case {
        const wchar_t *first, *second;
        int sign;
    };
    const Case cases[] = {
        {L"12 ms", L"112 ms", 1},  {L"112 ms", L"12 ms", 0},  {L"  3", L"4", 1},
        {L"Alpha", L"Beta", -1},   {L"Beta", L"Alpha", 1},    {L"Beta", L"Beta", 0},
        {L"-1", L"5", -1},         // -1 is no number: "-1" < "5" by character code
        {L"6.4.8.1 (Release)", L"12.0.0.0 (Debug)", 1},     // only the first number counts
        {L"0x7f3a1000", L"0x1000", 0},                     // both read as 0
        {L"", L"3", -1},
    };
    for (const Case& c : cases) {
        const int result = compareCells(c.first, c.second);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << plat::toUtf8(c.first) << " | " << plat::toUtf8(c.second);
    }
    EXPECT_EQ(compareCells(std::wstring(49, L'a') + L"b", std::wstring(49, L'a') + L"c"), 0);  // 49 characters read
}

TEST(PluginsView, StartMessageCarriesCappedTimeAndCounter) {
    EXPECT_EQ(packStart(120, 3), 120 + (3 << 16));
    EXPECT_EQ(packStart(70000, 1), 65535 + (1 << 16));
}

// The load time a row gets: each plug-in's own, from its start to its end,
// also when its start starts a dependency inside it; 0 for one reported
// without a start (not made for the product).
TEST(PluginsView, LoadTimesAreEachPluginsOwn) {
    static std::vector<std::pair<std::wstring, std::intptr_t>> started;
    started.clear();
    plat::registerClass({L"PluginsViewTestWindow",
                         [](plat::Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
                             if (message == kMsgRowStarted) {
                                 started.emplace_back(plat::takeOwned<PluginRecord>(wParam)->name, lParam);
                             } else if (message == kMsgRowState) {
                                 plat::takeOwned<PluginRecord>(wParam);
                             }
                             return plat::defWindowProc(hwnd, message, wParam, lParam);
                         },
                         nullptr});
    const plat::Hwnd window = plat::createWindow(L"PluginsViewTestWindow");
    std::uint32_t now = 1000;
    PluginsViewSink sink(window, [&now] { return now; });
    std::int32_t state = 2;
    sink.pluginStarted(L"AudioPlayer", state);  // not for the product
    sink.pluginStarting(L"Alpha");
    now += 5;
    sink.pluginStarting(L"Beta");  // Alpha's dependency
    now += 20;
    sink.pluginStarted(L"Beta", state);
    now += 7;
    sink.pluginStarted(L"Alpha", state);
    plat::Msg message;
    while (plat::peekMessage(message, plat::PM_REMOVE))
        plat::dispatchMessage(message);
    EXPECT_EQ(started,
              (std::vector<std::pair<std::wstring, std::intptr_t>>{
                  {L"AudioPlayer", packStart(0, 1)}, {L"Beta", packStart(20, 2)}, {L"Alpha", packStart(32, 3)}}));
    plat::destroyWindow(window);
    plat::unregisterClass(L"PluginsViewTestWindow");
}

TEST(PluginsView, FrameTitleNamesProductBuildAndPrivateBuild) {
    zelk::HostSystemInformation info;
    info.productName = L"Ke5k";
    info.specialBuild = L"Release 6";
    EXPECT_EQ(PluginsFrame::titleOf(info), L"Ke5k - Release 6");
    info.privateBuild = L"Lab";
    EXPECT_EQ(PluginsFrame::titleOf(info), L"Ke5k - Release 6 (Lab)");
}

TEST(SplashProgress, PercentByIntegerDivisionCappedAndHiddenAtTheLast) {
    StartProgress progress;
    progress.setTotal(12);
    EXPECT_EQ(progress.percent(), -1);
    EXPECT_FALSE(progress.complete());
    EXPECT_EQ(progress.percent(), 8);
    for (int i = 2; i < 12; ++i) {
        EXPECT_FALSE(progress.complete());
    }
    EXPECT_TRUE(progress.complete());
    EXPECT_EQ(progress.percent(), 100);
    EXPECT_FALSE(progress.complete());  // a thirteenth: still 100, not shown again
    EXPECT_EQ(progress.percent(), 100);

    StartProgress none;
    EXPECT_FALSE(none.complete());
    EXPECT_EQ(none.percent(), 100);
}

TEST(SplashTexts, TitlesAndLogoFiles) {
    const std::pair<const wchar_t*, const wchar_t*> titles[] = {
        {L"Ke1k", L"Tallowmere Ke1000"}, {L"De2d", L"Tallowmere Ke2000"}, {L"Ze4v", L"Tallowmere Ke400"},
        {L"Ta6r", L"Tallowmere Ke600"},  {L"Di6", L"Tallowmere Di6"},     {L"ke1k", L"Tallowmere ke1k"}};
    for (const auto& [product, title] : titles) {
        EXPECT_EQ(InfoWindow::titleOf(product), title);
    }
    EXPECT_EQ(InfoWindow::logoFileOf(L"Di6", L""), L"Logo Release Di6.bmp");
    EXPECT_EQ(InfoWindow::logoFileOf(L"Di6", L"Installing ..."), L"Logo Di6.bmp");
}

}  // namespace
}  // namespace host

namespace host {
namespace {

TEST(ModuleDetails, SizeTexts) {
    const std::pair<std::uint64_t, const wchar_t*> cases[] = {
        {0, L"0 B"},          {9999, L"9999 B"},          {10000, L"10 kB"},
        {1024000, L"1000 kB"}, {1025024, L"1'001 kB"},    {5 * 1024 * 1024 + 3 * 1024, L"5'123 kB"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(moduleSizeText(bytes), text) << bytes;
    }
}

TEST(ModuleDetails, ImagesOfAProcessMapWithTotals) {
    const std::string maps =
        "55d0c000-55d0d000 r--p 00000000 08:01 12 /opt/zelk/StartZelk\n"
        "7f000000-7f010000 r-xp 00000000 08:01 13 /opt/zelk/lib/libZelkPlatform.so\n"
        "55d0d000-55d0f000 r-xp 00001000 08:01 12 /opt/zelk/StartZelk\n"
        "7f100000-7f101000 rw-p 00000000 00:00 0 \n"
        "7f200000-7f203000 r-xp 00000000 08:01 14 /usr/lib/libc.so.6\n"
        "7f300000-7f400000 r--s 00000000 08:01 15 /usr/share/fonts/LiberationSans-Regular.ttf\n"
        "7ffd0000-7ffd1000 rw-p 00000000 00:00 0 [stack]\n";
    const std::vector<ModuleImage> modules = modulesOfMap(maps);
    ASSERT_EQ(modules.size(), 3U);
    EXPECT_EQ(modules[0].name, L"StartZelk");
    EXPECT_EQ(modules[0].size, 0x3000U);
    EXPECT_EQ(modules[1].name, L"libZelkPlatform.so");
    EXPECT_EQ(modules[2].size, 0x3000U);
    const std::vector<DetailRow> rows = moduleRows(modules);
    ASSERT_EQ(rows.size(), 5U);
    EXPECT_EQ(rows[3].cells, (std::vector<std::wstring>{L"** Total **", L"88 kB"}));
    EXPECT_EQ(rows[4].cells, (std::vector<std::wstring>{L"** Total (Zelk only) **", L"76 kB"}));
}

}  // namespace
}  // namespace host
