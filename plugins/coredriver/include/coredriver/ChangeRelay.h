#pragma once

// Carries parameter changes from the thread that made them (the main thread)
// to a link's own thread as thread messages, one heap record per change.
// When a post fails (the link's queue is full, or its thread has no queue
// yet) the change waits in a backlog, and every later change and every drain
// sends the backlog first: the link receives the changes in the order they
// were made, none lost.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "coredriver/Words.h"
#include "platform/messages.h"

namespace coredriver {

class ChangeRelay {
 public:
  using Trace = std::function<void(const std::wstring&)>;

  // Posts go to `message` on the target thread; trace gets the developer
  // texts (the platform's debugger output when empty).
  explicit ChangeRelay(std::uint32_t message, Trace trace = {});
  ~ChangeRelay();

  // The link thread, once it has its queue; 0 holds every change back.
  void setTarget(plat::ThreadId thread);
  // Main thread: hands one change on (see above).
  void relay(const CoreParameterChange& change);
  // Any thread: posts what waits; true when nothing is left waiting.
  bool drain();
  std::size_t backlogSize() const;

  // Link thread: the record of a posted change (null for another message);
  // the caller owns it.
  std::unique_ptr<CoreParameterChange> take(const plat::Msg& message) const;

 private:
  bool post(std::unique_ptr<CoreParameterChange>& record);
  bool drainLocked();

  std::uint32_t message_;
  Trace trace_;
  mutable std::mutex lock_;
  plat::ThreadId target_ = 0;
  std::deque<std::unique_ptr<CoreParameterChange>> backlog_;
};

}  // namespace coredriver
