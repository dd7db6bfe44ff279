#pragma once

// The crossfade clock list: the automated attributes whose recalled value is
// on its way (a level fading, a switched value waiting for its time), moved
// on at each tick of the timer event "40ms". At each tick it reads the clock
// (milliseconds, the low 32 bits of a monotonic count) into both clocks, then
// applies every registered double target again, then every long target;
// each apply asks the recall rules again and moves the value one step or
// finishes it (and the attribute then leaves the list).
//
// One per started automation root. Main thread only: the timer event is
// delivered there, and recalls run there.

#include <cstdint>
#include <functional>
#include <vector>

#include "absl/container/flat_hash_map.h"
#include "events/EventSinks.h"

namespace events {
class Events;
class TimerEvent;
}  // namespace events

namespace automation {

class AutomationAttribute;

class CrossfadeAttributeList final : public events::EventSink {
 public:
  // Milliseconds of a clock that never goes back, low 32 bits (they wrap
  // every 49.7 days; the crossfades compare by difference).
  using Tick = std::function<std::uint32_t()>;
  static std::uint32_t monotonicTick();

  // Subscribes to the timer event "40ms" of the events root, made with a
  // 40 ms period when there is none; both clocks read the clock now.
  explicit CrossfadeAttributeList(events::Events& events, Tick tick = monotonicTick);
  ~CrossfadeAttributeList();
  CrossfadeAttributeList(const CrossfadeAttributeList&) = delete;
  CrossfadeAttributeList& operator=(const CrossfadeAttributeList&) = delete;

  // The time of the last tick: level fades measure from the first, switched
  // values from the second.
  std::uint32_t levelClock() const { return levelClock_; }
  std::uint32_t switchClock() const { return switchClock_; }

  // A target for the attribute, replacing one it has in that map.
  void registerDouble(AutomationAttribute* attribute, double target);
  void registerLong(AutomationAttribute* attribute, std::int32_t target);
  // Out of both maps; an attribute that is in neither changes nothing.
  void remove(const AutomationAttribute* attribute);
  bool isRegistered(const AutomationAttribute* attribute) const;
  std::size_t size() const { return doubles_.size() + longs_.size(); }

  // One tick: the clocks read, every registration applied once. An apply
  // that throws (a listener of the wrapped attribute) is traced and its
  // registration dropped; the others go on.
  void onEvent(events::EventSink* originator) override;

 private:
  // A registration's number tells it from a later one of the same address:
  // the walk of a tick works on a copy, and an apply may remove (or delete)
  // other attributes meanwhile.
  template <class Value>
  struct Target {
    Value value;
    std::uint64_t number;
  };
  template <class Value>
  struct Step {
    AutomationAttribute* attribute;
    Value value;
    std::uint64_t number;
  };
  template <class Value>
  using Targets = absl::flat_hash_map<const AutomationAttribute*, Target<Value>>;

  template <class Value, class Apply>
  void walk(Targets<Value>& targets, std::vector<Step<Value>>& steps, const Apply& apply);

  events::TimerEvent* timer_;
  Tick tick_;
  std::uint32_t levelClock_ = 0;
  std::uint32_t switchClock_ = 0;
  std::uint64_t registrations_ = 0;
  Targets<double> doubles_;
  Targets<std::int32_t> longs_;
  // The tick's copies, kept so a warm tick allocates nothing.
  std::vector<Step<double>> doubleSteps_;
  std::vector<Step<std::int32_t>> longSteps_;
};

}  // namespace automation
