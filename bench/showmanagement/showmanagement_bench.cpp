// The show lists on the largest shipped model (Ke7k), every plug-in of the
// program folder started, so every listener of the list attributes a
// console starts hears each refresh.
//
// BM_LocalRefresh: the data folder's 200 shows listed, sorted by time,
// shown and published (held to 20 ms). BM_UsbRefresh: 300 shows on a stick
// of the fake machine (held to 30 ms). Their floors list the same folders
// and read each show file's time with plat::fs alone; the target is at most
// 1.5 times the floor. BM_PollTick: one tick of the USB poll with the stick
// and its shows unchanged (held to 1 ms).
//
// BM_MenuStart: the show menu built and taken down as the plug-in's start
// and stop do (held to 20 ms). BM_LabelsExport and BM_LabelsImport: the
// channel-labels file of all of the Ke7k's channels written to the stick
// and read back (each held to 20 ms). BM_ShowExport: a show of 100
// snapshots exported to the stick through the Files worker, against its
// floor, a plain recursive copy of the same files (at most 1.3 times it).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/fs.h"
#include "platform/text.h"
#include "showmanagement/ExtShowListMaintainer.h"
#include "showmanagement/LocalShowListMaintainer.h"
#include "showmanagement/ShowList.h"
#include "showmanagement/ShowManagementImpl.h"
#include "staticautomation/StaticAutomation.h"
#include "xml/ZelkXml.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"
#include "zelktest/fake_volumes.h"
#include "zelktest/files_drain.h"

namespace {

namespace sm = showmanagement;
namespace stdfs = std::filesystem;

constexpr int kLocalShows = 200;
constexpr int kStickShows = 300;
constexpr int kSnapshots = 100;

void writeShows(const stdfs::path& root, int count) {
  for (int i = 0; i < count; ++i) {
    const stdfs::path folder = root / ("Show " + std::to_string(i));
    stdfs::create_directories(folder / "Snapshots");
    for (const char* file :
         {"Show.snp_v3", "Show.snp", "Ke7k.snp_v3", "CueList.snp_v3", "StartSnapshot.snp_v3", "IOCards.xml"}) {
      std::ofstream(folder / file) << "level";
    }
  }
}

// The machine with one stick, made before the host so its Files service reads it.
zelktest::FakeVolumes& machine() {
  static zelktest::FakeVolumes made;
  return made;
}

class Lists {
 public:
  Lists()
      : stick_(machine().plugNew("stick", {.label = "BENCH"})),
        host_(zelkbench::sharedHost("showmanagement-bench", L"Ke7k", zelkbench::programModules())),
        neighbours_(sm::ShowListNeighbours::of(host_.plugins())) {
    auto* shows = staticautomation::findStaticAutomation(host_.plugins());
    auto* xml = xml::findXml(host_.plugins());
    if (shows == nullptr || xml == nullptr) throw std::runtime_error("the show service did not start");
    local_ = std::make_unique<sm::LocalShowListMaintainer>(neighbours_, *xml, *shows);
    writeShows(stdfs::path(plat::toUtf8(plat::fs::mapPath(local_->root()))), kLocalShows);
    writeShows(stick_ / "Shows", kStickShows);
    neighbours_.statusAttribute("Show", "Local Show List Sorting Mode").setValue(sm::kSortByTime);
    neighbours_.statusAttribute("Show", "External Show List Sorting Mode").setValue(sm::kSortByTime);
    external_ = std::make_unique<sm::ExtShowListMaintainer>(neighbours_);
    external_->poll();
    local_->refreshList();
    if (local_->rememberedName().empty() || external_->root().empty()) throw std::runtime_error("nothing listed");
    // The exported show: its levels and 100 snapshots of a Ke7k's size.
    exported_ = stdfs::path(plat::toUtf8(plat::fs::mapPath(local_->root()))) / "Exported";
    stdfs::create_directories(exported_ / "Snapshots");
    for (const char* file : {"Show.snp_v3", "Show.snp", "Ke7k.snp_v3", "CueList.snp_v3", "IOCards.xml"})
      std::ofstream(exported_ / file) << std::string(64 * 1024, 'l');
    for (int i = 1; i <= kSnapshots; ++i)
      std::ofstream(exported_ / "Snapshots" / ("Snapshot " + std::to_string(i) + ".snp_v3"))
          << std::string(48 * 1024, 's');
  }

  sm::ShowListNeighbours& neighbours() { return neighbours_; }
  zelkbench::ScratchHost& host() { return host_; }
  const stdfs::path& exported() const { return exported_; }
  const stdfs::path& stick() const { return stick_; }
  // Waits until the Files worker did what it was asked so far.
  void drain() {
    if (!zelktest::drainFiles(neighbours_.files, stick_ / ("sentinel " + std::to_string(++sentinels_))))
      throw std::runtime_error("the Files worker did not finish");
  }
  ~Lists() {
    external_.reset();
    local_.reset();
  }

  sm::LocalShowListMaintainer& local() { return *local_; }
  sm::ExtShowListMaintainer& external() { return *external_; }

  // The shows of the root found and their times read, as a scan must at least.
  static std::size_t listPlainly(const std::wstring& root) {
    std::size_t shows = 0;
    const auto folders = plat::fs::listDirectory(root, L"*", plat::fs::EntryKinds::folders);
    if (!folders) return 0;
    for (const plat::fs::DirectoryEntry& folder : *folders) {
      const std::wstring path = root + L"\\" + folder.name;
      const auto files = plat::fs::listDirectory(path, L"Show.snp*", plat::fs::EntryKinds::files);
      if (!files || files->empty()) continue;
      const auto info = plat::fs::fileInfo(path + L"\\" + files->front().name);
      benchmark::DoNotOptimize(sm::storedTimeText(info ? info->modified : std::chrono::system_clock::time_point()));
      ++shows;
    }
    return shows;
  }

 private:
  stdfs::path stick_;
  zelkbench::ScratchHost& host_;
  sm::ShowListNeighbours neighbours_;
  std::unique_ptr<sm::LocalShowListMaintainer> local_;
  std::unique_ptr<sm::ExtShowListMaintainer> external_;
  stdfs::path exported_;
  int sentinels_ = 0;
};

Lists& lists() {
  static Lists made;
  return made;
}

void BM_LocalRefresh(benchmark::State& state) {
  Lists& l = lists();
  for (auto _ : state)
    l.local().refreshList();
}
BENCHMARK(BM_LocalRefresh)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(9))->ReportAggregatesOnly(true);

void BM_LocalRefreshFloor(benchmark::State& state) {
  Lists& l = lists();
  for (auto _ : state)
    benchmark::DoNotOptimize(Lists::listPlainly(l.local().root()));
}
BENCHMARK(BM_LocalRefreshFloor)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(zelkbench::count(9))
    ->ReportAggregatesOnly(true);

void BM_UsbRefresh(benchmark::State& state) {
  Lists& l = lists();
  for (auto _ : state)
    l.external().refreshList();
}
BENCHMARK(BM_UsbRefresh)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(9))->ReportAggregatesOnly(true);

void BM_UsbRefreshFloor(benchmark::State& state) {
  Lists& l = lists();
  for (auto _ : state)
    benchmark::DoNotOptimize(Lists::listPlainly(l.external().root()));
}
BENCHMARK(BM_UsbRefreshFloor)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(zelkbench::count(9))
    ->ReportAggregatesOnly(true);

void BM_PollTick(benchmark::State& state) {
  Lists& l = lists();
  for (auto _ : state)
    l.external().poll();
}
BENCHMARK(BM_PollTick)->Unit(benchmark::kMicrosecond)->Repetitions(zelkbench::count(9))->ReportAggregatesOnly(true);

void BM_MenuStart(benchmark::State& state) {
  Lists& l = lists();
  auto* shows = staticautomation::findStaticAutomation(l.host().plugins());
  auto* xml = xml::findXml(l.host().plugins());
  for (auto _ : state) {
    sm::ShowManagementImpl menu(l.neighbours(), *xml, *shows);
    benchmark::DoNotOptimize(&menu);
  }
}
BENCHMARK(BM_MenuStart)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(9))->ReportAggregatesOnly(true);

void BM_LabelsExport(benchmark::State& state) {
  Lists& l = lists();
  for (auto _ : state)
    l.external().exportChannelLabels();
}
BENCHMARK(BM_LabelsExport)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(9))->ReportAggregatesOnly(true);

void BM_LabelsImport(benchmark::State& state) {
  Lists& l = lists();
  l.external().exportChannelLabels();
  for (auto _ : state)
    l.external().importChannelLabels();
}
BENCHMARK(BM_LabelsImport)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(9))->ReportAggregatesOnly(true);

// The export runs on the Files worker: both sides are timed by the clock on the wall.
template <class Run>
void keepFastest(benchmark::State& state, const char* figure, Run&& run) {
  double fastest = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (fastest == 0 || seconds < fastest) fastest = seconds;
  }
  const double kept = zelkbench::keptFigure(figure);
  zelkbench::keepFigure(figure, kept == 0 ? fastest : std::min(kept, fastest));
}

void BM_ShowExport(benchmark::State& state) {
  Lists& l = lists();
  const std::wstring source = plat::fromUtf8(l.exported().string());
  keepFastest(state, "ShowExport", [&] {
    l.external().copyShowIn(source, L"Exported");
    l.drain();
  });
}
BENCHMARK(BM_ShowExport)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(9))->ReportAggregatesOnly(true);

void BM_ShowExportFloor(benchmark::State& state) {
  Lists& l = lists();
  const stdfs::path target = l.stick() / "Shows" / "Plain copy";
  keepFastest(state, "ShowExportFloor", [&] {
    stdfs::remove_all(target);
    stdfs::copy(l.exported(), target, stdfs::copy_options::recursive);
  });
}
BENCHMARK(BM_ShowExportFloor)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(zelkbench::count(9))
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv,
                                  {{"BM_LocalRefresh", "BM_LocalRefreshFloor", 1.5},
                                   {"BM_UsbRefresh", "BM_UsbRefreshFloor", 1.5},
                                   {"ShowExport", "ShowExportFloor", 1.3}},
                                  zelkbench::Clock::kCpu, zelkbench::Pick::kBest,
                                  {{"BM_LocalRefresh", 0.020},
                                   {"BM_UsbRefresh", 0.030},
                                   {"BM_PollTick", 0.001},
                                   {"BM_MenuStart", 0.020},
                                   {"BM_LabelsExport", 0.020},
                                   {"BM_LabelsImport", 0.020}});
}
