// The library screen on the largest shipped model (Ke7k), every plug-in of
// the program folder started: showing the entry level of a type that holds
// 500 entries (a large stick's), the screen's one list of a press. The
// level is left for the types untimed and shown again timed: the entry
// presenter's prompt, highlight and list of 500 rows, with every listener of
// the status attributes a console starts. The floor is the same 500 rows
// built plainly from the entries collection and set once into the list
// attribute. BM_ShowEntries is held to 5 ms (the screen stays responsive).
//
// BM_RescanLibraries: the local collection of 20 libraries of the 13 types
// with 50 entries each (13,000 entry files) rescanned with nothing changed,
// as on "UpdateClipboardLibraries": the libraries listed and reconciled, then
// every type's entries listed and reconciled. Held to 100 ms; the floor
// lists the same folders with plat::fs alone (target: at most 2x the floor).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
constexpr int kLibraries = 20;
constexpr int kTypeEntries = 50;

// The started Ke7k with 500 entries in "DEFAULT LIBRARY\EQ", its entry level shown.
class Screen {
 public:
  Screen() : host_(zelkbench::sharedHost("clipboardlibrary-bench", L"Ke7k", zelkbench::programModules())) {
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

// The names of a dynamic collection's items.
template <class T>
std::vector<std::string> namesOf(const zelk::DynamicCollection<T>& collection) {
  std::vector<std::string> names;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<T>> it(collection.iterator());
  for (; !it->atEnd(); it->next())
    names.push_back(it->current()->getName());
  return names;
}

// The started Ke7k's local collection grown to 20 libraries ("DEFAULT
// LIBRARY" and "Show 1" to "Show 19") of the 13 types, each type folder
// filled to 50 entry files.
class Collection {
 public:
  Collection() : host_(zelkbench::sharedHost("clipboardlibrary-bench", L"Ke7k", zelkbench::programModules())) {
    clm::ClipboardLibraryManagement* root = clm::findClipboardLibraryManagement(host_.plugins());
    if (root == nullptr) throw std::runtime_error("the library did not start");
    libraries_ = &root->libraryCollections().get("Local").libraries();
    const std::filesystem::path folder = plat::toUtf8(plat::fs::mapPath(libraries_->librariesPath()));
    const std::vector<std::string> types =
        namesOf<clm::ClipboardLibraryType>(libraries_->get("DEFAULT LIBRARY").types());
    std::vector<std::string> libraries{"DEFAULT LIBRARY"};
    for (int i = 1; i < kLibraries; ++i)
      libraries.push_back("Show " + std::to_string(i));
    for (const std::string& library : libraries) {
      for (const std::string& type : types) {
        const std::filesystem::path typeFolder = folder / library / type;
        std::filesystem::create_directories(typeFolder);
        std::size_t present = 0;
        for (const auto& item : std::filesystem::directory_iterator(typeFolder))
          present += item.is_regular_file();
        for (int n = 0; present < kTypeEntries; ++n) {
          const std::filesystem::path file = typeFolder / ("Preset " + std::to_string(n) + ".xml");
          if (std::filesystem::exists(file)) continue;
          std::ofstream(file) << "<ClipboardLibrary/>";
          ++present;
        }
      }
    }
    rescan();
    if (libraries_->size() != kLibraries) throw std::runtime_error("the libraries are not listed");
  }

  // Every level listed and reconciled again; the entries the tree holds.
  std::size_t rescan() {
    libraries_->refresh();
    std::size_t entries = 0;
    std::unique_ptr<zelk::DynamicCollectionIterator<clm::ClipboardLibrary>> library(
        static_cast<zelk::DynamicCollection<clm::ClipboardLibrary>&>(*libraries_).iterator());
    for (; !library->atEnd(); library->next()) {
      auto& types = static_cast<zelk::DynamicCollection<clm::ClipboardLibraryType>&>(library->current()->types());
      std::unique_ptr<zelk::DynamicCollectionIterator<clm::ClipboardLibraryType>> type(types.iterator());
      for (; !type->atEnd(); type->next()) {
        clm::ClipboardLibraryTypeEntries& list = type->current()->entries();
        list.refresh();
        entries += list.size();
      }
    }
    return entries;
  }

  // The same folders listed with plat::fs alone; the entries found.
  std::size_t listPlainly() const {
    std::size_t items = 0;
    const std::wstring folder = libraries_->librariesPath();
    const auto libraries = plat::fs::listDirectory(folder, L"*", plat::fs::EntryKinds::folders);
    if (!libraries) return 0;
    for (const plat::fs::DirectoryEntry& library : *libraries) {
      const std::wstring libraryFolder = folder + L"\\" + library.name;
      const auto types = plat::fs::listDirectory(libraryFolder, L"*", plat::fs::EntryKinds::folders);
      if (!types) continue;
      for (const plat::fs::DirectoryEntry& type : *types) {
        const std::wstring typeFolder = libraryFolder + L"\\" + type.name;
        const auto entries = plat::fs::listDirectory(typeFolder, L"*.xml");
        if (!entries) continue;
        benchmark::DoNotOptimize(entries->data());
        items += entries->size();
      }
    }
    return items;
  }

 private:
  zelkbench::ScratchHost& host_;
  clm::ClipboardLibraries* libraries_ = nullptr;
};

Collection& collection() {
  static Collection made;
  return made;
}

void BM_RescanLibraries(benchmark::State& state) {
  Collection& c = collection();
  std::size_t entries = 0;
  for (auto _ : state)
    entries = c.rescan();
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_RescanLibraries)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(zelkbench::count(9))
    ->ReportAggregatesOnly(true);

void BM_RescanLibrariesFloor(benchmark::State& state) {
  Collection& c = collection();
  std::size_t entries = 0;
  for (auto _ : state)
    entries = c.listPlainly();
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_RescanLibrariesFloor)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(zelkbench::count(9))
    ->ReportAggregatesOnly(true);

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
  return zelkbench::runWithRatios(
      argc, argv, {{"BM_ShowEntries", "BM_ShowEntriesFloor"}, {"BM_RescanLibraries", "BM_RescanLibrariesFloor", 2.0}},
      zelkbench::Clock::kCpu, zelkbench::Pick::kBest, {{"BM_ShowEntries", 0.005}, {"BM_RescanLibraries", 0.1}});
}
