// The plug-in "ChannelScope" on every shipped model as StartZelk starts it:
// it runs, publishes every bay with the fader bays' channel lists, and while
// the channel-scope configuration is open a select key toggles its channel's
// recall scope in the isolation tree "Snapshot"; its control bay is the bay
// of the number the scope field draws the control bay's column for. Each
// check puts back what it changes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "isolation/Isolation.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "selection/Selection.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace {

class ChannelScopeChecks {
 public:
  // The started model is handed over for the constructor only.
  explicit ChannelScopeChecks(const zelktest::StartedModel& model)
      : plugins_(model.host().plugins()),
        model_(model.model()),
        started_(model.startedAt(L"ChannelScope") < model.host().plugins().getLoadedPlugins().size()) {}

  void setUp() { ASSERT_TRUE(started_) << "ChannelScope did not start"; }

  void publishesEveryBay() {
    const std::int32_t bays = scope("BayCount").getValueAsLong();
    EXPECT_GE(bays, 2);
    EXPECT_LE(bays, 5);
    // The fader bay on the screen at start is bay 1, with one name per channel.
    EXPECT_EQ(scope("SelectedBay").getValueAsLong(), 1);
    const std::size_t channels = scope("Bay1ChannelSelections").getValueAsLongArray().size();
    EXPECT_GT(channels, 0u);
    EXPECT_EQ(scope("ChannelNames").getValueAsStringArray().size(), channels);
    EXPECT_EQ(scope("Bay1BusTypes").getValueAsLongArray().size(),
              scope("Bay1BusSelections").getValueAsLongArray().size());
  }

  // The scope field draws the control bay's column (its VCA rows and LRC)
  // for bay 4 of the five-bay models with four fader bays, bay 3 of the
  // three-fader-bay models and the Ke1k, bay 2 of the De2d and the Ke1.
  void theControlBayIsTheOneTheFieldDrawsAsIt() {
    const std::int32_t control =
        model_ == L"De2d" || model_ == L"Ke1"                                                                  ? 2
        : model_ == L"Ke1k" || model_ == L"Ke3k" || model_ == L"Ke5k" || model_ == L"Zo4" || model_ == L"Ze4v" ? 3
                                                                                                               : 4;
    virtualdesk::Bay& bay = virtualdesk::findVirtualDesk(plugins_)->bays().find("Rovudivado 1");
    const std::int32_t bays = scope("BayCount").getValueAsLong();
    ASSERT_GE(bays, control);
    const auto key = [](std::int32_t b) { return "ChannelScope Select Bay " + std::to_string(b); };
    for (std::int32_t b = 1; b <= bays; ++b) {
      zelk::Attribute& value = bay.buttons().find(key(b)).getAttributes().find("Value");
      value.setValue(std::int32_t{1});
      value.setValue(std::int32_t{0});
      EXPECT_EQ(scope("SelectedBay").getValueAsLong(), b);
      const std::wstring type = scope("SelectedBayType").getValueAsString();
      EXPECT_EQ(type.find(L"Rovudivado") != std::wstring::npos, b == control)
          << "bay " << b << " is a " << plat::toUtf8(type);
    }
    zelk::Attribute& first = bay.buttons().find(key(1)).getAttributes().find("Value");
    first.setValue(std::int32_t{1});
    first.setValue(std::int32_t{0});
  }

  void selectKeyTogglesTheRecallScope() {
    selection::Selection& keys = *selection::findSelection(plugins_);
    mixer::Channel& input = mixer::findMixer(plugins_)->channels().find("1");
    zelk::Attribute& recall = isolation::findIsolation(plugins_)
                                  ->trees()
                                  .find("Snapshot")
                                  .scopeChannels()
                                  .find("1")
                                  .getAttributes()
                                  .find("Scope");
    const std::int32_t before = recall.getValueAsLong();
    scope("ConfigActive").setValue(std::int32_t{1});
    EXPECT_EQ(keys.activeMode(), L"ChannelScopeSelect");
    // The select key of input 1's virtual strip, pressed and released.
    zelk::Attribute& key =
        virtualdesk::findVirtualDesk(plugins_)->strips().find("1").buttons().find("Select").getAttributes().find(
            "Value");
    const auto press = [&key] {
      key.setValue(std::int32_t{1});
      key.setValue(std::int32_t{0});
    };
    press();
    EXPECT_EQ(recall.getValueAsLong(), before == 1 ? 0 : 1);
    EXPECT_EQ(keys.isSelected(L"ChannelScopeSelect", input), before != 1);
    press();
    EXPECT_EQ(recall.getValueAsLong(), before == 1 ? 1 : 0);
    scope("ConfigActive").setValue(std::int32_t{0});
    EXPECT_EQ(keys.activeMode(), L"");
    recall.setValue(before);
  }

 private:
  zelk::Attribute& scope(const std::string& name) {
    return status::findStatus(plugins_)
        ->categories()
        .find("Snapshot")
        .parameters()
        .find("ChannelScope")
        .getAttributes()
        .find(name);
  }

  zelk::Plugins& plugins_;
  std::wstring model_;
  bool started_;
};

const zelktest::ModelChecks<ChannelScopeChecks> kChannelScopeChecks{
    "ChannelScope",
    {
        {"PublishesEveryBay", &ChannelScopeChecks::publishesEveryBay},
        {"TheControlBayIsTheOneTheFieldDrawsAsIt", &ChannelScopeChecks::theControlBayIsTheOneTheFieldDrawsAsIt},
        {"SelectKeyTogglesTheRecallScope", &ChannelScopeChecks::selectKeyTogglesTheRecallScope},
    }};

}  // namespace
