#pragma once

// The watcher thread of the directory watches: it waits on every registered
// watch's change notification at once and queues a fire of the watch for the
// main thread when a name changed there. The main thread registers and
// unregisters watches with thread messages, handled in the order posted.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/event.h"
#include "platform/messages.h"
#include "platform/thread.h"

class DirectoryChangeEventImpl;

class DirectoryWatcher {
 public:
  static constexpr std::uint32_t registerMessage = 1025;
  static constexpr std::uint32_t unregisterMessage = 1026;
  // One wait takes the stop event and at most this many watches.
  static constexpr std::size_t maxWatches = 63;

  DirectoryWatcher();
  ~DirectoryWatcher();
  DirectoryWatcher(const DirectoryWatcher&) = delete;
  DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;

  // Starts the thread and returns once it can take messages.
  void start();
  // Ends the thread and waits for it; nothing when none runs.
  void stop();
  // Whether the thread runs and so will answer an unregistration.
  bool running() const;

  plat::PostResult postRegister(DirectoryChangeEventImpl& watch);
  plat::PostResult postUnregister(DirectoryChangeEventImpl& watch);

 private:
  plat::PostResult post(std::uint32_t message, DirectoryChangeEventImpl& watch);

  std::shared_ptr<plat::Event> stop_;
  std::shared_ptr<plat::Event> started_;
  std::unique_ptr<plat::Thread> thread_;
};
