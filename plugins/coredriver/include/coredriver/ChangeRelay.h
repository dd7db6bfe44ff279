#pragma once

// Carries parameter changes from the thread that made them (the main thread)
// to a link's own thread as thread messages, one heap record per change.
// When a post fails (the link's queue is full, or its thread has no queue
// yet) the change waits in a backlog, and every later change and every drain
// sends the backlog first: the link receives the changes in the order they
// were made, none lost. A whole image (a start's words) travels as one
// record and makes every change still waiting before it needless.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "coredriver/Words.h"
#include "platform/messages.h"

namespace coredriver {

// One record on its way: a change, or every word at once.
struct RelayedChange {
  CoreParameterChange change;
  std::vector<std::uint32_t> words;  // the whole image when not empty

  // Link thread: into the dispatcher's word image.
  void applyTo(CoreChangeDispatcher& dispatcher) const;
};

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
  // Main thread: hands every word on as one record; what waited is dropped.
  void relayImage(std::span<const std::uint32_t> words);
  // Any thread: posts what waits; true when nothing is left waiting.
  bool drain();
  std::size_t backlogSize() const;

  // Link thread: the record of a posted change (null for another message);
  // the caller owns it.
  std::unique_ptr<RelayedChange> take(const plat::Msg& message) const;
  // Link thread: the record a posted message carries as its second value.
  static std::unique_ptr<RelayedChange> adopt(std::intptr_t second);

 private:
  bool post(std::unique_ptr<RelayedChange>& record);
  bool drainLocked();
  void send(std::unique_ptr<RelayedChange> record);

  std::uint32_t message_;
  Trace trace_;
  mutable std::mutex lock_;
  plat::ThreadId target_ = 0;
  std::deque<std::unique_ptr<RelayedChange>> backlog_;
};

}  // namespace coredriver
