#pragma once

// Names of events and waitable timers, shared within the process: a name
// maps to the live object while anyone holds it.

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace plat::detail {

template <class T>
class NamedObjects {
public:
    // The live object of the name, or the one make() builds (then stored).
    template <class Make>
    std::shared_ptr<T> createOrOpen(const std::wstring& name, bool* existed, Make make) {
        std::lock_guard lock(mutex_);
        if (auto found = openLocked(name)) {
            setExisted(existed, true);
            return found;
        }
        std::shared_ptr<T> created = make();
        objects_[name] = created;
        setExisted(existed, false);
        return created;
    }

    std::shared_ptr<T> open(const std::wstring& name) {
        std::lock_guard lock(mutex_);
        return openLocked(name);
    }

    // Called from the object's destructor: drops the name unless another
    // object of that name has been made since.
    void forget(const std::wstring& name) {
        std::lock_guard lock(mutex_);
        auto it = objects_.find(name);
        if (it != objects_.end() && it->second.expired()) {
            objects_.erase(it);
        }
    }

    // Never destroyed: objects may die during the process's exit handlers.
    static NamedObjects& instance() {
        static auto* objects = new NamedObjects;
        return *objects;
    }

private:
    std::shared_ptr<T> openLocked(const std::wstring& name) {
        auto it = objects_.find(name);
        return it == objects_.end() ? nullptr : it->second.lock();
    }

    static void setExisted(bool* existed, bool value) {
        if (existed != nullptr) {
            *existed = value;
        }
    }

    std::mutex mutex_;
    std::map<std::wstring, std::weak_ptr<T>> objects_;
};

}  // namespace plat::detail
