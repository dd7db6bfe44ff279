#pragma once

// One-shot timers: items of a dynamic collection, checked on the main thread
// at every fire of the polling timer event "OneTimeTimerEvents" against a
// monotonic counter, followed only while one of them runs. The counter is a
// seam so tests can move time by hand.

#include <cstdint>
#include <functional>
#include <string>

#include "events/Events.h"
#include "zelk/DynamicCollectionImpl.h"

class OneTimeTimerEventsImpl;

class OneTimeTimerEventImpl final
    : public GenericItemImpl<DynamicItemImpl<events::OneTimeTimerEvent, events::OneTimeTimerEventReference, 0>, 0,
                             0> {
 public:
  static constexpr std::uint32_t notRunning = 0xFFFFFFFF;

  // The collection's generic create: a timer without sink or owner that
  // never expires and whose stop only disarms it.
  explicit OneTimeTimerEventImpl(const std::string& name);
  OneTimeTimerEventImpl(const std::string& name, events::OneTimeTimerEventSink* sink, OneTimeTimerEventsImpl* owner,
                        bool keep);

  void start(std::uint32_t timeoutMs) override;
  void stop() override;

  // Calls the sink and disarms the timer when more than the timeout has
  // passed since start; true when it expired.
  bool expireIfDue();
  bool keep() const { return keep_; }
  bool running() const { return timeout_ != notRunning; }

 private:
  events::OneTimeTimerEventSink* sink_ = nullptr;
  OneTimeTimerEventsImpl* owner_ = nullptr;
  std::int64_t start_ = 0;
  std::uint32_t timeout_ = notRunning;
  bool keep_ = false;
};

class OneTimeTimerEventsImpl final
    : public GenericDynamicCollectionImpl<events::OneTimeTimerEvents, events::OneTimeTimerEvent, OneTimeTimerEventImpl,
                                          DontSort<events::OneTimeTimerEvent>, CompareCaseSensitive>,
      public events::EventSink {
 public:
  // Ticks of a monotonic counter and the ticks per second.
  struct Clock {
    std::function<std::int64_t()> now;
    std::int64_t frequency;
  };

  OneTimeTimerEventsImpl();
  ~OneTimeTimerEventsImpl() override;

  const std::string& name() const override;
  using GenericDynamicCollectionImpl::create;
  events::OneTimeTimerEvent* create(events::OneTimeTimerEventSink* sink, bool keep) override;
  void checkTimers() override;

  // Follows the polling event from now on while a timer runs; unbind stops
  // that (nothing when never bound).
  void bind(events::TimerEvent& polling);
  void unbind();
  // A timer of this collection started: the polling is followed.
  void timerStarted();
  // Whether the polling event is followed now (for the tests).
  bool polling() const { return following_; }

  void onEvent(events::EventSink* originator) override;

  void setClock(Clock clock) { clock_ = std::move(clock); }
  const Clock& clock() const { return clock_; }

 private:
  std::string uniqueName();
  bool anyRunning();

  Clock clock_;
  std::int64_t lastNameValue_ = 0;
  events::TimerEvent* polling_ = nullptr;
  bool following_ = false;
};
