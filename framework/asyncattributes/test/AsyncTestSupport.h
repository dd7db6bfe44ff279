#pragma once

// Helpers of the asynchronous attribute tests: message pumping with a time
// limit, a thread with a message loop that runs work handed to it, and
// receivers that record what reaches them and on which thread.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/thread.h"
#include "zelk/AsyncAttributes.h"

namespace async_test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Dispatches the calling thread's messages until done() holds; false when
// the time-out passed first.
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
  const auto deadline = Clock::now() + timeout;
  plat::Msg msg;
  while (!done()) {
    if (Clock::now() >= deadline) {
      return false;
    }
    if (plat::peekMessage(msg, plat::PM_REMOVE)) {
      plat::dispatchMessage(msg);
    } else {
      plat::msgWaitForMultipleObjects({}, 5, plat::QS_ALLEVENTS);
    }
  }
  return true;
}

// Dispatches for a fixed while (to show that something does not arrive).
inline void pumpFor(std::chrono::milliseconds span) {
  pumpUntil([] { return false; }, span);
}

// Waits without pumping until done() holds (for work of other threads).
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A thread that dispatches window messages until it is stopped, and runs
// work handed to it as thread messages, in order with everything else it
// receives.
class LoopThread {
 public:
  LoopThread() {
    auto ready = plat::Event::create(plat::Event::Reset::manual, false);
    thread_ = plat::Thread::start(L"AsyncTestLoop", [ready]() -> std::uint32_t {
      plat::ensureMessageQueue();
      ready->set();
      plat::Msg msg;
      while (plat::getMessage(msg)) {
        if (msg.hwnd == 0 && msg.message == kRunMessage) {
          if (const auto work = plat::takeOwned<std::function<void()>>(msg.wParam)) {
            (*work)();
          }
        } else {
          plat::dispatchMessage(msg);
        }
      }
      return 0;
    });
    plat::waitForSingleObject(*ready, plat::INFINITE);
  }
  LoopThread(const LoopThread&) = delete;
  LoopThread& operator=(const LoopThread&) = delete;
  ~LoopThread() { stop(); }

  plat::ThreadId id() const { return thread_->id(); }

  // Queues work without waiting for it.
  void post(std::function<void()> work) {
    auto heap = std::make_unique<std::function<void()>>(std::move(work));
    if (plat::postThreadOwned(id(), kRunMessage, heap) != plat::PostResult::ok) {
      ADD_FAILURE() << "the loop thread did not take the work";
    }
  }

  // Runs work on the thread and waits for it.
  void run(std::function<void()> work) {
    auto done = plat::Event::create(plat::Event::Reset::manual, false);
    post([&work, done] {
      work();
      done->set();
    });
    plat::waitForSingleObject(*done, plat::INFINITE);
  }

  // Holds the thread inside a piece of work until release(), so messages
  // pile up in its queue.
  void hold() {
    gate_ = plat::Event::create(plat::Event::Reset::manual, false);
    auto entered = plat::Event::create(plat::Event::Reset::manual, false);
    post([gate = gate_, entered] {
      entered->set();
      plat::waitForSingleObject(*gate, plat::INFINITE);
    });
    plat::waitForSingleObject(*entered, plat::INFINITE);
  }
  void release() {
    if (gate_) {
      gate_->set();
    }
  }

  void stop() {
    if (thread_) {
      release();
      plat::postThreadMessage(id(), plat::WM_QUIT, 0, 0);
      thread_->join();
      thread_.reset();
    }
  }

 private:
  static constexpr std::uint32_t kRunMessage = plat::WM_APP + 1;
  std::unique_ptr<plat::Thread> thread_;
  std::shared_ptr<plat::Event> gate_;
};

using AnyValue = std::variant<std::int32_t, double, std::wstring, zelk::ItemReference, zelk::LongArray,
                              zelk::DoubleArray, zelk::StringArray, zelk::ItemReferenceArray, zelk::LongList,
                              zelk::DoubleList, zelk::StringList>;

// Records every value with the thread it arrived on.
class RecordingReceiver : public zelk::AttributeEventSinkAsync {
 public:
  void valueChanged(const zelk::StringList& value) override { record(value); }
  void valueChanged(const zelk::DoubleList& value) override { record(value); }
  void valueChanged(const zelk::LongList& value) override { record(value); }
  void valueChanged(const zelk::ItemReferenceArray& value) override { record(value); }
  void valueChanged(const zelk::StringArray& value) override { record(value); }
  void valueChanged(const zelk::DoubleArray& value) override { record(value); }
  void valueChanged(const zelk::LongArray& value) override { record(value); }
  void valueChanged(const zelk::ItemReference& value) override { record(value); }
  void valueChanged(const std::wstring& value) override { record(value); }
  void valueChanged(const double& value) override { record(value); }
  void valueChanged(std::int32_t value) override { record(value); }

  std::size_t count() const {
    std::lock_guard lock(mutex_);
    return values_.size();
  }
  std::vector<AnyValue> values() const {
    std::lock_guard lock(mutex_);
    return values_;
  }
  std::vector<std::int32_t> longs() const {
    std::lock_guard lock(mutex_);
    std::vector<std::int32_t> result;
    for (const AnyValue& value : values_) {
      result.push_back(std::get<std::int32_t>(value));
    }
    return result;
  }
  std::vector<plat::ThreadId> threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  template <class T>
  void record(const T& value) {
    std::lock_guard lock(mutex_);
    values_.emplace_back(value);
    threads_.push_back(plat::currentThreadId());
  }

  mutable std::mutex mutex_;
  std::vector<AnyValue> values_;
  std::vector<plat::ThreadId> threads_;
};

// 1, 2, ..., n.
inline std::vector<std::int32_t> oneTo(std::int32_t n) {
  std::vector<std::int32_t> result;
  for (std::int32_t i = 1; i <= n; ++i) {
    result.push_back(i);
  }
  return result;
}

}  // namespace async_test
