#include "DirectoryWatcher.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <vector>

#include "DirectoryChangeEventImpl.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/Exception.h"

namespace {

// The thread's own state: its registered watches in registration order. A
// watch whose directory is gone stays registered (so its unregistration
// still finds it) but is no longer waited on.
class WatchLoop {
 public:
  explicit WatchLoop(plat::Event& stop) : stop_(stop) {}

  std::uint32_t run() {
    for (;;) {
      std::vector<plat::Waitable*> handles{&stop_};
      std::vector<DirectoryChangeEventImpl*> waited;
      for (const Entry& entry : entries_) {
        if (entry.armed) {
          handles.push_back(entry.watch->notification());
          waited.push_back(entry.watch);
        }
      }
      const std::uint32_t result = plat::msgWaitForMultipleObjects(handles, plat::INFINITE, plat::QS_POSTMESSAGE);
      if (result == plat::WAIT_OBJECT_0) {
        return 0;
      }
      if (result == plat::WAIT_OBJECT_0 + handles.size()) {
        takeMessages();
      } else if (result > plat::WAIT_OBJECT_0 && result < plat::WAIT_OBJECT_0 + handles.size()) {
        changed(*waited[result - plat::WAIT_OBJECT_0 - 1]);
      } else {
        // A wait that cannot be made again ends the thread; the collection
        // then lets go of every watch itself.
        std::cerr << "Directory watcher: the wait failed, the watcher ends\n";
        return 1;
      }
    }
  }

 private:
  struct Entry {
    DirectoryChangeEventImpl* watch;
    bool armed;
  };

  void takeMessages() {
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE)) {
      if (msg.hwnd == 0 && msg.message == DirectoryWatcher::registerMessage) {
        entries_.push_back(Entry{reinterpret_cast<DirectoryChangeEventImpl*>(msg.lParam), true});
      } else if (msg.hwnd == 0 && msg.message == DirectoryWatcher::unregisterMessage) {
        unregister(msg.wParam);
      } else {
        plat::dispatchMessage(msg);
      }
    }
  }

  void unregister(std::uintptr_t handle) {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [handle](const Entry& entry) {
      return reinterpret_cast<std::uintptr_t>(entry.watch->notification()) == handle;
    });
    if (found == entries_.end()) {
      return;
    }
    DirectoryChangeEventImpl* watch = found->watch;
    entries_.erase(found);
    watch->registration.fetch_sub(1);  // from here on the main thread may delete it
  }

  void changed(DirectoryChangeEventImpl& watch) {
    if (watch.hasSubscribers()) {
      try {
        zelk::FireAsync(&watch);
      } catch (const zelk::Exception& error) {
        // Wide console output would go through the locale and stop at the
        // first character beyond ASCII; the message goes out as UTF-8.
        std::cerr << "Directory watcher: " << plat::toUtf8(error.getMessage()) << '\n';
      } catch (const std::exception& error) {
        std::cerr << "Directory watcher: " << error.what() << '\n';
      }
    }
    if (!watch.notification()->rearm()) {
      for (Entry& entry : entries_) {
        if (entry.watch == &watch) {
          entry.armed = false;
        }
      }
    }
  }

  plat::Event& stop_;
  std::vector<Entry> entries_;
};

}  // namespace

DirectoryWatcher::DirectoryWatcher()
    : stop_(plat::Event::create(plat::Event::Reset::automatic, false)),
      started_(plat::Event::create(plat::Event::Reset::automatic, false)) {}

DirectoryWatcher::~DirectoryWatcher() { stop(); }

void DirectoryWatcher::start() {
  if (running()) {
    return;
  }
  thread_ = plat::Thread::start(L"DirectoryWatcher", [this]() -> std::uint32_t {
    plat::ensureMessageQueue();
    started_->set();
    WatchLoop loop(*stop_);
    return loop.run();
  });
  plat::waitForSingleObject(*started_, plat::INFINITE);
}

void DirectoryWatcher::stop() {
  if (thread_ == nullptr) {
    return;
  }
  stop_->set();
  thread_->join();
  thread_.reset();
  stop_->reset();
}

bool DirectoryWatcher::running() const { return thread_ != nullptr && !thread_->hasEnded(); }

plat::PostResult DirectoryWatcher::postRegister(DirectoryChangeEventImpl& watch) {
  if (thread_ == nullptr) {
    return plat::PostResult::gone;
  }
  return plat::postThreadMessage(thread_->id(), registerMessage,
                                 reinterpret_cast<std::uintptr_t>(watch.notification()),
                                 reinterpret_cast<std::intptr_t>(&watch));
}

plat::PostResult DirectoryWatcher::postUnregister(DirectoryChangeEventImpl& watch) {
  if (thread_ == nullptr) {
    return plat::PostResult::gone;
  }
  return plat::postThreadMessage(thread_->id(), unregisterMessage,
                                 reinterpret_cast<std::uintptr_t>(watch.notification()), 0);
}
