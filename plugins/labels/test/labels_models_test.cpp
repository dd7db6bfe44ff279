// "Labels" on every model with every plug-in of the program folder and the
// shipped tree: it starts after its neighbours, every channel of a kind it
// labels carries its labels, an edited short label reaches the strip, a bus
// set to the group type reads "Group n" / "Grp n", and a port patched to an
// input becomes that input's inherited label (checks of the program
// models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "io/IO.h"
#include "labels/ZelkLabels.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/AttributeImpl.h"
#include "zelk/CollectionImpl.h"
#include "zelktest/model_checks.h"
#include "zelktest/recording_output.h"

namespace labels_models {

class LabelsOnEveryModel {
 public:
  // The started model lives only for the making: what the checks need of it
  // is taken here.
  explicit LabelsOnEveryModel(const zelktest::StartedModel& model) : host_(&model.host()) {
    for (const wchar_t* name : {L"Labels", L"Mixer", L"Patch", L"VirtualDesk", L"Status", L"ChannelGrouping"})
      startedAt_[name] = model.startedAt(name);
  }
  void setUp() {
    mixer_ = mixer::findMixer(host_->plugins());
    desk_ = virtualdesk::findVirtualDesk(host_->plugins());
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(desk_, nullptr);
  }

  void startsAfterItsNeighbours() {
    const std::size_t labels = startedAt_[labels::ZelkLabels::pluginName];
    const std::size_t loaded = host_->loadedPlugins().size();
    ASSERT_LT(labels, loaded);
    for (const wchar_t* before : {L"Mixer", L"Patch", L"ChannelGrouping", L"VirtualDesk", L"Status"})
      EXPECT_LT(startedAt_[before], labels) << plat::toUtf8(before);
  }

  // Every labelled channel has its texts and its strip at the same position;
  // inputs read "Input n" / "CH-n", VCAs "VCA n", matrices "Mtx n", and a
  // bus's short label ends in its own number or that of its chain's first.
  void everyChannelHasItsLabels() {
    std::size_t labelled = 0;
    for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i) {
      mixer::Channel& channel = mixer_->channels().getAt(i);
      EXPECT_EQ(desk_->strips().getAt(i).getName(), channel.getName());
      const std::wstring type = channel.getAttributes().find("Type").getValueAsString();
      if (type == L"Monitor") continue;
      SCOPED_TRACE(channel.getName());
      const std::wstring name = plat::fromUtf8(channel.getName());
      const std::wstring number = name.substr(0, name.find(L' '));
      EXPECT_FALSE(text(channel, "Fixed").empty());
      EXPECT_FALSE(text(channel, "User").empty());
      EXPECT_FALSE(text(channel, "Short User").empty());
      EXPECT_EQ(text(channel, "Background Colour"), L"0");
      if (type == L"Input") {
        EXPECT_EQ(text(channel, "Fixed"), L"Input " + name);
        EXPECT_EQ(text(channel, "Short User"), L"CH-" + name);
      } else if (type == L"VCA") {
        EXPECT_EQ(text(channel, "Short User"), L"VCA " + number);
      } else if (type == L"Matrix") {
        EXPECT_EQ(text(channel, "Short User"), L"Mtx " + number);
      } else if (type == L"Master" || type == L"Solo Bus") {
        EXPECT_EQ(text(channel, "Fixed"), name);
      }
      ++labelled;
    }
    EXPECT_GT(labelled, 100u);
  }

  void anEditedShortLabelReachesTheStrip() {
    for (const char* name : {"1", "1 Bus", "1 VCA", "Mix L", "1 Matrix"}) {
      zelk::Attribute& label = labelAttribute(mixer_->channels().find(name), "Short User");
      const std::wstring before = label.getValueAsString();
      label.setValue(std::wstring(L"Kick"));
      EXPECT_EQ(display(name), L"Kick") << name;
      label.setValue(before);
      EXPECT_EQ(display(name), before) << name;
    }
  }

  void busThreeAsAGroupReadsGroupThree() {
    mixer::Channel& bus = mixer_->channels().find("3 Bus");
    zelk::Attribute& type = bus.functions().find("Bus").parameters().find("Type").getAttributes().find("AudioValue");
    const std::int32_t before = type.getValueAsLong();
    type.setValue(std::int32_t{1});
    EXPECT_EQ(text(bus, "Fixed"), L"Group 3");
    EXPECT_EQ(text(bus, "User"), L"Group 3");
    EXPECT_EQ(text(bus, "Short User"), L"Grp 3");
    type.setValue(before == 1 ? std::int32_t{0} : before);
    type.setValue(before);
  }

  // The port "IP:LOC:MIC:A01" of a microphone card (label "MIC|1"), patched
  // to input 4's "Input1".
  void aPortPatchedToInputFourBecomesItsInheritedLabel() {
    io::IO& io = *io::findIO(host_->plugins());
    patch::Patch& patching = *patch::findPatch(host_->plugins());
    AttributesImpl<1> coreIds;
    std::vector<zelk::Attribute*> channels;
    for (std::int32_t i = 0; i < 8; ++i)
      channels.push_back(&coreIds.add("Core Id", std::int32_t{40 + i}));
    ASSERT_NE(io.addCard("HQ MIC", 0, 0, channels, {}, {}, 0, false), nullptr);
    mixer::Channel& four = mixer_->channels().find("4");
    four.functions()
        .find("Input")
        .parameters()
        .find("Input Select")
        .getAttributes()
        .find("AudioValue")
        .setValue(std::int32_t{0});
    patch::PatchPoint& port = patching.patchPointTypes().get("Input Local").patchPoints().get("IP:LOC:MIC:A01");
    patching.patchPointTypes().get("Input1").patchPoints().get("4").connect(
        static_cast<const zelk::GenericItem&>(port).getReference());
    EXPECT_EQ(text(four, "Inherited"), L"MIC|1");
    patching.patchPointTypes().get("Input1").patchPoints().get("4").disconnect();
    EXPECT_EQ(text(four, "Inherited"), L"");
    io.removeCard("HQ MIC", 0, 0);
  }

  void theSelfTestPasses() {
    zelktest::RecordingOutput output;
    host_->getPlugin(labels::ZelkLabels::pluginName)->selfTest(output, host_->plugins());
    EXPECT_EQ(output.lines,
              (std::vector<std::wstring>{L"Testing Input Channel Labels: ok", L"Testing VCA Channel Labels: ok"}));
  }

 private:
  static zelk::Attribute& labelAttribute(mixer::Channel& channel, const char* label) {
    return channel.functions().find("Labels").parameters().find(label).getAttributes().find("Text");
  }
  static std::wstring text(const mixer::Channel& channel, const char* label) {
    return channel.functions().find("Labels").parameters().find(label).getAttributes().find("Text").getValueAsString();
  }
  std::wstring display(const char* strip) const {
    return desk_->strips()
        .find(strip)
        .displays()
        .find("Channel Label")
        .getAttributes()
        .find("Value")
        .getValueAsString();
  }

  zelkhost::InProcessHost* host_;
  std::map<std::wstring, std::size_t> startedAt_;
  mixer::Mixer* mixer_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
};

const zelktest::ModelChecks<LabelsOnEveryModel> kLabelsChecks{
    "Labels",
    {
        {"StartsAfterItsNeighbours", &LabelsOnEveryModel::startsAfterItsNeighbours},
        {"EveryChannelHasItsLabels", &LabelsOnEveryModel::everyChannelHasItsLabels},
        {"AnEditedShortLabelReachesTheStrip", &LabelsOnEveryModel::anEditedShortLabelReachesTheStrip},
        {"BusThreeAsAGroupReadsGroupThree", &LabelsOnEveryModel::busThreeAsAGroupReadsGroupThree},
        {"TheSelfTestPasses", &LabelsOnEveryModel::theSelfTestPasses},
        {"APortPatchedToInputFourBecomesItsInheritedLabel",
         &LabelsOnEveryModel::aPortPatchedToInputFourBecomesItsInheritedLabel,
         {},
         zelktest::ModelCheckPhase::last},
    }};

}  // namespace labels_models
