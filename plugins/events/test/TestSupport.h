#pragma once

// What the event tests share: running the main thread's message loop for a
// while (the asynchronous library delivers every cross-thread fire there),
// recording sinks, and a temporary folder.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "events/EventSinks.h"
#include "platform/message_queue.h"
#include "platform/thread.h"

namespace events::test {

using namespace std::chrono_literals;

// Dispatches the calling thread's messages until done() holds or the limit
// has passed; false on the limit.
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE)) {
      plat::dispatchMessage(msg);
    }
    if (done()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= end) {
      return false;
    }
    plat::msgWaitForMultipleObjects({}, 5, plat::QS_ALLEVENTS);
  }
}

// Dispatches messages for the whole period (to show that nothing arrives).
inline void pumpFor(std::chrono::milliseconds period) {
  pumpUntil([] { return false; }, period);
}

// Records every call with the originator and the calling thread.
class RecordingSink : public EventSink {
 public:
  explicit RecordingSink(std::vector<std::string>* journal = nullptr, std::string name = {})
      : journal_(journal), name_(std::move(name)) {}
  void onEvent(EventSink* originator) override {
    originators.push_back(originator);
    threads.push_back(plat::currentThreadId());
    if (journal_ != nullptr) {
      journal_->push_back(name_);
    }
    if (action) {
      action();
    }
  }
  std::size_t calls() const { return originators.size(); }

  std::vector<EventSink*> originators;
  std::vector<plat::ThreadId> threads;
  std::function<void()> action;

 private:
  std::vector<std::string>* journal_;
  std::string name_;
};

class TempFolder {
 public:
  TempFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("events-test-" + std::to_string(plat::currentThreadId()) + "-" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string text() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace events::test
