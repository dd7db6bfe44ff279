// The control bay's list pages of a Di6 and a Ke1 with every plug-in, the
// racks answering and the surface simulator playing the bays, in the private
// network namespace of scripts/netns (control_bay_road.h): the show page with
// a USB stick of two shows plugged into the machine (zelktest/fake_volumes.h)
// draws the stick's panel with the stick's key EXT 1 lit; the clipboard
// library page opened by COPY TO and walked down to a type's entries turns
// its local select key from SEL to STORE.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "control_bay_road.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelktest/fake_volumes.h"
#include "zelktest/message_pump.h"

namespace {

using namespace std::chrono_literals;
using namespace guitest;
namespace stdfs = std::filesystem;

// The show page lies at (0, 55) of the control bay's window; the stick's
// keys EXT 1 to EXT 3 are 43 x 45 from x 627, 50 apart.
constexpr int kShowPageTop = 55;
draw::Rect stickKey(int k) { return {627 + 50 * k, kShowPageTop + 24, 670 + 50 * k, kShowPageTop + 69}; }

class ListPagesRoad : public ControlBayRoad {
 protected:
  // A show folder as a stick carries it.
  static void writeShow(const stdfs::path& shows, const std::string& name) {
    stdfs::create_directories(shows / name / "Snapshots");
    std::ofstream(shows / name / "Show.snp_v3", std::ios::binary) << "show " << name;
  }
  zelk::Attribute& showPage(const std::string& name) {
    return at("GraphicalUI\\Bays\\" + screens_->bays().getAt(guiBay_).getName() +
              "\\Screens\\ShowOverview\\Attributes\\" + name);
  }
  bool showing(const std::string& screen) {
    return zelktest::pumpUntil(
        [&] {
          const Names shown = visible();
          return std::find(shown.begin(), shown.end(), screen) != shown.end();
        },
        30s);
  }

  zelktest::FakeVolumes machine_;
};

// The show menu looks at the stick while it is open; back on the page
// without a menu the show page draws the stick's two shows, EXT 1 lit.
TEST_P(ListPagesRoad, AStickOfTwoShowsDrawsItsPanelWithExt1Lit) {
  const stdfs::path stick = machine_.plugNew("stick", {.label = "TOUR"});
  writeShow(stick / "Shows", "Festival");
  writeShow(stick / "Shows", "Club");
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/ke1()));
  ASSERT_TRUE(showing("ShowOverview")) << testing::PrintToString(visible());
  const draw::Surface before = pictureWhen([](const draw::Surface&) { return true; });
  keep(before, "shows_no_stick");

  press("Menu");
  press("Menu Show");
  zelk::Attribute& external = showPage("ShowsExternal");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return external.getValueAsStringArray().size() == 2; }, 60s))
      << "the stick's shows did not come: " << external.getValueAsStringArray().size();
  EXPECT_EQ(showPage("NumberOfUsbVolumes").getValueAsLong(), 1);
  press("Exit");
  press("Exit");
  ASSERT_EQ(bayAttribute("TactronixStateMachine").getValueAsString(), L"Default Rovudivado");
  ASSERT_TRUE(showing("ShowOverview")) << testing::PrintToString(visible());
  const draw::Surface stickShown = pictureWhen([](const draw::Surface& p) { return lit(p, stickKey(0)); });
  keep(stickShown, "shows_stick");
  EXPECT_TRUE(lit(stickShown, stickKey(0))) << "EXT 1 is not lit";
  EXPECT_FALSE(lit(stickShown, stickKey(1))) << "EXT 2 lit with one stick";
  EXPECT_FALSE(lit(before, stickKey(0))) << "EXT 1 lit without a stick";
  const draw::Rect panel{476, kShowPageTop + 70, 800, kShowPageTop + 245};
  EXPECT_FALSE(guitest::same(stickShown, before, panel)) << "the stick's panel did not change";
}

// The clipboard library page over the whole touch screen: COPY TO opens it
// on the default library's types; Select on a type opens its entries, and
// the key under the list, SEL on the types, reads STORE there.
TEST_P(ListPagesRoad, CopyToAtALibrarysEntriesTurnsTheSelectKeyToStore) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/ke1()));
  const std::string clipboard = "Status\\Categories\\Clipboard Library\\Parameters\\";
  zelk::Attribute& level = at(clipboard + "ClipboardLibraryMenuLevel\\Attributes\\Value");
  zelk::Attribute& state = at(clipboard + "ClipboardLibraryState\\Attributes\\Value");
  press("ClipboardLibrary CopyTo");
  ASSERT_TRUE(showing("ClipboardLibraryScreen")) << testing::PrintToString(visible());
  ASSERT_TRUE(zelktest::pumpUntil([&] { return level.getValueAsString() == L"ClipboardLibraryTypes"; }, 30s))
      << plat::toUtf8(level.getValueAsString());
  EXPECT_EQ(state.getValueAsString(), L"COPY TO");
  const draw::Rect selectKey{198, 150, 241, 193};
  const draw::Rect list{74, 74, 322, 274};
  const draw::Surface types = pictureWhen([&](const draw::Surface& p) { return brightPixels(p, list) > 100; });
  keep(types, "clipboard_types");

  press("ClipboardLibrary Select Local");
  ASSERT_EQ(level.getValueAsString(), L"ClipboardLibraryTypeEntries");
  EXPECT_EQ(state.getValueAsString(), L"COPY TO");
  const draw::Surface entries =
      pictureWhen([&](const draw::Surface& p) { return !guitest::same(p, types, selectKey); });
  keep(entries, "clipboard_entries");
  EXPECT_FALSE(guitest::same(entries, types, selectKey)) << "the select key kept its caption";
  EXPECT_GT(brightPixels(entries, selectKey), 20) << "the select key has no caption";

  // Back up to the types: SEL again, as before.
  press("ClipboardLibrary DirUp Local");
  ASSERT_EQ(level.getValueAsString(), L"ClipboardLibraryTypes");
  const draw::Surface up = pictureWhen([&](const draw::Surface& p) { return guitest::same(p, types, selectKey); });
  EXPECT_TRUE(guitest::same(up, types, selectKey)) << "the select key does not read SEL again";
}

INSTANTIATE_TEST_SUITE_P(Models, ListPagesRoad, testing::Values("di6", "ke1"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
