// The areas of a GUI bay as the conditional controls follow them: switching
// the visible screens, a screen named twice, a screen the bay lacks, and the
// plug-in object in a host with the screens' double.

#include <gtest/gtest.h>

#include "ConditionalArea.h"
#include "conditional_fixture.h"
#include "platform/debug_output.h"

extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace conditionaltest {
namespace {

class Areas : public ConditionalFixture {
 protected:
  void SetUp() override {
    ConditionalFixture::SetUp();
    selectedScreen = &guiBay->screens().add("SelectedScreen");
    assign(1, "2 Bus");  // visible
    addGroup(*busScreen, {L"Mixer\\Channels\\%channel%\\Attributes\\Visible"},
             {{"Bus Type", {L"1"}, L"1"}, {"Bus Empty", {L"0"}, L"1"}});
    addGroup(*selectedScreen, {L"VirtualDesk\\Bays\\%bayname%\\Attributes\\SelectedItem"},
             {{"Item", {L"*"}}, {"No Item", {L""}}});
    guiBay->areas().create("Touch").getAttributes().add("Visible Screens", zelk::StringArray{});
    services = std::make_unique<conditionalcontrols::AreaServices>(
        conditionalcontrols::AreaServices{*resolver, *physical, {}});
  }
  void TearDown() override {
    areas.clear();
    ConditionalFixture::TearDown();
  }
  conditionalcontrols::ConditionalArea& follow() {
    areas.push_back(std::make_unique<conditionalcontrols::ConditionalArea>(guiBay->areas().find("Touch"), *guiBay,
                                                                           values, *services));
    return *areas.back();
  }
  zelk::Attribute& visibleScreens() { return guiBay->areas().find("Touch").getAttributes().find("Visible Screens"); }

  zelktest::screens::Screen* selectedScreen = nullptr;
  std::unique_ptr<conditionalcontrols::AreaServices> services;
  std::vector<std::unique_ptr<conditionalcontrols::ConditionalArea>> areas;
};

// The first screen's groups go (their controls stay as they were left); the
// second screen's are built and place their controls at once.
TEST_F(Areas, SwitchingTheVisibleScreensBuildsTheGroupsOfTheNewOnes) {
  conditionalcontrols::ConditionalArea& area = follow();
  EXPECT_TRUE(area.groups().empty());
  visibleScreens().setValue(zelk::StringArray{L"BusScreen"});
  ASSERT_EQ(area.groups().size(), 1u);
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Type"}));

  visibleScreens().setValue(zelk::StringArray{L"SelectedScreen"});
  ASSERT_EQ(area.groups().size(), 1u);
  EXPECT_EQ(placed(*selectedScreen), (std::vector<std::string>{"No Item"}));
  visible("2 Bus").setValue(std::int32_t{0});
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Type"})) << "a gone group changes nothing";

  visibleScreens().setValue(zelk::StringArray{L"BusScreen", L"SelectedScreen", L"BusScreen"});
  EXPECT_EQ(area.groups().size(), 3u) << "a screen named twice has its groups built twice";
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Empty"}));
}

TEST_F(Areas, AScreenTheBayLacksEndsTheBuildAndIsTracedOnce) {
  conditionalcontrols::ConditionalArea& area = follow();
  plat::DebugOutputCapture trace;
  visibleScreens().setValue(zelk::StringArray{L"BusScreen", L"Ghost", L"SelectedScreen"});
  EXPECT_EQ(area.groups().size(), 1u);
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Type"}));
  EXPECT_TRUE(placed(*selectedScreen).empty());
  visibleScreens().setValue(zelk::StringArray{L"Ghost"});
  const std::wstring text = trace.text();
  EXPECT_NE(text.find(L"no screen 'Ghost'"), std::wstring::npos) << plat::toUtf8(text);
  EXPECT_EQ(text.find(L"Ghost"), text.rfind(L"Ghost")) << plat::toUtf8(text);
}

// The plug-in object: the groups of every bay's visible screens; stop lets
// them go; with no GUI bays it starts and does nothing.
TEST_F(Areas, ThePluginFollowsEveryBaysAreasAndStopLetsTheGroupsGo) {
  visibleScreens().setValue(zelk::StringArray{L"BusScreen"});
  zelk::Plugin* plugin = nullptr;
  GetPlugin(&plugin);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name(), L"ConditionalControls");
  ASSERT_TRUE(plugin->start(host));
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Type"}));
  visible("2 Bus").setValue(std::int32_t{0});
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Empty"}));
  plugin->stop();
  visible("2 Bus").setValue(std::int32_t{1});
  EXPECT_EQ(placed(*busScreen), (std::vector<std::string>{"Bus Empty"})) << "stopped, the groups follow nothing";
  plugin->release();

  zelktest::GraphicalUIDouble empty;
  zelktest::TestHost other;
  other.add(empty);
  other.add(*host.getPlugin(L"PhysicalDesk"));
  GetPlugin(&plugin);
  EXPECT_TRUE(plugin->start(other));
  plugin->stop();
  plugin->release();
}

}  // namespace
}  // namespace conditionaltest
