// The routing pages on the control bay of a Ke5k and a Ke1 with the real
// Patch and Monitoring plug-ins and every other, the racks answering, in the
// private network namespace of scripts/netns (control_bay_road.h), the bay's
// touch cells taken by the page's keys: the tie-lines page's key 17-24 turns
// it to tie lines 17 to 24 and its IN key chooses tie line 17's input; the
// patch page the screen logic shows for it lights the slot "K12 80" patches
// and NONE puts the light out; tie line 17's IN key names the source patched
// to it and is empty again when the Patch tree loses that patch; the
// insert page's SETUP turns its select keys into link keys, the first linking
// inserts 1 and 2; the monitor section's SETUP key opens the monitoring
// page, on which monitor B's C key selects its second source and lights, and
// the studio's selection set in the mixer puts it out; the key again closes
// the page and ends its setup mode. On a Ke5k a fader strip's select key
// selects input 1 and the dynamic-EQ unit inserted on it on the control
// bay, whose band fields then follow the unit's threshold and the band's
// meter. On a Ke1k and a Ke5k the insert page's effects tab draws one column
// of effects and two.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control_bay_road.h"
#include "patch/Patch.h"
#include "patch/PatchPoint.h"
#include "physicaldesk/PhysicalDesk.h"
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
  std::int32_t lamp(const char* name) {
    return at("VirtualDesk\\Bays\\" + desk_->bays().getAt(bay_).getName() + "\\Leds\\" + name + "\\Attributes\\Value")
        .getValueAsLong();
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

  // The monitoring page, opened by the monitor section's SETUP key (its lamp
  // lit): monitor B's C selects its second source and lights; the studio's
  // selection set in the mixer to LR moves the light.
  bayAttribute("TouchTopLeftMode").setValue(std::wstring());
  press("Monitoring Page");
  ASSERT_TRUE(shows({"Monitoring"})) << testing::PrintToString(visible());
  EXPECT_EQ(bayAttribute("TactronixMode").getValueAsString(), L"MonitoringTactronix");
  EXPECT_EQ(lamp("Monitoring Page"), 1);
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

  // Its SETUP key turns the setup mode on; the section's key again closes
  // the page, which ends the setup mode and puts the lamp out.
  press("Monitoring Setup");
  EXPECT_EQ(screen("Monitoring").find("Setup Mode").getValueAsLong(), 1);
  press("Monitoring Page");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return visible() != Names{"Monitoring"}; }, 30s))
      << testing::PrintToString(visible());
  EXPECT_EQ(screen("Monitoring").find("Setup Mode").getValueAsLong(), 0);
  EXPECT_EQ(lamp("Monitoring Page"), 0);
}

INSTANTIATE_TEST_SUITE_P(Models, RoutingRoad, testing::Values("ke5k", "ke1"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The insert page's effects menu, its tab pressed on the control bay: a
// small console (the Ke1k) draws one column of four effects, the others two
// (the second at 450, ground on the small one).
using InsertEffectsRoad = RoutingRoad;

constexpr draw::Rect kInsertSecondColumn{450, 50 + 50, 494, 50 + 250};
constexpr draw::Colour kInsertGround = draw::rgb(0x3B, 0x3B, 0x3B);

TEST_P(InsertEffectsRoad, TheEffectsMenuDrawsOneColumnOnASmallConsoleAndTwoOnTheOthers) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/ke1()));
  bayAttribute("TouchCellMappingMode").setValue(std::wstring(L"Bay"));
  const draw::Surface started = pictureWhen([](const draw::Surface&) { return true; });
  bayAttribute("TouchTopLeftMode").setValue(std::wstring(L"Insert"));
  show({L"Insert"});
  ASSERT_TRUE(shows({"Insert"})) << testing::PrintToString(visible());
  const draw::Surface external = changedIn(started, kTouchPage);
  keep(external, "insert_external");
  press("Insert Menu Reverix");
  EXPECT_EQ(screen("Insert").find("Current Menu Selection").getValueAsLong(), 1);
  const draw::Surface effects = changedIn(external, kInsertFirstColumn);
  keep(effects, "insert_effects");
  const int area = kInsertSecondColumn.width() * kInsertSecondColumn.height();
  EXPECT_LT(pixelsOf(effects, kInsertFirstColumn, kInsertGround),
            kInsertFirstColumn.width() * kInsertFirstColumn.height() / 2)
      << "no select keys in the first column";
  if (std::string_view(GetParam()) == "ke1k")
    EXPECT_EQ(pixelsOf(effects, kInsertSecondColumn, kInsertGround), area) << "a second column on the Ke1k";
  else
    EXPECT_LT(pixelsOf(effects, kInsertSecondColumn, kInsertGround), area / 2) << "no second column";
}

INSTANTIATE_TEST_SUITE_P(Models, InsertEffectsRoad, testing::Values("ke1k", "ke5k"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The dynamic-EQ band fields of the control bay's Tactronix row on a Ke5k:
// the unit inserted on input 1 is the mixer's; the SOLO SEL key of the
// control-bay strip that shows input 1 selects the strip and its unit;
// the fields then show the unit's values and meters: band 2's THRS follows
// the unit's "DEQ2 Threshold" and its COMP/EXP the band's comp/exp meter.
using DynamicEqRoad = RoutingRoad;

constexpr char kDeq[] = "Mixer\\Effects\\3 DynamicEQ\\Functions\\DynamicEQ\\Parameters\\";
// Band 2's cells in the top row of the Tactronix cells: THRS and COMP/EXP.
constexpr draw::Rect kBand2Threshold{600, 332, 700, 418};
constexpr draw::Rect kBand2CompExp{700, 332, 800, 418};

TEST_P(DynamicEqRoad, TheSelectKeySelectsTheStripAndItsUnitWhoseBandFieldsFollowTheMixer) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/false));
  physicaldesk::PhysicalDesk* surface = physicaldesk::findPhysicalDesk(host_->plugins());
  ASSERT_NE(surface, nullptr);
  // The SOLO SEL key of the first strip (bay after bay) that shows input 1.
  zelk::Attribute* inputKey = nullptr;
  std::size_t inputBay = 0;
  for (std::size_t b = 0; b < surface->bays().getCount() && inputKey == nullptr; ++b) {
    auto& strips = surface->bays().getAt(b).strips();
    for (std::size_t k = 0; k < strips.getCount() && inputKey == nullptr; ++k) {
      const zelk::GenericItem* strip =
          strips.getAt(k).getAttributes().find("AssignedVirtualStrip").getValueAsItemReference().getItem();
      if (strip != nullptr && strip->getName() == "1") {
        inputKey = &strips.getAt(k).buttons().find("SOLO SEL").getAttributes().find("Value");
        inputBay = b;
      }
    }
  }
  ASSERT_NE(inputKey, nullptr) << "no strip of the surface shows input 1";
  ASSERT_NE(inputBay, bay_) << "the control bay shows input 1 (the case is for a fader bay's key)";
  const auto selectedName = [&](const char* attribute) {
    const zelk::GenericItem* item = bayAttribute(attribute).getValueAsItemReference().getItem();
    return item != nullptr ? item->getName() : std::string("(none)");
  };
  const auto pressed = [](zelk::Attribute& key) {
    key.setValue(std::int32_t{1});
    key.setValue(std::int32_t{0});
  };

  // The mixer's insert reaches the virtual strip.
  at("Mixer\\Channels\\1\\Attributes\\InsertedEffectName").setValue(std::wstring(L"3 DynamicEQ"));
  EXPECT_EQ(at("VirtualDesk\\Strips\\1\\Attributes\\InsertedEffect").getValueAsString(), L"3 DynamicEQ");
  const draw::Surface unselected = pictureWhen([](const draw::Surface&) { return true; });
  keep(unselected, "unselected");

  // The fader bay's key selects input 1 on the control bay (no strip of
  // its own) and the unit inserted on it.
  pressed(*inputKey);
  EXPECT_EQ(selectedName("SelectedVirtualStrip"), "1");
  EXPECT_EQ(bayAttribute("SelectedStripIndex").getValueAsLong(), -1);
  EXPECT_EQ(selectedName("SelectedVirtualEffect"), "3 DynamicEQ");

  // The dynamic EQ chosen, the fields of the unit's bands paint; band 2
  // switched on, its THRS follows the unit's threshold, its COMP/EXP the
  // band's comp/exp meter.
  screens_->bays().getAt(guiBay_).getAttributes().find("DynamicEQ Selected").setValue(std::int32_t{1});
  const draw::Surface off = changedIn(unselected, kBand2Threshold);
  keep(off, "fields");
  EXPECT_FALSE(same(off, unselected, kBand2Threshold)) << "no field in band 2's THRS cell";
  at(std::string(kDeq) + "DEQ2 On/Off\\Attributes\\AudioValue").setValue(std::int32_t{1});
  const draw::Surface fields = changedIn(off, kBand2Threshold);
  keep(fields, "band2_on");
  EXPECT_FALSE(same(fields, off, kBand2Threshold)) << "THRS of band 2 did not light with the band";
  at(std::string(kDeq) + "DEQ2 Threshold\\Attributes\\AudioValue").setValue(-40.0);
  const draw::Surface lower = changedIn(fields, kBand2Threshold);
  keep(lower, "threshold");
  EXPECT_FALSE(same(lower, fields, kBand2Threshold)) << "THRS of band 2 did not follow the threshold";
  EXPECT_TRUE(same(lower, fields, kBand2CompExp)) << "COMP/EXP changed with the threshold";
  at(std::string(kDeq) + "DEQ2 CompExp Meter\\Attributes\\AudioValue").setValue(-12.0);
  const draw::Surface metered = changedIn(lower, kBand2CompExp);
  keep(metered, "meter");
  EXPECT_FALSE(same(metered, lower, kBand2CompExp)) << "COMP/EXP of band 2 did not follow the band's meter";

  // The control bay's own first strip (a VCA, without an insert): its
  // strip index, and no unit.
  auto& own = surface->bays().getAt(bay_).strips().getAt(0);
  const zelk::GenericItem* vca = own.getAttributes().find("AssignedVirtualStrip").getValueAsItemReference().getItem();
  ASSERT_NE(vca, nullptr);
  pressed(own.buttons().find("SOLO SEL").getAttributes().find("Value"));
  EXPECT_EQ(selectedName("SelectedVirtualStrip"), vca->getName());
  EXPECT_EQ(bayAttribute("SelectedStripIndex").getValueAsLong(), 0);
  EXPECT_EQ(selectedName("SelectedVirtualEffect"), "(none)");
}

INSTANTIATE_TEST_SUITE_P(Models, DynamicEqRoad, testing::Values("ke5k"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
