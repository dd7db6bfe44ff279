// A show load on each of the twelve models, with every plug-in a console
// starts running and listening, over the built program folder
// (ZELK_OUT_DIR): a show saved once into the data folder's "Shows", then
// loaded again through "Current Show" until "IsLoading" is 0 (the engine's
// cached files of the show dropped first, so each load reads them from the
// disk), against the floor of the same files (Show, the product file, the
// cue list and the start snapshot) applied straight through the snapshot
// engine until it has told each read (or failed read). A console without
// cards has nothing in its product level, whose save then writes no file:
// neither the load nor the floor reads one. One model runs at a time, in the
// order of the list. At the end, from the fastest of five repetitions each.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "snapshots/Snapshots.h"
#include "staticautomation/ShowFolders.h"
#include "staticautomation/StaticAutomation.h"
#include "xml/ZelkXml.h"
#include "zelk/Attribute.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"
#include "zelkbench/SnapshotsTold.h"

namespace {

using Clock = std::chrono::steady_clock;
using staticautomation::appendPath;

const std::vector<std::wstring> kModels = {L"Ke1", L"Ke1k", L"Ta2",  L"Ru2r", L"De2d", L"Ke3k",
                                           L"Zo4", L"Ze4v", L"Ke5k", L"Di6",  L"Ta6r", L"Ke7k"};

struct ShowFile {
  std::string level;
  std::wstring path;
};

// The model started (the program's one host), its configuration recalled
// and the show "Bench" saved once; null, with the case skipped, when any of
// it failed.
class ModelShow {
 public:
  static ModelShow* on(benchmark::State& state, const std::wstring& model) {
    std::unique_ptr<ModelShow>& current = slot();
    if (current == nullptr || current->model_ != model) {
      current.reset();
      current.reset(new ModelShow(model));
    }
    if (!current->why_.empty()) {
      state.SkipWithError(current->why_.c_str());
      return nullptr;
    }
    return current.get();
  }
  // The model's show, kept until another model's is asked for; released
  // before the program's host stops (the end of main).
  static std::unique_ptr<ModelShow>& slot() {
    static std::unique_ptr<ModelShow> current;
    return current;
  }
  ~ModelShow() {
    if (engine != nullptr) engine->removeEventSink(&told);
  }

  zelk::Attribute& showStatus(const std::string& parameter, const std::string& name) {
    return *host_.attribute("Status\\Categories\\Show\\Parameters\\" + parameter + "\\Attributes\\" + name);
  }
  // The engine forgets the show's files, so the next use reads them.
  void forget() {
    for (const ShowFile& file : files)
      engine->removeCached(file.level, file.path);
  }

  snapshots::Snapshots* engine = nullptr;
  zelkbench::SnapshotsTold told;
  std::wstring folder;
  std::vector<ShowFile> files;

 private:
  explicit ModelShow(const std::wstring& model)
      : model_(model), host_(zelkbench::sharedHost("staticautomation-models-bench", model, {})) {
    engine = snapshots::findSnapshots(host_.plugins());
    staticautomation::StaticAutomation* shows = staticautomation::findStaticAutomation(host_.plugins());
    xml::Xml* xml = xml::findXml(host_.plugins());
    if (engine == nullptr || shows == nullptr || xml == nullptr) {
      why_ = "the snapshot engine, the show service or the XML service is missing";
      return;
    }
    engine->addEventSink(&told);
    zelk::Attribute& current = showStatus("Current Show", "Value");
    if (!zelkbench::pumpUntil([&] { return current.getValueAsString() != L"__Uninitialized"; })) {
      why_ = "the configuration was not recalled";
      return;
    }
    folder = appendPath(host_.plugins().getValue(L"DataDirectory"), L"Shows\\Bench");
    const std::wstring product =
        staticautomation::productFileName(staticautomation::readProductNames(host_.plugins(), *xml), host_.plugins());
    files = {{"Show", appendPath(folder, L"Show.snp_v3")},
             {"Product", appendPath(folder, product + L".snp_v3")},
             {"CueList", appendPath(folder, L"CueList.snp_v4_8")},
             {"Snapshot", appendPath(folder, L"StartSnapshot.snp_v3")}};
    shows->saveShowAs(folder);
    zelk::Attribute& saving = showStatus("Show Save In Progress", "Value");
    if (!zelkbench::pumpUntil([&] { return saving.getValueAsLong() == 0; })) {
      why_ = "the show was not saved";
      return;
    }
    std::erase_if(files, [&](const ShowFile& file) { return file.level == "Product" && !engine->exists(file.path); });
    for (const ShowFile& file : files)
      if (!engine->exists(file.path)) why_ = "the save wrote no " + plat::toUtf8(file.path);
  }

  std::wstring model_;
  zelkbench::ScratchHost& host_;
  std::string why_;
};

void BM_ShowLoad(benchmark::State& state, const std::wstring& model) {
  ModelShow* show = ModelShow::on(state, model);
  if (show == nullptr) return;
  zelk::Attribute& current = show->showStatus("Current Show", "Value");
  zelk::Attribute& loading = show->showStatus("Current Show", "IsLoading");
  for (auto _ : state) {
    current.setValue(std::wstring());
    show->forget();
    const auto began = Clock::now();
    current.setValue(show->folder);
    if (!zelkbench::pumpUntil([&] { return loading.getValueAsLong() == 0; })) {
      state.SkipWithError("the load did not end");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
  }
}

// The show's files applied through the engine alone.
void BM_ShowFiles(benchmark::State& state, const std::wstring& model) {
  ModelShow* show = ModelShow::on(state, model);
  if (show == nullptr) return;
  for (auto _ : state) {
    show->forget();
    const int before = show->told.reads + show->told.failures;
    const auto began = Clock::now();
    for (const ShowFile& file : show->files)
      show->engine->apply(file.level, file.path, false);
    const int count = static_cast<int>(show->files.size());
    if (!zelkbench::pumpUntil([&] { return show->told.reads + show->told.failures >= before + count; })) {
      state.SkipWithError("the engine did not tell every file");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
  }
}

// A smoke run loads on the smallest model only.
std::vector<std::wstring> models() {
  if (zelkbench::smokeRun()) return {L"Ke1"};
  return kModels;
}

std::vector<zelkbench::Ratio> registerAll() {
  std::vector<zelkbench::Ratio> ratios;
  for (const std::wstring& model : models()) {
    const std::string name = plat::toUtf8(model);
    for (const auto& [what, run] : {std::pair{"ShowLoad/", &BM_ShowLoad}, std::pair{"ShowFiles/", &BM_ShowFiles}})
      benchmark::RegisterBenchmark((what + name).c_str(), run, model)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(zelkbench::count(5))
          ->Repetitions(zelkbench::count(5));
    ratios.push_back({"ShowLoad/" + name, "ShowFiles/" + name});
  }
  return ratios;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<zelkbench::Ratio> ratios = registerAll();
  // The fastest of each case's repetitions: the machine is shared. Ke7k's
  // load is held to 1 s.
  const int result = zelkbench::runWithRatios(argc, argv, ratios, zelkbench::Clock::kReal, zelkbench::Pick::kBest,
                                              {{"ShowLoad/Ke7k", 1.0}});
  ModelShow::slot().reset();
  return result;
}
