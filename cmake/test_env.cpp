// Compiled into every test program through its generated environment source
// (cmake/Zelk.cmake, _zelk_test_environment): sets the environment the test
// was declared with (the build's out folder, the source folder and the
// test's own ENV entries) before any test runs, unless the caller has set a
// variable already; zelktest::declared (zelk_test_env.h) reads an entry.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "zelk_test_env.h"

namespace {

bool applyDeclaredEnvironment() {
  const std::string entries = ZELK_TEST_ENVIRONMENT;
  std::size_t start = 0;
  while (start < entries.size()) {
    std::size_t end = entries.find('\n', start);
    if (end == std::string::npos) end = entries.size();
    const std::string entry = entries.substr(start, end - start);
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos)
      setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 0);
    start = end + 1;
  }
  return true;
}

// Once, at the program's start or at the first declared() of another
// source's static initialiser, whichever comes first.
bool environmentReady() {
  static const bool ready = applyDeclaredEnvironment();
  return ready;
}

const bool appliedAtStart = environmentReady();

}  // namespace

namespace zelktest {

const char* declared(const char* name) {
  environmentReady();
  const char* value = std::getenv(name);
  if (value == nullptr) {
    std::fprintf(stderr, "The test program was declared without %s (zelk_test ENV)\n", name);
    std::abort();
  }
  return value;
}

}  // namespace zelktest
