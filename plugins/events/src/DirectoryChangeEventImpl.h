#pragma once

// A directory watch: an item named after its path, owning the directory's
// change notification. The watcher thread uses it from registration until it
// lowers the registration count; only then may the main thread delete it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "SinkList.h"
#include "events/DirectoryChangeEvent.h"
#include "platform/change_notification.h"
#include "zelk/DynamicCollectionImpl.h"

class DirectoryChangeEventImpl final
    : public GenericItemImpl<
          DynamicItemImpl<events::DirectoryChangeEvent, events::DirectoryChangeEventReference, 0>, 0, 0> {
 public:
  // The collection's generic create: a watch of nothing that never fires.
  explicit DirectoryChangeEventImpl(const std::string& path);
  DirectoryChangeEventImpl(const std::string& path, std::unique_ptr<plat::ChangeNotification> notification);
  // Changes still on their way to the main thread are dropped, not delivered.
  ~DirectoryChangeEventImpl() override;

  void fire() override;
  void addEventSink(events::DirectoryChangeEventSink* sink) override;
  void removeEventSink(events::DirectoryChangeEventSink* sink) override;

  plat::ChangeNotification* notification() const { return notification_.get(); }
  bool hasSubscribers() const { return subscriptions_.load() > 0; }
  // True while fire is calling the sinks (main thread): a removal then waits
  // for a sweep after the fire, as the fire still walks the watch's sinks.
  bool isFiring() const { return firing_ > 0; }

  // 1 from the post of its registration until the watcher thread let go of it.
  std::atomic<std::int32_t> registration{0};

 private:
  zelk::detail::ListenerList<events::DirectoryChangeEventSink> sinks_;
  std::atomic<std::int32_t> subscriptions_{0};
  std::int32_t firing_ = 0;
  std::unique_ptr<plat::ChangeNotification> notification_;
};
