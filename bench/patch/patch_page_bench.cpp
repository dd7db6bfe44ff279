// The patch pages of five bays over the plug-in's root on a Ke7k (the
// plug-ins it needs started untimed from the built program folder,
// ZELK_OUT_DIR), with the screens' double:
// - an I/O card arriving in a stage box while the five pages list the
//   stage-box inputs (136 ports before the card, 144 after): the card's
//   points made and every page's list rebuilt;
// - a show load's pattern: "IsLoading" 1, 500 targets (the inputs' "Input1",
//   "Input2", "Insert Return", then keys) connected to local ports
//   while the five pages list those ports, "IsLoading" 0; against the same
//   pattern with no page open.
// At the end each figure against what it is held to: 10 ms for the card's
// arrival, 100 ms for the show load. The best of the runs is kept.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ConfigPatch.h"
#include "PatchImpl.h"
#include "io/IO.h"
#include "mixer/Mixer.h"
#include "patch_bench_host.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/AttributeImpl.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"
#include "zelktest/graphical_ui_double.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPages = 5;

using patchbench::kNeeds;

double since(Clock::time_point began) {
  return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

// A started Ke7k with the root, five bays and (when asked) a patch page on
// each, every page editing "Input1" of its own input with the given menu.
class Pages {
 public:
  explicit Pages(const char* what) : host_(std::string("patch-page-bench-") + what, L"Ke7k", kNeeds), screens_(kPages) {
    patch::PatchImpl::instance().start(host_.plugins());
    root_ = &patch::PatchImpl::instance();
    desk_ = virtualdesk::findVirtualDesk(host_.plugins());
    io_ = io::findIO(host_.plugins());
    treefactory::TreeFactory* factory = treefactory::findTreeFactory(host_.plugins());
    for (int i = 0; i < kPages; ++i)
      factory->createVirtualBay(L"Rovudivado " + std::to_wstring(i + 1), L"Rovudivado");
  }
  ~Pages() {
    pages_.clear();
    if (patch::PatchImpl* root = patch::PatchImpl::existing()) root->stop();
    host_.host().stop();
  }

  void open(std::int32_t menu) {
    mixer::Mixer& mixer = *mixer::findMixer(host_.plugins());
    for (int i = 0; i < kPages; ++i) {
      virtualdesk::Bay& bay = desk_->bays().find("Rovudivado " + std::to_string(i + 1));
      pages_.push_back(std::make_unique<patch::ConfigPatch>(*root_->pools(), root_->patchPointTypes(),
                                                            root_->consolePatches(), mixer.channels(), bay,
                                                            screens_.bays().getAt(i), "Ke7k", host_.plugins()));
      screens_.screenAttribute(i, "Patch", "Current Menu").setValue(menu);
      bay.getAttributes().find("CurrentPatchMode").setValue(std::wstring(L"Input1"));
      bay.getAttributes()
          .find("SelectedVirtualStrip")
          .setValue(static_cast<const zelk::GenericItem&>(mixer.channels().find(std::to_string(i + 1))).getReference());
    }
  }
  std::size_t listed(int page) {
    return screens_.screenAttribute(page, "Patch", "Patch Names").getValueAsStringArray().size();
  }

  // A microphone card of eight ports; false when the slot cannot take it.
  bool addCard(std::int32_t module, std::int32_t slot) {
    std::vector<zelk::Attribute*> channels;
    for (std::int32_t i = 0; i < 8; ++i)
      channels.push_back(&ids_.add("Core Id", std::int32_t{module * 100 + slot * 8 + i}));
    return io_->addCard("HQ MIC", module, slot, channels, {}, {}, 0, false) != nullptr;
  }

  zelkbench::ScratchHost host_;
  zelktest::GraphicalUIDouble screens_;
  AttributesImpl<1> ids_;
  patch::PatchImpl* root_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  io::IO* io_ = nullptr;
  std::vector<std::unique_ptr<patch::ConfigPatch>> pages_;
};

void BM_CardArrivalFivePages(benchmark::State& state) {
  Pages pages("card");
  // Stage box 1 full, stage box 2 with five cards: 136 ports.
  for (std::int32_t slot = 0; slot < 12; ++slot)
    pages.addCard(1, slot);
  for (std::int32_t slot = 0; slot < 5; ++slot)
    pages.addCard(2, slot);
  pages.open(1);
  if (pages.listed(0) == 0) {
    state.SkipWithError("the pages list no stage-box port");
    return;
  }
  double best = 0;
  for (auto _ : state) {
    const Clock::time_point began = Clock::now();
    const bool added = pages.addCard(2, 5);
    for (const auto& page : pages.pages_)
      page->refresh();
    const double run = since(began);
    best = best == 0 || run < best ? run : best;
    state.PauseTiming();
    for (const auto& page : pages.pages_)
      page->releaseSlots();
    pages.io_->removeCard("HQ MIC", 2, 5);
    for (const auto& page : pages.pages_)
      page->refresh();
    state.ResumeTiming();
    if (!added) {
      state.SkipWithError("the card was not added");
      break;
    }
  }
  if (state.iterations() > 0) zelkbench::keepFigure("card arrival ms", best);
}
BENCHMARK(BM_CardArrivalFivePages)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(30));

// The show load's connections with the pages open (or none): the best run.
void showLoad(benchmark::State& state, bool withPages, const char* kept) {
  Pages pages("load");
  for (std::int32_t slot = 0; slot < 12; ++slot)
    pages.addCard(0, slot);
  if (withPages) pages.open(0);
  patch::PatchPointTypes& types = pages.root_->patchPointTypes();
  std::vector<zelk::ItemReference> ports;
  {
    std::unique_ptr<zelk::DynamicCollectionIterator<patch::PatchPoint>> walk(
        types.get("Input Local").patchPoints().iterator());
    for (; !walk->atEnd(); walk->next()) {
      if (walk->current()->isBound())
        ports.push_back(static_cast<const zelk::GenericItem&>(*walk->current()).getReference());
    }
  }
  std::vector<patch::PatchPoint*> targets;
  for (const char* type : {"Input1", "Input2", "Insert Return", "Dynamics Key", "Compressor Key"}) {
    std::unique_ptr<zelk::DynamicCollectionIterator<patch::PatchPoint>> walk(types.get(type).patchPoints().iterator());
    for (; !walk->atEnd() && targets.size() < 500; walk->next())
      targets.push_back(walk->current());
  }
  zelk::Attribute* loading =
      pages.host_.attribute("Status\\Categories\\Show\\Parameters\\Current Show\\Attributes\\IsLoading");
  if (ports.empty() || targets.size() < 500 || loading == nullptr) {
    state.SkipWithError(
        ("too few ports or targets: " + std::to_string(ports.size()) + " " + std::to_string(targets.size())).c_str());
    return;
  }
  double best = 0;
  for (auto _ : state) {
    const Clock::time_point began = Clock::now();
    loading->setValue(std::int32_t{1});
    for (std::size_t i = 0; i < targets.size(); ++i)
      targets[i]->connect(ports[i % ports.size()]);
    loading->setValue(std::int32_t{0});
    const double run = since(began);
    best = best == 0 || run < best ? run : best;
    state.PauseTiming();
    for (patch::PatchPoint* target : targets)
      target->disconnect();
    state.ResumeTiming();
  }
  if (state.iterations() > 0) zelkbench::keepFigure(kept, best);
}

void BM_ShowLoadFivePages(benchmark::State& state) { showLoad(state, true, "show load ms"); }
BENCHMARK(BM_ShowLoadFivePages)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

void BM_ShowLoadNoPage(benchmark::State& state) { showLoad(state, false, "show load without pages ms"); }
BENCHMARK(BM_ShowLoadNoPage)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

const std::vector<zelkbench::Limit> kLimits = {{"card arrival ms", 10.0}, {"show load ms", 100.0}};
// What the open pages add to a show load, reported only.
const std::vector<zelkbench::Ratio> kRatios = {{"show load ms", "show load without pages ms", 0}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, kRatios, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
}
