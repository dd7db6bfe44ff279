// The menu logics on every model with the shipped tree (checks of the program
// models_test, zelktest/model_checks.h): "MenuLogic" starts after what it
// binds, the control bay's auto-scroll key toggles following the newest
// message, and on the first bay the FX type selection screen sets the
// selected effect's algorithm.

#include <gtest/gtest.h>

#include <string>

#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/model_checks.h"

namespace menulogic_models {

class MenuLogicOnEveryModel {
 public:
  explicit MenuLogicOnEveryModel(const zelktest::StartedModel& model) : model_(model), host_(&model.host()) {}

  void setUp() {
    desk_ = virtualdesk::findVirtualDesk(host_->plugins());
    screens_ = graphicalui::findGraphicalUI(host_->plugins());
    mixer_ = mixer::findMixer(host_->plugins());
    status_ = status::findStatus(host_->plugins());
    ASSERT_NE(desk_, nullptr);
    ASSERT_NE(screens_, nullptr);
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(status_, nullptr);
  }

  void startsAfterWhatItBinds() {
    model_.expectStartedAfter(L"MenuLogic", {L"VirtualDesk", L"Status", L"MessageLog", L"Mixer", L"GraphicalUI"});
  }

  // Pressed twice, the key leaves "Draw Most Recent" as it found it.
  void theAutoScrollKeyTogglesFollowingTheNewest() {
    zelk::Attribute& key =
        desk_->bays().find("Rovudivado 1").buttons().find("Messages Auto Scroll").getAttributes().find("Value");
    zelk::Attribute& follow = status_->categories()
                                  .find("System Information")
                                  .parameters()
                                  .find("MessageLog")
                                  .getAttributes()
                                  .find("Draw Most Recent");
    const std::int32_t before = follow.getValueAsLong();
    key.setValue(std::int32_t{1});
    key.setValue(std::int32_t{0});
    EXPECT_EQ(follow.getValueAsLong(), before == 1 ? 0 : 1);
    key.setValue(std::int32_t{1});
    key.setValue(std::int32_t{0});
    EXPECT_EQ(follow.getValueAsLong(), before == 1 ? 1 : 0);
  }

  // Key 10 of the "Delays" on the first bay's open screen: "Reverse Delay"
  // for the effect the bay selects.
  void theFirstBaysFxKeySetsTheSelectedEffectsAlgorithm() {
    ASSERT_GT(desk_->effects().getCount(), 0u);
    ASSERT_GT(screens_->bays().getCount(), 0u);
    virtualdesk::Bay& bay = desk_->bays().getAt(0);
    const virtualdesk::Effect& effect = desk_->effects().getAt(0);
    bay.getAttributes().find("SelectedVirtualEffect").setValue(effect.getReference());
    zelk::Attribute* topLeft = bay.getAttributes().lookup("TouchTopLeftMode");
    zelk::Attribute& mode = topLeft != nullptr ? *topLeft : bay.getAttributes().find("TouchMode");
    mode.setValue(std::wstring(L"Configure FX Type"));
    screens_->bays()
        .getAt(0)
        .screens()
        .find("FX - Configure FX Type")
        .getAttributes()
        .find("Selected FX Category")
        .setValue(std::wstring(L"Delays"));
    zelk::Attribute& key = bay.buttons().find("FX Type Selection K10 42").getAttributes().find("Value");
    key.setValue(std::int32_t{1});
    key.setValue(std::int32_t{0});
    EXPECT_EQ(mixer_->effects().find(effect.getName()).getAttributes().find("Algorithm").getValueAsString(),
              L"Reverse Delay");
  }

 private:
  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  graphicalui::GraphicalUI* screens_ = nullptr;
  mixer::Mixer* mixer_ = nullptr;
  status::Status* status_ = nullptr;
};

const zelktest::ModelChecks<MenuLogicOnEveryModel> kMenuLogicChecks{
    "MenuLogic",
    {
        {"StartsAfterWhatItBinds", &MenuLogicOnEveryModel::startsAfterWhatItBinds},
        {"TheAutoScrollKeyTogglesFollowingTheNewest",
         &MenuLogicOnEveryModel::theAutoScrollKeyTogglesFollowingTheNewest},
        {"TheFirstBaysFxKeySetsTheSelectedEffectsAlgorithm",
         &MenuLogicOnEveryModel::theFirstBaysFxKeySetsTheSelectedEffectsAlgorithm,
         {},
         zelktest::ModelCheckPhase::last},
    }};

}  // namespace menulogic_models
