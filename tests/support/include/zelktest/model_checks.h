#pragma once

// The checks of the shipped system on every model, on ONE started host per
// model. A model start under the sanitizers costs several seconds of
// processor time, so the modules do not start the whole program folder each
// for their own checks: each module names a source of its test folder with
// zelk_model_checks (cmake/ZelkTestKit.cmake), and the program models_test,
// built from all of them, starts each model once (one CTest case per model,
// "models_test.Models/ShippedModel.EveryModulesChecks/<model>") and runs every
// registered check of that model on it.
//
// A module's checks are the member functions of a class of its own, made
// from the started model when its first check of that model runs and kept
// until the model's last check (so it may hold pointers into the trees and
// the listeners it adds); an optional `void setUp()` runs once after it is
// made, and a fatal failure there skips the module's checks on that model.
// A registration object in the module's source names them:
//
//     class IOChecks {
//      public:
//       explicit IOChecks(const zelktest::StartedModel& model);
//       void buildsEveryCardType();
//       void selfTestLeavesTheTreeAsItWas();
//     };
//     const zelktest::ModelChecks<IOChecks> kIOChecks{"IO", {
//         {"BuildsEveryCardType", &IOChecks::buildsEveryCardType},
//         {"SelfTestLeavesTheTreeAsItWas", &IOChecks::selfTestLeavesTheTreeAsItWas, {L"Ke3k"},
//          zelktest::ModelCheckPhase::last},
//     }};
//
// The order is fixed: the first phase, then the last; within a phase the
// modules by name and each module's checks in its list's order. A check of
// the first phase leaves the host as it found it (what it changes it puts
// back); a check that leaves a change behind (a setting, a card set, a
// loaded file, a self-test run of every plug-in) runs in the last phase,
// where it may find the changes of the last-phase checks of modules before
// it by name. Each check is reported under "<module>.<check>": a failure
// carries it as a trace, a fatal failure or an exception ends only its own
// check, and a line per check gives its result and time.
//
// A test whose model needs a start of its own (another program folder,
// another environment, files of its own in the application data) keeps its
// own program and may run the same check class on the host it started.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "zelkhost/InProcessHost.h"

namespace zelktest {

// The twelve models, in the order of the family.
inline constexpr const wchar_t* kShippedModels[] = {L"Ke1", L"Ke1k", L"Ta2",  L"Ru2r", L"De2d", L"Ke3k",
                                                    L"Zo4", L"Ze4v", L"Ke5k", L"Di6",  L"Ta6r", L"Ke7k"};

// The program folder the build produces (ZELK_OUT_DIR).
std::wstring shippedProgramFolder();

// One model's started host, as its checks see it.
class StartedModel {
 public:
  // scratch: a folder of the caller's for the checks' own files.
  StartedModel(zelkhost::InProcessHost& host, std::wstring model, std::filesystem::path scratch);

  zelkhost::InProcessHost& host() const { return *host_; }
  const std::wstring& model() const { return model_; }
  bool is(const wchar_t* model) const { return model_ == model; }
  const std::filesystem::path& scratch() const { return scratch_; }
  // The plug-in's place in the start order; loadedPlugins().size() when it
  // did not start.
  std::size_t startedAt(const std::wstring& plugin) const;
  // Adds a failure unless the plug-in started, and after each plug-in it
  // reads at start.
  void expectStartedAfter(const std::wstring& plugin, std::initializer_list<const wchar_t*> reads) const;

 private:
  zelkhost::InProcessHost* host_;
  std::wstring model_;
  std::filesystem::path scratch_;
};

enum class ModelCheckPhase { first, last };

// One check of a module's list: its name, its member function, the models
// it runs on (none named: every model) and its phase.
template <class Checks>
struct ModelCheckOf {
  // A constructor, not default member initialisers: GCC 12 stops with an
  // internal error on those in some unity batches.
  ModelCheckOf(const char* name, void (Checks::*check)(), std::vector<std::wstring> models = {},
               ModelCheckPhase phase = ModelCheckPhase::first)
      : name(name), check(check), models(std::move(models)), phase(phase) {}

  const char* name;
  void (Checks::*check)();
  std::vector<std::wstring> models;
  ModelCheckPhase phase;
};

// What the registration objects hand to the program, the checks' class hidden.
struct RegisteredModelChecks {
  struct Check {
    std::string name;
    std::vector<std::wstring> models;
    ModelCheckPhase phase;
    std::function<void(void* checks)> run;
  };
  std::string module;
  std::function<std::shared_ptr<void>(const StartedModel& model)> make;
  std::function<void(void* checks)> setUp;  // empty: the class has none
  std::vector<Check> checks;
};

void registerModelChecks(RegisteredModelChecks module);
const std::vector<RegisteredModelChecks>& registeredModelChecks();

// Runs every registered check of the model on its started host, in the
// order above. scratch: a folder below which each module gets its own.
void runRegisteredModelChecks(zelkhost::InProcessHost& host, const std::wstring& model,
                              const std::filesystem::path& scratch);

// The registration object of one module's checks (a const object at
// namespace scope of the module's source).
template <class Checks>
class ModelChecks {
 public:
  ModelChecks(const char* module, std::vector<ModelCheckOf<Checks>> checks) {
    static_assert(std::is_constructible_v<Checks, const StartedModel&>,
                  "a module's checks are made from the started model");
    RegisteredModelChecks registered;
    registered.module = module;
    registered.make = [](const StartedModel& model) -> std::shared_ptr<void> {
      return std::make_shared<Checks>(model);
    };
    if constexpr (requires(Checks & made) { made.setUp(); }) {
      registered.setUp = [](void* made) { static_cast<Checks*>(made)->setUp(); };
    }
    for (const ModelCheckOf<Checks>& entry : checks) {
      auto member = entry.check;
      registered.checks.push_back(
          {entry.name, entry.models, entry.phase, [member](void* made) { (static_cast<Checks*>(made)->*member)(); }});
    }
    registerModelChecks(std::move(registered));
  }
};

// A test with a start of its own (a program folder of its own, doubles in
// the host) and several checks on it, as patch_insert_page_test and
// striplogic_vcaspill_test: a fixture parameterised by the model, and a table
// of its member functions with the model each runs on, in the order they run.
template <class Fixture>
struct ModelCheck {
  const wchar_t* model;
  const char* name;
  void (Fixture::*check)();
};

// Runs the checks of the table that name this model, in the table's order.
// A fatal failure ends its own check; the next ones run all the same.
template <class Fixture, std::size_t N>
void runModelChecks(std::type_identity_t<Fixture>& fixture, const std::wstring& model,
                    const ModelCheck<Fixture> (&checks)[N]) {
  for (const ModelCheck<Fixture>& entry : checks) {
    if (model != entry.model) continue;
    SCOPED_TRACE(entry.name);
    (fixture.*entry.check)();
  }
}

}  // namespace zelktest
