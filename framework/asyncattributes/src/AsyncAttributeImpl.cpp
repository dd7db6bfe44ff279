#include "AsyncAttributeImpl.h"

#include <memory>
#include <mutex>
#include <set>

#include "MessageKinds.h"
#include "Retirement.h"
#include "Windows.h"

namespace zelk::async {
namespace {

// Every live attribute relay, so that a receiver being destroyed can leave
// them all. Only relay creation and destruction and receiver destruction
// take this lock; notify does not.
struct RelayRegistry {
  std::mutex mutex;
  std::set<AsyncAttributeImpl*> relays;
};

RelayRegistry& registry() {
  static auto* instance = new RelayRegistry;
  return *instance;
}

}  // namespace

AsyncAttributeImpl::AsyncAttributeImpl() {
  RelayRegistry& r = registry();
  std::lock_guard lock(r.mutex);
  r.relays.insert(this);
}

AsyncAttributeImpl::~AsyncAttributeImpl() {
  RelayRegistry& r = registry();
  std::lock_guard lock(r.mutex);
  r.relays.erase(this);
}

void AsyncAttributeImpl::subscribe(AttributeEventSinkAsync* sink) {
  plat::CriticalSection::Lock lock(lock_);
  const plat::Hwnd window = ensureThreadWindow();
  if (window != 0) {
    subscribers_[window].add(sink);
  }
}

void AsyncAttributeImpl::unsubscribe(AttributeEventSinkAsync* sink) {
  plat::CriticalSection::Lock lock(lock_);
  auto entry = subscribers_.find(currentThreadWindow());
  if (entry != subscribers_.end() && entry->second.remove(sink) && entry->second.empty()) {
    subscribers_.erase(entry);
  }
}

template <class T>
void AsyncAttributeImpl::notifyAll(const T& value) {
  plat::CriticalSection::Lock lock(lock_);
  for (auto& [window, sinks] : subscribers_) {
    sinks.forEach([&value, window = window](AttributeEventSinkAsync* sink) {
      queueMessage(std::make_unique<UpdateAttributeMessage<T>>(window, sink, value));
    });
  }
}

void AsyncAttributeImpl::forget(const AttributeEventSinkAsync* sink) {
  auto* receiver = const_cast<AttributeEventSinkAsync*>(sink);
  plat::CriticalSection::Lock lock(lock_);
  for (auto entry = subscribers_.begin(); entry != subscribers_.end();) {
    while (entry->second.remove(receiver)) {
    }
    entry = entry->second.empty() ? subscribers_.erase(entry) : std::next(entry);
  }
}

void AsyncAttributeImpl::forgetReceiver(const AttributeEventSinkAsync* sink) {
  RelayRegistry& r = registry();
  std::lock_guard lock(r.mutex);
  for (AsyncAttributeImpl* relay : r.relays) {
    relay->forget(sink);
  }
}

}  // namespace zelk::async

zelk::AttributeEventSinkAsync::~AttributeEventSinkAsync() {
  async::AsyncAttributeImpl::forgetReceiver(this);
  async::retireTarget(this);
}
