#include "Message.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

#include "Retirement.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "platform/window.h"

namespace zelk::async {

struct BatchMessage::Items {
  std::mutex lock;
  std::vector<std::unique_ptr<Message>> waiting;
  std::size_t added = 0;
  std::size_t capacity = kCapacity;
  bool closed = false;
  // The batch message is deleted: the items may carry a new one.
  bool batchGone = false;
};

namespace {

// Messages that found their target queue full, in order of arrival, at most
// `limit` of them. Never destroyed: threads may still queue while the process
// exits.
struct PendingQueue {
  std::mutex lock;
  std::deque<std::unique_ptr<Message>> waiting;
  // waiting.size(), readable without the lock. It only becomes 0 under the
  // lock once the last waiting message has been posted, so a thread that
  // reads 0 after queueing one itself knows that one has gone out.
  std::atomic<std::size_t> count{0};
  std::atomic<std::size_t> limit{kDefaultPendingLimit};
  // Messages refused since the last report, and whether the first of them
  // has been traced.
  std::atomic<std::uint64_t> refused{0};
  std::atomic<bool> refusalTraced{false};
  std::mutex reporterLock;
  FailureReporter reporter = nullptr;
  void* reporterContext = nullptr;
};

PendingQueue& pending() {
  static auto* instance = new PendingQueue;
  return *instance;
}

// Whether a post is done with: taken by the target's queue, or dropped with
// its window gone. Only a full queue leaves the message to wait.
bool settled(plat::PostResult result) {
  switch (result) {
    case plat::PostResult::ok:
    case plat::PostResult::gone:
      return true;
    case plat::PostResult::queueFull:
      break;
  }
  return false;
}

// Posts waiting messages in order until one finds its queue full; true when
// nothing waits any more. Called with the lock held.
bool flushLocked(PendingQueue& queue) {
  while (!queue.waiting.empty()) {
    if (Message::post(queue.waiting.front()) == plat::PostResult::queueFull) {
      return false;
    }
    // Posted, the front is empty now. A message for a window that is gone
    // can never be posted; it is freed here so it does not hold back
    // everything behind it.
    queue.waiting.pop_front();
    queue.count.store(queue.waiting.size(), std::memory_order_release);
  }
  return true;
}

// A message that would have to wait while the waiting list is at its limit
// is refused: freed, counted, and the first refusal since the last report
// traced at once, on the refusing thread.
void refuse(PendingQueue& queue, std::size_t waiting) {
  queue.refused.fetch_add(1);
  if (!queue.refusalTraced.exchange(true)) {
    std::fprintf(stderr,
                 "ZelkAsyncAttributes: an asynchronous set was refused: %zu messages already wait for full "
                 "message queues\n",
                 waiting);
  }
}

// The routes to the windows this thread posted to last, each with the batch
// this thread posted there last. Most threads only ever post to the main
// window; the main thread posts to each subscribing thread's window.
class RouteCache {
 public:
  RouteCache() = default;
  RouteCache(const RouteCache&) = delete;
  RouteCache& operator=(const RouteCache&) = delete;
  // A thread that still posts while its thread-local objects are destroyed
  // (exit handlers) goes through the window table.
  ~RouteCache() {
    closed_ = true;
    for (Slot& slot : slots_) {
      slot = Slot{};
    }
  }

  // A post of the message on its own; on ok `message` is empty.
  plat::PostResult post(std::unique_ptr<Message>& message) {
    const plat::Hwnd window = message->window();
    if (closed_) {
      return plat::postOwned(window, kMessageNumber, message);
    }
    Slot* slot = find(window);
    if (slot == nullptr) {
      return plat::PostResult::gone;
    }
    return posted(*slot, plat::postOwnedThroughRoute(*slot->route, kMessageNumber, message));
  }

  // Adds the message to this thread's batch for its window, or posts a new
  // batch with it. On ok the message is gone from `message`; otherwise it
  // is still there.
  plat::PostResult send(std::unique_ptr<Message>& message) {
    if (closed_) {
      return sendAlone(message);
    }
    Slot* slot = find(message->window());
    if (slot == nullptr) {
      return plat::PostResult::gone;
    }
    if (slot->batch && plat::routePostCount(*slot->route) == slot->position &&
        BatchMessage::add(*slot->batch, message)) {
      return plat::PostResult::ok;
    }
    // The last batch's items carry the next one once their batch is gone,
    // so a batch of one set costs the heap nothing.
    std::shared_ptr<BatchMessage::Items> items = std::move(slot->batch);
    if (!batchingAllowed()) {
      message->countInFlight();
      return posted(*slot, plat::postOwnedThroughRoute(*slot->route, kMessageNumber, message));
    }
    const std::size_t capacity = std::min(BatchMessage::kCapacity, plat::messageQueueLimit());
    if (!items || !BatchMessage::reuse(*items, capacity)) {
      items = std::make_shared<BatchMessage::Items>();
      items->capacity = capacity;
    }
    BatchMessage::add(*items, message);
    auto batch = std::make_unique<BatchMessage>(slot->window, items);
    batch->countInFlight();
    std::uint64_t position = 0;
    const plat::PostResult result =
        posted(*slot, plat::postOwnedThroughRoute(*slot->route, kMessageNumber, batch, 0, &position));
    if (result == plat::PostResult::ok) {  // the batch is the target's queue's now
      slot->batch = std::move(items);
      slot->position = position;
      return result;
    }
    batch->takeNext(message);  // back to the caller, to wait or be dropped
    return result;
  }

 private:
  struct Slot {
    plat::Hwnd window = 0;
    std::shared_ptr<plat::PostRoute> route;
    std::shared_ptr<BatchMessage::Items> batch;  // the last batch posted there
    std::uint64_t position = 0;                  // the queue's post count just after it
  };
  static constexpr std::size_t kSlots = 8;

  plat::PostResult sendAlone(std::unique_ptr<Message>& message) {
    message->countInFlight();
    return Message::post(message);
  }

  // The slot of the window, made now when there is none; null when the
  // window is unknown.
  Slot* find(plat::Hwnd window) {
    for (Slot& slot : slots_) {
      if (slot.window == window && window != 0) {
        return &slot;
      }
    }
    std::shared_ptr<plat::PostRoute> route = plat::findPostRoute(window);
    if (!route) {
      return nullptr;
    }
    Slot& slot = slots_[next_];
    next_ = (next_ + 1) % kSlots;
    slot = Slot{window, std::move(route), nullptr, 0};
    return &slot;
  }

  // Forgets the slot once the window's thread has ended, letting its queue go.
  plat::PostResult posted(Slot& slot, plat::PostResult result) {
    if (result == plat::PostResult::gone) {
      slot = Slot{};
    }
    return result;
  }

  // A batch takes one place in its target's queue however many messages it
  // carries. So that queue limits keep holding messages back as they did
  // one by one, no batch is started while as many messages as one queue may
  // hold are alive, and none carries more than that; messages then go one by
  // one, fill the queue of a receiver that does not keep up and wait in the
  // pending queue with its limit.
  static bool batchingAllowed() { return messagesInFlight() < plat::messageQueueLimit(); }

  Slot slots_[kSlots];
  std::size_t next_ = 0;
  bool closed_ = false;
};

thread_local RouteCache tRoutes;

}  // namespace

Message::Message(plat::Hwnd window, const void* target)
    : window_(window), target_(target), sequence_(currentSequence()) {
  messageMade(target_);
}

void Message::countInFlight() {
  if (!counted_) {
    enterFlight();
    counted_ = true;
  }
}

Message::~Message() {
  messageGone(target_);
  if (counted_) {
    leaveFlight(1);
  }
}

plat::PostResult Message::post(std::unique_ptr<Message>& message) { return tRoutes.post(message); }

BatchMessage::BatchMessage(plat::Hwnd window, std::shared_ptr<Items> items)
    : Message(window, items.get()), items_(std::move(items)) {}

BatchMessage::~BatchMessage() {
  std::unique_lock lock(items_->lock);
  items_->closed = true;
  items_->batchGone = true;
  if (items_->waiting.empty()) {
    return;
  }
  // Freed outside the lock.
  std::vector<std::unique_ptr<Message>> dropped;
  dropped.swap(items_->waiting);
  lock.unlock();
}

bool BatchMessage::takeNext(std::unique_ptr<Message>& next) {
  std::lock_guard lock(items_->lock);
  if (items_->waiting.empty()) {
    items_->closed = true;
    return false;
  }
  next = std::move(items_->waiting.front());
  items_->waiting.erase(items_->waiting.begin());
  return true;
}

bool BatchMessage::takeAll(std::vector<std::unique_ptr<Message>>& taken) {
  std::lock_guard lock(items_->lock);
  if (items_->waiting.empty()) {
    items_->closed = true;
    return false;
  }
  taken.swap(items_->waiting);
  return true;
}

bool BatchMessage::add(Items& items, std::unique_ptr<Message>& message) {
  std::lock_guard lock(items.lock);
  if (items.closed || items.added >= items.capacity) {
    return false;
  }
  items.waiting.push_back(std::move(message));
  ++items.added;
  return true;
}

bool BatchMessage::reuse(Items& items, std::size_t capacity) {
  std::lock_guard lock(items.lock);
  if (!items.batchGone) {
    return false;
  }
  items.waiting.clear();
  items.added = 0;
  items.capacity = capacity;
  items.closed = false;
  items.batchGone = false;
  return true;
}

bool flushPending() {
  PendingQueue& queue = pending();
  if (queue.count.load(std::memory_order_acquire) == 0) {
    return true;
  }
  std::lock_guard lock(queue.lock);
  return flushLocked(queue);
}

void queueMessage(std::unique_ptr<Message> message) {
  if (message->target() == nullptr) {
    return;  // it could only fail later, on the receiving thread
  }
  PendingQueue& queue = pending();
  // Nothing waits: no earlier message can be overtaken.
  if (queue.count.load(std::memory_order_acquire) == 0) {
    if (settled(tRoutes.send(message))) return;
  }
  message->countInFlight();
  std::unique_lock lock(queue.lock);
  if (flushLocked(queue)) {
    if (settled(Message::post(message))) return;
  }
  const std::size_t waiting = queue.waiting.size();
  if (waiting >= queue.limit.load()) {
    lock.unlock();
    message.reset();
    refuse(queue, waiting);
    return;
  }
  queue.waiting.push_back(std::move(message));
  queue.count.store(queue.waiting.size(), std::memory_order_release);
}

void discardPending() {
  std::deque<std::unique_ptr<Message>> dropped;
  {
    PendingQueue& queue = pending();
    std::lock_guard lock(queue.lock);
    dropped.swap(queue.waiting);
    queue.count.store(0, std::memory_order_release);
  }
}

void setPendingLimit(std::size_t limit) { pending().limit.store(limit); }

void setFailureReporter(FailureReporter reporter, void* context) {
  PendingQueue& queue = pending();
  std::lock_guard lock(queue.reporterLock);
  queue.reporter = reporter;
  queue.reporterContext = context;
}

void reportRefusals() {
  PendingQueue& queue = pending();
  if (queue.refused.load(std::memory_order_relaxed) == 0) {
    return;
  }
  const std::uint64_t refused = queue.refused.exchange(0);
  queue.refusalTraced.store(false);
  if (refused == 0) {
    return;
  }
  const std::wstring text = std::to_wstring(refused) +
                            L" asynchronous sets or fires were refused and are lost: the receiving threads' "
                            L"message queues were full and " +
                            std::to_wstring(queue.limit.load()) + L" messages were already waiting.";
  std::fprintf(stderr, "ZelkAsyncAttributes: %s\n", plat::toUtf8(text).c_str());
  FailureReporter reporter = nullptr;
  void* context = nullptr;
  {
    std::lock_guard lock(queue.reporterLock);
    reporter = queue.reporter;
    context = queue.reporterContext;
  }
  if (reporter != nullptr) {
    reporter(context, text);
  }
}

}  // namespace zelk::async
