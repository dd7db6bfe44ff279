// The control bay's SETUP keys on a Di6 and a Ke1 as their consoles run,
// the racks answering and the bays played by the surface simulator: the
// talkback key opens the talkback and oscillator page (its lamp lit) showing
// the mixer's generator, the mute and VCA groups key the groups' set-up
// page with the mute groups' assign mode, and the input fader pages key
// the fader bay's strip assignment, where a strip's page key (the bay's
// selected strip while the source page names it), the first channel tab and
// its fifth source give the strip's first user page input 5; each key again
// closes its page. The fader pages key opens the control bay's own strip
// assignment, where strip 1's page A key, the bus tab and its third source
// give the strip's page A that bus. A strip selected on the surface, the
// channel link page links it to its neighbour.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "control_bay_road.h"
#include "physicaldesk/PhysicalDesk.h"

namespace guitest {
namespace {

using namespace std::chrono_literals;

const std::string kControlBay = "VirtualDesk\\Bays\\Rovudivado 1\\";
const std::string kFaderBay = "VirtualDesk\\Bays\\Dazedazo 1\\";
const std::string kGenerator = "Mixer\\SystemModules\\Generator\\Parameters\\Mode\\Attributes\\AudioValue";

class SetupPagesRoad : public ControlBayRoad {
 protected:
  // A key of the control bay on the surface (the Di6's fourth bay, a Ke1's
  // first), pressed and released after the control mapping's debounce.
  bool tap(const std::string& key) {
    zelktest::pumpFor(1s);
    const std::string bay = ke1() ? " 1 " : " 4 ";
    return surface_->type("press" + bay + key) && surface_->type("release" + bay + key);
  }
  bool becomes(const std::string& path, const std::wstring& value) {
    zelk::Attribute& attribute = at(path);
    if (zelktest::pumpUntil([&] { return attribute.getValueAsString() == value; }, 20s)) return true;
    ADD_FAILURE() << path << " is '" << plat::toUtf8(attribute.getValueAsString()) << "', not '" << plat::toUtf8(value)
                  << "'";
    return false;
  }
  bool lamp(const std::string& name, std::int32_t value) {
    zelk::Attribute& led = at(kControlBay + "Leds\\" + name + "\\Attributes\\Value");
    return zelktest::pumpUntil([&] { return led.getValueAsLong() == value; }, 20s);
  }
  // The screens the fader bay's touch screen shows.
  Names faderScreens() {
    Names names;
    for (std::size_t i = 0; i < screens_->bays().getCount(); ++i) {
      const graphicalui::Bay& bay = screens_->bays().getAt(i);
      const zelk::GenericItem* physical =
          bay.getAttributes().find("physicaldesk::Bay").getValueAsItemReference().getItem();
      if (physical == nullptr || physical->getName() != "Dazedazo 1") continue;
      for (const std::wstring& name :
           bay.areas().find("Touch").getAttributes().find("Visible Screens").getValueAsStringArray())
        names.push_back(plat::toUtf8(name));
    }
    return names;
  }
  bool faderShows(const Names& names) {
    return zelktest::pumpUntil([&] { return faderScreens() == names; }, 30s);
  }
};

TEST_P(SetupPagesRoad, TheTalkbackKeyOpensTheOscillatorPageAndClosesItAgain) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/true));
  at(kGenerator).setValue(std::int32_t{2});
  ASSERT_TRUE(tap("SETUP talkback / osc"));
  ASSERT_TRUE(becomes(kControlBay + "Attributes\\TactronixStateMachine", L"Talkback Oscillator"));
  EXPECT_TRUE(shows({"TalkbackOscillator"})) << testing::PrintToString(visible());
  EXPECT_TRUE(lamp("Talkback Osc Setup", 1));
  // The page painted by its library: Pink noise (0, 150)-(100, 200) lit, Sine below it not.
  const draw::Surface page = pictureWhen([](const draw::Surface& p) { return lit(p, {0, 150, 100, 200}); });
  keep(page, "talkback");
  EXPECT_TRUE(lit(page, {0, 150, 100, 200}));
  EXPECT_FALSE(lit(page, {0, 250, 100, 300}));

  ASSERT_TRUE(tap("SETUP talkback / osc"));
  EXPECT_TRUE(becomes(kControlBay + "Attributes\\TactronixStateMachine", L"Default Rovudivado"));
  EXPECT_TRUE(shows({"ShowOverview"})) << testing::PrintToString(visible());
  EXPECT_TRUE(lamp("Talkback Osc Setup", 0));
}

TEST_P(SetupPagesRoad, TheMuteVcaKeyOpensTheGroupsSetupAndMenuLeavesIt) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/true));
  ASSERT_TRUE(tap("SETUP mute vca groups"));
  ASSERT_TRUE(becomes(kControlBay + "Attributes\\CurrentSetupScreen", L"VCA Mute Group"));
  EXPECT_TRUE(becomes(kControlBay + "Attributes\\FaderMuteStateMachine", L"Mute Groups"));
  EXPECT_TRUE(shows({"Mute VCA Setup"})) << testing::PrintToString(visible());
  EXPECT_TRUE(lamp("Mute VCA Groups Setup", 1));

  // MENU takes the menu and ends the groups' set-up.
  ASSERT_TRUE(tap("MENU"));
  EXPECT_TRUE(becomes(kControlBay + "Attributes\\TactronixStateMachine", L"Menu"));
  EXPECT_TRUE(becomes(kControlBay + "Attributes\\CurrentSetupScreen", L""));
  EXPECT_TRUE(becomes(kControlBay + "Attributes\\FaderMuteStateMachine", L"Function Keys"));
  EXPECT_TRUE(lamp("Mute VCA Groups Setup", 0));
}

TEST_P(SetupPagesRoad, TheInputFaderPagesKeyOpensTheStripAssignmentWhereASourceIsAssigned) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/true));
  ASSERT_TRUE(tap("SETUP input fader pages"));
  ASSERT_TRUE(becomes(kControlBay + "Attributes\\CurrentSetupScreen", L"StripAssignment"));
  EXPECT_TRUE(becomes(kFaderBay + "Attributes\\TouchMode", L"Strip Assignment"));
  EXPECT_TRUE(faderShows({"DazedazoStripAssignmentStripSelection"})) << testing::PrintToString(faderScreens());
  EXPECT_TRUE(lamp("Input Fader Pages Setup", 1));

  // Strip 1's first page key, the first channel tab and its fifth source.
  const auto press = [&](const std::string& path) {
    zelk::Attribute& value = at(path + "\\Attributes\\Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  };
  press(kFaderBay + "Strips\\Strip 1\\Buttons\\" + (ke1() ? "K1 5" : "K1 3"));
  ASSERT_TRUE(becomes(kFaderBay + "Attributes\\TactronixStateMachine", L"Strip Assignment - Source"));
  EXPECT_TRUE(faderShows({"StripAssignmentSourceSelection"})) << testing::PrintToString(faderScreens());
  // The page's title names the strip: the bay's own name and its selected strip.
  EXPECT_EQ(at(kFaderBay + "Attributes\\Name").getValueAsString(), L"Dazedazo 1");
  EXPECT_EQ(at(kFaderBay + "Attributes\\SelectedStripIndex").getValueAsLong(), 0);
  press(kFaderBay + "Buttons\\Strip Assign Source Select Channel 1 Tab");
  press(kFaderBay + "Buttons\\K5 40");
  zelk::Attribute& labels =
      at("GraphicalUI\\Bays\\Bay 1\\Strips\\Strip 1\\Attributes\\User Strip Assignment Button Labels");
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] {
        const zelk::StringArray shown = labels.getValueAsStringArray();
        return !shown.empty() && shown[0] == L"CH-5";
      },
      20s))
      << testing::PrintToString(labels.getValueAsStringArray().size()) << " labels";
  press(kFaderBay + "Buttons\\Exit");
  EXPECT_TRUE(becomes(kFaderBay + "Attributes\\TactronixStateMachine", L"Strip Assignment"));
  EXPECT_EQ(at(kFaderBay + "Attributes\\SelectedStripIndex").getValueAsLong(), -1);

  // The key again: the fader bay back on its strips' page, the assignment kept.
  ASSERT_TRUE(tap("SETUP input fader pages"));
  EXPECT_TRUE(becomes(kControlBay + "Attributes\\CurrentSetupScreen", L""));
  EXPECT_TRUE(becomes(kFaderBay + "Attributes\\TactronixStateMachine", L"Default Dazedazo"));
  EXPECT_TRUE(faderShows({"DefaultDazedazo"})) << testing::PrintToString(faderScreens());
  EXPECT_TRUE(lamp("Input Fader Pages Setup", 0));
  EXPECT_EQ(labels.getValueAsStringArray().empty() ? L"" : labels.getValueAsStringArray()[0], L"CH-5");
}

TEST_P(SetupPagesRoad, TheFaderPagesKeyOpensTheControlBaysStripAssignmentWhereABusIsAssigned) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/true));
  zelk::Attribute& machine = at(kControlBay + "Attributes\\TactronixStateMachine");
  ASSERT_TRUE(tap("SETUP fader pages"));
  ASSERT_TRUE(becomes(kControlBay + "Attributes\\TactronixStateMachine", L"Fader Pages Setup"));
  EXPECT_EQ(at(kControlBay + "Attributes\\TouchMode").getValueAsString(), L"Strip Assignment");
  EXPECT_TRUE(shows({"RovudivadoStripAssignmentStripSelection"})) << testing::PrintToString(visible());
  EXPECT_TRUE(lamp("Fader Pages Setup", 1));
  keep(pictureWhen([](const draw::Surface&) { return true; }), "strip_selection");

  // Strip 1's page A key, the bus tab and its third source.
  const auto press = [&](const std::string& path) {
    zelk::Attribute& value = at(path + "\\Attributes\\Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  };
  press(kControlBay + "Strips\\Strip 1\\Buttons\\K1 5");
  ASSERT_TRUE(becomes(kControlBay + "Attributes\\TactronixStateMachine", L"Fader Pages Setup - Source"));
  EXPECT_TRUE(shows({"StripAssignmentSourceSelection"})) << testing::PrintToString(visible());
  EXPECT_EQ(at(kControlBay + "Attributes\\SelectedStripIndex").getValueAsLong(), 0);
  const std::string gui = "GraphicalUI\\Bays\\Bay " + std::to_string(guiBay_ + 1) + "\\";
  press(kControlBay + "Buttons\\Strip Assign Source Select Bus Tab");
  zelk::Attribute& first = at(gui + "Attributes\\Selected Strip Assignment Index Of First Source For Tab");
  zelk::Attribute& tab = at(gui + "Attributes\\Selected Strip Assignment Source Tab");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return tab.getValueAsLong() == 2; }, 20s)) << tab.getValueAsLong();
  const zelk::StringArray sources =
      at(gui + "Screens\\StripAssignmentSourceSelection\\Attributes\\Source Names").getValueAsStringArray();
  ASSERT_GT(sources.size(), std::size_t(first.getValueAsLong() + 2));
  const std::wstring bus3 = sources[std::size_t(first.getValueAsLong() + 2)];
  press(kControlBay + "Buttons\\K3 40");
  zelk::Attribute& labels = at(gui + "Strips\\Strip 1\\Attributes\\User Strip Assignment Button Labels");
  const auto firstLabel = [&] {
    const zelk::StringArray shown = labels.getValueAsStringArray();
    return shown.empty() ? std::wstring() : shown[0];
  };
  EXPECT_TRUE(zelktest::pumpUntil([&] { return firstLabel() == bus3; }, 20s))
      << plat::toUtf8(firstLabel()) << ", not " << plat::toUtf8(bus3);
  // The page shows the bus tab (701, 101)-(799, 149) chosen, its key lit.
  const draw::Rect busTab{701, 101, 799, 149};
  const draw::Surface source = pictureWhen([&](const draw::Surface& p) { return lit(p, busTab); });
  keep(source, "source");
  EXPECT_TRUE(lit(source, busTab));
  press(kControlBay + "Buttons\\Exit");
  EXPECT_TRUE(becomes(kControlBay + "Attributes\\TactronixStateMachine", L"Fader Pages Setup"));
  EXPECT_TRUE(shows({"RovudivadoStripAssignmentStripSelection"})) << testing::PrintToString(visible());

  // The key again: the default page, the strip assignment ended and the assignment kept.
  ASSERT_TRUE(tap("SETUP fader pages"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return machine.getValueAsString() == L"Default Rovudivado"; }, 20s));
  EXPECT_EQ(at(kControlBay + "Attributes\\TouchMode").getValueAsString(), L"");
  EXPECT_TRUE(shows({"ShowOverview"})) << testing::PrintToString(visible());
  EXPECT_TRUE(lamp("Fader Pages Setup", 0));
  EXPECT_EQ(firstLabel(), bus3);
}

// The keyboard page on channel 1's label (as the clipboard library's rename
// opens it): key 17 types its caption into the long label, the cursor after
// it, and the page repaints.
TEST_P(SetupPagesRoad, KeySeventeenTypesItsCaptionIntoTheLongLabel) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/true));
  at(kControlBay + "Attributes\\ConfirmationRequest").setValue(std::wstring(L"ClipboardLibrary Rename"));
  at(kControlBay + "Attributes\\KeyboardInputLongLabel")
      .setValue(std::wstring(L"Mixer\\Channels\\1\\Functions\\Labels\\Parameters\\User\\Attributes\\Text"));
  ASSERT_TRUE(shows({"Keyboard"})) << testing::PrintToString(visible());
  const std::string gui = "GraphicalUI\\Bays\\Bay " + std::to_string(guiBay_ + 1) + "\\";
  zelk::Attribute& label = at(gui + "Screens\\Keyboard\\Attributes\\Long Label");
  zelk::Attribute& cursor = at(kControlBay + "Attributes\\KeyboardCursorIndex");
  label.setValue(std::wstring());
  cursor.setValue(std::int32_t{0});
  const draw::Surface before = pictureWhen([](const draw::Surface&) { return true; });
  const zelk::StringArray captions = at(kControlBay + "Attributes\\KeyCollection0").getValueAsStringArray();
  ASSERT_GE(captions.size(), 17u);
  press("KeyboardInd_17");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return label.getValueAsString() == captions[16]; }, 20s))
      << plat::toUtf8(label.getValueAsString()) << ", not " << plat::toUtf8(captions[16]);
  EXPECT_EQ(cursor.getValueAsLong(), std::int32_t(captions[16].size()));
  // The label box (the page's top left) repainted with the caption.
  const draw::Rect box{0, 0, 400, 60};
  const draw::Surface after = pictureWhen([&](const draw::Surface& p) {
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x)
        if (p.pixel(x, y) != before.pixel(x, y)) return true;
    return false;
  });
  keep(after, "keyboard");
}

// The function key page: F3 chosen lights F3 and moves the list to F3's
// function.
TEST_P(SetupPagesRoad, FThreeChosenOnTheFunctionKeyPageLightsItAndMovesTheList) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/true));
  const std::string setup = "Status\\Categories\\Desk\\Parameters\\Function Key Setup\\Attributes\\";
  at(kControlBay + "Attributes\\CurrentSetupScreen").setValue(std::wstring(L"Function Key"));
  ASSERT_TRUE(shows({"FunctionKeySetup"})) << testing::PrintToString(visible());
  press("Setup Function Key F3 Operation");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return at(setup + "Selected F Key Index").getValueAsLong() == 2; }, 20s));
  EXPECT_TRUE(lamp("F3", 1));
  EXPECT_TRUE(lamp("F1", 0));
  const zelk::StringArray names = at(setup + "Available Function Names").getValueAsStringArray();
  const zelk::StringArray assigned = at(setup + "F Key Function Assignments").getValueAsStringArray();
  ASSERT_GE(assigned.size(), 3u);
  const auto f3 = std::find(names.begin(), names.end(), assigned[2]);
  ASSERT_NE(f3, names.end()) << plat::toUtf8(assigned[2]);
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] { return at(setup + "Selected Function Index").getValueAsLong() == std::int32_t(f3 - names.begin()); }, 20s))
      << at(setup + "Selected Function Index").getValueAsLong();
  // On the page F3's key (205, 155)-(245, 195) lit, F1's beside it not.
  const draw::Rect f3Key{205, 155, 245, 195}, f1Key{55, 155, 95, 195};
  const draw::Surface page = pictureWhen([&](const draw::Surface& p) { return lit(p, f3Key) && !lit(p, f1Key); });
  keep(page, "function_keys");
  EXPECT_TRUE(lit(page, f3Key));
  EXPECT_FALSE(lit(page, f1Key));
}

// The sync page under the main menu's SYNC tab: clock sync source 2 lights
// EXT and the second source. A Ke1's SPI core reports its own clock (INT,
// one source), which the page lights instead.
TEST_P(SetupPagesRoad, ClockSyncSourceTwoLightsExtAndTheSecondSource) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/true));
  ASSERT_TRUE(tap("MENU"));
  ASSERT_TRUE(becomes(kControlBay + "Attributes\\TactronixStateMachine", L"Menu"));
  press("Menu Tab SYNC");
  ASSERT_TRUE(becomes(kControlBay + "Attributes\\TactronixStateMachine", L"Menu - Sync"));
  ASSERT_TRUE(shows({"Menu - Tabs", "Sync"})) << testing::PrintToString(visible());
  zelk::Attribute& source =
      at("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Clock Sync Source");
  if (!ke1()) source.setValue(std::int32_t{2});
  const bool external = !ke1();
  // The page at (0, 55): INT and EXT at (277, 44) and (277, 146), the sources from (377, 44) 49 apart.
  const draw::Rect ext{277, 201, 330, 254}, intKey{277, 99, 330, 152}, second{377, 148, 480, 200};
  const draw::Surface page = pictureWhen(
      [&](const draw::Surface& p) { return lit(p, external ? ext : intKey) && !lit(p, external ? intKey : ext); });
  keep(page, "sync");
  EXPECT_EQ(source.getValueAsLong(), external ? 2 : 0);
  EXPECT_EQ(lit(page, ext), external);
  EXPECT_EQ(lit(page, intKey), !external);
  EXPECT_EQ(lit(page, second), external);
}

// The channel link page of the bay that shows input 2 on a Ke1 (its fader
// bay: a Ke1's control bay has no such page), of the control bay on a Di6:
// input 2 selected by its strip's SOLO SEL key on the surface, the page
// offers input 3 beside it; "Link3" pressed links the two in the mixer and
// channel 3's key turns to the linked key's picture.
TEST_P(SetupPagesRoad, AChannelLinkMadeThroughLinkThreeLightsChannelThree) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/true));
  physicaldesk::PhysicalDesk* surface = physicaldesk::findPhysicalDesk(host_->plugins());
  ASSERT_NE(surface, nullptr);
  // The strip of the surface's first bay (a fader bay) that shows input 2.
  const auto& strips = surface->bays().getAt(0).strips();
  std::size_t strip = strips.getCount();
  for (std::size_t k = 0; k < strips.getCount() && strip == strips.getCount(); ++k) {
    const zelk::GenericItem* shown =
        strips.getAt(k).getAttributes().find("AssignedVirtualStrip").getValueAsItemReference().getItem();
    if (shown != nullptr && shown->getName() == "2") strip = k;
  }
  ASSERT_LT(strip, strips.getCount()) << "the surface's first bay does not show input 2";
  const std::string faderBay = surface->bays().getAt(0).getName();

  // The page's bay: its virtual bay, its touch screens' bay and their window.
  const std::string pageBay = ke1() ? faderBay : desk_->bays().getAt(bay_).getName();
  const std::string virtualBay = "VirtualDesk\\Bays\\" + pageBay + "\\";
  std::size_t gui = guiBay_;
  plat::Hwnd window = window_;
  if (ke1()) {
    gui = screens_->bays().getCount();
    for (std::size_t i = 0; i < screens_->bays().getCount() && gui == screens_->bays().getCount(); ++i) {
      const zelk::GenericItem* physical =
          screens_->bays().getAt(i).getAttributes().find("physicaldesk::Bay").getValueAsItemReference().getItem();
      if (physical != nullptr && physical->getName() == pageBay) gui = i;
    }
    ASSERT_LT(gui, screens_->bays().getCount()) << "no touch screens of " << pageBay;
    ASSERT_TRUE(zelktest::pumpUntil([&] {
      for (const std::int32_t handle :
           screens_->bays().getAt(gui).getAttributes().find("Window Handles").getValueAsLongArray()) {
        const std::optional<draw::Surface> picture = plat::gui::snapshotOf(plat::Hwnd{std::uint32_t(handle)});
        if (picture && picture->width() >= 1600 && picture->height() >= 375) {
          window = plat::Hwnd{std::uint32_t(handle)};
          return true;
        }
      }
      return false;
    })) << "no window of "
        << pageBay << " holds its touch screen";
  }
  const std::string page = "GraphicalUI\\Bays\\Bay " + std::to_string(gui + 1) + "\\Screens\\ChannelLink\\Attributes\\";
  const int top = ke1() ? 75 : 0;  // the page below a Ke1 fader bay's head
  const draw::Rect channel3{201, top + 75, 297, top + 123}, channel2{101, top + 75, 197, top + 123};

  // SOLO SEL of input 2's strip on the surface selects it.
  zelktest::pumpFor(1s);
  const std::string key = " 1 " + std::to_string(strip + 1) + "/SOLO SEL";
  ASSERT_TRUE(surface_->type("press" + key) && surface_->type("release" + key));
  zelk::Attribute& selected = at(virtualBay + "Attributes\\SelectedVirtualStrip");
  ASSERT_TRUE(zelktest::pumpUntil(
      [&] {
        const zelk::GenericItem* item = selected.getValueAsItemReference().getItem();
        return item != nullptr && item->getName() == "2";
      },
      20s))
      << pageBay << " did not select input 2";

  // The page opened: input 2 the current key, input 3 beside it offered.
  at(virtualBay + "Attributes\\" + (ke1() ? "TouchTopLeftMode" : "TouchMode")).setValue(std::wstring(L"Pairing"));
  ASSERT_TRUE(becomes(virtualBay + "Attributes\\TactronixStateMachine", L"Channel Link"));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return at(page + "CurrentIndex").getValueAsLong() == 1; }, 20s))
      << at(page + "CurrentIndex").getValueAsLong();
  const zelk::LongArray possible = at(page + "Possible").getValueAsLongArray();
  ASSERT_GT(possible.size(), 2u);
  EXPECT_EQ(possible[2], 1);
  // A linked key's picture is orange: most of its face.
  const auto linked = [](const draw::Surface& picture, const draw::Rect& key) {
    return countPixels(picture, key,
                       [](draw::Colour c) {
                         return draw::redOf(c) >= 200 && draw::greenOf(c) >= 90 && draw::greenOf(c) <= 190 &&
                                draw::blueOf(c) <= 110;
                       }) *
               2 >
           key.width() * key.height();
  };
  // The page painted: input 2's key linked, input 3's (offered) not.
  const draw::Surface before = guitest::pictureWhen(
      window, [&](const draw::Surface& p) { return linked(p, channel2) && brightPixels(p, channel3) > 0; });
  keep(before, "channel_link_offered");
  ASSERT_TRUE(linked(before, channel2));
  EXPECT_FALSE(linked(before, channel3));

  zelk::Attribute& link3 = at(virtualBay + "Buttons\\Link3\\Attributes\\Value");
  link3.setValue(std::int32_t{1});
  link3.setValue(std::int32_t{0});
  zelk::Attribute& next = at("Mixer\\Channels\\2\\Attributes\\Next Attached Channel");
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] {
        const zelk::GenericItem* item = next.getValueAsItemReference().getItem();
        return item != nullptr && item->getName() == "3";
      },
      20s))
      << "input 2 is not linked to input 3";
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] {
        const zelk::LongArray current = at(page + "Current").getValueAsLongArray();
        return current.size() > 2 && current[2] == 1;
      },
      20s));
  // Channel 3's key now the linked key ("SCREEN PARING Setup Chan Select"), as input 2's.
  const draw::Surface after = guitest::pictureWhen(window, [&](const draw::Surface& p) { return linked(p, channel3); });
  keep(after, "channel_link_linked");
  EXPECT_TRUE(linked(after, channel3));
  EXPECT_TRUE(same(after, before, channel2));
}

INSTANTIATE_TEST_SUITE_P(Models, SetupPagesRoad, testing::Values("di6", "ke1"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace guitest
