// The emulation on every model with the shipped tree (checks of the program
// models_test, zelktest/model_checks.h): "TactronixEmulation" starts after
// what it binds; the control bay is the first "Rovudivado" bay, and its
// power-down button shows it.

#include <gtest/gtest.h>

#include "physicaldesk/PhysicalDesk.h"
#include "status/Status.h"
#include "tactronixemulation/ZelkTactronixEmulation.h"
#include "zelktest/model_checks.h"

namespace tactronixemulation_models {

class EmulationOnEveryModel {
 public:
  explicit EmulationOnEveryModel(const zelktest::StartedModel& model) : model_(model), host_(&model.host()) {}

  void setUp() {
    status_ = status::findStatus(host_->plugins());
    desk_ = physicaldesk::findPhysicalDesk(host_->plugins());
    ASSERT_NE(status_, nullptr);
    ASSERT_NE(desk_, nullptr);
    ASSERT_NE(zelk::findPlugin<tactronixemulation::ZelkTactronixEmulation>(host_->plugins()), nullptr);
  }

  void startsAfterWhatItBinds() {
    model_.expectStartedAfter(L"TactronixEmulation", {L"Status", L"PhysicalDesk", L"GraphicalUI", L"VirtualDesk",
                                                      L"Events", L"Core", L"Network", L"Xml"});
  }

  // Power-down shows the first "Rovudivado" bay with its screens.
  void powerDownShowsTheControlBay() {
    std::int32_t control = -1;
    for (std::size_t i = 0; i < desk_->bays().getCount() && control < 0; ++i) {
      const zelk::Attribute* type = desk_->bays().getAt(i).getAttributes().lookup("Bay Type");
      if (type != nullptr && type->getValueAsString().find(L"Rovudivado") != std::wstring::npos)
        control = static_cast<std::int32_t>(i);
    }
    ASSERT_GE(control, 0);
    zelk::Attributes& mode = status_->categories().find("Gui").parameters().find("DisplayMode").getAttributes();
    mode.find("EmulationBayIndex").setValue(std::int32_t{control + 1});
    mode.find("FadersEmulationVisible").setValue(std::int32_t{1});
    zelk::Attribute& power =
        status_->categories().find("Gui").parameters().find("ActivatePowerDown").getAttributes().find("Value");
    power.setValue(std::int32_t{1});
    power.setValue(std::int32_t{0});
    EXPECT_EQ(mode.find("EmulationBayIndex").getValueAsLong(), control);
    EXPECT_EQ(mode.find("FadersEmulationVisible").getValueAsLong(), 0);
  }

 private:
  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
  status::Status* status_ = nullptr;
  physicaldesk::PhysicalDesk* desk_ = nullptr;
};

const zelktest::ModelChecks<EmulationOnEveryModel> kEmulationChecks{
    "TactronixEmulation",
    {
        {"StartsAfterWhatItBinds", &EmulationOnEveryModel::startsAfterWhatItBinds},
        {"PowerDownShowsTheControlBay",
         &EmulationOnEveryModel::powerDownShowsTheControlBay,
         {},
         zelktest::ModelCheckPhase::last},
    }};

}  // namespace tactronixemulation_models
