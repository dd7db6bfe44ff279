#pragma once

// What the event tests share: running the main thread's message loop for a
// while (the asynchronous library delivers every cross-thread fire there),
// recording sinks, and a temporary folder.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "events/EventSinks.h"
#include "platform/thread.h"
#include "zelktest/message_pump.h"
#include "zelktest/scratch_folder.h"

namespace events::test {

using namespace std::chrono_literals;

using zelktest::pumpFor;
using zelktest::pumpUntil;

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

using TempFolder = zelktest::ScratchFolder;

}  // namespace events::test
