#pragma once

// The host's start and stop log in tests ("Mixer : starting...", some forty
// entries a start): kept quiet, and printed after the test's own output only
// when the test fails, so a failing test's log shows its failure first. With
// ZELK_TEST_VERBOSE=1 in the environment every entry is printed at once.

#include <functional>
#include <mutex>
#include <ostream>
#include <string>

namespace zelktest {

// Keeps the entries of one test at a time.
class HostLogKeeper {
 public:
  // verbose: every entry goes to out at once, nothing is kept.
  HostLogKeeper(std::ostream& out, bool verbose);

  void add(const std::wstring& entry);
  // At a test's end: prints what was kept when it failed; forgets it either
  // way. Entries of a suite's set-up count towards its first test.
  void testEnded(bool failed);

 private:
  std::mutex mutex_;
  std::ostream& out_;
  const bool verbose_;
  std::string kept_;
};

// The log for the host's test door (zelkhost::HostLog): one keeper for the
// program on standard output, told of each test's end by GoogleTest.
std::function<void(const std::wstring&)> testHostLog();

}  // namespace zelktest
