// The channel scope page on the control bay of a Ke1 and a Ke5k with every
// plug-in, the real ChannelScope and the racks answering, in the private
// network namespace of scripts/netns (control_bay_road.h; the Di6's road with
// the surface's touch cells is channelscope_road_netns_test). The setup key
// opens the page with the scope field in the Tactronix row; the page's bay
// key redraws it with that bay's keys, a channel key turns the channel's key
// on the page on (one key repaints) and its square in the field green, and
// back again. On the Ke5k the third bay is the control bay, whose VCA rows
// stand where the largest enabled-bank count of the bays puts them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "control_bay_road.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelktest/message_pump.h"

namespace {

using namespace std::chrono_literals;
using namespace guitest;

const std::string kScope = "Status\\Categories\\Snapshot\\Parameters\\ChannelScope\\Attributes\\";

constexpr draw::Rect kScopePage{0, 0, 800, 300};
constexpr draw::Colour kScopeGreen = 0x4CFF4C;

// The smallest rectangle holding every pixel in which two pictures differ
// inside the rectangle (empty when none does).
draw::Rect changedBox(const draw::Surface& a, const draw::Surface& b, const draw::Rect& within) {
  draw::Rect box{within.right, within.bottom, within.left, within.top};
  for (int y = within.top; y < within.bottom; ++y)
    for (int x = within.left; x < within.right; ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box.left < box.right ? box : draw::Rect{};
}

class ChannelScopePageRoad : public ControlBayRoad {
 protected:
  // The scope field in the Tactronix row below the touch screen.
  draw::Rect field() const {
    const int top = ke1() ? 325 : 332;
    return {0, top, 300, top + 86};
  }
  std::int32_t entry(const std::string& list, std::size_t i) {
    const zelk::LongArray values = at(kScope + list).getValueAsLongArray();
    return i < values.size() ? values[i] : -1;
  }
  bool showsPage() {
    return zelktest::pumpUntil(
        [&] {
          const Names shown = visible();
          return std::find(shown.begin(), shown.end(), "ChannelScope") != shown.end();
        },
        30s);
  }
};

TEST_P(ChannelScopePageRoad, TheBayKeyRedrawsThePageAndAChannelKeyLightsItsKeyAndItsSquare) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/ke1()));
  press("ChannelScope Setup");
  ASSERT_TRUE(showsPage()) << testing::PrintToString(visible());
  EXPECT_EQ(bayAttribute("TactronixStateMachine").getValueAsString(), L"ChannelScope");
  EXPECT_EQ(at(kScope + "ConfigActive").getValueAsLong(), 1);
  // The field's sign follows "ConfigActive" a paint later.
  zelktest::pumpFor(2s);
  const draw::Surface first = pictureWhen([&](const draw::Surface& p) { return p.height() >= field().bottom; });
  keep(first, "bay1");
  ASSERT_GE(first.height(), field().bottom) << "the bay's window does not hold the Tactronix row";

  // The other bay: the Ke1's control bay (its VCA Master key), the Ke5k's
  // second fader bay.
  const std::string otherBay = ke1() ? "ChannelScope Select VCA Master" : "ChannelScope Select Bay 2";
  press(otherBay);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return at(kScope + "SelectedBay").getValueAsLong() == 2; }, 10s));
  const draw::Surface second =
      pictureWhen([&](const draw::Surface& p) { return !guitest::same(p, first, kScopePage); });
  keep(second, "bay2");
  EXPECT_FALSE(guitest::same(second, first, kScopePage)) << "the page did not redraw for bay 2";
  EXPECT_TRUE(guitest::same(second, first, field())) << "choosing a bay changed the field";

  // Channel 3 of the fader bay (the Ke1's first sub-page, the Ke5k's bay 2).
  if (ke1()) press("ChannelScope Select A-B");
  zelktest::pumpMessages();
  const std::string bayList = ke1() ? "Bay1ChannelSelections" : "Bay2ChannelSelections";
  const std::int32_t before = entry("CurrentBaySelectedChannels", 2);
  ASSERT_GE(before, 0) << "the bay shows no third channel";
  std::optional<draw::Surface> subPage;
  if (ke1())
    subPage.emplace(pictureWhen([&](const draw::Surface& p) { return !guitest::same(p, second, kScopePage); }));
  const draw::Surface& shown = subPage ? *subPage : second;
  press("ChannelScope Select Channel 3");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return entry("CurrentBaySelectedChannels", 2) == 1 - before; }, 10s))
      << "channel 3 stayed " << before;
  EXPECT_EQ(entry(bayList, 2), 1 - before);
  const int greenBefore = pixelsOf(shown, field(), kScopeGreen);
  const draw::Surface toggled = pictureWhen([&](const draw::Surface& p) {
    return pixelsOf(p, field(), kScopeGreen) != greenBefore && !guitest::same(p, shown, kScopePage);
  });
  keep(toggled, "channel3");
  // One key of the page repainted (a pair's wide key at most), and one 4 x 4
  // square of the field (two for a pair) changed colour.
  const draw::Rect key = changedBox(toggled, shown, kScopePage);
  EXPECT_GT(key.width(), 0) << "the channel's key did not repaint";
  EXPECT_LE(key.width(), 100);
  EXPECT_LE(key.height(), 50);
  const int greenAfter = pixelsOf(toggled, field(), kScopeGreen);
  EXPECT_EQ(before == 0, greenAfter > greenBefore) << greenBefore << " green pixels before, " << greenAfter << " after";
  EXPECT_GE(std::abs(greenAfter - greenBefore), 16);
  EXPECT_LE(std::abs(greenAfter - greenBefore), 32);
  if (before == 0) {
    EXPECT_GT(brightPixels(toggled, key), brightPixels(shown, key)) << "the key is not shown on";
  }

  press("ChannelScope Select Channel 3");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return entry("CurrentBaySelectedChannels", 2) == before; }, 10s));
  const draw::Surface back = pictureWhen(
      [&](const draw::Surface& p) { return guitest::same(p, shown, kScopePage) && guitest::same(p, shown, field()); });
  EXPECT_TRUE(guitest::same(back, shown, kScopePage) && guitest::same(back, shown, field()))
      << "channel 3 did not go back";
}

// Pixels of the rectangle with a hue: blue (the first VCA row's keys) or
// purple (the second's).
int huePixels(const draw::Surface& picture, const draw::Rect& rect, bool purple) {
  return countPixels(picture, rect, [purple](draw::Colour c) {
    const int r = draw::redOf(c), g = draw::greenOf(c), b = draw::blueOf(c);
    return purple ? r > g + 20 && b > g + 20 : b > r + 20 && b > g + 8;
  });
}

// The Ke5k's third bay is its control bay: its page draws the two VCA rows
// above the layer column's foot as the largest enabled-bank count of the bays
// gives it, and the field's third column holds the VCAs.
class ChannelScopeControlBayRoad : public ChannelScopePageRoad {};

TEST_P(ChannelScopeControlBayRoad, TheThirdBayDrawsItsVcaRowsForTheLargestBankCount) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/false));
  press("ChannelScope Setup");
  ASSERT_TRUE(showsPage()) << testing::PrintToString(visible());
  const std::int32_t highest = at(kScope + "Highest Bank Count Across All Bays").getValueAsLong();
  ASSERT_GE(highest, 1);
  ASSERT_LE(highest, 4);
  press("ChannelScope Select Bay 3");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return at(kScope + "SelectedBay").getValueAsLong() == 3; }, 10s));
  EXPECT_EQ(at(kScope + "SelectedBayType").getValueAsString(), L"Rovudivado");
  const int top = (5 - highest) * 50;
  const auto row = [](int y) { return draw::Rect{0, y, 400, y + 50}; };
  const draw::Surface page = pictureWhen([&](const draw::Surface& p) { return huePixels(p, row(top), false) > 2000; });
  keep(page, "control_bay");
  EXPECT_GT(huePixels(page, row(top), false), 2000) << "no first VCA row at " << top << " for " << highest << " banks";
  // The second row holds the VCAs after the eighth, where the model has them.
  const bool secondRow = at(kScope + "VCANames").getValueAsStringArray().size() > 8;
  if (top + 50 < 250) {
    EXPECT_EQ(huePixels(page, row(top + 50), true) > 2000, secondRow) << "the second VCA row";
  }
  for (int y = 50; y < 250; y += 50) {
    if (y == top || y == top + 50) continue;
    EXPECT_LT(huePixels(page, row(y), false) + huePixels(page, row(y), true), 200) << "a VCA row at " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Models, ChannelScopeControlBayRoad, testing::Values("ke5k"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Models, ChannelScopePageRoad, testing::Values("ke1", "ke5k"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
