#pragma once

// A crossing between threads: a heap object posted as window message 1524 to
// a window of the library's class. The window's thread runs it and deletes
// it. Each message keeps its own copy of its value.

#include <cstdint>
#include <memory>

#include "platform/messages.h"

namespace zelk::async {

// The first user message number plus 500.
inline constexpr std::uint32_t kMessageNumber = plat::WM_USER + 500;

class Message {
 public:
  Message(plat::Hwnd window, const void* target);
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
  virtual ~Message();

  // Posts this message to its window. "gone" is final: the window or its
  // thread no longer exists. "queueFull" asks for a later retry.
  virtual plat::PostResult post();
  // Performs the message's action on the window's thread.
  virtual void execute() = 0;

  plat::Hwnd window() const { return window_; }
  const void* target() const { return target_; }
  // Order of creation across the process; compared with the moment a target
  // was retired.
  std::uint64_t sequence() const { return sequence_; }

 private:
  plat::Hwnd window_;
  const void* target_;
  std::uint64_t sequence_;
};

// Hands the message to its window now or, behind earlier ones, to the pending
// queue; a message whose window is gone is freed here.
void queueMessage(std::unique_ptr<Message> message);

// Posts waiting messages in order until one finds its queue full. True when
// nothing waits any more.
bool flushPending();

// Frees every waiting message (library unload).
void discardPending();

}  // namespace zelk::async
