// The cue list overview of the control bay of a Di6 and a Ke1 with every
// plug-in, the racks answering and the surface simulator playing the bays,
// in the private network namespace of scripts/netns (control_bay_road.h):
// three cues stored with STORE on the control bay, the second recalled with
// RECALL and the third made current, the overview draws the cues' rows with
// the recalled one green and the current one on its white bar; the show
// menu's cue list page draws the three rows and its Select All key turns to
// a lit Select None.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "control_bay_road.h"
#include "platform/draw/surface.h"
#include "staticautomation/StaticAutomation.h"
#include "zelk/Attribute.h"
#include "zelktest/message_pump.h"

namespace {

using namespace std::chrono_literals;
using namespace guitest;

constexpr char kCueList[] = "Status\\Categories\\Snapshot\\Parameters\\Cue List\\Attributes\\";

int greenPixels(const draw::Surface& picture, const draw::Rect& rect) {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const draw::Colour c = picture.pixel(x, y);
      count += draw::greenOf(c) >= 150 && draw::redOf(c) <= 120 && draw::blueOf(c) <= 120;
    }
  return count;
}

class CueOverviewRoad : public ControlBayRoad {
 protected:
  // A show of the name saved in the data folder's shows and loaded.
  void openShow(const std::wstring& name) {
    staticautomation::StaticAutomation* shows = staticautomation::findStaticAutomation(host_->plugins());
    ASSERT_NE(shows, nullptr);
    zelk::Attribute& loading = at("Status\\Categories\\Show\\Parameters\\Current Show\\Attributes\\IsLoading");
    ASSERT_TRUE(zelktest::pumpUntil([&] { return loading.getValueAsLong() == 0; }, 60s));
    const std::wstring show = host_->plugins().getValue(L"DataDirectory") + L"\\Shows\\" + name;
    shows->saveShowAs(show);
    zelk::Attribute& saving = at("Status\\Categories\\Show\\Parameters\\Show Save In Progress\\Attributes\\Value");
    ASSERT_TRUE(zelktest::pumpUntil([&] { return saving.getValueAsLong() == 0; }, 30s));
    at("Status\\Categories\\Show\\Parameters\\Current Show\\Attributes\\Value").setValue(show);
    ASSERT_TRUE(zelktest::pumpUntil([&] { return loading.getValueAsLong() == 0; }, 30s));
  }
  // A key of the control bay on the surface (the Di6's fourth bay, a Ke1's
  // one device), pressed and released after the control mapping's debounce.
  bool tap(const std::string& key) {
    zelktest::pumpFor(1s);
    const std::string bay = ke1() ? " 1 " : " 4 ";
    return surface_->type("press" + bay + key) && surface_->type("release" + bay + key);
  }
};

TEST_P(CueOverviewRoad, ThreeStoredCuesShowTheRecalledOneGreenAndTheCurrentOneOnItsBar) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/true));
  ASSERT_NO_FATAL_FAILURE(openShow(L"Cues"));

  // The overview under the status overview, in the top right of the touch screens.
  const int left = ke1() ? 1400 : 600;
  const draw::Rect overview{left + 4, 70 + 4, left + 196, 70 + 76};
  const draw::Surface empty = pictureWhen([](const draw::Surface&) { return true; });
  keep(empty, "empty");
  zelk::Attribute& names = at(std::string(kCueList) + "Cue Names");
  for (std::size_t n = 1; n <= 3; ++n) {
    ASSERT_TRUE(tap("STORE"));
    ASSERT_TRUE(zelktest::pumpUntil([&] { return names.getValueAsStringArray().size() == n; }, 20s)) << n;
  }
  zelk::Attribute& current = at(std::string(kCueList) + "Current Index");
  zelk::Attribute& recalled = at(std::string(kCueList) + "Last Recalled Cue");
  current.setValue(std::int32_t{1});
  ASSERT_TRUE(tap("RECALL"));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return recalled.getValueAsLong() == 1; }, 20s)) << recalled.getValueAsLong();
  current.setValue(std::int32_t{2});
  const draw::Surface rows = pictureWhen(
      [&](const draw::Surface& p) { return greenPixels(p, overview) > 30 && brightPixels(p, overview) > 300; });
  keep(rows, "three_cues");
  EXPECT_GT(greenPixels(rows, overview), 30) << "no green row of the recalled cue";
  EXPECT_GT(brightPixels(rows, overview), 300) << "no white bar of the current cue";
  EXPECT_LT(greenPixels(empty, overview), 5);
  EXPECT_LT(brightPixels(empty, overview), 50);
}

// The show menu's cue list page (right of the menu's keys, 525 x 300 from
// x 275): three cues stored with STORE and the third current draw three
// rows, the current one two lines high from top 98 and the two before it
// above, nothing below; "CueList - All Touch" pressed as its key presses it
// selects the three and the key reads "Select None", lit.
TEST_P(CueOverviewRoad, ThreeStoredCuesDrawThreeRowsAndSelectAllTurnsToSelectNone) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/true));
  ASSERT_NO_FATAL_FAILURE(openShow(L"Rows"));
  press("Menu");
  press("Menu Show");
  ASSERT_TRUE(zelktest::pumpUntil(
      [&] {
        const Names shown = visible();
        return std::find(shown.begin(), shown.end(), "CueList") != shown.end();
      },
      30s))
      << testing::PrintToString(visible());
  zelk::Attribute& names = at(std::string(kCueList) + "Cue Names");
  for (std::size_t n = 1; n <= 3; ++n) {
    ASSERT_TRUE(tap("STORE"));
    ASSERT_TRUE(zelktest::pumpUntil([&] { return names.getValueAsStringArray().size() == n; }, 20s)) << n;
  }
  zelk::Attribute& current = at(std::string(kCueList) + "Current Index");
  current.setValue(std::int32_t{2});

  // A row's name (its first line, between the grid's lines), and the page's Select All / Select None key.
  constexpr int kPage = 275;
  const auto name = [](int top) { return draw::Rect{kPage + 157, top + 3, kPage + 285, top + 22}; };
  const draw::Rect selectKey{kPage + 424, 247, kPage + 472, 298};
  // Text in the rectangle: white, or the current cue's green, over the rows' greys.
  const auto texted = [](const draw::Surface& p, const draw::Rect& r) {
    int inked = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const draw::Colour c = p.pixel(x, y);
        inked += std::max({draw::redOf(c), draw::greenOf(c), draw::blueOf(c)}) >= 150;
      }
    return inked > 8;
  };
  const draw::Surface rows = pictureWhen(
      [&](const draw::Surface& p) { return texted(p, name(48)) && texted(p, name(73)) && texted(p, name(98)); });
  keep(rows, "cue_rows");
  for (const int top : {48, 73, 98})
    EXPECT_TRUE(texted(rows, name(top))) << "no row at " << top;
  EXPECT_FALSE(texted(rows, name(148))) << "a fourth row below the current one";
  EXPECT_FALSE(texted(rows, name(23))) << "a row above the first cue";
  EXPECT_FALSE(lit(rows, selectKey)) << "Select All lit with nothing selected";

  press("CueList - All Touch");
  EXPECT_EQ(at(std::string(kCueList) + "Selected Cues").getValueAsLongArray(), (zelk::LongArray{0, 1, 2}));
  const draw::Surface all = pictureWhen([&](const draw::Surface& p) { return lit(p, selectKey); });
  keep(all, "cue_rows_selected");
  EXPECT_TRUE(lit(all, selectKey)) << "Select None is not lit";
  EXPECT_FALSE(guitest::same(all, rows, selectKey)) << "the key kept its caption";
}

INSTANTIATE_TEST_SUITE_P(Models, CueOverviewRoad, testing::Values("di6", "ke1"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
