#pragma once

// Critical sections are recursive: the asynchronous library's "queue a
// message" enters its pending-queue lock and then flushes, which enters the
// same lock again on the same thread.

#include <mutex>

namespace plat {

class CriticalSection {
public:
    void enter() { mutex_.lock(); }
    void leave() { mutex_.unlock(); }
    bool tryEnter() { return mutex_.try_lock(); }

    // Holds the section for one scope.
    class Lock {
    public:
        explicit Lock(CriticalSection& section) : section_(section) { section_.enter(); }
        ~Lock() { section_.leave(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        CriticalSection& section_;
    };

private:
    std::recursive_mutex mutex_;
};

}  // namespace plat
