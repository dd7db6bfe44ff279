#include "zelktest/model_checks.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>

#include "platform/text.h"
#include "zelk/Exception.h"

namespace zelktest {

std::wstring shippedProgramFolder() {
  const char* folder = std::getenv("ZELK_OUT_DIR");
  return folder == nullptr ? std::wstring() : plat::fromUtf8(folder);
}

StartedModel::StartedModel(zelkhost::InProcessHost& host, std::wstring model, std::filesystem::path scratch)
    : host_(&host), model_(std::move(model)), scratch_(std::move(scratch)) {}

std::size_t StartedModel::startedAt(const std::wstring& plugin) const {
  const std::vector<std::wstring> started = host_->loadedPlugins();
  return static_cast<std::size_t>(std::find(started.begin(), started.end(), plugin) - started.begin());
}

void StartedModel::expectStartedAfter(const std::wstring& plugin, std::initializer_list<const wchar_t*> reads) const {
  const std::size_t self = startedAt(plugin);
  ASSERT_LT(self, host_->loadedPlugins().size()) << plat::toUtf8(plugin) << " did not start";
  for (const wchar_t* read : reads)
    EXPECT_LT(startedAt(read), self) << plat::toUtf8(plugin) << " started before " << plat::toUtf8(read);
}

namespace {

std::vector<RegisteredModelChecks>& modelCheckRegistry() {
  static std::vector<RegisteredModelChecks> registry;
  return registry;
}

// The failures the current test has collected so far: a step's own are
// those added while it ran.
struct FailureCount {
  int all = 0;
  int fatal = 0;
};

FailureCount failuresSoFar() {
  FailureCount count;
  const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result->total_part_count(); ++i) {
    const testing::TestPartResult& part = result->GetTestPartResult(i);
    count.all += part.failed() ? 1 : 0;
    count.fatal += part.fatally_failed() ? 1 : 0;
  }
  return count;
}

// How a step ended: without a failure, with failures it went on after, or
// ended by a fatal failure or an exception.
enum class StepEnd { passed, failed, ended };

// Runs one step (a module's making, its set-up or one check) under its name:
// an exception is its failure and ends only that step. Prints the step's
// result and time (a making or set-up only when it failed).
StepEnd runStep(const std::string& name, const std::function<void()>& step, bool quietWhenPassed = false) {
  SCOPED_TRACE(name);
  const FailureCount before = failuresSoFar();
  const auto start = std::chrono::steady_clock::now();
  bool threw = true;
  try {
    step();
    threw = false;
  } catch (...) {
    // A tree's find() throws a zelk::Exception, which names what is missing.
    ADD_FAILURE() << name << " threw: " << plat::toUtf8(zelk::currentExceptionText());
  }
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  const FailureCount after = failuresSoFar();
  if (after.all != before.all || !quietWhenPassed)
    std::cout << (after.all == before.all ? "[       OK ] " : "[  FAILED  ] ") << name << " (" << took << " ms)"
              << std::endl;
  if (threw || after.fatal != before.fatal) return StepEnd::ended;
  return after.all == before.all ? StepEnd::passed : StepEnd::failed;
}

}  // namespace

void registerModelChecks(RegisteredModelChecks module) {
  std::vector<RegisteredModelChecks>& registry = modelCheckRegistry();
  const auto at = std::find_if(registry.begin(), registry.end(),
                               [&](const RegisteredModelChecks& known) { return known.module >= module.module; });
  if (at != registry.end() && at->module == module.module) {
    std::cerr << "The module " << module.module << " registers its model checks twice" << std::endl;
    std::abort();
  }
  registry.insert(at, std::move(module));
}

const std::vector<RegisteredModelChecks>& registeredModelChecks() { return modelCheckRegistry(); }

void runRegisteredModelChecks(zelkhost::InProcessHost& host, const std::wstring& model,
                              const std::filesystem::path& scratch) {
  // Each module's checks object, made at its first check of the model; kept
  // in the order made, and null where making it or its set-up ended early.
  std::vector<std::shared_ptr<void>> madeInOrder;
  std::map<std::string, void*> made;
  std::vector<std::string> failed;
  for (const ModelCheckPhase phase : {ModelCheckPhase::first, ModelCheckPhase::last}) {
    for (const RegisteredModelChecks& module : registeredModelChecks()) {
      for (const RegisteredModelChecks::Check& check : module.checks) {
        if (check.phase != phase) continue;
        if (!check.models.empty() && std::find(check.models.begin(), check.models.end(), model) == check.models.end())
          continue;
        if (!made.contains(module.module)) {
          void*& checks = made[module.module];
          const std::filesystem::path own = scratch / module.module;
          std::filesystem::create_directories(own);
          std::shared_ptr<void> object;
          StepEnd end = runStep(
              module.module + ".make", [&] { object = module.make(StartedModel(host, model, own)); }, true);
          if (end != StepEnd::ended && module.setUp)
            end = runStep(
                module.module + ".setUp", [&] { module.setUp(object.get()); }, true);
          if (end == StepEnd::failed) failed.push_back(module.module + ".setUp");
          if (end == StepEnd::ended) {
            failed.push_back(module.module + " (its checks did not run)");
          } else {
            checks = object.get();
          }
          madeInOrder.push_back(std::move(object));
        }
        void* checks = made[module.module];
        if (checks == nullptr) continue;
        const std::string name = module.module + "." + check.name;
        if (runStep(name, [&] { check.run(checks); }) != StepEnd::passed) failed.push_back(name);
      }
    }
  }
  // Gone before the host stops, the last made first.
  made.clear();
  while (!madeInOrder.empty())
    madeInOrder.pop_back();
  if (!failed.empty()) {
    std::cout << "Failed on " << plat::toUtf8(model) << ":";
    for (const std::string& name : failed)
      std::cout << " " << name;
    std::cout << std::endl;
  }
}

}  // namespace zelktest
