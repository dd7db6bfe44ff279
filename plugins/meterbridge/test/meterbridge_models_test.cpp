// "MeterBridge" on a started model with every plug-in of the program folder
// and the shipped system tree: it starts, stays stopped while the device
// network is off, and its map resolves every meter the content names on the
// model's virtual strips and mixer channels (checks of the program
// models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <string>

#include "meterbridge/MeterBridgeClient.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace meterbridge_models {

std::wstring typeOf(const zelk::GenericItem& item) {
  const zelk::Attribute* type = item.getAttributes().lookup("Type");
  return type != nullptr ? type->getValueAsString() : std::wstring();
}

class MeterBridgeOnEveryModel {
 public:
  explicit MeterBridgeOnEveryModel(const zelktest::StartedModel& model) : host_(&model.host()) {}

  // What the shipped map gives: per input strip its gate, gain reduction,
  // level, peak and overload meters and its channel's gate switch; per bus
  // strip the same where it has a gate; per master strip all but the gate.
  void startsStoppedAndMapsEveryMeterOfTheModel() {
    auto* bridge = dynamic_cast<meterbridge::MeterBridgeClient*>(host_->getPlugin(L"MeterBridge"));
    ASSERT_NE(bridge, nullptr);
    EXPECT_FALSE(bridge->isRunning());
    auto* desk = dynamic_cast<virtualdesk::ZelkVirtualDesk*>(host_->getPlugin(L"VirtualDesk"));
    auto* mixer = dynamic_cast<mixer::ZelkMixer*>(host_->getPlugin(L"Mixer"));
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(mixer, nullptr);
    std::int32_t expected = 0;
    std::int32_t inputs = 0;
    virtualdesk::Strips& strips = desk->virtualDesk().strips();
    for (std::size_t i = 0; i < strips.getCount(); ++i) {
      virtualdesk::Strip& strip = strips.getAt(i);
      const std::wstring type = typeOf(strip);
      if (type != L"Input" && type != L"Bus" && type != L"Master") continue;
      inputs += type == L"Input" ? 1 : 0;
      const bool gate = strip.meters().lookup("Gate Meter") != nullptr;
      expected += 4 + (gate ? 1 : 0);
      mixer::Channel* channel = mixer->mixer().channels().lookup(strip.getName());
      mixer::Function* dynamics = channel != nullptr ? channel->functions().lookup("Dynamics") : nullptr;
      mixer::Parameter* gateOn = dynamics != nullptr ? dynamics->parameters().lookup("Gate On/Off") : nullptr;
      if (type != L"Master" && gateOn != nullptr) ++expected;
      EXPECT_EQ(gate, type != L"Master" && gateOn != nullptr) << strip.getName();
    }
    EXPECT_GE(inputs, 64);
    const zelk::Attribute* count =
        host_->getAttribute("Status\\Categories\\Meterbridge\\Parameters\\Status\\Attributes\\MeterCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getValueAsLong(), expected);
    const zelk::Attribute* state =
        host_->getAttribute("Status\\Categories\\Meterbridge\\Parameters\\Status\\Attributes\\Status");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getValueAsLong(), 0);
  }

 private:
  zelkhost::InProcessHost* host_;
};

const zelktest::ModelChecks<MeterBridgeOnEveryModel> kMeterBridgeChecks{
    "MeterBridge",
    {
        {"StartsStoppedAndMapsEveryMeterOfTheModel",
         &MeterBridgeOnEveryModel::startsStoppedAndMapsEveryMeterOfTheModel},
    }};

}  // namespace meterbridge_models
