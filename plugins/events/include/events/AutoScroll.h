#pragma once

// The repeat of a held scroll key on a list page: while a direction runs, every
// tick of the shared timer event "AutoScroll::Update" (100 ms) moves the list
// one step more than the tick before, every second tick: 1, 2, 2, 3, 3, 4, ...
// moves per tick after a start, without upper limit (the owner's scroll
// operations stop at the ends of its list). A page derives from it, implements
// scrollUp and scrollDown and hands its keys' values to scrollKeyChanged: a
// press (1) moves one step, "held" (2) starts the direction, anything else
// stops.
//
// Every auto-scroller of the process shares the one timer event: the first
// creates it; each follows it only while a direction runs, so the timer
// stands still while no key is held. What a scroll operation throws is
// traced and ends that tick.
// Main thread only, like the timer's sinks.

#include <cstdint>
#include <string>

#include "events/EventSinks.h"
#include "events/Events.h"
#include "events/TimerEvent.h"
#include "zelk/HandlerGuard.h"

namespace util {

class AutoScroll : public events::EventSink {
 public:
  static constexpr char timerName[] = "AutoScroll::Update";
  static constexpr std::int32_t timerPeriodMs = 100;
  enum class Direction { up, down };

  explicit AutoScroll(events::Events& events) : timer_(&sharedTimer(events)) {}
  AutoScroll(const AutoScroll&) = delete;
  AutoScroll& operator=(const AutoScroll&) = delete;
  // Leaves the timer; the timer itself stays for the other pages.
  virtual ~AutoScroll() { follow(false); }

  void onEvent(events::EventSink* /*originator*/) override {
    if (!up_ && !down_) return;
    ++tickCount_;
    if (tickCount_ % 2 == 0) ++step_;
    const bool up = up_;
    zelk::runGuarded(L"AutoScroll", L"a held scroll key did not move its list", [&] {
      for (std::int32_t i = 0; i < step_; ++i) {
        if (up) {
          scrollUp();
        } else {
          scrollDown();
        }
      }
    });
  }

 protected:
  // One step of the page's list towards its top or its end.
  virtual void scrollUp() = 0;
  virtual void scrollDown() = 0;

  // Starts repeating in the direction, one step on the next tick; a running
  // repeat (either direction) starts counting again.
  void startScrolling(Direction direction) {
    tickCount_ = 0;
    step_ = 1;
    up_ = direction == Direction::up;
    down_ = !up_;
    follow(true);
  }
  void stopScrolling() {
    up_ = false;
    down_ = false;
    follow(false);
  }
  // The value of the direction's key: 1 one step, 2 the repeat, any other
  // value the end of the repeat.
  void scrollKeyChanged(Direction direction, std::int32_t value) {
    if (value == 1) {
      if (direction == Direction::up) {
        scrollUp();
      } else {
        scrollDown();
      }
    } else if (value == 2) {
      startScrolling(direction);
    } else {
      stopScrolling();
    }
  }
  bool scrolling() const { return up_ || down_; }

 private:
  static events::TimerEvent& sharedTimer(events::Events& events) {
    events::TimerEvents& timers = events.timerEvents();
    events::TimerEvent* timer = timers.lookup(timerName);
    return timer != nullptr ? *timer : *timers.create(timerName, timerPeriodMs);
  }

  void follow(bool ticks) {
    if (ticks == following_) return;
    if (ticks) {
      timer_->addEventSink(this);
    } else {
      timer_->removeEventSink(this);
    }
    following_ = ticks;
  }

  events::TimerEvent* timer_;
  bool following_ = false;
  bool up_ = false;
  bool down_ = false;
  std::int32_t step_ = 1;
  std::int32_t tickCount_ = 0;
};

}  // namespace util
