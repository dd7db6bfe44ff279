#pragma once

// Process-wide state that a test may change (environment variables, the
// message-queue limit, handlers of a library): each change made through here
// is put back when the test ends, passed or failed, so no test leaks it into
// the next one of the same program.

#include <functional>
#include <string>

namespace zelktest {

// Runs reset once, when the running test ends (after its fixture's TearDown).
// Hooks run in reverse order of their adding. Outside a test (in a test
// program's set-up) the hook runs when the program's tests end.
void addResetHook(std::function<void()> reset);

// Runs the running test's hooks now, as its end would (a test that checks
// what is put back).
void runResetHooksNow();

// Sets (value non-null) or removes the environment variable for the rest of
// the running test; it gets its former value back when the test ends.
void setEnvironmentForTest(const std::string& name, const char* value);

// Sets the message-queue limit of every thread (platform/message_queue.h)
// for the rest of the running test; the default comes back when it ends.
void setMessageQueueLimitForTest(std::size_t limit);

}  // namespace zelktest
