#pragma once

// A crossing between threads: a heap object posted as window message 1524 to
// a window of the library's class, as an owned post (platform/owned_post.h).
// The window's thread takes it back, runs it and deletes it; one never
// received is freed by the class's discard hook. Each message keeps its own
// copy of its value.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/owned_post.h"

namespace zelk::async {

// The first user message number plus 500.
inline constexpr std::uint32_t kMessageNumber = plat::WM_USER + 500;

class Message : public plat::Parcel {
 public:
  Message(plat::Hwnd window, const void* target);
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
  ~Message() override;

  // Small messages come from blocks the making thread keeps, and go back to
  // that thread's blocks wherever they are freed (see MessageMemory.cpp).
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size);

  // Posts the message to its window; on ok the window's queue owns it and
  // `message` is empty, otherwise it stays with the caller. "gone" is final:
  // the window or its thread no longer exists (a message for a window
  // destroyed on a thread that lives on may also be accepted; that thread
  // then frees it unrun through the discard hook). "queueFull" asks for a
  // later retry.
  static plat::PostResult post(std::unique_ptr<Message>& message);
  // Performs the message's action on the window's thread.
  virtual void execute() = 0;

  // The batch behind this message, null for a message of one action.
  virtual class BatchMessage* asBatch() { return nullptr; }

  // Counts the message in flight until it is deleted. Done before a
  // message is posted on its own or waits; a message carried by a batch is
  // covered by the batch's count instead.
  void countInFlight();

  plat::Hwnd window() const { return window_; }
  const void* target() const { return target_; }
  // Order of creation across the process; compared with the moment a target
  // was retired.
  std::uint64_t sequence() const { return sequence_; }

 private:
  plat::Hwnd window_;
  const void* target_;
  std::uint64_t sequence_;
  bool counted_ = false;
};

// Messages for one window that one thread queued one after the other while
// nothing else was posted to the window's thread: they ride on one posted
// message, which runs them in order. The queueing thread adds to the batch as
// long as its run has not emptied it and the thread's queue has taken no
// other post since; otherwise it starts a new one.
class BatchMessage final : public Message {
 public:
  // At most this many messages ride on one batch (fewer when queues are
  // limited to fewer), so one dispatch stays short.
  static constexpr std::size_t kCapacity = 64;

  struct Items;
  BatchMessage(plat::Hwnd window, std::shared_ptr<Items> items);
  ~BatchMessage() override;  // frees what was never taken
  BatchMessage* asBatch() override { return this; }
  void execute() override {}

  // Takes the next message; false (and no more adding) when none is left.
  bool takeNext(std::unique_ptr<Message>& next);
  // Takes every message added so far, in order, into `taken` (empty; its
  // storage becomes the batch's); false (and no more adding) when none is
  // left.
  bool takeAll(std::vector<std::unique_ptr<Message>>& taken);
  // Adds a message unless the batch is closed or full; false leaves it with
  // the caller.
  static bool add(Items& items, std::unique_ptr<Message>& message);
  // Items whose batch has been deleted, made ready for a new batch of the
  // given capacity (their storage kept); false while the batch lives.
  static bool reuse(Items& items, std::size_t capacity);

 private:
  std::shared_ptr<Items> items_;
};

// Hands the message to its window now or, behind earlier ones, to the pending
// queue; a message whose window is gone is freed here, and one that would
// wait while the pending queue is at its limit is refused (see below).
void queueMessage(std::unique_ptr<Message> message);

// Posts waiting messages in order until one finds its queue full. True when
// nothing waits any more. Costs one atomic read while nothing waits; called
// by every window of the library after it has run a message (its queue has
// room then) and by the main window's retry timer.
bool flushPending();

// Frees every waiting message (library unload).
void discardPending();

// How many messages may wait. A message that would have to wait beyond it is
// refused and freed; the first refusal is traced at once on the refusing
// thread, and reportRefusals tells how many there were.
inline constexpr std::size_t kDefaultPendingLimit = 100000;
void setPendingLimit(std::size_t limit);

// Hands the number of messages refused since the last report to the trace
// and to the reporter; nothing while none was refused. Main thread only.
using FailureReporter = void (*)(void* context, const std::wstring& text);
void setFailureReporter(FailureReporter reporter, void* context);
void reportRefusals();

}  // namespace zelk::async
