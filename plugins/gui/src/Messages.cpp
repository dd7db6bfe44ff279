#include "guimessage/Messages.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "GuiTrace.h"
#include "platform/thread.h"

namespace guimessage {

namespace {

// The messages whose post found their target's queue full, in the order of
// their first attempt, at most `limit` of them. It lives as long as the
// module (the Gui plug-in's stop has joined the GUI thread before the host
// unloads it) and frees what still waits when the module goes.
struct PendingQueue {
  std::mutex lock;
  std::deque<std::unique_ptr<Message>> waiting;
  std::size_t limit = kPendingLimit;
  std::atomic<std::uint64_t> refused{0};
  // Whether messages are being refused since the queue last had room.
  bool refusing = false;
};

PendingQueue& pending() {
  static PendingQueue instance;
  return instance;
}

// The refresh hook and the thread it belongs to; the hook is only touched on
// that thread.
struct RefreshHook {
  std::atomic<plat::ThreadId> thread{0};
  std::function<void(bool again)> hook;
};

RefreshHook& refreshHook() {
  static RefreshHook instance;
  return instance;
}

// A target that is gone never comes back (handles and thread ids are not
// reused), so every waiting message for it goes too: kept, it would hold back
// every message behind it for ever.
void dropTarget(PendingQueue& queue, const Target& target) {
  std::erase_if(queue.waiting, [&](const std::unique_ptr<Message>& waiting) { return waiting->target() == target; });
}

// Posts waiting messages from the front until one finds its queue full;
// true when none waits any more. Called with the lock held.
bool flushLocked(PendingQueue& queue) {
  while (!queue.waiting.empty()) {
    std::unique_ptr<Message>& front = queue.waiting.front();
    switch (Message::post(front)) {
      case plat::PostResult::ok:
        queue.waiting.pop_front();
        break;
      case plat::PostResult::queueFull:
        return false;
      case plat::PostResult::gone: {
        const Target target = front->target();
        queue.waiting.pop_front();
        dropTarget(queue, target);
        break;
      }
    }
  }
  return true;
}

void append(PendingQueue& queue, std::unique_ptr<Message> message) {
  if (queue.waiting.size() < queue.limit) {
    queue.waiting.push_back(std::move(message));
    queue.refusing = false;
    return;
  }
  // Refused and freed (on leaving); the first refusal of a run of them is
  // traced, the rest counted.
  queue.refused.fetch_add(1);
  if (!queue.refusing) {
    queue.refusing = true;
    guimodel::traceGui(L"a GUI message (kind " + std::to_wstring(message->kind()) + L") was refused: " +
                       std::to_wstring(queue.waiting.size()) + L" messages already wait for full message queues (" +
                       std::to_wstring(queue.refused.load()) + L" refused so far)");
  }
}

}  // namespace

void setRefreshHook(std::function<void(bool again)> hook) {
  RefreshHook& refresh = refreshHook();
  refresh.thread.store(0);
  refresh.hook = std::move(hook);
  if (refresh.hook) refresh.thread.store(plat::currentThreadId());
}

namespace {

void callRefreshHook(bool again) {
  RefreshHook& refresh = refreshHook();
  if (refresh.thread.load() == plat::currentThreadId() && refresh.hook) refresh.hook(again);
}

}  // namespace

void changeWaiting() { callRefreshHook(false); }

void refreshAgain() { callRefreshHook(true); }

void postOrQueue(std::unique_ptr<Message> message) {
  if (!message) return;
  changeWaiting();
  PendingQueue& queue = pending();
  const std::lock_guard<std::mutex> hold(queue.lock);
  if (flushLocked(queue)) {
    switch (Message::post(message)) {
      case plat::PostResult::ok:
      case plat::PostResult::gone:  // never to be received: freed on leaving
        return;
      case plat::PostResult::queueFull:
        break;
    }
  }
  append(queue, std::move(message));
}

std::size_t pendingCount() {
  PendingQueue& queue = pending();
  const std::lock_guard<std::mutex> hold(queue.lock);
  return queue.waiting.size();
}

std::uint64_t refusedCount() { return pending().refused.load(); }

void discardPending() {
  PendingQueue& queue = pending();
  std::deque<std::unique_ptr<Message>> dropped;
  {
    const std::lock_guard<std::mutex> hold(queue.lock);
    dropped.swap(queue.waiting);
  }
}

void setPendingLimit(std::size_t limit) {
  PendingQueue& queue = pending();
  const std::lock_guard<std::mutex> hold(queue.lock);
  queue.limit = limit;
}

std::unique_ptr<Message> receive(std::uint32_t number, std::uintptr_t wParam) {
  if (number < 1025 || number > 1035) return nullptr;
  std::unique_ptr<Message> message = plat::takeOwned<Message>(wParam);
  if (message && message->kind() != number) return nullptr;
  return message;
}

}  // namespace guimessage
