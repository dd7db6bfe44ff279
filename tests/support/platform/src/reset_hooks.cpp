#include "zelktest/reset_hooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/message_queue.h"

namespace zelktest {

namespace {

// The hooks of the running test (or of the program, outside any test).
class ResetListener : public testing::EmptyTestEventListener {
 public:
  void add(std::function<void()> reset) {
    (testing::UnitTest::GetInstance()->current_test_info() != nullptr ? test_ : program_).push_back(std::move(reset));
  }
  void OnTestEnd(const testing::TestInfo&) override { runAll(test_); }
  void runTestHooks() { runAll(test_); }
  void OnTestProgramEnd(const testing::UnitTest&) override { runAll(program_); }

 private:
  static void runAll(std::vector<std::function<void()>>& hooks) {
    while (!hooks.empty()) {
      const std::function<void()> reset = std::move(hooks.back());
      hooks.pop_back();
      reset();
    }
  }

  std::vector<std::function<void()>> test_;
  std::vector<std::function<void()>> program_;
};

// Appended to GoogleTest's listeners at the first hook; GoogleTest owns it.
ResetListener& listener() {
  static ResetListener* const instance = [] {
    auto* made = new ResetListener;
    testing::UnitTest::GetInstance()->listeners().Append(made);
    return made;
  }();
  return *instance;
}

}  // namespace

void addResetHook(std::function<void()> reset) { listener().add(std::move(reset)); }

void runResetHooksNow() { listener().runTestHooks(); }

void setEnvironmentForTest(const std::string& name, const char* value) {
  const char* now = std::getenv(name.c_str());
  std::optional<std::string> former = now != nullptr ? std::optional<std::string>(now) : std::nullopt;
  addResetHook([name, former] {
    if (former) {
      ::setenv(name.c_str(), former->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  });
  if (value != nullptr) {
    ::setenv(name.c_str(), value, 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

void setMessageQueueLimitForTest(std::size_t limit) {
  addResetHook([] { plat::setMessageQueueLimit(plat::DEFAULT_MESSAGE_QUEUE_LIMIT); });
  plat::setMessageQueueLimit(limit);
}

}  // namespace zelktest
