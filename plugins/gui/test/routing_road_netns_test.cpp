// The routing pages on the control bay of a Ke5k and a Ke1 with the real
// Patch and Monitoring plug-ins and every other, the racks answering, in the
// private network namespace of scripts/netns (control_bay_road.h), the bay's
// touch cells taken by the page's keys: the tie-lines page's key 17-24 turns
// it to tie lines 17 to 24 and its IN key chooses tie line 17's input; the
// patch page the screen logic shows for it lights the slot "K12 80" patches
// and NONE puts the light out; tie line 17's IN key names the source patched
// to it and is empty again when the Patch tree loses that patch; the
// insert page's SETUP turns its select keys into link keys, the first linking
// inserts 1 and 2; on the monitoring page monitor B's C key selects its
// second source and lights, and the studio's selection set in the mixer puts
// it out.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "control_bay_road.h"
#include "patch/Patch.h"
#include "patch/PatchPoint.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/ItemReference.h"
#include "zelktest/message_pump.h"

namespace {

using namespace std::chrono_literals;
using namespace guitest;

constexpr char kMonitorB[] =
    "Mixer\\Channels\\Monitor\\Functions\\MonitorB\\Parameters\\Source Selection\\Attributes\\AudioValue";

// Where the pages draw their keys in the control bay's window: the patch
// and monitoring pages from its top, the tie-lines page below the menu's
// tab row, the insert page below its own page menu.
draw::Rect patchKey(int k) {
  return {50 * ((k - 1) / 6), 50 * ((k - 1) % 6), 50 * ((k - 1) / 6) + 50, 50 * ((k - 1) % 6) + 50};
}
constexpr draw::Rect kTielineLabels{300, 55 + 45, 800, 55 + 245};
constexpr draw::Rect kTieline17Input{350, 55 + 45, 394, 55 + 93};
constexpr draw::Rect kTielinePages{0, 55 + 45, 300, 55 + 245};
constexpr draw::Rect kMonitorBC{400, 102, 499, 147};
constexpr draw::Rect kMonitorBLR{400, 50, 499, 95};
constexpr draw::Rect kInsertFirstColumn{175, 50 + 50, 219, 50 + 250};

class RoutingRoad : public ControlBayRoad {
 protected:
  zelk::Attributes& screen(const char* name) {
    return screens_->bays().getAt(guiBay_).screens().find(name).getAttributes();
  }
  // The screens shown in the touch screen's main area, as a screen mode
  // shows them (no state of the control bay opens these pages yet).
  void show(const zelk::StringArray& screens) {
    screens_->bays()
        .getAt(guiBay_)
        .areas()
        .find("TouchTopLeft")
        .getAttributes()
        .find("Visible Screens")
        .setValue(screens);
  }
  // The picture once the rectangle differs from the one of `before`.
  draw::Surface changedIn(const draw::Surface& before, const draw::Rect& rect) {
    return pictureWhen([&](const draw::Surface& p) { return !same(p, before, rect); });
  }
};

TEST_P(RoutingRoad, TheRoutingPagesShowTheirPlugInsValuesAndTheirKeysChangeThem) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/ke1()));
  ASSERT_NE(host_->getPlugin(L"Patch"), nullptr);
  ASSERT_NE(host_->getPlugin(L"Monitoring"), nullptr);
  bayAttribute("TouchCellMappingMode").setValue(std::wstring(L"Bay"));
  const draw::Surface started = pictureWhen([](const draw::Surface&) { return true; });

  // The tie-lines page: its key 17-24 shows tie lines 17 to 24, and tie
  // line 17's IN chooses its input for the patch page.
  show({L"Menu - Tabs", L"Tielines"});
  ASSERT_TRUE(shows({"Menu - Tabs", "Tielines"})) << testing::PrintToString(visible());
  const draw::Surface first = changedIn(started, kTouchPage);
  keep(first, "tielines");
  press("Tielines Page 17-24");
  EXPECT_EQ(screen("Tielines").find("Start Index").getValueAsLong(), 16);
  const draw::Surface third = changedIn(first, kTielineLabels);
  keep(third, "tielines_17_24");
  EXPECT_FALSE(same(third, first, kTielineLabels)) << "the page still shows tie lines 1 to 8";
  press("Tieline Edit Input 1");
  patch::Patch* patch = patch::findPatch(host_->plugins());
  ASSERT_NE(patch, nullptr);
  patch::PatchPoolEntry& tieline = patch->patchPools()->find("Tielines").entries().find("17");
  patch::PatchPoint& inputSide = tieline.patchPoints().get("Input");
  zelk::Attribute& input = inputSide.getAttributes().find("PatchPoint");
  ASSERT_EQ(bayAttribute("SelectedPatchPoint L").getValueAsItemReference().getItem(),
            static_cast<zelk::GenericItem*>(&inputSide))
      << "IN did not choose tie line 17's input";

  // The patch page of the tie line, as the screen logic shows it: K12
  // patches slot 12 to the tie line's input and lights; NONE unpatches it.
  bayAttribute("CurrentPatchMode").setValue(std::wstring(L"Generic"));
  bayAttribute("CurrentMenu").setValue(std::wstring(L"Tie Lines"));
  bayAttribute("TouchTopLeftMode").setValue(std::wstring(L"Generic Patch"));
  ASSERT_TRUE(shows({"Patch"})) << testing::PrintToString(visible());
  const draw::Surface unpatched = changedIn(third, kTouchPage);
  keep(unpatched, "patch");
  zelk::Attribute& selectedPatches = screen("Patch").find("Selected Patches");
  press("K12 80");
  EXPECT_EQ(selectedPatches.getValueAsLongArray(), (zelk::LongArray{11}));
  EXPECT_NE(input.getValueAsItemReference().getItem(), nullptr) << "the tie line's input is not patched";
  const draw::Surface patched = changedIn(unpatched, patchKey(12));
  keep(patched, "patch_k12");
  EXPECT_FALSE(same(patched, unpatched, patchKey(12))) << "K12 is not lit";
  EXPECT_TRUE(same(patched, unpatched, patchKey(18))) << "K18 changed too";
  press("None");
  EXPECT_TRUE(selectedPatches.getValueAsLongArray().empty());
  EXPECT_EQ(input.getValueAsItemReference().getItem(), nullptr) << "NONE left the input patched";
  const draw::Surface none = pictureWhen([&](const draw::Surface& p) { return same(p, unpatched, patchKey(12)); });
  EXPECT_TRUE(same(none, unpatched, patchKey(12))) << "K12 is still lit";
  press("K12 80");
  const zelk::ItemReference source = input.getValueAsItemReference();
  ASSERT_NE(source.getItem(), nullptr);

  // Back on the tie-lines page, tie line 17's IN key names the patched
  // source; the Patch tree's own change (the input taken away) empties it.
  show({L"Menu - Tabs", L"Tielines"});
  ASSERT_TRUE(shows({"Menu - Tabs", "Tielines"})) << testing::PrintToString(visible());
  // (The tie-lines page painted again: its page keys as before.)
  const draw::Surface named = pictureWhen(
      [&](const draw::Surface& p) { return same(p, third, kTielinePages) && !same(p, third, kTieline17Input); });
  keep(named, "tielines_17_patched");
  EXPECT_FALSE(plat::toUtf8(screen("Tielines").find("Inputs").getValueAsStringArray().at(16)).empty());
  input.setValue(zelk::ItemReference());
  const draw::Surface emptied = pictureWhen([&](const draw::Surface& p) { return same(p, third, kTieline17Input); });
  EXPECT_TRUE(screen("Tielines").find("Inputs").getValueAsStringArray().at(16).empty());
  EXPECT_TRUE(same(emptied, third, kTieline17Input)) << "tie line 17's IN still names a source";

  // The insert page: SETUP turns the first column's select keys into link
  // keys; the first links inserts 1 and 2.
  bayAttribute("TouchTopLeftMode").setValue(std::wstring(L"Insert"));
  show({L"Insert"});
  ASSERT_TRUE(shows({"Insert"})) << testing::PrintToString(visible());
  const draw::Surface selecting = changedIn(emptied, kTouchPage);
  keep(selecting, "insert");
  press("Insert Setup Mode");
  EXPECT_EQ(screen("Insert").find("Setup Mode").getValueAsLong(), 1);
  const draw::Surface linking = changedIn(selecting, kInsertFirstColumn);
  keep(linking, "insert_setup");
  EXPECT_FALSE(same(linking, selecting, kInsertFirstColumn)) << "the select keys stay";
  press("Insert Link 1");
  const zelk::LongArray links = screen("Insert").find("Links").getValueAsLongArray();
  ASSERT_GE(links.size(), 2u);
  EXPECT_EQ(links[0], 1);
  EXPECT_EQ(links[1], 1);

  // The monitoring page: monitor B's C selects its second source and
  // lights; the studio's selection set in the mixer to LR moves the light.
  show({L"Monitoring"});
  ASSERT_TRUE(shows({"Monitoring"})) << testing::PrintToString(visible());
  zelk::Attribute& monitorB = at(kMonitorB);
  const draw::Surface monitoring = changedIn(linking, kTouchPage);
  keep(monitoring, "monitoring");
  press("MonitorB C");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return monitorB.getValueAsLong() == 2; }, 10s)) << monitorB.getValueAsLong();
  const draw::Surface centre = changedIn(monitoring, kMonitorBC);
  keep(centre, "monitoring_b_c");
  EXPECT_FALSE(same(centre, monitoring, kMonitorBC)) << "C is not lit";
  monitorB.setValue(std::int32_t{1});
  const draw::Surface lr = changedIn(centre, kMonitorBLR);
  keep(lr, "monitoring_b_lr");
  EXPECT_FALSE(same(lr, centre, kMonitorBLR)) << "LR did not light";
  EXPECT_TRUE(same(lr, monitoring, kMonitorBC)) << "C is still lit";
}

INSTANTIATE_TEST_SUITE_P(Models, RoutingRoad, testing::Values("ke5k", "ke1"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
