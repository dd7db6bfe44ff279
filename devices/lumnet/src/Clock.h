#pragma once

// The one clock every period of the library runs on (discovery, start-up
// broadcasts, keep-alive, supervision). The library's own clock runs on the
// network thread's I/O service and can be sped up by a divisor; tests drive a
// manual clock by hand.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "zelk/ListenerList.h"

namespace lumnetlibrary {

class Clock {
public:
    using TimerId = std::uint64_t;
    virtual ~Clock() = default;
    // Calls back once after the period (milliseconds of protocol time). Never 0.
    virtual TimerId callAfter(std::uint32_t ms, std::function<void()> callback) = 0;
    // A callback not yet run is never run; unknown ids are ignored.
    virtual void cancel(TimerId id) = 0;
};

// For tests: time moves only by advance, which runs the due callbacks in
// deadline order (callbacks scheduled meanwhile run too when due).
class ManualClock final : public Clock {
public:
    TimerId callAfter(std::uint32_t ms, std::function<void()> callback) override;
    void cancel(TimerId id) override;
    void advance(std::uint64_t ms);
    std::uint64_t now() const { return now_; }
    std::size_t pending() const { return timers_.size(); }

private:
    struct Entry {
        std::uint64_t due;
        std::function<void()> callback;
    };
    std::uint64_t now_ = 0;
    TimerId next_ = 0;
    std::map<TimerId, Entry> timers_;
};

class PeriodicTimer;

class TimerEventSink {
public:
    virtual ~TimerEventSink() = default;
    virtual void onTimer(PeriodicTimer& timer) = 0;
};

// Re-arms itself for the same period on each expiry, then tells its sinks in
// order (a sink may remove itself or cancel the timer from the call; a sink
// removed by an earlier one is not called, one added waits for the next
// expiry). A sink is added once however often it is added. The owner builds
// the timer on its own thread and hands it to the network thread when the
// library starts, so the list has no owner thread of its own.
class PeriodicTimer {
public:
    explicit PeriodicTimer(Clock& clock) : clock_(clock) {}
    ~PeriodicTimer() { cancel(); }
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    // Arms for the period from now; an armed timer is re-armed from now.
    void start(std::uint32_t periodMs);
    void cancel();
    bool armed() const { return armed_; }
    std::uint32_t period() const { return period_; }
    void add(TimerEventSink& sink);
    void remove(TimerEventSink& sink);

private:
    void expired();

    Clock& clock_;
    Clock::TimerId id_ = 0;
    bool armed_ = false;
    std::uint32_t period_ = 0;
    zelk::detail::ListenerList<TimerEventSink, zelk::NoThreadOwner> sinks_;
};

}  // namespace lumnetlibrary
