#include "DirectoryWatcher.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "DirectoryChangeEventImpl.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/standard_error.h"
#include "platform/text.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/Exception.h"

namespace {

// What a registration or an unregistration carries to the thread: the watch,
// which stays the main thread's until the thread lowers its registration count.
struct WatchRequest {
  DirectoryChangeEventImpl* watch = nullptr;
};

bool isWatchRequest(const plat::Msg& msg) {
  return msg.hwnd == 0 &&
         (msg.message == DirectoryWatcher::registerMessage || msg.message == DirectoryWatcher::unregisterMessage);
}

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
        plat::standardErrorLine("Directory watcher: the wait failed, the watcher ends");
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
      if (isWatchRequest(msg)) {
        const std::unique_ptr<WatchRequest> request = plat::takeOwned<WatchRequest>(msg.wParam);
        if (!request) {
          continue;
        }
        if (msg.message == DirectoryWatcher::registerMessage) {
          entries_.push_back(Entry{request->watch, true});
        } else {
          unregister(request->watch);
        }
      } else {
        plat::dispatchMessage(msg);
      }
    }
  }

  void unregister(const DirectoryChangeEventImpl* watch) {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [watch](const Entry& entry) { return entry.watch == watch; });
    if (found == entries_.end()) {
      return;
    }
    DirectoryChangeEventImpl* taken = found->watch;
    entries_.erase(found);
    taken->registration.fetch_sub(1);  // from here on the main thread may delete it
  }

  void changed(DirectoryChangeEventImpl& watch) {
    if (watch.hasSubscribers()) {
      try {
        zelk::FireAsync(&watch);
      } catch (const zelk::Exception& error) {
        // Wide console output would go through the locale and stop at the
        // first character beyond ASCII; the message goes out as UTF-8.
        plat::standardErrorLine("Directory watcher: " + plat::toUtf8(error.getMessage()));
      } catch (const std::exception& error) {
        plat::standardErrorLine(std::string("Directory watcher: ") + error.what());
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

// Requests still queued when the thread ends are not carried out; what they
// carry is freed.
void dropWatchRequests() {
  plat::Msg msg;
  while (plat::peekMessage(msg, plat::PM_REMOVE)) {
    if (isWatchRequest(msg)) {
      plat::dropOwned(msg.wParam);
    }
  }
}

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
    const std::uint32_t result = loop.run();
    dropWatchRequests();
    return result;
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

plat::PostResult DirectoryWatcher::post(std::uint32_t message, DirectoryChangeEventImpl& watch) {
  if (thread_ == nullptr) {
    return plat::PostResult::gone;
  }
  auto request = std::make_unique<WatchRequest>(WatchRequest{&watch});
  return plat::postThreadOwned(thread_->id(), message, request);
}

plat::PostResult DirectoryWatcher::postRegister(DirectoryChangeEventImpl& watch) {
  return post(registerMessage, watch);
}

plat::PostResult DirectoryWatcher::postUnregister(DirectoryChangeEventImpl& watch) {
  return post(unregisterMessage, watch);
}
