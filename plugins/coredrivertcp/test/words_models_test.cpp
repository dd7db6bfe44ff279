// The core's layout on every other TCP model started on the shipped tree
// (the Di6 is checked on the host of link_netns_test.cpp), and input 1's
// routes into the stereo-matrix mix buses, which follow their sends from
// when they are switched on: checks of the program models_test
// (zelktest/model_checks.h), whose case of a TCP model runs in a network
// namespace of its own, where the driver's search for the core stays private.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "KnownWords.h"
#include "core/Core.h"
#include "mixer/Mixer.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace coredrivertcp_models {

struct KnownWords {
  const wchar_t* model;
  std::int32_t words;
  std::size_t parameters;
};

const KnownWords kKnownWords[] = {
    {L"Ta2", 15470, 25751},  {L"Ru2r", 15470, 25751}, {L"Zo4", 15470, 25751},  {L"Ze4v", 15470, 25751},
    {L"Ke5k", 32250, 45563}, {L"Ta6r", 15470, 25751}, {L"Ke7k", 32250, 45563},
};

std::vector<std::wstring> modelsWithKnownWords() {
  std::vector<std::wstring> models;
  for (const KnownWords& known : kKnownWords)
    models.emplace_back(known.model);
  return models;
}

class CoreWords {
 public:
  explicit CoreWords(const zelktest::StartedModel& model) : model_(model) {}

  void theCoresLayoutGivesTheKnownWords() {
    for (const KnownWords& known : kKnownWords) {
      if (model_.is(known.model))
        tcptest::expectTheCoresLayoutGivesTheKnownWords(model_.host(), known.words, known.parameters);
    }
  }

  // The routes start off and follow nothing but their switch; every send of
  // input 1 switched on at 0 dB gives each of its stereo-matrix mix routes'
  // left legs a gain (a right leg has none on a mono bus), which follows the
  // send from then on, and switched off again no leg has one.
  void inputOnesStereoMatrixRoutesFollowTheirSendsOnceSwitchedOn() {
    zelk::Plugins& plugins = model_.host().plugins();
    core::Core* core = core::findCore(plugins);
    mixer::Mixer* mixer = mixer::findMixer(plugins);
    ASSERT_NE(core, nullptr);
    ASSERT_NE(mixer, nullptr);
    if (!core->isInitialised()) core->initialise(plugins);
    std::vector<const zelk::Attribute*> left;
    std::vector<const zelk::Attribute*> right;
    for (std::size_t board = 0; board < core->boards().getCount(); ++board) {
      core::Processors& processors = core->boards().getAt(board).processors();
      for (std::size_t p = 0; p < processors.getCount(); ++p) {
        core::Buses& buses = processors.getAt(p).buses();
        for (std::size_t b = 0; b < buses.getCount(); ++b) {
          core::Bus& bus = buses.getAt(b);
          const zelk::Attribute* type = bus.getAttributes().lookup("Type");
          if (type == nullptr || type->getValueAsString().rfind(L"StereoMatrixMix", 0) != 0) continue;
          core::Parameter* l = bus.parameters().lookup("1 L Level");
          core::Parameter* r = bus.parameters().lookup("1 R Level");
          if (l == nullptr || r == nullptr) continue;
          left.push_back(&l->getAttributes().find("CoreValue"));
          right.push_back(&r->getAttributes().find("CoreValue"));
        }
      }
    }
    ASSERT_FALSE(left.empty());
    const auto withGain = [](const std::vector<const zelk::Attribute*>& legs) {
      std::size_t count = 0;
      for (const zelk::Attribute* value : legs)
        count += value->getValueAsLong() != 0 ? 1 : 0;
      return count;
    };
    EXPECT_EQ(withGain(left) + withGain(right), 0u);
    mixer::Parameters& assign = mixer->channels().find("1").functions().find("Assign").parameters();
    std::vector<zelk::Attribute*> switches;
    std::vector<zelk::Attribute*> sends;
    const std::string suffix = " On/Off";
    for (std::size_t i = 0; i < assign.getCount(); ++i) {
      const std::string& name = assign.getAt(i).getName();
      if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      mixer::Parameter* send = assign.lookup(name.substr(0, name.size() - suffix.size()) + " Send Level");
      if (send == nullptr) continue;
      sends.push_back(&send->getAttributes().find("AudioValue"));
      sends.back()->setValue(0.0);
      switches.push_back(&assign.getAt(i).getAttributes().find("AudioValue"));
    }
    for (zelk::Attribute* on : switches)
      on->setValue(std::int32_t{1});
    EXPECT_EQ(withGain(left), left.size());
    std::vector<std::int32_t> atZeroDb;
    for (const zelk::Attribute* value : left)
      atZeroDb.push_back(value->getValueAsLong());
    for (zelk::Attribute* send : sends)
      send->setValue(-10.0);
    for (std::size_t i = 0; i < left.size(); ++i)
      EXPECT_LT(left[i]->getValueAsLong(), atZeroDb[i]) << "route " << i;  // positive floats order as their bits
    for (zelk::Attribute* on : switches)
      on->setValue(std::int32_t{0});
    EXPECT_EQ(withGain(left) + withGain(right), 0u);
  }

 private:
  zelktest::StartedModel model_;
};

// The layout initialises the core where the start has not, so it runs last.
const zelktest::ModelChecks<CoreWords> kCoreDriverTCPChecks{
    "CoreDriverTCP",
    {
        {"TheCoresLayoutGivesTheKnownWords", &CoreWords::theCoresLayoutGivesTheKnownWords, modelsWithKnownWords(),
         zelktest::ModelCheckPhase::last},
        {"InputOnesStereoMatrixRoutesFollowTheirSendsOnceSwitchedOn",
         &CoreWords::inputOnesStereoMatrixRoutesFollowTheirSendsOnceSwitchedOn, modelsWithKnownWords(),
         zelktest::ModelCheckPhase::last},
    }};

}  // namespace coredrivertcp_models
