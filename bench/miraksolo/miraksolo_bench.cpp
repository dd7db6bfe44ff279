// The solo system's figures on Ke7k, the plug-in started over the trees the
// tree factory filled from the shipped configuration, with channel grouping
// and map logic:
// - a strip's solo key (press and release) soloing input 1 or ending its
//   solo: every status value of "Solo", the strip's LED and the control
//   bay's LEDs written, held to 200 µs;
// - a "Solo Blend" change while input 1 is soloed in place: the other 127
//   inputs' "SIP Mute" and "External Offset" written, held to 500 µs;
// - one "BusOnOff" tick while the surface follows bus 1's solo and all 128
//   inputs are assigned to it, half of them muted (their assign keys blink),
//   held to 100 µs.
// Each case reports its ratio to its figure (below 1: within it), in CPU
// time.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "events/Events.h"
#include "events/TimerEvent.h"
#include "events/ZelkEvents.h"
#include "miraksolo/SoloCensus.h"
#include "miraksolo/ZelkMirakSolo.h"
#include "mixer/Mixer.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

const std::vector<zelkbench::Limit> kLimits = {
    {"BM_SoloKey", 200e-6}, {"BM_SoloBlend", 500e-6}, {"BM_BlinkTick", 100e-6}};

std::vector<std::wstring> modules() {
  std::vector<std::wstring> named = zelkbench::kDeskModules;
  // Channel grouping starts after the touch screens' model and the copy
  // service its links copy through.
  for (const wchar_t* module : {L"ZelkSelection.so", L"ZelkStripLogic.so", L"ZelkGraphicalUI.so", L"ZelkCopyPaste.so",
                                L"ZelkChannelGrouping.so", L"ZelkIsolation.so", L"ZelkMapLogic.so"})
    named.push_back(module);
  return named;
}

// Ke7k with MirakSolo started on it, for the life of the program.
class Ke7k {
 public:
  Ke7k() : started_("miraksolo-bench", L"Ke7k", modules()) {
    if (!started_.started()) return;
    mixer = mixer::findMixer(started_.plugins());
    events = events::findEvents(started_.plugins());
    census = dynamic_cast<miraksolo::SoloCensusDoor&>(started_.plugin()).soloCensus();
  }
  bool ready() const {
    return started_.started() && mixer != nullptr && events != nullptr && census.inputs == 128 &&
           census.soloInPlaceInputs == 128;
  }
  zelk::Attribute& soloControl(const std::string& channel) {
    return *started_.attribute("Mixer\\Channels\\" + channel +
                               "\\Functions\\Solo\\Parameters\\On/Off\\Attributes\\Control");
  }
  zelk::Attribute& soloOn(const std::string& channel) {
    return *started_.attribute("Mixer\\Channels\\" + channel +
                               "\\Functions\\Solo\\Parameters\\On/Off\\Attributes\\AudioValue");
  }
  zelk::Attribute& status(const std::string& category, const std::string& parameter) {
    return *started_.attribute("Status\\Categories\\" + category + "\\Parameters\\" + parameter +
                               "\\Attributes\\Value");
  }
  zelk::Attribute& of(const std::string& channel, const std::string& function, const std::string& parameter,
                      const std::string& attribute) {
    return *started_.attribute("Mixer\\Channels\\" + channel + "\\Functions\\" + function + "\\Parameters\\" +
                               parameter + "\\Attributes\\" + attribute);
  }
  void click(const std::string& channel) {
    soloControl(channel).setValue(std::int32_t{1});
    soloControl(channel).setValue(std::int32_t{0});
  }

  mixer::Mixer* mixer = nullptr;
  events::Events* events = nullptr;
  miraksolo::SoloCensus census;

 private:
  zelkbench::StartedPlugin<miraksolo::ZelkMirakSolo> started_;
};

Ke7k& ke7k() {
  static Ke7k console;
  return console;
}

void BM_SoloKey(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("MirakSolo did not start on Ke7k");
    return;
  }
  zelk::Attribute& mode = console.status("Solo", "Mode");
  for (auto _ : state)
    console.click("1");
  if (state.iterations() % 2 == 1 && mode.getValueAsLong() != 1) state.SkipWithError("input 1 was not soloed PFL");
  if (console.soloOn("1").getValueAsLong() == 1) console.click("1");
}
BENCHMARK(BM_SoloKey)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(2000));

void BM_SoloBlend(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("MirakSolo did not start on Ke7k");
    return;
  }
  zelk::Attribute& inPlace = console.status("Solo", "Solo In Place");
  inPlace.setValue(std::int32_t{1});
  console.click("1");
  zelk::Attribute& blend = console.of("Monitor", "Monitor Control", "Solo Blend", "AudioValue");
  double level = -20.0;
  for (auto _ : state) {
    blend.setValue(level);
    level = level == -20.0 ? -30.0 : -20.0;
  }
  if (console.of("128", "Fader", "Level", "External Offset").getValueAsDouble() > -19.0)
    state.SkipWithError("the last input was not attenuated");
  console.click("1");
  inPlace.setValue(std::int32_t{0});
}
BENCHMARK(BM_SoloBlend)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(1000));

void BM_BlinkTick(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("MirakSolo did not start on Ke7k");
    return;
  }
  for (int n = 1; n <= 128; ++n) {
    const std::string input = std::to_string(n);
    console.of(input, "Assign", "1 Bus On/Off", "Value").setValue(std::int32_t{1});
    if (n % 2 == 0) console.of(input, "Fader", "Mute", "AudioValue").setValue(std::int32_t{1});
  }
  console.status("Desk", "Current Follow Solo").setValue(std::wstring(L"Follow Output Solo"));
  console.click("1 Bus");
  events::TimerEvent& tick = console.events->timerEvents().find("BusOnOff");
  zelk::Attribute& blinking = console.of("2", "Assign", "1 Bus On/Off", "Led State");
  const std::int32_t before = blinking.getValueAsLong();
  for (auto _ : state)
    tick.fire();
  if (state.iterations() % 2 == 1 && blinking.getValueAsLong() == before)
    state.SkipWithError("the muted member's assign key did not blink");
  console.click("1 Bus");
  console.status("Desk", "Current Follow Solo").setValue(std::wstring());
}
BENCHMARK(BM_BlinkTick)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(2001));

}  // namespace

int main(int argc, char** argv) {
  // CPU time: the machine's other work would stretch wall time.
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kCpu, zelkbench::Pick::kMedian, kLimits);
}
