#pragma once

// The debug check that a listener list (zelk/ListenerList.h) stays on the
// thread that owns it. A list belongs to the thread that made its first
// subscription, until its last sink goes: a subscribe, an unsubscribe or a
// notification (a set, a collection change, a fire) from any other thread is
// a fault, because the sinks would run there. Work for the owner is posted to
// it (setValueAsync, the events' asynchronous sinks), never done in place.
//
// Built in when ZELK_THREAD_CHECKS is defined (the debug and test builds);
// a release build carries neither the check nor the owner.

#include <thread>

#include "platform/api.h"

namespace zelk {

// Called with what was done on the wrong thread ("subscribe", "notify",
// "unsubscribe"). The default writes the fault and the call stack to the
// trace and aborts.
using ThreadCheckHandler = void (*)(const char* what);

// Puts a handler in place for the whole process (a test that wants to see the
// fault); null restores the default. Returns the handler that was in place.
ZELK_EXPORT ThreadCheckHandler setThreadCheckHandler(ThreadCheckHandler handler);

namespace detail {

ZELK_EXPORT void reportWrongThread(const char* what);

#ifdef ZELK_THREAD_CHECKS
inline constexpr bool kThreadChecks = true;
#else
inline constexpr bool kThreadChecks = false;
#endif

// The owner a listener list records; empty in a release build.
class ThreadOwner {
public:
#ifdef ZELK_THREAD_CHECKS
    ThreadOwner() : owner_(std::this_thread::get_id()) {}
    void adopt() {
        owner_ = std::this_thread::get_id();
    }
    void check(const char* what) const {
        if (owner_ != std::this_thread::get_id()) {
            reportWrongThread(what);
        }
    }

private:
    std::thread::id owner_;
#else
    void adopt() {}
    void check(const char*) const {}
#endif
};

}  // namespace detail

// The same check for any class with a thread rule ("everything runs on the
// link thread"): hold one as a member, let the owning thread adopt it where
// it takes the object over (the constructing thread owns it until then), and
// check it in the operations the rule covers. A fault goes where the
// listener lists' faults go (setThreadCheckHandler).
using ThreadOwner = detail::ThreadOwner;

// The rule of a listener list that no one thread owns (ListenerList's second
// parameter): its holder orders every add, remove and walk itself (under a
// lock of its own, or by handing itself from one thread to the next) and says
// so where it keeps the list. Nothing is checked.
struct NoThreadOwner {
    void adopt() {}
    void check(const char*) const {}
};
}  // namespace zelk
