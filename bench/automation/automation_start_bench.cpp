// The start of the plug-in "Automation" (this program's own code) on the
// largest shipped model (Ke7k), over the built program folder with every
// other plug-in started untimed as a console starts them: the description
// file read through the XML service, the six trees built from the other
// plug-ins' items, every automated attribute entered into both tables of its
// tree. Each start is on a new object after the last one stopped.
// - Start: the CPU time of the process over one start (the item store's
//   helper that readies its pages included); the first start's is the
//   figure held to 300 ms, the main thread's share of it and the mean of the
//   later starts are reported beside it. Anchor: LoadDescription,
//   the XML service's own load of the same file (the floor of any start).
// - Reported: the file's bytes, the automated attributes of each tree, and
//   the bytes a started tree holds per automated attribute, mapped blocks and
//   the item store's slabs counted (held to 150 B).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "automation/Automation.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/ZelkXml.h"
#include "zelk/Plugin.h"
#include "zelk_test_env.h"
#include "zelkbench/ProcessUsage.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

constexpr wchar_t kModel[] = L"Ke7k";

// Every module of the program folder but this program's own plug-in (Logic,
// which needs it, stays unstarted).
zelkbench::ScratchHost& host() {
  return zelkbench::sharedHost("automation-start-bench", kModel, zelkbench::programModules(L"ZelkAutomation.so"));
}

using zelkbench::processCpuMs;

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The description as the plug-in names it; the XML service reads the
// model's own file for it.
std::wstring descriptionPath(zelk::Plugins& plugins) {
  return plugins.getValue(L"MainDirectory") + L"\\system\\automation\\AutomationDescription.xml";
}

struct Counted {
  std::size_t items = 0;
  std::size_t attributes = 0;
};

void count(const automation::DynamicAutomationItems& items, Counted& counted) {
  std::unique_ptr<zelk::DynamicCollectionConstIterator<automation::DynamicAutomationItem>> it(items.iterator());
  for (; !it->atEnd(); it->next()) {
    ++counted.items;
    counted.attributes += it->current()->automatedAttributes().size();
    count(it->current()->dynamicItems(), counted);
  }
}

void count(const automation::AutomationItems& items, Counted& counted) {
  for (std::size_t i = 0; i < items.getCount(); ++i) {
    const automation::AutomationItem& item = items.getAt(i);
    ++counted.items;
    counted.attributes += item.automatedAttributes().size();
    count(item.items(), counted);
    count(item.dynamicItems(), counted);
  }
}

void BM_Start(benchmark::State& state) {
  zelk::Plugins& plugins = host().plugins();
  double first = 0;
  double later = 0;
  std::size_t starts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    zelk::Plugin* plugin = nullptr;
    GetPlugin(&plugin);
    const double heapBefore = zelkbench::heldBytes();
    state.ResumeTiming();
    const double began = processCpuMs();
    const double threadBegan = threadCpuMs();
    const bool started = plugin->start(plugins);
    const double threadSpent = threadCpuMs() - threadBegan;
    const double spent = processCpuMs() - began;
    state.PauseTiming();
    if (!started) {
      state.SkipWithError("Automation did not start");
    } else if (starts++ == 0) {
      first = spent;
      zelkbench::keepFigure("first start main thread cpu ms", threadSpent);
      const double heap = zelkbench::heldBytes() - heapBefore;
      const automation::AutomationTrees& trees =
          dynamic_cast<automation::ZelkAutomation&>(*plugin).automation().trees();
      std::size_t attributes = 0;
      for (std::size_t t = 0; t < trees.getCount(); ++t) {
        Counted counted;
        const automation::AutomationGroups& groups = trees.getAt(t).groups();
        for (std::size_t g = 0; g < groups.getCount(); ++g) {
          count(groups.getAt(g).items(), counted);
          count(groups.getAt(g).dynamicItems(), counted);
        }
        attributes += counted.attributes;
        std::printf("tree %s: %zu groups, %zu items, %zu automated attributes\n", trees.getAt(t).getName().c_str(),
                    groups.getCount(), counted.items, counted.attributes);
      }
      zelkbench::keepFigure("automated attributes", static_cast<double>(attributes));
      if (attributes > 0) {
        zelkbench::keepFigure("heap B per automated attribute", heap / static_cast<double>(attributes));
      }
    } else {
      later += spent;
    }
    plugin->stop();
    plugin->release();
    state.ResumeTiming();
  }
  zelkbench::keepFigure("first start cpu ms", first);
  if (starts > 1) zelkbench::keepFigure("later start cpu ms", later / static_cast<double>(starts - 1));
}
BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(5));

// The file read alone: the XML service's load of the description, the
// document released.
void BM_LoadDescription(benchmark::State& state) {
  zelk::Plugins& plugins = host().plugins();
  xml::Xml* xml = xml::findXml(plugins);
  if (xml == nullptr) {
    state.SkipWithError("the XML service did not start");
    return;
  }
  const std::wstring path = descriptionPath(plugins);
  double total = 0;
  for (auto _ : state) {
    const double began = processCpuMs();
    std::unique_ptr<xml::Document> document = xml->createDocument();
    document->load(path);
    document.reset();
    total += processCpuMs() - began;
  }
  if (state.iterations() > 0)
    zelkbench::keepFigure("description load cpu ms", total / static_cast<double>(state.iterations()));
  const std::filesystem::path file = std::filesystem::path(zelktest::declared("ZELK_OUT_DIR")) / "system" /
                                     "automation" / ("AutomationDescription_" + plat::toUtf8(kModel) + ".xml");
  std::error_code error;
  const auto bytes = std::filesystem::file_size(file, error);
  if (!error) zelkbench::keepFigure("description file bytes", static_cast<double>(bytes));
}
BENCHMARK(BM_LoadDescription)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(5));

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(
      argc, argv, {{"first start cpu ms", "description load cpu ms"}}, zelkbench::Clock::kCpu, zelkbench::Pick::kMedian,
      {{"first start cpu ms", 300},
       {"first start main thread cpu ms", 300},
       {"later start cpu ms", 300},
       {"heap B per automated attribute", 150}},
      [] {
        std::printf("description file bytes %.0f, automated attributes %.0f\n",
                    zelkbench::keptFigure("description file bytes"), zelkbench::keptFigure("automated attributes"));
      });
}
