// Map logic's figures:
// - the fader road through map logic: a virtual fader's "Value" set, its
//   fader link writing the "Gain" table's value into the mixer level, the
//   core converting it into its parameter's word, and the TCP driver's link
//   side taking the word into the image (median and 99th percentile; held
//   to 3 µs and 20 µs);
// - a knob tick: a knob link stepping a double target one table entry (held
//   to 1 µs);
// - the plug-in's start on Ke7k with the shipped mappings, over the trees the
//   tree factory filled (held to 150 ms); the host with the neighbours starts
//   untimed;
// - on that started plug-in, a whole "Destination" array of an input strip's
//   touch-screen key (five bays) written anew, every element retargeted
//   through the definitions (median, held to 20 µs), and a dynamic fader's
//   element moved, setting the mixer level its element is bound to (median,
//   held to 3 µs).
// The ratios to these figures are printed at the end (below 1: within them).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "maplogic/MapLogic.h"
#include "maplogic/MapLogicService.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "zelk_test_env.h"
#include "zelkbench/FaderRoad.h"
#include "zelkbench/ProcessUsage.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string outFolder() { return zelktest::declared("ZELK_OUT_DIR"); }

double microseconds(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

// The shipped value tables, as the plug-in "Tables" reads tables.xml.
tables::OwnedTables shippedTables() {
  static const std::unique_ptr<xml::XmlService> factory = xml::createXmlService();
  auto document = factory->createDocument();
  document->load(plat::fromUtf8(outFolder()) + L"/system/tables/tables.xml");
  return tables::readTables(*document->findNode(L"Tables"));
}

void BM_VirtualFaderToWordImage(benchmark::State& state) {
  zelkbench::Road road;
  if (!road.started || !road.awaitAnswer()) {
    state.SkipWithError("the simulated core did not answer");
    return;
  }
  const tables::OwnedTables shipped = shippedTables();
  const tables::Table& gain = *shipped->getTable("Gain");
  AttributesImpl<0> fader;
  zelk::Attribute& value = fader.add("Value", std::int32_t{0});
  const auto link = maplogic::createFaderLink(gain, value, *road.source);
  const coredriver::WordImage& image = road.link->image();
  std::vector<double> samples;
  std::size_t i = 0;
  std::size_t missed = 0;
  const std::int32_t top = gain.getMaxIndex();
  for (auto _ : state) {
    const std::uint32_t before = image.word(0);
    const std::int32_t position = static_cast<std::int32_t>((i++ * 37) % static_cast<std::size_t>(top)) + 1;
    const auto begin = Clock::now();
    value.setValue(position);
    road.link->applyPostedChanges();
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    samples.push_back(microseconds(end - begin));
    if (image.word(0) == before && gain.getValueAsDouble(static_cast<std::uint32_t>(position)) !=
                                       gain.getValueAsDouble(static_cast<std::uint32_t>(position - 1)))
      ++missed;
  }
  std::sort(samples.begin(), samples.end());
  if (samples.empty()) return;
  const double median = samples[samples.size() / 2];
  const double p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
  state.counters["median_us"] = median;
  state.counters["p99_us"] = p99;
  state.counters["word_unchanged"] = static_cast<double>(missed);
  zelkbench::keepFigure("fader road median_us", median);
  zelkbench::keepFigure("fader road p99_us", p99);
}
BENCHMARK(BM_VirtualFaderToWordImage)->UseManualTime()->Iterations(zelkbench::count(20000));

void BM_KnobTick(benchmark::State& state) {
  const tables::OwnedTables shipped = shippedTables();
  const tables::Table& gain = *shipped->getTable("Gain");
  AttributesImpl<0> knob;
  AttributesImpl<1> parameter;
  zelk::Attribute& ticks = knob.add("Value", std::int32_t{0});
  zelk::Attribute& target = parameter.add("AudioValue", -20.0);
  const auto link = maplogic::createKnobLink(gain, {{-90, -40, 0.25}, {-40, 15, 1}}, ticks, target);
  std::int32_t direction = 1;
  const auto began = Clock::now();
  for (auto _ : state) {
    ticks.setValue(direction);
    direction = -direction;
  }
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - began).count() /
                    static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  benchmark::DoNotOptimize(target.getValueAsDouble());
  state.counters["tick_ns"] = ns;
  zelkbench::keepFigure("knob tick ns", ns);
}
BENCHMARK(BM_KnobTick)->Iterations(zelkbench::count(1000000));

// Ke7k with the plug-ins map logic names and the ones that fill their trees,
// shared by the cases below: the start measured on it, then map logic
// started on it for the dynamic links' figures.
zelkbench::ScratchHost& ke7kHost() { return zelkbench::sharedHost("maplogic-bench", L"Ke7k", zelkbench::kDeskModules); }

void BM_StartOnKe7k(benchmark::State& state) {
  zelkhost::InProcessHost& host = ke7kHost().host();
  zelk::Plugin* plugin = nullptr;
  GetPlugin(&plugin);
  auto* mapLogic = dynamic_cast<maplogic::ZelkMapLogic*>(plugin);
  std::vector<double> cpu;
  std::size_t links = 0;
  for (auto _ : state) {
    const double before = zelkbench::processCpuMs();
    const auto began = Clock::now();
    const bool started = mapLogic->start(host.plugins());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
    cpu.push_back(zelkbench::processCpuMs() - before);
    if (!started) {
      state.SkipWithError("MapLogic did not start");
      break;
    }
    const maplogic::MapLogic& service = mapLogic->mapLogic();
    links = service.stripMappings()->linkTable().size() + service.effectMappings()->linkTable().size() +
            service.bayMappings()->linkMap().size();
    mapLogic->stop();
  }
  plugin->release();
  if (cpu.empty()) return;
  std::sort(cpu.begin(), cpu.end());
  state.counters["cpu_ms_median"] = cpu[cpu.size() / 2];
  state.counters["links"] = static_cast<double>(links);
  zelkbench::keepFigure("start on Ke7k cpu_ms", cpu[cpu.size() / 2]);
}
BENCHMARK(BM_StartOnKe7k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(zelkbench::count(5));

// Map logic started on the Ke7k above, for the dynamic links' figures.
zelkbench::StartedPlugin<maplogic::ZelkMapLogic>& startedKe7k() {
  static zelkbench::StartedPlugin<maplogic::ZelkMapLogic> started(ke7kHost());
  return started;
}

double keepMedian(std::vector<double>& samples, const std::string& name) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const double median = samples[samples.size() / 2];
  zelkbench::keepFigure(name, median);
  return median;
}

void BM_DestinationArrayRetarget(benchmark::State& state) {
  auto& ke7k = startedKe7k();
  zelk::Attribute* destination = ke7k.started() ? ke7k.attribute(
                                                      "VirtualDesk\\Strips\\1\\Buttons\\Tactronix Button "
                                                      "1\\Attributes\\Destination")
                                                : nullptr;
  if (destination == nullptr) {
    state.SkipWithError("no started map logic with input 1's first touch-screen key");
    return;
  }
  const zelk::StringArray names[2] = {
      {L"Mute", L"EQ On/Off", L"Compressor On/Off", L"Limiter On/Off", L"Insert On/Off"},
      {L"Delay On/Off", L"Gate On/Off", L"Phase", L"48V", L"Pan On/Off"}};
  const zelk::StringArray before = destination->getValueAsStringArray();
  std::vector<double> samples;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto begin = Clock::now();
    destination->setValue(names[i++ % 2]);
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    samples.push_back(microseconds(end - begin));
  }
  destination->setValue(before);
  state.counters["median_us"] = keepMedian(samples, "destination array retarget median_us");
}
BENCHMARK(BM_DestinationArrayRetarget)->UseManualTime()->Iterations(zelkbench::count(20000));

void BM_DynamicFaderElement(benchmark::State& state) {
  auto& ke7k = startedKe7k();
  mixer::Mixer* mixer = ke7k.started() ? mixer::findMixer(ke7k.plugins()) : nullptr;
  if (mixer == nullptr) {
    state.SkipWithError("no started map logic");
    return;
  }
  AttributesImpl<0> fader;
  zelk::Attribute& value = fader.add("Value", zelk::LongArray(5, 0));
  zelk::Attribute& destination = fader.add("Destination", zelk::StringArray(5));
  mixer::Channel& input = mixer->channels().find("1");
  const auto link = maplogic::createDynamicFaderLink(ke7k.plugin().mapLogic(), value, destination, input);
  destination.setValueAt(0, std::wstring(L"Level"));
  zelk::Attribute& level =
      input.functions().find("Fader").parameters().find("Level").getAttributes().find("AudioValue");
  const tables::OwnedTables shipped = shippedTables();
  const auto top = static_cast<std::size_t>(shipped->getTable("Gain")->getMaxIndex());
  std::vector<double> samples;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto position = static_cast<std::int32_t>((i++ * 37) % top) + 1;
    const auto begin = Clock::now();
    value.setValueAt(0, position);
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    samples.push_back(microseconds(end - begin));
  }
  benchmark::DoNotOptimize(level.getValueAsDouble());
  state.counters["median_us"] = keepMedian(samples, "dynamic fader element median_us");
  state.counters["level"] = level.getValueAsDouble();
}
BENCHMARK(BM_DynamicFaderElement)->UseManualTime()->Iterations(zelkbench::count(20000));

// The figures against what they are held to (below 1: within it).
const std::vector<zelkbench::Limit> kLimits = {{"fader road median_us", 3.0},
                                               {"fader road p99_us", 20.0},
                                               {"knob tick ns", 1000.0},
                                               {"start on Ke7k cpu_ms", 150.0},
                                               {"destination array retarget median_us", 20.0},
                                               {"dynamic fader element median_us", 3.0}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
}
