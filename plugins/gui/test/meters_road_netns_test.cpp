// The meter fields on a Ke5k as its console runs, the core reporting every
// meter at -40, -20 and 0 dB in turn (ZelkCoreSim --meters): a copy of the
// shipped tree whose scratch screen places the channel meters "2x8Meter1"
// (inputs 17 to 32) and the bus meters "Mix 1 - 8" on the control bay's
// touch screen. Each level lights its segments in the bay's picture: -40 dB
// the lower greens only, 0 dB up into the yellows; when the level falls from
// 0 dB the held peak stands above it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control_bay_road.h"

namespace guitest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The scratch screen of the control bay: the two banks side by side.
constexpr char kScratchScreen[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Screens>
  <Screen>
    <Name>MeterScratch</Name>
    <Type/>
    <BayType>Rovudivado</BayType>
    <StripType/>
    <PerBayControls>
      <Control><Name>2x8Meter1</Name><ControlName>2x8Meter1</ControlName><Left>0</Left><Top>0</Top><Width>200</Width><Height>155</Height></Control>
      <Control><Name>Mix 1 - 8</Name><ControlName>Mix 1 - 8</ControlName><Left>200</Left><Top>0</Top><Width>150</Width><Height>150</Height></Control>
    </PerBayControls>
  </Screen>
</Screens>
)";

// The program folder at `copy`: the build's, its files and folders linked,
// the graphical UI's screens with the scratch screen beside them.
void copyTreeWithScratchScreen(const fs::path& out, const fs::path& copy) {
  fs::remove_all(copy);
  fs::create_directories(copy / "system" / "graphicalui");
  for (const fs::directory_entry& entry : fs::directory_iterator(out))
    if (entry.path().filename() != "system") fs::create_symlink(entry.path(), copy / entry.path().filename());
  for (const fs::directory_entry& entry : fs::directory_iterator(out / "system"))
    if (entry.path().filename() != "graphicalui")
      fs::create_symlink(entry.path(), copy / "system" / entry.path().filename());
  for (const fs::directory_entry& entry : fs::directory_iterator(out / "system" / "graphicalui"))
    fs::create_symlink(entry.path(), copy / "system" / "graphicalui" / entry.path().filename());
  std::ofstream(copy / "system" / "graphicalui" / "MeterScratch.xml") << kScratchScreen;
}

// The 2 x 8 bank's segment colours and geometry: meter m of the upper row
// at x 12 + 22 m, segment k's rows from 66 - 3 k - 2 (20 segments, the
// greens below 13, the peak mark of a level past the scale and the overload
// on the top one).
constexpr draw::Colour kGreen = draw::rgb(0x8C, 0xE3, 0x01);
constexpr draw::Colour kYellow = draw::rgb(0xFA, 0xDC, 0x00);
constexpr draw::Colour kRed = draw::rgb(0xFA, 0x00, 0x00);

// The segments of the upper row's first meter (input 17), from the bottom:
// 'g' green, 'y' yellow, 'r' red, '.' unlit.
std::string column(const draw::Surface& picture) {
  std::string lit;
  for (int k = 0; k < 20; ++k) {
    const draw::Rect segment{12, 66 - 3 * k - 2, 21, 66 - 3 * k};
    const int area = segment.width() * segment.height();
    lit += pixelsOf(picture, segment, kGreen) == area    ? 'g'
           : pixelsOf(picture, segment, kYellow) == area ? 'y'
           : pixelsOf(picture, segment, kRed) == area    ? 'r'
                                                         : '.';
  }
  return lit;
}
// The level's segments (lit from the bottom), whether one of them is
// yellow, and whether a lit one stands above a gap (the held peak).
std::size_t level(const std::string& lit) { return std::min(lit.find('.'), lit.size()); }
bool intoTheYellows(const std::string& lit) { return lit.substr(0, level(lit)).find('y') != std::string::npos; }
bool peakAbove(const std::string& lit) { return lit.find_first_not_of('.', level(lit)) != std::string::npos; }

// The bus bank's lit pixels (greens and yellows) in its meters' area.
int busLit(const draw::Surface& picture) {
  return countPixels(picture, {200, 0, 350, 150},
                     [](draw::Colour c) { return draw::greenOf(c) >= 150 && draw::blueOf(c) < 120; });
}

class MetersRoad : public ControlBayRoad {};

TEST_P(MetersRoad, EachLevelLightsItsSegmentsAndThePeakStandsAboveAFallingLevel) {
  const fs::path copy = scratch_.path() / "tree";
  ASSERT_NO_THROW(copyTreeWithScratchScreen(outFolder(), copy));
  // The console's meters read 0 on their scale at -20 dB of the core's full
  // scale: -40 dB lights the lower greens, -20 dB reaches the zero mark.
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/false, {"--meters", "-40,-20,0"}, copy));
  zelk::Attribute& shown =
      screens_->bays().getAt(guiBay_).areas().find("TouchTopLeft").getAttributes().find("Visible Screens");
  shown.setValue(zelk::StringArray{L"MeterScratch"});
  ASSERT_TRUE(shows({"MeterScratch"})) << testing::PrintToString(visible());

  // Input 17's meter as the levels go round (each picture once the meter shows it).
  std::vector<std::string> seen;
  const auto when = [&](const std::function<bool(const std::string&)>& holds) {
    // (The page's area beyond the two banks is the blank of no control.)
    return guitest::pictureWhen(window_, [&](const draw::Surface& p) {
      const std::string lit = column(p);
      if (seen.empty() || seen.back() != lit) seen.push_back(lit);
      return holds(lit);
    });
  };
  const draw::Surface quiet =
      when([](const std::string& lit) { return level(lit) > 0 && level(lit) < 13 && !intoTheYellows(lit); });
  keep(quiet, "low");
  const draw::Surface loud = when([](const std::string& lit) { return level(lit) > 13 && intoTheYellows(lit); });
  keep(loud, "full");
  const draw::Surface falling = when([&](const std::string& lit) { return level(lit) < 13 && peakAbove(lit); });
  keep(falling, "falling");
  const std::string low = column(quiet), full = column(loud), fell = column(falling);
  SCOPED_TRACE("input 17's meter went " + testing::PrintToString(seen));

  EXPECT_TRUE(level(low) > 0 && level(low) < 13 && !intoTheYellows(low)) << "the lower greens only: " << low;
  EXPECT_TRUE(level(full) > 13 && intoTheYellows(full)) << "up into the yellows: " << full;
  EXPECT_TRUE(level(fell) < 13 && peakAbove(fell)) << "the peak above a falling level: " << fell;
  // The bus meters follow the same levels: more lit when loud.
  EXPECT_GT(busLit(quiet), 0);
  EXPECT_GT(busLit(loud), busLit(quiet));
}

INSTANTIATE_TEST_SUITE_P(Models, MetersRoad, testing::Values("ke5k"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace guitest
