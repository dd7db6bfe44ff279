#pragma once

// One started host per model. CTest runs every case of a test program in a
// process of its own, so a host that a suite keeps beyond its case serves
// nothing: a test that checks several things on the shipped tree of one
// model runs them in that model's one case. The fixture is parameterised by
// the model and starts it once (zelktest/started_host.h); a table names the
// checks, member functions of the fixture, and the models each runs on, in
// the order they run. A check leaves what it changed as the next one expects
// it, or runs last; each is reported under its own name.
//
//     class OnEveryModel : public testing::TestWithParam<const wchar_t*> { ... public: void recall(); };
//     const zelktest::ModelCheck<OnEveryModel> kChecks[] = {{L"Ke1", "ARecallReachesTheBus", &OnEveryModel::recall}};
//     TEST_P(OnEveryModel, Checks) { zelktest::runModelChecks(*this, GetParam(), kChecks); }

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>

namespace zelktest {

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
