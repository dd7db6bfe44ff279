// "MirakSolo" on every model with every plug-in of the program folder and the
// shipped tree: it starts after its neighbours, makes one solo object per
// input, VCA and bus, a dynamics solo per input (and per bus on the Ke5k and
// Ke7k), four band solos per dynamic equaliser on the models that solo them,
// input 1's strip key solos input 1 PFL until input 2's replaces it, and
// while the surface follows bus 1's solo the assign keys of its muted members
// blink on the "BusOnOff" tick (checks of the program models_test,
// zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "events/Events.h"
#include "events/TimerEvent.h"
#include "events/ZelkEvents.h"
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
      if (name != miraksolo::ZelkMirakSolo::pluginName) {
        EXPECT_LT(at, solo) << plat::toUtf8(name);
      }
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

  // Every input has the assign key of every bus with the attributes the
  // blink reads and writes. Following bus 1's solo, the keys of inputs 1 and
  // 2, both assigned to it and 2 muted: input 2's inverts on every tick,
  // input 1's does not blink. What it changed it puts back.
  void assignKeysOfMutedMembersBlink() {
    events::Events* events = events::findEvents(host_->plugins());
    ASSERT_NE(events, nullptr);
    for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i) {
      mixer::Channel& channel = mixer_->channels().getAt(i);
      if (channel.getAttributes().find("Type").getValueAsString() != L"Input") continue;
      for (std::size_t b = 0; b < mixer_->channels().getCount(); ++b) {
        mixer::Channel& bus = mixer_->channels().getAt(b);
        if (bus.getAttributes().find("Type").getValueAsString() != L"Bus") continue;
        for (const char* attribute : {"Value", "AudioValue", "Led State", "External Led State"})
          ASSERT_NE(assignKeyOf(channel.getName(), bus.getName(), attribute), nullptr)
              << "input " << channel.getName() << ", " << bus.getName() << " On/Off " << attribute;
      }
    }
    zelk::Attribute& follow =
        *host_->getAttribute("Status\\Categories\\Desk\\Parameters\\Current Follow Solo\\Attributes\\Value");
    zelk::Attribute& mute = fader("2");
    const std::wstring followed = follow.getValueAsString();
    const std::int32_t muted = mute.getValueAsLong();
    const std::int32_t assigned[] = {assignKey("1", "Value").getValueAsLong(),
                                     assignKey("2", "Value").getValueAsLong()};
    follow.setValue(std::wstring(L"Follow Output Solo"));
    assignKey("1", "Value").setValue(std::int32_t{1});
    assignKey("2", "Value").setValue(std::int32_t{1});
    mute.setValue(std::int32_t{1});
    click("1 Bus");
    EXPECT_EQ(solo("1 Bus"), 1);
    EXPECT_EQ(status("Output Solos Active"), 1);
    events::TimerEvent& tick = events->timerEvents().find("BusOnOff");
    const auto state = [this](const char* input) {
      return std::make_pair(assignKey(input, "External Led State").getValueAsLong(),
                            assignKey(input, "Led State").getValueAsLong());
    };
    tick.fire();
    const auto first = state("2");
    const auto unmuted = state("1");
    tick.fire();
    EXPECT_EQ(state("2"), std::make_pair(first.first == 1 ? 0 : 1, first.second == 1 ? 0 : 1))
        << "the muted member's key inverts on every tick";
    EXPECT_EQ(state("1"), unmuted) << "the unmuted member's key does not blink";
    click("1 Bus");
    EXPECT_EQ(solo("1 Bus"), 0);
    mute.setValue(muted);
    assignKey("1", "Value").setValue(assigned[0]);
    assignKey("2", "Value").setValue(assigned[1]);
    follow.setValue(followed);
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
  zelk::Attribute* assignKeyOf(const std::string& input, const std::string& bus, const char* attribute) {
    mixer::Function* assign = mixer_->channels().find(input).functions().lookup("Assign");
    mixer::Parameter* key = assign != nullptr ? assign->parameters().lookup(bus + " On/Off") : nullptr;
    return key != nullptr ? key->getAttributes().lookup(attribute) : nullptr;
  }
  zelk::Attribute& assignKey(const std::string& input, const char* attribute) {
    return *assignKeyOf(input, "1 Bus", attribute);
  }
  zelk::Attribute& fader(const std::string& input) {
    return mixer_->channels().find(input).functions().find("Fader").parameters().find("Mute").getAttributes().find(
        "AudioValue");
  }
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
        {"AssignKeysOfMutedMembersBlink", &MirakSoloOnEveryModel::assignKeysOfMutedMembersBlink},
    }};

}  // namespace miraksolo_models
