// The plug-in "Patch" over the built program folder (ZELK_OUT_DIR, by default
// the out/ folder of this build tree), the plug-ins it needs started untimed:
// - its start on the Ke7k (console patches, default patch, pools, inserts),
//   each run on a new root;
// - "Input1" of every input channel connected to its own microphone port
//   (128 on the Ke7k, 64 on the Ke1): each connection moves the channel's
//   value, connected info and five control links; disconnected untimed; the
//   best of the runs is kept.
// At the end each figure against what it is held to: 150 ms for a start,
// 20 ms for the Ke7k's 128 connections, and the Ke7k's time per connection
// against 1.5 times the Ke1's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "io/IO.h"
#include "patch/Patch.h"
#include "patch_bench_host.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/AttributeImpl.h"
#include "zelk/CollectionImpl.h"
#include "zelkbench/Ratios.h"
#include "zelkhost/InProcessHost.h"

extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace {

using Clock = std::chrono::steady_clock;

using patchbench::kNeeds;
using patchbench::outFolder;

std::filesystem::path scratch(const char* what) { return patchbench::scratch("patch-bench-", what); }

void BM_StartKe7k(benchmark::State& state) {
  zelkhost::InProcessHost host(plat::fromUtf8(outFolder()), L"Ke7k", scratch("start"), kNeeds);
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    zelk::Plugin* plugin = nullptr;
    GetPlugin(&plugin);
    state.ResumeTiming();
    const Clock::time_point began = Clock::now();
    plugin->start(host.plugins());
    total += std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    state.PauseTiming();
    plugin->stop();
    plugin->release();
    state.ResumeTiming();
  }
  if (state.iterations() > 0) zelkbench::keepFigure("start ms", total / static_cast<double>(state.iterations()));
  host.stop();
}
BENCHMARK(BM_StartKe7k)->Unit(benchmark::kMillisecond)->Iterations(10);

// Every input channel's "Input1" connected to a port of its own: microphone
// cards of eight ports in the local slots, then in the stage boxes.
void connectInputs(benchmark::State& state, const wchar_t* model, std::size_t inputs, const char* kept) {
  zelkhost::InProcessHost host(plat::fromUtf8(outFolder()), model, scratch("connect"), kNeeds);
  zelk::Plugin* plugin = nullptr;
  GetPlugin(&plugin);
  plugin->start(host.plugins());
  patch::Patch& root = dynamic_cast<patch::ZelkPatch&>(*plugin).patch();
  io::IO& io = *io::findIO(host.plugins());
  AttributesImpl<1> ids;
  std::vector<zelk::ItemReference> ports;
  for (std::int32_t card = 0; ports.size() < inputs; ++card) {
    std::vector<zelk::Attribute*> channels;
    for (std::int32_t i = 0; i < 8; ++i)
      channels.push_back(&ids.add("Core Id", card * 8 + i));
    io::IOCard* made = io.addCard("HQ MIC", card / 12, card % 12, channels, {}, {}, 0, false);
    if (made == nullptr) break;
    for (std::size_t p = 0; p < made->ports().getCount() && ports.size() < inputs; ++p) {
      io::IOPort& port = made->ports().getAt(p);
      const std::string type = port.getName().find(":LOC") != std::string::npos ? "Input Local" : "Input StageBox";
      ports.push_back(
          static_cast<const zelk::GenericItem&>(root.patchPointTypes().get(type).patchPoints().get(port.getName()))
              .getReference());
    }
  }
  patch::PatchPoints& targets = root.patchPointTypes().get("Input1").patchPoints();
  if (ports.size() < inputs || targets.size() < inputs) {
    state.SkipWithError("too few ports or inputs");
    plugin->stop();
    plugin->release();
    host.stop();
    return;
  }
  // The best run: the machine's other load only ever adds to a run.
  double best = 0;
  for (auto _ : state) {
    const Clock::time_point began = Clock::now();
    for (std::size_t i = 0; i < inputs; ++i)
      targets.get(std::to_string(i + 1)).connect(ports[i]);
    const double run = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    best = best == 0 || run < best ? run : best;
    state.PauseTiming();
    for (std::size_t i = 0; i < inputs; ++i)
      targets.get(std::to_string(i + 1)).disconnect();
    state.ResumeTiming();
  }
  if (state.iterations() > 0) {
    const double all = best;
    zelkbench::keepFigure(kept, all);
    zelkbench::keepFigure(std::string(kept) + " per connection us", all * 1000.0 / static_cast<double>(inputs));
  }
  plugin->stop();
  plugin->release();
  host.stop();
}

void BM_ConnectInputsKe7k(benchmark::State& state) { connectInputs(state, L"Ke7k", 128, "Ke7k connect ms"); }
BENCHMARK(BM_ConnectInputsKe7k)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ConnectInputsKe1(benchmark::State& state) { connectInputs(state, L"Ke1", 64, "Ke1 connect ms"); }
BENCHMARK(BM_ConnectInputsKe1)->Unit(benchmark::kMillisecond)->Iterations(50);

// The figures against what they are held to (below 1: within it); a
// connection on the Ke7k may take half as long again as one on the Ke1.
const std::vector<zelkbench::Limit> kLimits = {{"start ms", 150.0}, {"Ke7k connect ms", 20.0}};
const std::vector<zelkbench::Ratio> kRatios = {
    {"Ke7k connect ms per connection us", "Ke1 connect ms per connection us", 1.5}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, kRatios, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
}
