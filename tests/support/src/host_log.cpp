#include "zelktest/host_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/text.h"

namespace zelktest {

namespace {

bool verboseByEnvironment() {
  const char* value = std::getenv("ZELK_TEST_VERBOSE");
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

class HostLogListener : public testing::EmptyTestEventListener {
 public:
  HostLogKeeper keeper{std::cout, verboseByEnvironment()};

  void OnTestEnd(const testing::TestInfo& test) override { keeper.testEnded(test.result()->Failed()); }
  // A suite whose own set-up or tear-down failed.
  void OnTestSuiteEnd(const testing::TestSuite& suite) override {
    keeper.testEnded(suite.ad_hoc_test_result().Failed());
  }
};

// Appended to GoogleTest's listeners at the first use; GoogleTest owns it.
HostLogListener& listener() {
  static HostLogListener* const instance = [] {
    auto* made = new HostLogListener;
    testing::UnitTest::GetInstance()->listeners().Append(made);
    return made;
  }();
  return *instance;
}

}  // namespace

HostLogKeeper::HostLogKeeper(std::ostream& out, bool verbose) : out_(out), verbose_(verbose) {}

void HostLogKeeper::add(const std::wstring& entry) {
  const std::lock_guard lock(mutex_);
  if (verbose_) {
    out_ << plat::toUtf8(entry) << '\n' << std::flush;
  } else {
    kept_ += plat::toUtf8(entry);
    kept_ += '\n';
  }
}

void HostLogKeeper::testEnded(bool failed) {
  const std::lock_guard lock(mutex_);
  if (failed && !kept_.empty()) {
    out_ << "The host's log during the failed test:\n" << kept_ << std::flush;
  }
  kept_.clear();
}

std::function<void(const std::wstring&)> testHostLog() {
  HostLogListener& kept = listener();
  return [&kept](const std::wstring& entry) { kept.keeper.add(entry); };
}

}  // namespace zelktest
