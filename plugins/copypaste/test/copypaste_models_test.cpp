// "CopyPaste" started by the host on the shipped tree for every model
// (checks of the program models_test): it starts after the status tree and
// before channel grouping, which copies through it, and a channel copy on the
// shipped mixer takes an equaliser gain from one input to the next.

#include <gtest/gtest.h>

#include "copypaste/CopyPaste.h"
#include "mixer/Mixer.h"
#include "zelktest/model_checks.h"

namespace copypaste_models {

class CopyPasteOnAModel {
 public:
  explicit CopyPasteOnAModel(const zelktest::StartedModel& model) : model_(model) {}

  void startsAfterStatusAndBeforeChannelGrouping() {
    model_.expectStartedAfter(L"CopyPaste", {L"Status"});
    model_.expectStartedAfter(L"ChannelGrouping", {L"CopyPaste"});
  }

  // Inputs 1 and 2 hold the same fresh settings but one gain: the copy
  // brings it over, and the gain is put back.
  void aChannelCopyTakesTheEqualiserGain() {
    copypaste::CopyPaste* copy = copypaste::findCopyPaste(model_.host().plugins());
    mixer::Mixer* mixer = mixer::findMixer(model_.host().plugins());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(mixer, nullptr);
    mixer::Channel& one = mixer->channels().find("1");
    mixer::Channel& two = mixer->channels().find("2");
    zelk::Attribute& source =
        one.functions().find("Equalizer").parameters().find("LF Gain").getAttributes().find("AudioValue");
    zelk::Attribute& target =
        two.functions().find("Equalizer").parameters().find("LF Gain").getAttributes().find("AudioValue");
    const double before = source.getValueAsDouble();
    const double targetBefore = target.getValueAsDouble();
    source.setValue(before + 3.0);
    copy->copyChannelFunctions(one.functions(), two.functions());
    EXPECT_EQ(target.getValueAsDouble(), before + 3.0);
    source.setValue(before);
    target.setValue(targetBefore);
  }

 private:
  zelktest::StartedModel model_;
};

const zelktest::ModelChecks<CopyPasteOnAModel> kCopyPasteChecks{
    "CopyPaste",
    {
        {"StartsAfterStatusAndBeforeChannelGrouping", &CopyPasteOnAModel::startsAfterStatusAndBeforeChannelGrouping},
        {"AChannelCopyTakesTheEqualiserGain", &CopyPasteOnAModel::aChannelCopyTakesTheEqualiserGain},
    }};

}  // namespace copypaste_models
