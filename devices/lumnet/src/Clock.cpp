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
    if (!sinks_.contains(&sink)) {
        sinks_.add(&sink);
    }
}

void PeriodicTimer::remove(TimerEventSink& sink)
{
    sinks_.remove(&sink);
}

void PeriodicTimer::expired()
{
    armed_ = false;
    start(period_);
    sinks_.forEach([this](TimerEventSink* sink) { sink->onTimer(*this); });
}

}  // namespace lumnetlibrary
