// The VCA logic's figures on Ke7k with the shipped mappings, the plug-in
// started over the trees the tree factory filled:
// - a show load's pattern: the "VCA Assign" of all 128 inputs changed at
//   once, each input moving to two other VCAs (held to 50 ms for the 128);
// - one VCA fader move reaching the effective level of its 64 members (held
//   to 300 µs).
// Each case reports its ratio to its figure (below 1: within it), in CPU
// time.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "maplogic/MapLogic.h"
#include "mixer/Mixer.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

// What the cases are held to, in seconds (below 1: within it).
const std::vector<zelkbench::Limit> kLimits = {{"BM_ShowLoadVcaAssign", 50e-3}, {"BM_VcaLevelTo64Members", 300e-6}};

// Ke7k with map logic started on it, for the life of the program.
class Ke7k {
 public:
  Ke7k() : started_("maplogic-vca-bench", L"Ke7k", zelkbench::kDeskModules) {
    mixer::Mixer* mixer = mixer::findMixer(started_.plugins());
    if (mixer == nullptr) return;
    for (std::size_t i = 0; i < mixer->channels().getCount(); ++i) {
      mixer::Channel& channel = mixer->channels().getAt(i);
      const zelk::Attribute* type = channel.getAttributes().lookup("Type");
      if (type != nullptr && type->getValueAsString() == L"Input") inputs.push_back(&channel);
      if (type != nullptr && type->getValueAsString() == L"VCA") vcas.push_back(&channel);
    }
  }
  bool ready() const { return started_.started() && inputs.size() == 128 && vcas.size() == 16; }

  std::vector<mixer::Channel*> inputs;
  std::vector<mixer::Channel*> vcas;

 private:
  zelkbench::StartedPlugin<maplogic::ZelkMapLogic> started_;
};

Ke7k& ke7k() {
  static Ke7k console;
  return console;
}

zelk::Attribute& levelOf(mixer::Channel& channel, const char* attribute) {
  return channel.functions().find("Fader").parameters().find("Level").getAttributes().find(attribute);
}

void BM_ShowLoadVcaAssign(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("map logic did not start on Ke7k");
    return;
  }
  std::vector<zelk::Attribute*> assigns;
  for (mixer::Channel* input : console.inputs)
    assigns.push_back(&input->getAttributes().find("VCA Assign"));
  std::uint32_t shift = 0;
  for (auto _ : state) {
    ++shift;
    for (std::size_t i = 0; i < assigns.size(); ++i) {
      const std::uint32_t first = (static_cast<std::uint32_t>(i) + shift) % 16;
      const std::uint32_t second = (first + 5) % 16;
      assigns[i]->setValue(static_cast<std::int32_t>((1u << first) | (1u << second)));
    }
  }
  for (zelk::Attribute* assign : assigns)
    assign->setValue(std::int32_t{0});
}
BENCHMARK(BM_ShowLoadVcaAssign)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

void BM_VcaLevelTo64Members(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("map logic did not start on Ke7k");
    return;
  }
  for (std::size_t i = 0; i < 64; ++i)
    console.inputs[i]->getAttributes().find("VCA Assign").setValue(std::int32_t{1});
  zelk::Attribute& master = levelOf(*console.vcas[0], "Value");
  zelk::Attribute& lastMember = levelOf(*console.inputs[63], "AudioValue");
  double level = -10.0;
  for (auto _ : state) {
    level = level == -10.0 ? -11.0 : -10.0;
    master.setValue(level);
  }
  if (lastMember.getValueAsDouble() != level) state.SkipWithError("the members did not follow the VCA");
  for (std::size_t i = 0; i < 64; ++i)
    console.inputs[i]->getAttributes().find("VCA Assign").setValue(std::int32_t{0});
}
BENCHMARK(BM_VcaLevelTo64Members)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(2000));

}  // namespace

int main(int argc, char** argv) {
  // CPU time: the machine's other work would stretch wall time.
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kCpu, zelkbench::Pick::kMedian, kLimits);
}
