// The talkback routes' figure on Ke7k, the plug-in started over the trees the
// tree factory filled from the shipped configuration, with the patch and the
// touch screens' model: a change of the talkback "Selection" between
// "Preset1" and "Preset2" (two presets that differ on every bus), each of the
// 64 buses' and 3 masters' "Talkback On/Off" and the external switch
// rewritten, held to 100 µs. The case reports its ratio to its figure (below
// 1: within it), in CPU time.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "talkback/ZelkTalkback.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

const std::vector<zelkbench::Limit> kLimits = {{"BM_TalkbackSelection", 100e-6}};

std::vector<std::wstring> modules() {
  std::vector<std::wstring> named = zelkbench::kDeskModules;
  for (const wchar_t* module :
       {L"ZelkCore.so", L"ZelkIO.so", L"ZelkStripLogic.so", L"ZelkGraphicalUI.so", L"ZelkPatch.so"})
    named.push_back(module);
  return named;
}

// Ke7k with Talkback started on it, for the life of the program.
class Ke7k {
 public:
  Ke7k() : started_("talkback-bench", L"Ke7k", modules()) {
    if (!started_.started()) return;
    mixer = mixer::findMixer(started_.plugins());
    if (mixer == nullptr) return;
    for (const wchar_t* kind : {L"Bus", L"Master"})
      for (std::size_t i = 0; i < mixer->channels().getCount(); ++i)
        if (mixer->channels().getAt(i).getAttributes().find("Type").getValueAsString() == kind)
          switches.push_back(&mixer->channels()
                                  .getAt(i)
                                  .functions()
                                  .find("Talkback/Osc")
                                  .parameters()
                                  .find("Talkback On/Off")
                                  .getAttributes()
                                  .find("AudioValue"));
  }
  bool ready() const { return started_.started() && mixer != nullptr && switches.size() == 64 + 3; }
  zelk::Attribute& talkback(const std::string& parameter, const char* attribute = "AudioValue") {
    return *started_.attribute("Mixer\\SystemModules\\Talkback\\Parameters\\" + parameter + "\\Attributes\\" +
                               attribute);
  }

  mixer::Mixer* mixer = nullptr;
  std::vector<zelk::Attribute*> switches;

 private:
  zelkbench::StartedPlugin<talkback::ZelkTalkback> started_;
};

Ke7k& ke7k() {
  static Ke7k console;
  return console;
}

void BM_TalkbackSelection(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("Talkback did not start on Ke7k with 64 buses and 3 masters");
    return;
  }
  // Every bus on in one preset and off in the other: each change rewrites
  // every switch.
  zelk::LongArray odd(67, 0);
  zelk::LongArray even(67, 0);
  for (std::size_t i = 0; i < 67; ++i)
    (i % 2 == 0 ? even : odd)[i] = 1;
  zelk::LongArray none(67, 0);
  console.talkback("Preset1 Selection").setValue(odd);
  console.talkback("Preset2 Selection").setValue(even);
  zelk::Attribute& selection = console.talkback("Selection", "Text");
  const std::wstring presets[] = {L"Preset1", L"Preset2"};
  std::size_t next = 0;
  for (auto _ : state) {
    selection.setValue(presets[next]);
    next ^= 1;
  }
  const std::int32_t expected = next == 1 ? 1 : 0;  // the last set was presets[next ^ 1]
  if (console.switches[1]->getValueAsLong() != expected || console.switches[0]->getValueAsLong() == expected)
    state.SkipWithError("the buses do not show the last preset");
  selection.setValue(std::wstring());
  console.talkback("Preset1 Selection").setValue(none);
  console.talkback("Preset2 Selection").setValue(none);
}
BENCHMARK(BM_TalkbackSelection)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(4000));

}  // namespace

int main(int argc, char** argv) {
  // CPU time: the machine's other work would stretch wall time.
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kCpu, zelkbench::Pick::kMedian, kLimits);
}
