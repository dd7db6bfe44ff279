// "VAZI" on every model with every plug-in of the program folder: it starts
// after Status and Mixer, starts switched off in mode 1, and once switched on
// in mode 0 every mono input's mic gain raised by 10 lowers that input's trim
// by 10; in mode 1 input 1's direct-output gain moves instead (checks of the
// program models_test, zelktest/model_checks.h). The checks switch it off
// again and put every value back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mixer/Mixer.h"
#include "status/Status.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace vazi_models {

// Checks for one started model. The pointers are null until setUp has run, and the checks work on
// the model's live attributes.
class VaziModels {
 public:
  explicit VaziModels(const zelktest::StartedModel& model) : model_(model) {}

  void setUp() {
    // An ASSERT returns from setUp at once, so the lookups below are not reached without the
    // plug-in.
    ASSERT_NE(model_.host().getPlugin(L"VAZI"), nullptr);
    mixer_ = &dynamic_cast<mixer::ZelkMixer&>(*model_.host().getPlugin(L"Mixer")).mixer();
    auto& status = dynamic_cast<status::ZelkStatus&>(*model_.host().getPlugin(L"Status")).status();
    settings_ = &status.categories().find("Settings").parameters().find("VAZI").getAttributes();
  }

  // Reads the settings as the model brings them, so it holds only while no other check has left
  // them changed.
  void startsAfterStatusAndMixerSwitchedOffInMode1() {
    model_.expectStartedAfter(L"VAZI", {L"Status", L"Mixer"});
    EXPECT_EQ(settings_->find("On/Off").getValueAsLong(), 0);
    EXPECT_EQ(settings_->find("Mode Selection").getValueAsLong(), 1);
  }

  void everyMonoInputIsCompensated() {
    // The mode goes first, so compensation is never on while mode 1 is still set.
    settings_->find("Mode Selection").setValue(std::int32_t{0});
    settings_->find("On/Off").setValue(std::int32_t{1});
    int inputs = 0;
    mixer::Channels& channels = mixer_->channels();
    for (std::size_t i = 0; i < channels.getCount(); ++i) {
      mixer::Channel& channel = channels.getAt(i);
      // Stereo inputs have the type "Input" too; they are skipped because compensation applies to
      // width 1 only.
      if (channel.getAttributes().find("Type").getValueAsString() != L"Input" ||
          channel.getAttributes().find("Width").getValueAsLong() != 1)
        continue;
      ++inputs;
      zelk::Attribute& mic = value(channel, "Input", "Mic Gain");
      zelk::Attribute& trim = value(channel, "Input", "Trim");
      const double micBefore = mic.getValueAsDouble();
      const double trimBefore = trim.getValueAsDouble();
      mic.setValue(micBefore + 10.0);
      // Exact equality holds only if the trim starts at -26 or higher, since the trim is stopped
      // at -36.
      EXPECT_DOUBLE_EQ(trim.getValueAsDouble(), trimBefore - 10.0) << "input " << channel.getName();
      // This write restores the gain and is also compensated: the step is -10, so the trim rises
      // by 10 to its old value.
      mic.setValue(micBefore);
      EXPECT_DOUBLE_EQ(trim.getValueAsDouble(), trimBefore) << "input " << channel.getName();
    }
    // Without this, a model where the filter matched no channel would pass with nothing checked.
    EXPECT_GT(inputs, 0);
    settings_->find("On/Off").setValue(std::int32_t{0});
    settings_->find("Mode Selection").setValue(std::int32_t{1});
  }

  // Sets no mode itself and relies on mode 1 being in force, which is why the check above puts it
  // back.
  void mode1MovesTheDirectOutput() {
    mixer::Channel& input = mixer_->channels().find("1");
    zelk::Attribute& mic = value(input, "Input", "Mic Gain");
    zelk::Attribute& trim = value(input, "Input", "Trim");
    zelk::Attribute& directOut = value(input, "Direct Out", "Gain");
    const double micBefore = mic.getValueAsDouble();
    const double trimBefore = trim.getValueAsDouble();
    const double directOutBefore = directOut.getValueAsDouble();
    settings_->find("On/Off").setValue(std::int32_t{1});
    mic.setValue(micBefore - 5.0);
    // The step is -5, so the direct output rises by 5 up to its limit of 10: from 0 it reaches 5,
    // from 8 only 10.
    EXPECT_DOUBLE_EQ(directOut.getValueAsDouble(), std::min(directOutBefore + 5.0, 10.0));
    EXPECT_DOUBLE_EQ(trim.getValueAsDouble(), trimBefore);
    // Switched off before the mic gain goes back, or that write would move the direct output
    // again. The direct output is then restored by hand, which also covers a rise cut short at the
    // limit.
    settings_->find("On/Off").setValue(std::int32_t{0});
    mic.setValue(micBefore);
    directOut.setValue(directOutBefore);
  }

 private:
  static zelk::Attribute& value(mixer::Channel& channel, const char* function, const char* parameter) {
    return channel.functions().find(function).parameters().find(parameter).getAttributes().find("AudioValue");
  }

  zelktest::StartedModel model_;
  mixer::Mixer* mixer_ = nullptr;
  zelk::Attributes* settings_ = nullptr;
};

using Check = zelktest::ModelCheckOf<VaziModels>;
const zelktest::ModelChecks<VaziModels> kVaziChecks{
    "VAZI",
    {
        Check{"StartsAfterStatusAndMixerSwitchedOffInMode1", &VaziModels::startsAfterStatusAndMixerSwitchedOffInMode1},
        Check{"EveryMonoInputIsCompensated", &VaziModels::everyMonoInputIsCompensated},
        Check{"Mode1MovesTheDirectOutput", &VaziModels::mode1MovesTheDirectOutput},
    }};

}  // namespace vazi_models
