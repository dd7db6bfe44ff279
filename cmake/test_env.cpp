// Linked into every test program beside its generated environment source
// (cmake/Zelk.cmake, _zelk_test_environment), which holds the texts below:
// sets the environment the test was declared with (the build's out folder,
// the source folder and the test's own ENV entries) before any test runs,
// unless the caller has set a variable already; zelktest::declared
// (zelk_test_env.h) reads an entry. Paths come from the top of the build
// ("@B@") and of the sources ("@S@"), which are found from the program's own
// place in the build.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "zelk_test_env.h"

namespace zelktest::environment {
// The program's declared entries, NAME=VALUE a line; its folder's way to the
// top of the build, and the build's to the sources.
extern const char entries[];
extern const char buildFromProgram[];
extern const char sourceFromBuild[];
}  // namespace zelktest::environment

namespace {

// The folder FROM names from the folder BASE, resolved (no "..", no links).
std::string resolved(const std::string& base, const char* from) {
  const std::string joined = base + "/" + from;
  char path[PATH_MAX];
  if (realpath(joined.c_str(), path) == nullptr) {
    std::perror(("The test program cannot find its folder " + joined).c_str());
    std::abort();
  }
  return path;
}

void replaceAll(std::string& text, const std::string& token, const std::string& by) {
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
    text.replace(at, token.size(), by);
}

bool applyDeclaredEnvironment() {
  std::string entries = zelktest::environment::entries;
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    std::perror("The test program cannot find where it lies (/proc/self/exe)");
    std::abort();
  }
  std::string program(self, static_cast<std::size_t>(length));
  program.erase(program.rfind('/'));
  const std::string build = resolved(program, zelktest::environment::buildFromProgram);
  const std::string sources = resolved(build, zelktest::environment::sourceFromBuild);
  replaceAll(entries, "@B@", build);
  replaceAll(entries, "@S@", sources);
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
