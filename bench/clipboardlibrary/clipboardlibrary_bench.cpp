// The library screen on the largest shipped model (Ke7k), every plug-in of
// the program folder started: showing the entry level of a type that holds
// 500 entries (a large stick's), the screen's one list of a press. The
// level is left for the types untimed and shown again timed: the entry
// presenter's prompt, highlight and list of 500 rows, with every listener of
// the status attributes a console starts. The floor is the same 500 rows
// built plainly from the entries collection and set once into the list
// attribute. BM_ShowEntries is held to 5 ms (the screen stays responsive).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

namespace clm = clipboardlibrarymanagement;

constexpr int kEntries = 500;

std::vector<std::wstring> modules() {
  std::vector<std::wstring> names;
  const std::filesystem::path folder = std::filesystem::path(zelktest::declared("ZELK_OUT_DIR")) / "bin_release";
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".so") names.push_back(plat::fromUtf8(entry.path().filename().string()));
  std::sort(names.begin(), names.end());
  return names;
}

// The started Ke7k with 500 entries in "DEFAULT LIBRARY\EQ", its entry level shown.
class Screen {
 public:
  Screen() : host_(zelkbench::sharedHost("clipboardlibrary-bench", L"Ke7k", modules())) {
    zelk::Plugins& plugins = host_.plugins();
    clm::ClipboardLibraryManagement* root = clm::findClipboardLibraryManagement(plugins);
    status::Status* status = status::findStatus(plugins);
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(plugins);
    if (root == nullptr || status == nullptr || desk == nullptr) throw std::runtime_error("the library did not start");
    entries_ = &root->libraryCollections().get("Local").libraries().get("DEFAULT LIBRARY").types().get("EQ").entries();
    for (int i = 0; i < kEntries; ++i) {
      const std::wstring path = entries_->typePath() + L"\\Entry " + std::to_wstring(i) + L".xml";
      if (!plat::fs::writeFileAtomically(path, "<ClipboardLibrary/>")) throw std::runtime_error("no entry file");
    }
    auto& screen = status->categories().find("Clipboard Library").parameters();
    level_ = &screen.find("ClipboardLibraryMenuLevel").getAttributes().find("Value");
    list_ = &screen.find("ClipboardLibraries Local").getAttributes().find("Value");
    index_ = &screen.find("ClipboardLibraryIndex Local").getAttributes().find("Value");
    // The types level shows "EQ" second: highlight it and select it.
    index_->setValue(std::int32_t{1});
    zelk::Attribute& select =
        desk->bays().find("Rovudivado 1").buttons().find("ClipboardLibrary Select Local").getAttributes().find("Value");
    select.setValue(std::int32_t{1});
    select.setValue(std::int32_t{0});
    if (level_->getValueAsString() != L"ClipboardLibraryTypeEntries") throw std::runtime_error("EQ did not open");
    entries_->refresh();
    if (list_->getValueAsStringArray().size() < kEntries) throw std::runtime_error("the entries are not listed");
  }

  void leave() { level_->setValue(std::wstring(L"ClipboardLibraryTypes")); }
  void show() { level_->setValue(std::wstring(L"ClipboardLibraryTypeEntries")); }
  std::size_t rows() const { return list_->getValueAsStringArray().size(); }
  clm::ClipboardLibraryTypeEntries& entries() { return *entries_; }
  zelk::Attribute& list() { return *list_; }

 private:
  zelkbench::ScratchHost& host_;
  clm::ClipboardLibraryTypeEntries* entries_ = nullptr;
  zelk::Attribute* level_ = nullptr;
  zelk::Attribute* list_ = nullptr;
  zelk::Attribute* index_ = nullptr;
};

Screen& screen() {
  static Screen made;
  return made;
}

void BM_ShowEntries(benchmark::State& state) {
  Screen& s = screen();
  for (auto _ : state) {
    state.PauseTiming();
    s.leave();
    state.ResumeTiming();
    s.show();
  }
  state.counters["rows"] = static_cast<double>(s.rows());
}
BENCHMARK(BM_ShowEntries)->Unit(benchmark::kMillisecond)->Repetitions(zelkbench::count(9))->ReportAggregatesOnly(true);

// The rows built plainly and set once: what a list of 500 entries costs
// without the presenter.
void BM_ShowEntriesFloor(benchmark::State& state) {
  Screen& s = screen();
  s.leave();
  for (auto _ : state) {
    zelk::StringArray rows;
    rows.reserve(s.entries().size());
    std::unique_ptr<zelk::DynamicCollectionConstIterator<clm::ClipboardLibraryTypeEntry>> it(
        std::as_const(s.entries()).iterator());
    for (; !it->atEnd(); it->next()) {
      rows.push_back(L"%nam%" + plat::fromUtf8(it->current()->getName()) + L"%tim%" +
                     it->current()->getAttributes().find("Time").getValueAsString() + L"%");
    }
    s.list().setValue(rows);
    benchmark::DoNotOptimize(rows.data());
  }
  s.show();
}
BENCHMARK(BM_ShowEntriesFloor)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(zelkbench::count(9))
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {{"BM_ShowEntries", "BM_ShowEntriesFloor"}}, zelkbench::Clock::kCpu,
                                  zelkbench::Pick::kBest, {{"BM_ShowEntries", 0.005}});
}
