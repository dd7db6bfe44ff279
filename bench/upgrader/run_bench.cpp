// An offline update run as the PC installer starts it: desk software and the
// default shows, clipboard libraries and database of the eight models of the
// PC edition, from a 7z package made at start. Each iteration installs into
// empty C and D folders; the time is one whole run (its restore-free path),
// counters give the bytes installed per second.

#include <benchmark/benchmark.h>
#include "zelkbench/Smoke.h"
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/text.h"
#include "upgrader/CompressedFile.h"
#include "upgrader/OfflineUpdate.h"
#include "upgrader/PackageWriter.h"
#include "upgrader/UpdateRules.h"

namespace {

namespace stdfs = std::filesystem;

std::string content(std::mt19937& random, std::size_t size) {
  static const char* const words[] = {"<Show>", "fader ", "channel ", "bus ", "snapshot ", "gain ", "</Show>\n"};
  std::string text;
  while (text.size() < size) text += words[random() % 7];
  text.resize(size);
  return text;
}

class Fixture {
 public:
  Fixture() {
    std::string pattern = (stdfs::temp_directory_path() / "zelk-upgrader-run-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    ::setenv("ZELK_DRIVE_C", (root_ / "c").c_str(), 1);
    ::setenv("ZELK_DRIVE_D", (root_ / "d").c_str(), 1);
    const auto models = updaterules::modelList(L"", true);
    std::string shows, libraries, db;
    for (const std::wstring& wide : models) {
      const std::string model = plat::toUtf8(wide);
      shows += "<TargetPath ProductName=\"" + model + "\">D:\\Shows " + model + "</TargetPath>";
      libraries += "<TargetPath ProductName=\"" + model + "\">D:\\Libraries " + model + "</TargetPath>";
      db += "<TargetPath ProductName=\"" + model + "\">D:\\DB " + model + "</TargetPath>";
    }
    PackageOptions options;
    options.compressionLevel = 1;
    const auto writer = createPackageWriter(plat::fromUtf8((root_ / "package.7z").string()), options);
    writer->addFile("UpdateDescription5.xml",
                    "<Update><TargetProducts>Ke5k</TargetProducts><DeskSoftware><Name>Desk</Name>"
                    "<SourcePath>Desk</SourcePath><MainFileName>ZelkDesk</MainFileName>"
                    "<TargetPath>C:\\Zelk</TargetPath></DeskSoftware>"
                    "<DefaultShows><Name>Shows</Name><SourcePath>Shows</SourcePath><Version>2.0</Version>" +
                        shows +
                        "</DefaultShows><DefaultClipboardLibraries><Name>Libraries</Name><SourcePath>Libraries"
                        "</SourcePath><Version>2.0</Version>" +
                        libraries +
                        "</DefaultClipboardLibraries><DB><Name>DB</Name><SourcePath>DB</SourcePath>"
                        "<Version>2.0</Version>" +
                        db + "</DB></Update>");
    std::mt19937 random(11);
    auto add = [&](const std::string& name, std::size_t size) {
      writer->addFile(name, content(random, size));
      bytes_ += size;
    };
    add("Desk/ZelkDesk", 1 << 20);
    for (int i = 0; i < 40; ++i) add("Desk/lib/part" + std::to_string(i) + ".so", 256 << 10);
    for (int i = 0; i < 20; ++i) add("DB/table" + std::to_string(i) + ".db", 64 << 10);
    for (const std::wstring& wide : models) {
      const std::string model = plat::toUtf8(wide);
      for (int show = 0; show < 6; ++show) {
        for (int file = 0; file < 4; ++file) {
          add("Shows/" + model + "/Show " + std::to_string(show) + "/scene" + std::to_string(file) + ".xml", 16 << 10);
        }
      }
      for (int library = 0; library < 4; ++library) {
        for (int file = 0; file < 6; ++file) {
          add("Libraries/" + model + "/Library " + std::to_string(library) + "/_entry" + std::to_string(file) + ".xml",
              4 << 10);
        }
      }
    }
    writer->finish();
  }
  ~Fixture() { stdfs::remove_all(root_); }

  void clearDrives() const {
    for (const char* folder : {"c", "d", "unpack"}) {
      stdfs::remove_all(root_ / folder);
      stdfs::create_directories(root_ / folder);
    }
  }
  std::wstring package() const { return plat::fromUtf8((root_ / "package.7z").string()); }
  std::wstring unpack() const { return plat::fromUtf8((root_ / "unpack").string()); }
  std::size_t bytes() const { return bytes_; }

 private:
  stdfs::path root_;
  std::size_t bytes_ = 0;
};

void OfflineRunWithDeskSoftwareAndEightModels(benchmark::State& state) {
  static const Fixture fixture;
  for (auto _ : state) {
    state.PauseTiming();
    fixture.clearDrives();
    OfflineUpdate update(fixture.package(), sevenZipArchive, fixture.unpack(), L"Ke5k");
    state.ResumeTiming();
    if (!update.run()) {
      state.SkipWithError(plat::toUtf8(update.error()).c_str());
      break;
    }
  }
  state.counters["installed_MB"] = static_cast<double>(fixture.bytes()) / (1 << 20);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.bytes()));
}
BENCHMARK(OfflineRunWithDeskSoftwareAndEightModels)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(5))->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
