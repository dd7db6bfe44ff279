// The texts and arithmetic of the host's windows: row texts, the sort order
// of cells, the load-time packing and header, and the splash's progress.

#include <gtest/gtest.h>

#include "info_window.h"
#include "platform/text.h"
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
