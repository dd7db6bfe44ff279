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
#include <string>
#include <utility>
#include <vector>

#include "io/IO.h"
#include "patch/Patch.h"
#include "patch_bench_host.h"
#include "zelk/Attribute.h"
#include "zelk/AttributeImpl.h"
#include "zelk/CollectionImpl.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

using Clock = std::chrono::steady_clock;

using patchbench::kNeeds;

// The Ke7k with the plug-ins Patch needs, shared by its start and its
// connections.
zelkbench::ScratchHost& ke7k() { return zelkbench::sharedHost("patch-bench-ke7k", L"Ke7k", kNeeds); }

void BM_StartKe7k(benchmark::State& state) {
  zelkhost::InProcessHost& host = ke7k().host();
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
}
BENCHMARK(BM_StartKe7k)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(10));

// The microphone cards a case put in, slot after slot, taken out at its end.
struct MicrophoneCards {
  explicit MicrophoneCards(io::IO& io) : io(io) {}
  ~MicrophoneCards() {
    for (std::int32_t card = 0; card < count; ++card)
      io.removeCard("HQ MIC", card / 12, card % 12);
  }
  io::IO& io;
  std::int32_t count = 0;
};

// Every input channel's "Input1" connected to a port of its own: microphone
// cards of eight ports in the local slots, then in the stage boxes, taken out
// again when the plug-in has stopped.
void connectInputs(benchmark::State& state, zelkbench::ScratchHost& host, std::size_t inputs, const char* kept) {
  io::IO& io = *io::findIO(host.plugins());
  MicrophoneCards cards(io);
  zelkbench::StartedPlugin<patch::ZelkPatch> plugin(host);
  patch::Patch& root = plugin.plugin().patch();
  AttributesImpl<1> ids;
  std::vector<zelk::ItemReference> ports;
  for (std::int32_t card = 0; ports.size() < inputs; ++card) {
    std::vector<zelk::Attribute*> channels;
    for (std::int32_t i = 0; i < 8; ++i)
      channels.push_back(&ids.add("Core Id", card * 8 + i));
    io::IOCard* made = io.addCard("HQ MIC", card / 12, card % 12, channels, {}, {}, 0, false);
    if (made == nullptr) break;
    cards.count = card + 1;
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
}

void BM_ConnectInputsKe7k(benchmark::State& state) { connectInputs(state, ke7k(), 128, "Ke7k connect ms"); }
BENCHMARK(BM_ConnectInputsKe7k)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(50));

void BM_ConnectInputsKe1(benchmark::State& state) {
  connectInputs(state, zelkbench::sharedHost("patch-bench-ke1", L"Ke1", kNeeds), 64, "Ke1 connect ms");
}
BENCHMARK(BM_ConnectInputsKe1)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(50));

// The figures against what they are held to (below 1: within it); a
// connection on the Ke7k may take half as long again as one on the Ke1.
const std::vector<zelkbench::Limit> kLimits = {{"start ms", 150.0}, {"Ke7k connect ms", 20.0}};
const std::vector<zelkbench::Ratio> kRatios = {
    {"Ke7k connect ms per connection us", "Ke1 connect ms per connection us", 1.5}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, kRatios, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
}
