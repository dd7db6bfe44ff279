// The System menu's pages on the control bay of a Di6 and a Ke1 as the host
// paints them with every plug-in and the racks answering, in the private
// network namespace of scripts/netns (zelktest/road_test.h): the Di6's racks
// behind ZelkCoreSim, the Ke1's rack ZelkIoRack on a pseudo-terminal behind
// its SPI core, its bays played by the surface simulator. The SYSTEM tab shows
// the desk page beside the tab row with DESK lit; the stage-box page lights
// STAGE BOX and shows the model's box keys (R01 to R06, the Ke1 R05 alone);
// once the first snapshot is applied the local I/O page lights LOCAL I/O and
// draws the rack's cards (its slots empty while the list is emptied), and a
// card state set to "error" through the tree turns its box red; a patch
// override the Patch plug-in asks paints its question over the page, the
// message in the question's screen, and "Confirmation Cancel" closes it with
// the output still fed as before. On the effects unit's page of the Tactronix
// row below the touch screen, PRE repaints its value with the unit's
// pre-delay. The GPIO page lists the rack's local contacts, moves its
// selection with the bay's down key and shows the stage boxes' table on
// STAGE BOX. A bay unplugged from the surface simulator turns the status
// overview's DESK box (Ke1) and its panel on the desk page red; plugged back,
// its panel is green again; the page paints each bay's revision as the tree
// holds it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control_bay_road.h"
#include "graphicalui/GraphicalUI.h"
#include "guiview/ControlLoader.h"
#include "patch/Patch.h"
#include "patch/PatchPoint.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/DynamicCollection.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/road_test.h"

namespace {

using namespace std::chrono_literals;
using namespace guitest;

// A full start under the sanitizers takes some seconds; the limits only
// guard against a hang.
constexpr auto kCardLimit = 120s;

constexpr char kDesk[] = "Status\\Categories\\System Information\\Parameters\\Desk\\Attributes\\";
constexpr char kLocalIO[] = "Status\\Categories\\System Information\\Parameters\\Local I/O\\Attributes\\";
constexpr char kFirstSnapshot[] = "Status\\Categories\\Snapshot\\Parameters\\First Snapshot Applied\\Attributes\\Value";

// The System pages lie below the tab row, 800 x 245 from (0, 55) of the
// control bay's window; their category keys are 97 x 47 at x 701.
constexpr int kPageTop = 55;
draw::Rect categoryKey(int row) { return {701, kPageTop + 21 + 50 * row, 798, kPageTop + 68 + 50 * row}; }
draw::Rect boxKey(int box) { return {100 * (box - 1) + 26, kPageTop + 21, 100 * (box - 1) + 74, kPageTop + 68}; }
constexpr draw::Rect kPage{0, kPageTop, 800, kPageTop + 245};
// A question's title, white over the dialog's top left, where the menu's tab
// row stands.
constexpr draw::Rect kTitle{30, 2, 330, 34};

// A local output fed by a source, and another source of that source's type
// (which may feed it too).
struct Override {
  patch::PatchPoint* output = nullptr;
  patch::PatchPoint* user = nullptr;
  patch::PatchPoint* other = nullptr;
};

template <class Visit>
void eachPoint(patch::Patch& patch, const Visit& visit) {
  std::unique_ptr<zelk::DynamicCollectionIterator<patch::PatchPointType>> type(patch.patchPointTypes().iterator());
  for (; !type->atEnd(); type->next()) {
    std::unique_ptr<zelk::DynamicCollectionIterator<patch::PatchPoint>> point(
        type->current()->patchPoints().iterator());
    for (; !point->atEnd(); point->next())
      if (visit(*point->current())) return;
  }
}

Override findOverride(patch::Patch& patch) {
  Override found;
  eachPoint(patch, [&](patch::PatchPoint& point) {
    if (point.typeName() != "Output Local") return false;
    found.user =
        dynamic_cast<patch::PatchPoint*>(point.getAttributes().find("Connect").getValueAsItemReference().getItem());
    if (found.user != nullptr) found.output = &point;
    return found.user != nullptr;
  });
  if (found.user == nullptr) return found;
  eachPoint(patch, [&](patch::PatchPoint& point) {
    if (&point != found.user && point.typeName() == found.user->typeName()) found.other = &point;
    return found.other != nullptr;
  });
  return found;
}

// The System menu's road.
class SystemMenuRoad : public guitest::ControlBayRoad {};

TEST_P(SystemMenuRoad, TheSystemPagesPaintTheDeskTheBoxesTheRacksCardsAndAPatchQuestion) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/ke1()));

  // The SYSTEM tab: the desk page beside the tab row, DESK lit.
  press("Menu");
  press("Menu Tab SYSTEM");
  ASSERT_TRUE(shows({"Menu - Tabs", "Menu - System - Desk"})) << testing::PrintToString(visible());
  {
    const draw::Surface desk = pictureWhen([](const draw::Surface& p) { return lit(p, categoryKey(0)); });
    keep(desk, "desk");
    EXPECT_TRUE(lit(desk, categoryKey(0))) << "DESK is not lit";
    for (int row = 1; row < 4; ++row)
      EXPECT_FALSE(lit(desk, categoryKey(row))) << "category key " << row;
  }

  // The stage-box page: STAGE BOX lit, the model's box keys and no other.
  press("System Category Stagebox");
  ASSERT_TRUE(shows({"Menu - Tabs", "Menu - System - Stagebox"})) << testing::PrintToString(visible());
  {
    const draw::Surface boxes = pictureWhen([](const draw::Surface& p) { return lit(p, categoryKey(2)); });
    keep(boxes, "stagebox");
    EXPECT_FALSE(lit(boxes, categoryKey(0)));
    for (int box = 1; box <= 6; ++box) {
      const bool shown = ke1() ? box == 5 : true;
      EXPECT_EQ(brightPixels(boxes, boxKey(box)) >= 15, shown) << "R0" << box;
    }
  }

  // The local I/O page with the rack's cards: they come once the first
  // snapshot is applied, and the page draws what the tree lists (its slots
  // empty while the list is emptied, the cards again once it is back).
  press("System Category Local I/O");
  ASSERT_TRUE(shows({"Menu - Tabs", "Menu - System - Local I/O"})) << testing::PrintToString(visible());
  at(kFirstSnapshot).setValue(std::int32_t{1});
  zelk::Attribute& types = at(std::string(kLocalIO) + "Card Types");
  zelk::Attribute& states = at(std::string(kLocalIO) + "Card States");
  const auto cards = [&] {
    for (const std::wstring& type : types.getValueAsStringArray())
      if (!type.empty()) return true;
    return false;
  };
  ASSERT_TRUE(zelktest::pumpUntil(cards, kCardLimit)) << "no card of the rack came";
  const std::vector<std::wstring> listed = types.getValueAsStringArray();
  const draw::Rect slots{0, kPageTop, 690, kPageTop + 245};
  const draw::Surface withCards = pictureWhen([](const draw::Surface& p) { return lit(p, categoryKey(1)); });
  keep(withCards, "localio_cards");
  EXPECT_TRUE(lit(withCards, categoryKey(1))) << "LOCAL I/O is not lit";
  types.setValue(std::vector<std::wstring>(listed.size()));
  const draw::Surface empty = pictureWhen([&](const draw::Surface& p) { return !guitest::same(p, withCards, slots); });
  keep(empty, "localio_empty");
  EXPECT_FALSE(guitest::same(empty, withCards, slots)) << "the rack's cards are not what the page drew";
  types.setValue(listed);
  const draw::Surface again = pictureWhen([&](const draw::Surface& p) { return guitest::same(p, withCards, slots); });
  EXPECT_TRUE(guitest::same(again, withCards, slots)) << "the cards did not come back";

  // A card's state "error": its state box turns red.
  std::vector<std::wstring> failed = states.getValueAsStringArray();
  std::size_t card = 0;
  while (card < listed.size() && listed[card].empty())
    ++card;
  ASSERT_LT(card, failed.size()) << "no state for the first card";
  const int redBefore = redPixels(withCards, slots);
  failed[card] = L"error";
  states.setValue(failed);
  const draw::Surface red = pictureWhen([&](const draw::Surface& p) { return redPixels(p, slots) > redBefore + 100; });
  keep(red, "localio_error");
  EXPECT_GT(redPixels(red, slots), redBefore + 100) << "card " << card << "'s state box did not turn red";

  // The patch page: the output a monitor output feeds, chosen for another
  // source, is asked for first; the question paints over the page and
  // "Confirmation Cancel" closes it, the output still fed as before.
  patch::Patch* patch = patch::findPatch(host_->plugins());
  ASSERT_NE(patch, nullptr);
  const Override asked = findOverride(*patch);
  ASSERT_NE(asked.other, nullptr) << "no fed local output with a second source of its type";
  bayAttribute("CurrentPatchMode").setValue(std::wstring(L"Generic"));
  bayAttribute("SelectedPatchPoint R").setValue(zelk::ItemReference());
  bayAttribute("SelectedPatchPoint L").setValue(zelk::ItemReference(asked.other->getReference()));
  zelktest::pumpMessages();
  const std::vector<std::wstring> names = screens_->bays()
                                              .getAt(guiBay_)
                                              .screens()
                                              .find("Patch")
                                              .getAttributes()
                                              .find("Patch Names")
                                              .getValueAsStringArray();
  std::string shownNames;
  int slot = -1;
  const std::wstring label = asked.output->getAttributes().find("Label").getValueAsString();
  for (std::size_t i = 0; i < names.size(); ++i) {
    shownNames += plat::toUtf8(names[i]) + "; ";
    if (slot < 0 && names[i] == label) slot = int(i);
  }
  ASSERT_GE(slot, 0) << asked.output->getName() << " is not listed for " << asked.other->getName() << ": "
                     << shownNames;
  press("K" + std::to_string(slot + 1) + " 80");
  EXPECT_EQ(bayAttribute("ConfirmationRequest").getValueAsString(), L"Patch Override");
  ASSERT_TRUE(shows({"ConfirmPatchOverride"})) << testing::PrintToString(visible());
  const std::wstring message = screens_->bays()
                                   .getAt(guiBay_)
                                   .screens()
                                   .find("ConfirmPatchOverride")
                                   .getAttributes()
                                   .find("Confirmation Message")
                                   .getValueAsString();
  EXPECT_NE(message.find(L"is already used by"), std::wstring::npos) << plat::toUtf8(message);
  const draw::Surface question = pictureWhen([&](const draw::Surface& p) { return !guitest::same(p, red, kPage); });
  keep(question, "patch_question");
  EXPECT_FALSE(guitest::same(question, red, kPage)) << "the question did not paint";
  EXPECT_GE(brightPixels(question, kTitle), 100) << "no title over the question";
  EXPECT_FALSE(guitest::same(question, red, kTitle)) << "the tab row stayed over the question";
  press("Confirmation Cancel");
  EXPECT_TRUE(shows({"Menu - Tabs", "Menu - System - Local I/O"})) << testing::PrintToString(visible());
  EXPECT_EQ(asked.output->getAttributes().find("Connect").getValueAsItemReference().getItem(),
            static_cast<zelk::GenericItem*>(asked.user));
}

// The selected unit's page on the control bay's Tactronix row: a hall's PRE
// in cell 3 (the first row's third cell, Ke1's one row at 325) paints the
// unit's "Pre Delay" in its value box as it changes, and its old value as
// before once it is back; the next cell stays as it was.
TEST_P(SystemMenuRoad, TheEffectsRowRepaintsPreWithTheUnitsPreDelay) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/ke1()));
  const std::string unit = "Mixer\\Effects\\3\\";
  at(unit + "Attributes\\Algorithm").setValue(std::wstring(L"Large Hall"));
  press("Menu");
  press("Menu FX");
  press("Select Effect 3");
  ASSERT_EQ(bayAttribute("TactronixStateMachine").getValueAsString(), L"Menu - FX - Selected");
  const int top = ke1() ? 325 : 332;
  const draw::Rect pre{200, top, 300, top + 86};
  const draw::Rect value{200, top + 14, 250, top + 30};  // the value line below the description
  const draw::Rect next{300, top, 400, top + 86};
  const auto painted = [&](const draw::Surface& p) { return p.height() >= pre.bottom && brightPixels(p, value) > 0; };
  const draw::Surface before = pictureWhen(painted);
  keep(before, "fx_pre_before");
  ASSERT_GE(before.height(), pre.bottom) << "the bay's window does not hold the Tactronix row";
  ASSERT_GT(brightPixels(before, value), 0) << "PRE shows no value";

  zelk::Attribute& delay = at(unit + "Functions\\Large Hall\\Parameters\\Pre Delay\\Attributes\\AudioValue");
  const auto set = [&](double ms) {
    if (delay.getType() == zelk::kTypeLong)
      delay.setValue(std::int32_t(ms));
    else
      delay.setValue(ms);
  };
  const double old = delay.getType() == zelk::kTypeLong ? delay.getValueAsLong() : delay.getValueAsDouble();
  set(old + 120);
  const draw::Surface changed = pictureWhen([&](const draw::Surface& p) { return !guitest::same(p, before, value); });
  keep(changed, "fx_pre_changed");
  EXPECT_FALSE(guitest::same(changed, before, value)) << "PRE's value box did not repaint";
  EXPECT_TRUE(guitest::same(changed, before, next)) << "the cell beside PRE repainted";
  set(old);
  const draw::Surface back = pictureWhen([&](const draw::Surface& p) { return guitest::same(p, before, pre); });
  EXPECT_TRUE(guitest::same(back, before, pre)) << "PRE does not paint its old value as before";
}

// The GPIO tab's page with the rack's contacts: once the first snapshot is
// applied it lists Signaling's local inputs with LOCAL I/O lit, "GPI Local
// I/O Down" moves the selected input one row down and the table repaints,
// and STAGE BOX lights its key over the stage boxes' table.
TEST_P(SystemMenuRoad, TheGpioPageListsTheLocalContactsAndMovesItsSelection) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/ke1()));
  press("Menu");
  press("Menu Tab GPIO");
  ASSERT_TRUE(shows({"Menu - Tabs", "Menu - GPIO"})) << testing::PrintToString(visible());
  at(kFirstSnapshot).setValue(std::int32_t{1});
  const std::string inputs = "Status\\Categories\\GPIO\\Parameters\\GPI Local I/O\\Attributes\\";
  zelk::Attribute& pins = at(inputs + "Pin");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return pins.getValueAsStringArray().size() >= 2; }, kCardLimit))
      << "the rack's local inputs did not come";
  const draw::Rect table{0, kPageTop, 690, kPageTop + 245};
  const draw::Surface listed = pictureWhen([](const draw::Surface& p) { return lit(p, categoryKey(1)); });
  keep(listed, "gpio_local");
  EXPECT_TRUE(lit(listed, categoryKey(1))) << "LOCAL I/O is not lit";
  EXPECT_GT(brightPixels(listed, table), 200) << "no rows in the table";

  zelk::Attribute& selection = at(inputs + "CurrentSelection");
  const std::int32_t before = selection.getValueAsLong();
  press("GPI Local I/O Down");
  EXPECT_EQ(selection.getValueAsLong(), before + 1);
  const draw::Surface moved = pictureWhen([&](const draw::Surface& p) { return !guitest::same(p, listed, table); });
  keep(moved, "gpio_moved");
  EXPECT_FALSE(guitest::same(moved, listed, table)) << "the table did not repaint the selected row";

  press("GPIO Screen Stagebox");
  EXPECT_EQ(bayAttribute("CurrentMenuGPIOScreen").getValueAsString(), L"Stagebox");
  const draw::Surface boxes = pictureWhen([](const draw::Surface& p) { return lit(p, categoryKey(2)); });
  keep(boxes, "gpio_stagebox");
  EXPECT_TRUE(lit(boxes, categoryKey(2))) << "STAGE BOX is not lit";
  EXPECT_FALSE(lit(boxes, categoryKey(1)));
}

// A bay unplugged (its device gone from the surface simulator): the status
// overview's DESK box turns red (a Ke1's: the PC edition's Di6 shows OFFLINE
// there), and on the desk page the bay's connection panel turns red with the
// state the surface driver gives it; plugged back, the driver reads the bay
// again and its panel is green with "connected".
TEST_P(SystemMenuRoad, AnUnpluggedBayTurnsItsDeskPanelAndTheDeskBoxRedUntilItIsBack) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/true));
  zelk::Attribute& states = at(std::string(kDesk) + "Bay States");
  // A Ke1's bays are one device, the surface simulator's first; the Di6's
  // second bay is its first input bay after the first.
  const std::size_t bay = ke1() ? 0 : 1;
  const std::string device = ke1() ? "1" : "2";
  const auto stateOf = [&] {
    const std::vector<std::wstring> all = states.getValueAsStringArray();
    return bay < all.size() ? plat::toUtf8(all[bay]) : std::string("none");
  };
  ASSERT_TRUE(zelktest::pumpUntil([&] { return stateOf() == "connected"; }, 30s)) << stateOf();
  // The status overview in the top right of the touch screens; its DESK box
  // first.
  const int overview = ke1() ? 1400 : 600;
  const draw::Rect deskBox{overview + 4, 6, overview + 40, 22};
  const draw::Surface online = pictureWhen([](const draw::Surface&) { return true; });
  keep(online, "overview");

  ASSERT_TRUE(surface_->type("unplug " + device));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return stateOf() != "connected"; }, 30s)) << stateOf();
  if (ke1()) {
    const draw::Surface red =
        pictureWhen([&](const draw::Surface& p) { return redPixels(p, deskBox) > redPixels(online, deskBox) + 100; });
    keep(red, "overview_unplugged");
    EXPECT_GT(redPixels(red, deskBox), redPixels(online, deskBox) + 100) << "the DESK box is not red";
  }
  press("Menu");
  press("Menu Tab SYSTEM");
  ASSERT_TRUE(shows({"Menu - Tabs", "Menu - System - Desk"})) << testing::PrintToString(visible());
  const draw::Rect panels{0, kPageTop, 690, kPageTop + 245};
  const draw::Surface away = pictureWhen([&](const draw::Surface& p) { return redPixels(p, panels) > 1000; });
  keep(away, "desk_unplugged");
  EXPECT_GT(redPixels(away, panels), 1000) << "no panel is red; the bay is " << stateOf();

  ASSERT_TRUE(surface_->type("plug " + device));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return stateOf() == "connected"; }, 30s)) << stateOf();
  const draw::Surface back = pictureWhen([&](const draw::Surface& p) { return redPixels(p, panels) < 100; });
  keep(back, "desk_plugged");
  EXPECT_LT(redPixels(back, panels), 100) << "a panel stays red";

  // The bay's revision as the simulator announces it ("... revision
  // 0102AABB"), and the page paints the one the tree holds.
  zelk::Attribute& revisions = at(std::string(kDesk) + "Bay Revisions");
  const std::vector<std::wstring> announced = revisions.getValueAsStringArray();
  ASSERT_LT(bay, announced.size()) << "no revision for the bay";
  EXPECT_EQ(plat::toUtf8(announced[bay]), "0102AABB");
  std::vector<std::wstring> other = announced;
  other[bay] = L"0A0B0C0D";
  revisions.setValue(other);
  const draw::Surface revised = pictureWhen([&](const draw::Surface& p) { return !guitest::same(p, back, panels); });
  keep(revised, "desk_revision");
  EXPECT_FALSE(guitest::same(revised, back, panels)) << "the page does not paint the bay's revision";
  revisions.setValue(announced);
  EXPECT_TRUE(
      guitest::same(pictureWhen([&](const draw::Surface& p) { return guitest::same(p, back, panels); }), back, panels))
      << "the announced revision did not come back";
}

INSTANTIATE_TEST_SUITE_P(Models, SystemMenuRoad, testing::Values("di6", "ke1"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
