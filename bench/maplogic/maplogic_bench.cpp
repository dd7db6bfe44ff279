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
//   untimed.
// The ratios to these figures are printed at the end (below 1: within them).

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "maplogic/MapLogic.h"
#include "maplogic/MapLogicService.h"
#include "platform/text.h"
#include "zelk_test_env.h"
#include "zelkbench/FaderRoad.h"
#include "zelkbench/Smoke.h"
#include "zelkhost/InProcessHost.h"

extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::map<std::string, double> gKept;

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
  gKept["fader road median_us"] = median;
  gKept["fader road p99_us"] = p99;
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
  gKept["knob tick ns"] = ns;
}
BENCHMARK(BM_KnobTick)->Iterations(zelkbench::count(1000000));

double processCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Ke7k with the plug-ins map logic names and the ones that fill their trees.
void BM_StartOnKe7k(benchmark::State& state) {
  const fs::path appData = fs::temp_directory_path() / ("maplogic-bench-" + std::to_string(getpid()));
  zelkhost::InProcessHost host(
      plat::fromUtf8(outFolder()), L"Ke7k", appData,
      std::vector<std::wstring>{L"ZelkXml.so", L"ZelkMessageLog.so", L"ZelkEvents.so", L"ZelkStatus.so",
                                L"ZelkTables.so", L"ZelkMixer.so", L"ZelkVirtualDesk.so", L"ZelkPhysicalDesk.so",
                                L"ZelkTreeFactory.so", L"ZelkBusAssign.so", L"ZelkRizeDuzuvu.so"});
  zelk::Plugin* plugin = nullptr;
  GetPlugin(&plugin);
  auto* mapLogic = dynamic_cast<maplogic::ZelkMapLogic*>(plugin);
  std::vector<double> cpu;
  std::size_t links = 0;
  for (auto _ : state) {
    const double before = processCpuMs();
    const auto began = Clock::now();
    const bool started = mapLogic->start(host.plugins());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
    cpu.push_back(processCpuMs() - before);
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
  host.stop();
  std::error_code ignored;
  fs::remove_all(appData, ignored);
  if (cpu.empty()) return;
  std::sort(cpu.begin(), cpu.end());
  state.counters["cpu_ms_median"] = cpu[cpu.size() / 2];
  state.counters["links"] = static_cast<double>(links);
  gKept["start on Ke7k cpu_ms"] = cpu[cpu.size() / 2];
}
BENCHMARK(BM_StartOnKe7k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(zelkbench::count(5));

void printRatios() {
  const std::vector<std::pair<std::string, double>> anchors = {{"fader road median_us", 3.0},
                                                               {"fader road p99_us", 20.0},
                                                               {"knob tick ns", 1000.0},
                                                               {"start on Ke7k cpu_ms", 150.0}};
  for (const auto& [name, limit] : anchors) {
    const auto kept = gKept.find(name);
    if (kept != gKept.end()) std::printf("ratio %s / %g = %.2f\n", name.c_str(), limit, kept->second / limit);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  printRatios();
  benchmark::Shutdown();
  return 0;
}
