/*
 * Wraps a Linux timerfd as a waitable object that can be shared by name within a registry. set()
 * arms the descriptor, its expiry makes it readable for a poll-based wait, and consumeOnWake()
 * reads the expiry count to take the signal.
 */
#include "platform/waitable_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "named_objects.h"

namespace plat {

using TimerNames = detail::NamedObjects<WaitableTimer>;

namespace {

// Splits off whole seconds because tv_nsec must stay below one second: 1500 ms becomes 1 s and
// 500000000 ns.
timespec toTimespec(std::chrono::nanoseconds value) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(value);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((value - seconds).count())};
}

}  // namespace

WaitableTimer::WaitableTimer() : fd_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (!fd_) {
        throw std::system_error(errno, std::generic_category(), "timerfd_create");
    }
}

WaitableTimer::~WaitableTimer() {
    if (!name_.empty()) {
        TimerNames::instance().forget(name_);
    }
}

std::shared_ptr<WaitableTimer> WaitableTimer::create(const std::wstring& name, bool* existed) {
    if (name.empty()) {
        if (existed != nullptr) {
            *existed = false;
        }
        return std::make_shared<WaitableTimer>();
    }
    return TimerNames::instance().createOrOpen(name, existed, [&] {
        auto timer = std::make_shared<WaitableTimer>();
        // Set only for named timers, which is how the destructor knows to remove the registry
        // entry.
        timer->name_ = name;
        return timer;
    });
}

bool WaitableTimer::set(std::chrono::microseconds firstDue, std::uint32_t periodMs) {
    // A zero value would disarm the timer; "at once" is the smallest step.
    std::chrono::nanoseconds first = firstDue > std::chrono::microseconds::zero()
                                         ? std::chrono::nanoseconds(firstDue)
                                         : std::chrono::nanoseconds(1);
    // The interval comes first in itimerspec and the first expiry second; a zero interval makes
    // the timer fire once.
    itimerspec schedule{toTimespec(std::chrono::milliseconds(periodMs)), toTimespec(first)};
    return ::timerfd_settime(fd_.get(), 0, &schedule, nullptr) == 0;
}

void WaitableTimer::cancel() {
    itimerspec off{};
    ::timerfd_settime(fd_.get(), 0, &off, nullptr);
}

// The read resets the count, so when several waiters wake for one expiry, one gets the eight bytes
// and the others fail on the non-blocking descriptor and return false.
bool WaitableTimer::consumeOnWake() {
    std::uint64_t expirations = 0;
    return ::read(fd_.get(), &expirations, sizeof expirations) == sizeof expirations;
}

}  // namespace plat
