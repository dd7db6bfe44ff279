#include "Message.h"

#include <deque>

#include "Retirement.h"
#include "platform/critical_section.h"
#include "platform/window.h"

namespace zelk::async {
namespace {

// Messages that found their target queue full, in order of arrival. Never
// destroyed: threads may still queue while the process exits.
struct PendingQueue {
  plat::CriticalSection lock;
  std::deque<std::unique_ptr<Message>> waiting;
};

PendingQueue& pending() {
  static auto* instance = new PendingQueue;
  return *instance;
}

}  // namespace

Message::Message(plat::Hwnd window, const void* target)
    : window_(window), target_(target), sequence_(enterFlight()) {}

Message::~Message() { leaveFlight(); }

plat::PostResult Message::post() {
  return plat::postMessage(window_, kMessageNumber, reinterpret_cast<std::uintptr_t>(this), 0);
}

bool flushPending() {
  PendingQueue& queue = pending();
  plat::CriticalSection::Lock lock(queue.lock);
  while (!queue.waiting.empty()) {
    const plat::PostResult result = queue.waiting.front()->post();
    if (result == plat::PostResult::queueFull) {
      return false;
    }
    if (result == plat::PostResult::ok) {
      queue.waiting.front().release();  // now owned by the target's queue
    }
    // A message for a window that is gone can never be posted; it is freed
    // here so it does not hold back everything behind it.
    queue.waiting.pop_front();
  }
  return true;
}

void queueMessage(std::unique_ptr<Message> message) {
  if (message->target() == nullptr) {
    return;  // it could only fail later, on the receiving thread
  }
  PendingQueue& queue = pending();
  plat::CriticalSection::Lock lock(queue.lock);
  if (flushPending()) {
    switch (message->post()) {
      case plat::PostResult::ok:
        message.release();
        return;
      case plat::PostResult::gone:
        return;
      case plat::PostResult::queueFull:
        break;
    }
  }
  queue.waiting.push_back(std::move(message));
}

void discardPending() {
  std::deque<std::unique_ptr<Message>> dropped;
  {
    PendingQueue& queue = pending();
    plat::CriticalSection::Lock lock(queue.lock);
    dropped.swap(queue.waiting);
  }
}

}  // namespace zelk::async
