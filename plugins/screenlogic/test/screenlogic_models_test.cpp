// The touch-screen logic on every model with the shipped tree: "ScreenLogic"
// starts right after the touch screens' model it extends, the map logic of
// the touch screens and the conditional controls after it (they follow the
// areas it makes); every GUI bay has its areas, and each area shows the
// screens of the mode active for it, every one a screen the bay has (checks
// of the program models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <string>

#include "graphicalui/GraphicalUI.h"
#include "platform/text.h"
#include "screenlogic/ScreenLogic.h"
#include "zelktest/model_checks.h"

namespace screenlogic_models {

class ScreenLogicOnEveryModel {
 public:
  explicit ScreenLogicOnEveryModel(const zelktest::StartedModel& model) : model_(model), host_(&model.host()) {}

  void setUp() {
    screens_ = graphicalui::findGraphicalUI(host_->plugins());
    logic_ = screenlogic::findScreenLogic(host_->plugins());
    ASSERT_NE(screens_, nullptr);
    ASSERT_NE(logic_, nullptr);
  }

  void startsAfterWhatItReadsAndBeforeWhatFollowsItsAreas() {
    model_.expectStartedAfter(L"ScreenLogic", {L"Xml", L"GraphicalUI", L"PhysicalDesk", L"VirtualDesk", L"StripLogic"});
    model_.expectStartedAfter(L"TactronixMapLogic", {L"GraphicalUI", L"GuiControls", L"VirtualDesk", L"Mixer",
                                                     L"StripLogic", L"PhysicalDesk", L"ScreenLogic"});
    model_.expectStartedAfter(L"ConditionalControls",
                              {L"Mixer", L"GraphicalUI", L"ScreenLogic", L"StripLogic", L"MapLogic", L"PhysicalDesk"});
  }

  // Each area of each bay: its "Visible Screens" is the screen list of the
  // mode active for it, and the bay has every screen named there.
  void everyAreaShowsTheScreensOfItsActiveMode() {
    ASSERT_EQ(logic_->bays().getCount(), screens_->bays().getCount());
    std::size_t areas = 0;
    for (std::size_t b = 0; b < screens_->bays().getCount(); ++b) {
      const graphicalui::Bay& bay = screens_->bays().getAt(b);
      const screenlogic::Bay& modes = logic_->bays().getAt(b);
      EXPECT_EQ(modes.getName(), bay.getName());
      EXPECT_GT(bay.areas().getCount(), 0u) << bay.getName();
      for (std::size_t a = 0; a < bay.areas().getCount(); ++a, ++areas) {
        const graphicalui::Area& area = bay.areas().getAt(a);
        SCOPED_TRACE(bay.getName() + " " + area.getName());
        const zelk::Attribute* visible = area.getAttributes().lookup("Visible Screens");
        ASSERT_NE(visible, nullptr);
        const screenlogic::ScreenMode* active = modes.activeMode(area.getName());
        ASSERT_NE(active, nullptr) << "no mode shows the area";
        zelk::StringArray expected;
        for (std::size_t s = 0; s < active->screens().getCount(); ++s)
          expected.push_back(plat::fromUtf8(active->screens().getAt(s).getName()));
        EXPECT_EQ(visible->getValueAsStringArray(), expected) << active->getName();
        for (const std::wstring& name : visible->getValueAsStringArray())
          EXPECT_TRUE(bay.screens().contains(plat::toUtf8(name))) << plat::toUtf8(name);
      }
    }
    EXPECT_GT(areas, 0u);
  }

 private:
  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
  graphicalui::GraphicalUI* screens_ = nullptr;
  screenlogic::ScreenLogic* logic_ = nullptr;
};

const zelktest::ModelChecks<ScreenLogicOnEveryModel> kScreenLogicChecks{
    "ScreenLogic",
    {
        {"StartsAfterWhatItReadsAndBeforeWhatFollowsItsAreas",
         &ScreenLogicOnEveryModel::startsAfterWhatItReadsAndBeforeWhatFollowsItsAreas},
        {"EveryAreaShowsTheScreensOfItsActiveMode", &ScreenLogicOnEveryModel::everyAreaShowsTheScreensOfItsActiveMode},
    }};

}  // namespace screenlogic_models
