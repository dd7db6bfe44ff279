// The talkback plug-in on every shipped model with every plug-in of the
// program folder (checks of the program models_test, zelktest/model_checks.h):
// it starts, every bus and master has one talkback and one oscillator route
// (a preset selection switches exactly the preset's buses on, "External"
// all off, "Route to Busses" 0 every oscillator switch), and each control
// bay's talkback patch modes find their points. What a check changes it puts
// back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/ItemReference.h"
#include "zelktest/model_checks.h"

namespace talkback_models {

class TalkbackChecks {
 public:
  explicit TalkbackChecks(const zelktest::StartedModel& model) : host_(&model.host()) {}

  void setUp() {
    zelk::Plugins& host = host_->plugins();
    ASSERT_NE(host.getPlugin(L"Talkback"), nullptr) << "the plug-in did not start";
    mixer_ = mixer::findMixer(host);
    desk_ = virtualdesk::findVirtualDesk(host);
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(desk_, nullptr);
    for (const wchar_t* kind : {L"Bus", L"Master"})
      for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i)
        if (mixer_->channels().getAt(i).getAttributes().find("Type").getValueAsString() == kind)
          routes_.push_back(&mixer_->channels().getAt(i));
    ASSERT_FALSE(routes_.empty());
  }

  // "Preset2" switches exactly its buses and masters on, "External" every
  // one off; "Route to Busses" 0 clears every oscillator switch.
  void everyBusAndMasterHasOneTalkbackAndOneOscillatorRoute() {
    mixer::Parameters& talkback = mixer_->systemModules().find("Talkback").parameters();
    zelk::Attribute& selection = talkback.find("Selection").getAttributes().find("Text");
    zelk::Attribute& preset = talkback.find("Preset2 Selection").getAttributes().find("AudioValue");
    const std::wstring selectionBefore = selection.getValueAsString();
    const zelk::LongArray presetBefore = preset.getValueAsLongArray();
    zelk::LongArray chosen(routes_.size(), 0);
    for (std::size_t i = 0; i < chosen.size(); i += 3)
      chosen[i] = 1;
    preset.setValue(chosen);
    selection.setValue(std::wstring(L"Preset2"));
    EXPECT_EQ(switches("Talkback On/Off"), chosen);
    selection.setValue(std::wstring(L"External"));
    EXPECT_EQ(switches("Talkback On/Off"), zelk::LongArray(routes_.size(), 0));
    preset.setValue(presetBefore);
    selection.setValue(selectionBefore);

    mixer::Parameters& generator = mixer_->systemModules().find("Generator").parameters();
    zelk::Attribute& route = generator.find("Route to Busses").getAttributes().find("AudioValue");
    zelk::Attribute& assigned = generator.find("Assigned Busses").getAttributes().find("AudioValue");
    const std::int32_t routeBefore = route.getValueAsLong();
    const zelk::LongArray assignedBefore = assigned.getValueAsLongArray();
    assigned.setValue(chosen);
    route.setValue(std::int32_t{1});
    EXPECT_EQ(switches("Osc On/Off"), chosen);
    route.setValue(std::int32_t{0});
    EXPECT_EQ(switches("Osc On/Off"), zelk::LongArray(routes_.size(), 0));
    assigned.setValue(assignedBefore);
    route.setValue(routeBefore);
  }

  // Each control bay's patch modes point "SelectedPatchPoint L" at a point.
  void everyTalkbackPatchModeFindsItsPoint() {
    for (std::size_t i = 0; i < desk_->bays().getCount(); ++i) {
      virtualdesk::Bay& bay = desk_->bays().getAt(i);
      if (bay.getAttributes().find("Bay Type").getValueAsString().find(L"Rovudivado") == std::wstring::npos) continue;
      zelk::Attribute& mode = bay.getAttributes().find("SelectedTalkbackMode");
      zelk::Attribute& left = bay.getAttributes().find("SelectedPatchPoint L");
      const std::wstring before = mode.getValueAsString();
      for (const wchar_t* patchMode : {L"OSC OUT PATCH", L"TALK IN PATCH", L"TALK EXT PATCH", L"TALK RET PATCH"}) {
        mode.setValue(std::wstring());
        mode.setValue(std::wstring(patchMode));
        EXPECT_FALSE(left.getValueAsItemReference().isNull()) << bay.getName();
      }
      mode.setValue(std::wstring());
      mode.setValue(before);
    }
  }

 private:
  zelk::LongArray switches(const char* name) {
    zelk::LongArray values;
    for (mixer::Channel* bus : routes_)
      values.push_back(bus->functions()
                           .find("Talkback/Osc")
                           .parameters()
                           .find(name)
                           .getAttributes()
                           .find("AudioValue")
                           .getValueAsLong());
    return values;
  }

  // The started model lives only while the checks are made.
  zelkhost::InProcessHost* host_;
  mixer::Mixer* mixer_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  std::vector<mixer::Channel*> routes_;
};

const zelktest::ModelChecks<TalkbackChecks> kTalkbackChecks{
    "Talkback",
    {
        {"EveryBusAndMasterHasOneTalkbackAndOneOscillatorRoute",
         &TalkbackChecks::everyBusAndMasterHasOneTalkbackAndOneOscillatorRoute},
        {"EveryTalkbackPatchModeFindsItsPoint", &TalkbackChecks::everyTalkbackPatchModeFindsItsPoint},
    }};

}  // namespace talkback_models
