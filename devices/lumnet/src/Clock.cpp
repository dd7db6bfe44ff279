#include "Clock.h"

#include <algorithm>

namespace lumnetlibrary {

Clock::TimerId ManualClock::callAfter(std::uint32_t ms, std::function<void()> callback)
{
    const TimerId id = ++next_;
    timers_.emplace(id, Entry{now_ + ms, std::move(callback)});
    return id;
}

void ManualClock::cancel(TimerId id) { timers_.erase(id); }

void ManualClock::advance(std::uint64_t ms)
{
    const std::uint64_t end = now_ + ms;
    for (;;) {
        auto due = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due <= end && (due == timers_.end() || it->second.due < due->second.due)) {
                due = it;
            }
        }
        if (due == timers_.end()) {
            break;
        }
        now_ = due->second.due;
        auto callback = std::move(due->second.callback);
        timers_.erase(due);
        callback();
    }
    now_ = end;
}

void PeriodicTimer::start(std::uint32_t periodMs)
{
    if (armed_) {
        clock_.cancel(id_);
    }
    period_ = periodMs;
    armed_ = true;
    id_ = clock_.callAfter(periodMs, [this] { expired(); });
}

void PeriodicTimer::cancel()
{
    if (armed_) {
        clock_.cancel(id_);
        armed_ = false;
        id_ = 0;
    }
}

void PeriodicTimer::add(TimerEventSink& sink)
{
    if (std::find(sinks_.begin(), sinks_.end(), &sink) == sinks_.end()) {
        sinks_.push_back(&sink);
    }
}

void PeriodicTimer::remove(TimerEventSink& sink) { std::erase(sinks_, &sink); }

void PeriodicTimer::expired()
{
    armed_ = false;
    start(period_);
    const auto sinks = sinks_;
    for (TimerEventSink* sink : sinks) {
        // A sink removed by an earlier one in this round is not called.
        if (std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end()) {
            sink->onTimer(*this);
        }
    }
}

}  // namespace lumnetlibrary
