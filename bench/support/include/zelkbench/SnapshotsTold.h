#pragma once

// What the benchmarks of the snapshot service share: a sink that counts what
// the service tells, and a loop that runs the main thread's messages (where
// the service tells its sinks) until a condition holds.

#include <chrono>
#include <string>

#include "platform/message_queue.h"
#include "snapshots/Snapshots.h"

namespace zelkbench {

class SnapshotsTold final : public snapshots::SnapshotsEventSink {
 public:
  void read(const std::string&, const std::wstring&, bool) override { ++reads; }
  void written(const std::string&, const std::wstring&, bool) override { ++writes; }
  void readFailed(const std::string&, const std::wstring&, bool) override { ++failures; }
  void writeFailed(const std::string&, const std::wstring&, bool) override { ++failures; }

  int reads = 0;
  int writes = 0;
  int failures = 0;
};

// Runs the main thread's messages until done holds; false after a minute.
template <class Done>
bool pumpUntil(Done&& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    plat::Msg message;
    while (plat::peekMessage(message, plat::PM_REMOVE))
      plat::dispatchMessage(message);
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    plat::msgWaitForMultipleObjects({}, 1, plat::QS_ALLEVENTS);
  }
}

}  // namespace zelkbench
