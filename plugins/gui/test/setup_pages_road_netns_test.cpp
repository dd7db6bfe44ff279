// The control bay's SETUP keys on a Di6 and a Ke1 as their consoles run,
// the racks answering and the bays played by the surface simulator: the
// talkback key opens the talkback and oscillator page (its lamp lit) showing
// the mixer's generator, the mute and VCA groups key the groups' set-up
// page with the mute groups' assign mode, and the input fader pages key
// the fader bay's strip assignment, where a strip's page key (the bay's
// selected strip while the source page names it), the first channel tab and
// its fifth source give the strip's first user page input 5; each key again
// closes its page.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "control_bay_road.h"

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

INSTANTIATE_TEST_SUITE_P(Models, SetupPagesRoad, testing::Values("di6", "ke1"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace guitest
