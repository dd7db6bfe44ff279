// Taking the desk-software folder out of a solid 7z package of a few hundred
// MB, made at start in a temporary folder: the time of one extract-directory
// call, which decodes the archive once. ZELK_BENCH_PACKAGE_MB sets the size
// of the folder's content (default 300; 16 in a smoke run, zelkbench/Smoke.h:
// the same solid package of many files, made and taken out in a twentieth of
// the time).

#include <benchmark/benchmark.h>
#include "zelkbench/Smoke.h"
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/text.h"
#include "upgrader/CompressedFile.h"
#include "upgrader/PackageWriter.h"

namespace {

namespace stdfs = std::filesystem;

constexpr std::size_t kFileSize = 1 << 20;

// Text-like content: words drawn at random, so the compressor has work but
// the package stays smaller than its content.
std::string fileContent(std::mt19937& random) {
  static const char* const words[] = {"fader ", "channel ", "bus ", "snapshot ", "gain ", "mute ", "aux ",
                                      "matrix ", "scene ", "console ", "input ", "output ", "\n"};
  std::string text;
  text.reserve(kFileSize + 16);
  while (text.size() < kFileSize) {
    text += words[random() % (sizeof words / sizeof words[0])];
  }
  text.resize(kFileSize);
  return text;
}

class Package {
 public:
  Package() {
    std::string pattern = (stdfs::temp_directory_path() / "zelk-upgrader-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::abort();
    }
    root_ = pattern;
    const char* size = std::getenv("ZELK_BENCH_PACKAGE_MB");
    files_ = size != nullptr ? std::strtoul(size, nullptr, 10) : zelkbench::smokeRun() ? 16 : 300;
    PackageOptions options;
    options.compressionLevel = 1;
    const auto writer = createPackageWriter(plat::fromUtf8((root_ / "package.7z").string()), options);
    writer->addFile("UpdateDescription5.xml", "<Update/>");
    writer->addFolder("DeskSoftware");
    std::mt19937 random(7);
    for (std::size_t i = 0; i < files_; ++i) {
      writer->addFile("DeskSoftware/data/file" + std::to_string(i) + ".bin", fileContent(random));
    }
    writer->finish();
  }
  ~Package() { stdfs::remove_all(root_); }

  stdfs::path root_;
  std::size_t files_ = 0;
};

class Progress : public CompressedFileEventSink {
 public:
  void progress(double fraction) override { last = fraction; }
  double last = 0;
};

void ExtractDirectoryOfSolidSevenZip(benchmark::State& state) {
  static const Package package;
  const std::wstring target = plat::fromUtf8((package.root_ / "out").string());
  for (auto _ : state) {
    Progress progress;
    const std::unique_ptr<CompressedFile> archive = createCompressedFile(sevenZipArchive, L"");
    if (!archive->open(plat::fromUtf8((package.root_ / "package.7z").string()), &progress)) {
      state.SkipWithError("the package does not open");
      return;
    }
    archive->extractDirectory(L"DeskSoftware", target, true);
    if (progress.last != 1.0) {
      state.SkipWithError("the extraction did not finish");
      return;
    }
    state.PauseTiming();
    stdfs::remove_all(package.root_ / "out");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * package.files_ * kFileSize));
  state.counters["package_MB"] =
      static_cast<double>(stdfs::file_size(package.root_ / "package.7z")) / (1024.0 * 1024.0);
}
BENCHMARK(ExtractDirectoryOfSolidSevenZip)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(3))->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
