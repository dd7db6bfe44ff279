#pragma once

// Tapping a delay tempo in, and the blinking tap indication of an effect
// engine. Every notification of the mixer's "Tap" parameter is one tap; the
// engine measures the interval since the previous tap, averages the last four
// intervals that belong together and writes the average (milliseconds) into
// the "Tempo" parameter of the selected delay algorithm. The indication blinks
// the mixer's "Tap Indication" at that tempo on the 20 ms timer event.
// Main thread only: taps arrive inside attribute notifications, the timer
// event is delivered to its synchronous sinks on the main thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "events/Events.h"
#include "mixer/Mixer.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"

namespace core {

// Measures the time between two taps.
class TapTimer {
 public:
  virtual ~TapTimer() = default;
  // Milliseconds since the previous call (since construction for the first);
  // the call restarts the measurement.
  virtual std::int64_t elapsed() = 0;
};

// A high-resolution counter and its counts per second.
class PrecisionTapTimer final : public TapTimer {
 public:
  using Counter = std::function<std::int64_t()>;
  // The counter is read now; a frequency of 0 or less is not allowed.
  PrecisionTapTimer(Counter counter, std::int64_t frequency);
  std::int64_t elapsed() override;

 private:
  Counter counter_;
  std::int64_t frequency_;
  std::int64_t last_;
};

// A 32-bit millisecond tick count; an interval across its wrap still counts.
class SimpleTapTimer final : public TapTimer {
 public:
  using TickCount = std::function<std::uint32_t()>;
  explicit SimpleTapTimer(TickCount tickCount);
  std::int64_t elapsed() override;

 private:
  TickCount tickCount_;
  std::uint32_t last_;
};

// The precise timer on the system's monotonic clock; the millisecond tick
// timer when the clock has no usable resolution.
std::unique_ptr<TapTimer> createTapTimer();

// The tap state of one engine: the tempo attribute of the selected algorithm
// (null when it has none), the longest interval its table accepts, the last
// intervals (at most four, oldest first) and the current tap time.
class TapTempo {
 public:
  static constexpr std::size_t maxIntervals = 4;

  // An algorithm with a "Tempo" parameter: taps now write that attribute;
  // the tap time starts at the table's maximum. The intervals are kept.
  void selectTempo(zelk::Attribute& tempo, std::int32_t tableMaximum);
  // An algorithm without "Tempo": taps are ignored from now on.
  void clearTempo();

  zelk::Attribute* tempo() const { return tempo_; }
  std::int32_t tapTime() const { return tapTime_; }
  const std::deque<std::int32_t>& intervals() const { return intervals_; }

  // One tap, `elapsed` milliseconds after the previous one. An interval at or
  // above the table's maximum, or more than a third away from the tap time,
  // is a first press: it starts the measurement again and writes nothing.
  // Otherwise the tempo becomes the average of the last intervals. Without a
  // tempo attribute nothing happens.
  void tap(std::int32_t elapsed);

 private:
  zelk::Attribute* tempo_ = nullptr;
  std::int32_t tableMaximum_ = 0;
  std::int32_t tapTime_ = 0;
  std::deque<std::int32_t> intervals_;
};

// Blinks the mixer's "Tap Indication" at the tempo: on for the first
// min(5, N/2) ticks of every period of N = tempo / 20 ticks, off for the rest.
class TapIndication final : public events::EventSink, public zelk::AttributeEventSink {
 public:
  // Takes the timer event "20ms", creating it with a 20 ms period when the
  // collection has none, and follows it while a tempo gives a period. No
  // tempo yet: the indication stays as it is; a tempo of no period (0 or
  // below one tick) switches it off.
  TapIndication(events::TimerEvents& timerEvents, zelk::Attribute& indication);
  // Switches the indication off and leaves the timer event and the tempo.
  ~TapIndication();
  TapIndication(const TapIndication&) = delete;
  TapIndication& operator=(const TapIndication&) = delete;

  // Follows another tempo attribute (null: none) and starts a new period.
  void setTempo(zelk::Attribute* tempo);

  void onEvent(events::EventSink* originator) override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  std::uint32_t period() const { return period_; }

 private:
  void restart();
  // Subscribes to the timer event, or leaves it.
  void follow(bool ticks);

  events::TimerEvent* timerEvent_ = nullptr;
  bool following_ = false;
  zelk::Attribute* tempo_ = nullptr;
  zelk::Attribute& indication_;
  std::uint32_t tick_ = 0;
  std::uint32_t period_ = 0;
};

// The tap side of an effect engine: it hears the mixer effect's "Tap" (its
// function "Tap Tempo"), times the taps, and blinks "Tap Indication" at the
// tempo of the selected algorithm. The indication exists from construction,
// so a tempo chosen right after it blinks from the first tick.
class EngineTap final : public zelk::AttributeEventSink {
 public:
  // Makes the indication on "Tap Indication", takes the timer and subscribes
  // to "Tap". zelk::NotFoundException when the effect lacks one of them.
  EngineTap(mixer::Effect& effect, events::TimerEvents& timerEvents, std::unique_ptr<TapTimer> timer);
  ~EngineTap();
  EngineTap(const EngineTap&) = delete;
  EngineTap& operator=(const EngineTap&) = delete;

  // The algorithm's "Tempo" and its table (both null for an algorithm
  // without tempo): taps write it, the indication follows it.
  void selectTempo(zelk::Attribute* tempo, const tables::Table* tempoTable);

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  const TapTempo& taps() const { return taps_; }
  const TapIndication& indication() const { return *indication_; }

 private:
  zelk::Attribute* tap_ = nullptr;
  TapTempo taps_;
  std::unique_ptr<TapIndication> indication_;
  std::unique_ptr<TapTimer> timer_;
};

}  // namespace core
