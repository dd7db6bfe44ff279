// "MirakSolo" on every model with every plug-in of the program folder and the
// shipped tree: it starts after its neighbours, makes one solo object per
// input, VCA and bus, a dynamics solo per input (and per bus on the Ke5k and
// Ke7k), four band solos per dynamic equaliser on the models that solo them,
// and input 1's strip key solos input 1 PFL until input 2's replaces it
// (checks of the program models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "miraksolo/SoloCensus.h"
#include "miraksolo/ZelkMirakSolo.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace miraksolo_models {

class MirakSoloOnEveryModel {
 public:
  explicit MirakSoloOnEveryModel(const zelktest::StartedModel& model) : host_(&model.host()), model_(model.model()) {
    for (const wchar_t* name : {L"MirakSolo", L"Mixer", L"VirtualDesk", L"Status", L"ChannelGrouping", L"Events",
                                L"MapLogic", L"TreeFactory", L"RizeDuzuvu"})
      startedAt_[name] = model.startedAt(name);
  }
  void setUp() {
    mixer_ = mixer::findMixer(host_->plugins());
    desk_ = virtualdesk::findVirtualDesk(host_->plugins());
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(desk_, nullptr);
    census_ = dynamic_cast<miraksolo::SoloCensusDoor*>(host_->getPlugin(miraksolo::ZelkMirakSolo::pluginName));
    ASSERT_NE(census_, nullptr) << "the plug-in did not start";
  }

  void startsAfterItsNeighbours() {
    const std::size_t solo = startedAt_[miraksolo::ZelkMirakSolo::pluginName];
    ASSERT_LT(solo, host_->loadedPlugins().size());
    for (const auto& [name, at] : startedAt_) {
      if (name != miraksolo::ZelkMirakSolo::pluginName) EXPECT_LT(at, solo) << plat::toUtf8(name);
    }
  }

  // The solo objects against the mixer's channels and effects by kind.
  void makesASoloPerSoloableThing() {
    std::map<std::wstring, std::size_t> channels;
    for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i)
      ++channels[mixer_->channels().getAt(i).getAttributes().find("Type").getValueAsString()];
    std::size_t dynamicEqs = 0;
    for (std::size_t i = 0; i < mixer_->effects().getCount(); ++i) {
      const zelk::Attribute* type = mixer_->effects().getAt(i).getAttributes().lookup("Type");
      if (type != nullptr && type->getValueAsString() == L"DynamicEQ") ++dynamicEqs;
    }
    const bool bandSolos = is({L"Ke1k", L"De2d", L"Ke3k", L"Ke5k", L"Ke7k"});
    const bool busDynamics = is({L"Ke5k", L"Ke7k"});

    const miraksolo::SoloCensus census = census_->soloCensus();
    ASSERT_TRUE(census.running);
    EXPECT_GT(channels[L"Input"], 0u);
    EXPECT_EQ(census.inputs, channels[L"Input"]);
    EXPECT_EQ(census.vcas, channels[L"VCA"]);
    EXPECT_EQ(census.outputs, channels[L"Bus"]);
    EXPECT_EQ(census.dynamics, channels[L"Input"] + (busDynamics ? channels[L"Bus"] : 0));
    EXPECT_EQ(census.dynamicEqBands, bandSolos ? 4 * dynamicEqs : 0);
    if (bandSolos) {
      EXPECT_GT(dynamicEqs, 0u);
    }
    EXPECT_EQ(census.soloInPlaceInputs, channels[L"Input"]);
  }

  // Input 1's key solos it PFL and lights its LED; input 2's key cancels it.
  // Input 2 is switched off again at the end.
  void aStripKeySolosItsInput() {
    click("1");
    EXPECT_EQ(solo("1"), 1);
    EXPECT_EQ(led(0), 1);
    EXPECT_EQ(status("Mode"), 1);
    EXPECT_EQ(status("Input Solos Active"), 1);
    click("2");
    EXPECT_EQ(solo("1"), 0);
    EXPECT_EQ(led(0), 0);
    EXPECT_EQ(solo("2"), 1);
    click("2");
    EXPECT_EQ(solo("2"), 0);
    EXPECT_EQ(status("Mode"), 0);
  }

 private:
  bool is(std::initializer_list<const wchar_t*> models) const {
    for (const wchar_t* model : models)
      if (model_ == model) return true;
    return false;
  }
  zelk::Attribute& onOff(const std::string& channel, const char* attribute) {
    return mixer_->channels().find(channel).functions().find("Solo").parameters().find("On/Off").getAttributes().find(
        attribute);
  }
  void click(const std::string& channel) {
    onOff(channel, "Control").setValue(std::int32_t{1});
    onOff(channel, "Control").setValue(std::int32_t{0});
  }
  std::int32_t solo(const std::string& channel) { return onOff(channel, "AudioValue").getValueAsLong(); }
  std::int32_t led(std::size_t strip) {
    return desk_->strips().getAt(strip).leds().find("Solo").getAttributes().find("Value").getValueAsLong();
  }
  std::int32_t status(const std::string& parameter) {
    return host_->getAttribute("Status\\Categories\\Solo\\Parameters\\" + parameter + "\\Attributes\\Value")
        ->getValueAsLong();
  }

  zelkhost::InProcessHost* host_;
  std::wstring model_;
  std::map<std::wstring, std::size_t> startedAt_;
  mixer::Mixer* mixer_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  miraksolo::SoloCensusDoor* census_ = nullptr;
};

const zelktest::ModelChecks<MirakSoloOnEveryModel> kMirakSoloChecks{
    "MirakSolo",
    {
        {"StartsAfterItsNeighbours", &MirakSoloOnEveryModel::startsAfterItsNeighbours},
        {"MakesASoloPerSoloableThing", &MirakSoloOnEveryModel::makesASoloPerSoloableThing},
        {"AStripKeySolosItsInput", &MirakSoloOnEveryModel::aStripKeySolosItsInput},
    }};

}  // namespace miraksolo_models
