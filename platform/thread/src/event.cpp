#include "platform/event.h"

#include "named_objects.h"
#include "wait_support.h"

namespace plat {

using EventNames = detail::NamedObjects<Event>;

Event::Event(Reset reset, bool initiallySet) : reset_(reset), fd_(detail::makeEventFd()) {
    if (initiallySet) {
        set();
    }
}

Event::~Event() {
    if (!name_.empty()) {
        EventNames::instance().forget(name_);
    }
}

std::shared_ptr<Event> Event::create(Reset reset, bool initiallySet, const std::wstring& name, bool* existed) {
    if (name.empty()) {
        if (existed != nullptr) {
            *existed = false;
        }
        return std::make_shared<Event>(reset, initiallySet);
    }
    return EventNames::instance().createOrOpen(name, existed, [&] {
        auto event = std::make_shared<Event>(reset, initiallySet);
        event->name_ = name;
        return event;
    });
}

std::shared_ptr<Event> Event::open(const std::wstring& name) {
    return name.empty() ? nullptr : EventNames::instance().open(name);
}

void Event::set() {
    std::lock_guard lock(mutex_);
    if (!signalled_) {
        detail::raiseEventFd(fd_.get());
        signalled_ = true;
    }
}

void Event::reset() {
    std::lock_guard lock(mutex_);
    if (signalled_) {
        detail::clearEventFd(fd_.get());
        signalled_ = false;
    }
}

bool Event::isSet() const {
    std::lock_guard lock(mutex_);
    return signalled_;
}

bool Event::consumeOnWake() {
    std::lock_guard lock(mutex_);
    if (!signalled_) {
        return false;  // another waiter took it, or it was reset meanwhile
    }
    if (reset_ == Reset::automatic) {
        detail::clearEventFd(fd_.get());
        signalled_ = false;
    }
    return true;
}

}  // namespace plat
