#include "DirectoryChangeEventsImpl.h"

#include <filesystem>
#include <memory>
#include <thread>

#include "platform/fs.h"
#include "platform/text.h"
#include "zelk/ExceptionImpl.h"

namespace {

using InvalidDirectoryChangeExceptionImpl = ExceptionImpl<events::InvalidDirectoryChangeException>;

// The path keeps the system's own form ("D:\Shows"); the file layer maps it.
std::unique_ptr<plat::ChangeNotification> openNotification(const std::wstring& path, bool watchSubtree) {
  const auto real = plat::fs::realPath(path);
  if (!real.ok()) {
    return nullptr;
  }
  return plat::ChangeNotification::create(std::filesystem::path(plat::toUtf8(*real)), watchSubtree);
}

[[noreturn]] void throwCannotWatch(const std::wstring& path) {
  throw InvalidDirectoryChangeExceptionImpl(L"Subscribing to directory change notifications on " + path +
                                            L" failed.");
}

}  // namespace

DirectoryChangeEventsImpl::~DirectoryChangeEventsImpl() {
  stop();
  removed_.clear();
}

const std::string& DirectoryChangeEventsImpl::name() const {
  static const std::string collectionName = "DirectoryChangeEvents";
  return collectionName;
}

void DirectoryChangeEventsImpl::start(events::TimerEvent& sweepEvent) {
  if (sweepEvent_ == nullptr) {
    sweepEvent_ = &sweepEvent;
    sweepEvent_->addEventSink(this);
  }
  watcher_.start();
}

void DirectoryChangeEventsImpl::stop() {
  if (sweepEvent_ != nullptr) {
    sweepEvent_->removeEventSink(this);
    sweepEvent_ = nullptr;
  }
  watcher_.stop();
  releaseAllRegistrations();
}

// Without a watcher thread nobody holds a watch: every removal can complete.
void DirectoryChangeEventsImpl::releaseAllRegistrations() {
  std::unique_ptr<zelk::DynamicCollectionIterator<events::DirectoryChangeEvent>> it(Base::iterator());
  for (; !it->atEnd(); it->next()) {
    if (auto* watch = dynamic_cast<DirectoryChangeEventImpl*>(it->current())) {
      watch->registration.store(0);
    }
  }
  registered_ = 0;
  unregisterUnposted_.clear();
}

events::DirectoryChangeEvent* DirectoryChangeEventsImpl::create(const std::string& path, bool watchSubtree) {
  const std::wstring widePath = plat::widenBytes(path);
  auto notification = openNotification(widePath, watchSubtree);
  if (notification == nullptr || (watcher_.running() && registered_ >= DirectoryWatcher::maxWatches)) {
    throwCannotWatch(widePath);
  }
  auto* watch = new DirectoryChangeEventImpl(path, std::move(notification));
  Base::add(watch);
  watch->registration.store(1);
  switch (watcher_.postRegister(*watch)) {
    case plat::PostResult::ok:
      ++registered_;
      break;
    case plat::PostResult::queueFull:
      watch->registration.store(0);
      deleteWatch(*watch);
      throwCannotWatch(widePath);
    case plat::PostResult::gone:
      watch->registration.store(0);  // no thread: nobody will hold it
      break;
  }
  return watch;
}

void DirectoryChangeEventsImpl::remove(events::DirectoryChangeEvent* watch) {
  DirectoryChangeEventImpl* member = this->member(watch);
  if (member == nullptr || removed_.count(member) != 0) {
    return;
  }
  if (member->registration.load() != 0) {
    unregister(*member);
  }
  if (member->registration.load() != 0 || member->isFiring()) {
    removed_.insert(member);
  } else {
    deleteWatch(*member);
  }
}

void DirectoryChangeEventsImpl::unregister(DirectoryChangeEventImpl& watch) {
  switch (watcher_.postUnregister(watch)) {
    case plat::PostResult::ok:
      unregisterUnposted_.erase(&watch);
      --registered_;
      break;
    case plat::PostResult::queueFull:
      unregisterUnposted_.insert(&watch);  // posted again by the sweep
      break;
    case plat::PostResult::gone:
      unregisterUnposted_.erase(&watch);
      watch.registration.store(0);
      break;
  }
}

// Waits for the watcher thread to let go of every removed watch. It always
// ends: a thread that is not running holds nothing, and an unregistration the
// full queue refused is posted again on every pass. A watch whose fire is
// calling a sink right now (the sweep runs inside it) is left for a sweep
// after that fire.
void DirectoryChangeEventsImpl::completeRemovals() {
  for (bool waiting = !removed_.empty(); waiting;) {
    if (!watcher_.running()) {
      releaseAllRegistrations();
    }
    waiting = false;
    for (auto it = removed_.begin(); it != removed_.end();) {
      DirectoryChangeEventImpl* watch = *it;
      if (unregisterUnposted_.count(watch) != 0) {
        unregister(*watch);
      }
      if (watch->isFiring()) {
        ++it;
      } else if (watch->registration.load() == 0) {
        it = removed_.erase(it);
        deleteWatch(*watch);
      } else {
        waiting = true;
        ++it;
      }
    }
    if (waiting) {
      std::this_thread::yield();
    }
  }
}

DirectoryChangeEventImpl* DirectoryChangeEventsImpl::member(const events::DirectoryChangeEvent* watch) {
  std::unique_ptr<zelk::DynamicCollectionIterator<events::DirectoryChangeEvent>> it(Base::iterator());
  for (; !it->atEnd(); it->next()) {
    if (it->current() == watch) {
      return dynamic_cast<DirectoryChangeEventImpl*>(it->current());
    }
  }
  return nullptr;
}

// The template removes the first item of a name, and two watches may share a
// path: a watch that is not the first of its name gets a name of its own
// before it goes, so a watch still in use is never the one deleted.
void DirectoryChangeEventsImpl::deleteWatch(DirectoryChangeEventImpl& watch) {
  if (&Base::get(watch.getName()) != &watch) {
    watch.setName(watch.getName() + "\n(removed " + std::to_string(reinterpret_cast<std::uintptr_t>(&watch)) + ")");
  }
  Base::remove(watch.getName());
}

void DirectoryChangeEventsImpl::onEvent(events::EventSink*) { completeRemovals(); }

void DirectoryChangeEventsImpl::add(events::DirectoryChangeEvent* item) {
  completeRemovals();
  Base::add(item);
}

events::DirectoryChangeEvent* DirectoryChangeEventsImpl::create(const std::string& name) {
  completeRemovals();
  return Base::create(name);
}

void DirectoryChangeEventsImpl::remove(const std::string& name) {
  completeRemovals();
  if (Base::contains(name)) {
    remove(&Base::get(name));
  }
}

const events::DirectoryChangeEvent& DirectoryChangeEventsImpl::get(const std::string& name) const {
  sweepFromConst();
  return Base::get(name);
}

events::DirectoryChangeEvent& DirectoryChangeEventsImpl::get(const std::string& name) {
  completeRemovals();
  return Base::get(name);
}

bool DirectoryChangeEventsImpl::contains(const std::string& name) const {
  sweepFromConst();
  return Base::contains(name);
}

zelk::DynamicCollectionConstIterator<events::DirectoryChangeEvent>* DirectoryChangeEventsImpl::iterator() const {
  sweepFromConst();
  return Base::iterator();
}

zelk::DynamicCollectionIterator<events::DirectoryChangeEvent>* DirectoryChangeEventsImpl::iterator() {
  completeRemovals();
  return Base::iterator();
}

std::size_t DirectoryChangeEventsImpl::size() const {
  sweepFromConst();
  return Base::size();
}

void DirectoryChangeEventsImpl::search(zelk::ConstSearch& search) const {
  sweepFromConst();
  Base::search(search);
}

void DirectoryChangeEventsImpl::search(zelk::Search& search) {
  completeRemovals();
  Base::search(search);
}

void DirectoryChangeEventsImpl::search(const std::string& name, zelk::ConstSearch& search) const {
  sweepFromConst();
  Base::search(name, search);
}

void DirectoryChangeEventsImpl::search(const std::string& name, zelk::Search& search) {
  completeRemovals();
  Base::search(name, search);
}

void DirectoryChangeEventsImpl::search(zelk::ConstItemSearch<zelk::GenericItem>& search) const {
  sweepFromConst();
  Base::search(search);
}

void DirectoryChangeEventsImpl::search(zelk::ItemSearch<zelk::GenericItem>& search) {
  completeRemovals();
  Base::search(search);
}
