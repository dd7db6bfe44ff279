// The plug-in "ChannelScope" on every shipped model as StartZelk starts it:
// it runs, publishes every bay with the fader bays' channel lists, and while
// the channel-scope configuration is open a select key toggles its channel's
// recall scope in the isolation tree "Snapshot". Each check puts back what it
// changes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "isolation/Isolation.h"
#include "mixer/Mixer.h"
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
  bool started_;
};

const zelktest::ModelChecks<ChannelScopeChecks> kChannelScopeChecks{
    "ChannelScope",
    {
        {"PublishesEveryBay", &ChannelScopeChecks::publishesEveryBay},
        {"SelectKeyTogglesTheRecallScope", &ChannelScopeChecks::selectKeyTogglesTheRecallScope},
    }};

}  // namespace
