#pragma once

// The thread the upgrader's window runs on, as far as the update handler
// needs it: a message loop that serves the core link's socket notifications
// (poll sources of this thread), hands the messages 1030 and 1031 to the
// handler, and runs calls other threads give it. The package tool's run
// uses it without a window; the window itself is built on the same loop.
//
// Threads: constructed and destroyed by one owner thread; post and call from
// any other thread.

#include <atomic>
#include <functional>
#include <future>
#include <memory>

#include "platform/event.h"
#include "platform/thread.h"

class UpdateHandler;

class UpdateWindowThread {
 public:
  UpdateWindowThread();
  // Ends the loop and waits for the thread.
  ~UpdateWindowThread();
  UpdateWindowThread(const UpdateWindowThread&) = delete;
  UpdateWindowThread& operator=(const UpdateWindowThread&) = delete;

  plat::ThreadId id() const { return thread_->id(); }
  // Where the messages 1030 and 1031 go (null: dropped).
  void setHandler(UpdateHandler* handler) { handler_ = handler; }

  // Runs the work on the thread and waits for its result.
  template <typename Work>
  auto call(Work&& work) -> decltype(work()) {
    using Result = decltype(work());
    auto task = std::make_shared<std::packaged_task<Result()>>(std::forward<Work>(work));
    std::future<Result> result = task->get_future();
    post([task] { (*task)(); });
    return result.get();
  }
  // Queues the work for the thread.
  void post(std::function<void()> work);

 private:
  std::uint32_t loop();

  std::atomic<UpdateHandler*> handler_{nullptr};
  std::shared_ptr<plat::Event> ready_;
  std::unique_ptr<plat::Thread> thread_;
};
