#pragma once

// How a recalled double or long reaches its attribute over a crossfade. A
// crossfade opens a window with setCrossfade (cascaded from a "Crossfade"
// control attribute before a recall); the first apply inside it starts the
// move and registers the attribute with the clock list, whose ticks apply
// the target again until the window's time has come. Outside a window a
// value is set at once. Times are the clock list's 32-bit milliseconds,
// compared by their signed difference, so a window across the clock's wrap
// ends on time.

#include <cstdint>

namespace zelk {
class Attribute;
}

namespace automation {

class AutomationAttributeImpl;
class CrossfadeAttributeList;

class CrossfadeBehaviour {
 public:
  virtual ~CrossfadeBehaviour() = default;
  // A window of that many milliseconds (a negative one is none) from the
  // clock's time; without a clock list nothing opens.
  virtual void setCrossfade(const CrossfadeAttributeList* clocks, std::int32_t duration) = 0;
  virtual void setSwitchPosition(std::int32_t position) = 0;
  // The recall rules have allowed the value.
  virtual void applyDouble(AutomationAttributeImpl& attribute, zelk::Attribute& wrapped, double value) = 0;
  virtual void applyLong(AutomationAttributeImpl& attribute, zelk::Attribute& wrapped, std::int32_t value) = 0;
};

// The value moves in a straight line from where it stood at the window's
// first apply to the target at the window's end.
class CrossfadeLevelBehaviour final : public CrossfadeBehaviour {
 public:
  void setCrossfade(const CrossfadeAttributeList* clocks, std::int32_t duration) override;
  void setSwitchPosition(std::int32_t) override {}
  void applyDouble(AutomationAttributeImpl& attribute, zelk::Attribute& wrapped, double value) override;
  void applyLong(AutomationAttributeImpl& attribute, zelk::Attribute& wrapped, std::int32_t value) override;

  bool isFading() const { return fading_; }

 private:
  template <class Value, class Set, class Register>
  void apply(AutomationAttributeImpl& attribute, Value value, Value current, const Set& set, const Register& enter);

  double step_ = 0;  // value units per millisecond
  std::uint32_t endTime_ = 0;
  bool open_ = false;  // a window whose end has not been seen yet
  bool startPending_ = false;
  bool fading_ = false;
};

// The value jumps to its target once: at the start (position 0), in the
// middle (1) or at the end (2) of the window.
class CrossfadeSwitchBehaviour final : public CrossfadeBehaviour {
 public:
  void setCrossfade(const CrossfadeAttributeList* clocks, std::int32_t duration) override;
  void setSwitchPosition(std::int32_t position) override { position_ = position; }
  void applyDouble(AutomationAttributeImpl& attribute, zelk::Attribute& wrapped, double value) override;
  void applyLong(AutomationAttributeImpl& attribute, zelk::Attribute& wrapped, std::int32_t value) override;

  bool isWaiting() const { return waiting_; }

 private:
  template <class Value, class Set, class Register>
  void apply(AutomationAttributeImpl& attribute, Value value, bool atTarget, const Set& set, const Register& enter);

  std::int32_t position_ = 0;
  std::uint32_t switchTime_ = 0;
  bool open_ = false;
  bool startPending_ = false;
  bool waiting_ = false;
};

}  // namespace automation
