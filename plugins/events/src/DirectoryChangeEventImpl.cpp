/*
 * Calls a watch's sinks and keeps two counts beside their list. The watcher thread reads
 * subscriptions_ before it queues a fire, hence the atomic; firing_ makes a removal from inside a
 * sink wait.
 */
#include "DirectoryChangeEventImpl.h"

#include "zelk/AsyncAttributes.h"

DirectoryChangeEventImpl::DirectoryChangeEventImpl(const std::string& path) : GenericItemImpl(path) {}

DirectoryChangeEventImpl::DirectoryChangeEventImpl(const std::string& path,
                                                   std::unique_ptr<plat::ChangeNotification> notification)
    : GenericItemImpl(path), notification_(std::move(notification)) {}

DirectoryChangeEventImpl::~DirectoryChangeEventImpl() {
  zelk::RetireAsyncTarget(static_cast<const events::DirectoryChangeEvent*>(this));
}

void DirectoryChangeEventImpl::fire() {
  if (subscriptions_.load() <= 0) {
    return;
  }
  // A count, not a flag: a fire nested in a sink takes it 1, 2, 1, 0, so isFiring stays true until
  // the outer one ends, also when a sink throws.
  struct Firing {
    std::int32_t& count;
    explicit Firing(std::int32_t& c) : count(c) { ++count; }
    ~Firing() { --count; }
  } firing(firing_);
  sinks_.forEach([this](events::DirectoryChangeEventSink* sink) { sink->onDirectoryChange(this); });
}

void DirectoryChangeEventImpl::addEventSink(events::DirectoryChangeEventSink* sink) {
  if (sink == nullptr) {
    return;
  }
  sinks_.add(sink);
  subscriptions_.fetch_add(1);
}

void DirectoryChangeEventImpl::removeEventSink(events::DirectoryChangeEventSink* sink) {
  // Lowered only for a sink that was found; otherwise an unknown one could bring the count to 0
  // and silence the remaining sinks.
  if (sinks_.remove(sink)) {
    subscriptions_.fetch_sub(1);
  }
}
