// Channel grouping's figures on Ke7k, the plug-in started over the trees the
// tree factory filled from the shipped configuration (with Selection):
// - a fader move on a ganged input: 16 inputs ganged, each linked with its
//   right neighbour, and the move carried through the "Gain" table to the
//   other 15 members and all 16 partners, held to 50 µs;
// - a show load's pattern: 64 input pairs linked (and unlinked again outside
//   the timing), held to 20 ms.
// Each case reports its ratio to its figure (below 1: within it), in CPU
// time.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "channelgrouping/ChannelGrouping.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "selection/Selection.h"
#include "tables/Tables.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/Smoke.h"
#include "zelkhost/InProcessHost.h"

extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace {

namespace fs = std::filesystem;

const std::vector<zelkbench::Limit> kLimits = {{"BM_GangedFaderMove", 50e-6}, {"BM_LinkInputPairs", 20e-3}};

// Ke7k with Selection and ChannelGrouping started on it, for the life of the
// program.
class Ke7k {
 public:
  Ke7k()
      : appData_(fs::temp_directory_path() / ("channelgrouping-bench-" + std::to_string(getpid()))),
        host_(
            plat::fromUtf8(zelktest::declared("ZELK_OUT_DIR")), L"Ke7k", appData_,
            std::vector<std::wstring>{L"ZelkXml.so", L"ZelkMessageLog.so", L"ZelkEvents.so", L"ZelkStatus.so",
                                      L"ZelkTables.so", L"ZelkMixer.so", L"ZelkVirtualDesk.so", L"ZelkPhysicalDesk.so",
                                      L"ZelkTreeFactory.so", L"ZelkRizeDuzuvu.so", L"ZelkSelection.so"}) {
    GetPlugin(&plugin_);
    auto* plugin = dynamic_cast<channelgrouping::ZelkChannelGrouping*>(plugin_);
    started_ = plugin != nullptr && plugin->start(host_.plugins());
    if (!started_) return;
    grouping = plugin->channelGrouping();
    mixer = mixer::findMixer(host_.plugins());
    selection = selection::findSelection(host_.plugins());
    tables::Tables* tables = tables::findTables(host_.plugins());
    gain = tables != nullptr ? tables->getTable("Gain") : nullptr;
    gangStatus = host_.getAttribute("Status\\Categories\\Setup\\Parameters\\Gang\\Attributes\\Value");
  }
  ~Ke7k() {
    if (plugin_ != nullptr) {
      plugin_->stop();
      plugin_->release();
    }
    host_.stop();
    std::error_code ignored;
    fs::remove_all(appData_, ignored);
  }
  bool ready() const {
    return started_ && grouping != nullptr && mixer != nullptr && selection != nullptr && gain != nullptr &&
           gangStatus != nullptr && mixer->channels().getCount() > 128;
  }
  mixer::Channel& input(int number) { return mixer->channels().find(std::to_string(number)); }
  // A tap on the input's select key, as the surface gives it.
  void tapSelect(int number) {
    zelk::Attribute* key =
        host_.getAttribute("VirtualDesk\\Strips\\" + std::to_string(number) + "\\Buttons\\Select\\Attributes\\Value");
    if (key == nullptr) return;
    key->setValue(std::int32_t{1});
    key->setValue(std::int32_t{0});
  }
  static zelk::Attribute& level(mixer::Channel& channel) {
    return channel.functions().find("Fader").parameters().find("Level").getAttributes().find("Value");
  }

  channelgrouping::ChannelGrouping* grouping = nullptr;
  mixer::Mixer* mixer = nullptr;
  selection::Selection* selection = nullptr;
  const tables::Table* gain = nullptr;
  zelk::Attribute* gangStatus = nullptr;

 private:
  fs::path appData_;
  zelkhost::InProcessHost host_;
  zelk::Plugin* plugin_ = nullptr;
  bool started_ = false;
};

Ke7k& ke7k() {
  static Ke7k console;
  return console;
}

void BM_GangedFaderMove(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("ChannelGrouping did not start on Ke7k");
    return;
  }
  // Inputs 1, 3, ..., 31 ganged, each linked with the input after it.
  console.gangStatus->setValue(std::int32_t{1});
  console.selection->activate(L"Gang");
  for (int n = 1; n <= 31; n += 2) {
    console.grouping->attach(console.input(n), console.input(n + 1));
    console.tapSelect(n);
  }
  if (!console.grouping->isGanged(console.input(1))) {
    state.SkipWithError("the gang did not form");
    return;
  }
  mixer::Channel& moved = console.input(1);
  const double start = Ke7k::level(console.input(32)).getValueAsDouble();
  double step = 1;
  for (auto _ : state) {
    double delta = step;
    console.grouping->changeLinkedBy(moved, delta, *console.gain, "Fader", "Level", "Value");
    step = -step;
  }
  if (Ke7k::level(console.input(32)).getValueAsDouble() == start && state.iterations() % 2 == 1) {
    state.SkipWithError("the last partner did not move");
  }
  console.selection->deactivate();
  for (int n = 1; n <= 31; n += 2)
    console.grouping->unlink(console.input(n), console.input(n + 1));
}
BENCHMARK(BM_GangedFaderMove)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(5000));

void BM_LinkInputPairs(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("ChannelGrouping did not start on Ke7k");
    return;
  }
  for (auto _ : state) {
    for (int n = 1; n <= 127; n += 2)
      console.grouping->linkPair(console.input(n), console.input(n + 1), false);
    state.PauseTiming();
    if (!console.grouping->isLinked(console.input(128))) state.SkipWithError("a pair was not linked");
    for (int n = 1; n <= 127; n += 2)
      console.grouping->unlink(console.input(n), console.input(n + 1));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LinkInputPairs)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(50));

}  // namespace

int main(int argc, char** argv) {
  // CPU time: the machine's other work would stretch wall time.
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kCpu, zelkbench::Pick::kMedian, kLimits);
}
