#pragma once

// The static links: each ties one virtual-desk control to one target for the
// life of the map logic. A link listens to its source and writes its target;
// from a control to the mixer (buttons, touches, knobs, faders) the source is
// the control's "Value", from the mixer to a control (LEDs, rings, motors,
// displays) the source is the mixer attribute. A named link (built on a mixer
// channel or effect) passes what it wrote on to the grouped channels or
// effects.
//
// A reaction never lets an error reach the setter that caused it: it is
// traced and the reaction ends.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "MapEntry.h"
#include "Services.h"
#include "events/EventSinks.h"
#include "maplogic/TableStep.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"

namespace mixer {
class Channel;
class Effect;
}  // namespace mixer
namespace tables {
class Table;
}
namespace events {
class TimerEvent;
}

namespace maplogic {

// The text of the error being handled; called inside a catch block only.
std::wstring describeCurrentError();

class AttributeLink : public zelk::AttributeEventSink {
 public:
  // Stores both attributes and subscribes to the source.
  AttributeLink(zelk::Attribute& source, zelk::Attribute& target);
  AttributeLink(const AttributeLink&) = delete;
  AttributeLink& operator=(const AttributeLink&) = delete;
  virtual ~AttributeLink();

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) final;

  zelk::Attribute& source() const { return source_; }
  zelk::Attribute& target() const { return target_; }

  // Whether the link acts now; only a dependent link can say no.
  virtual bool valid() const { return true; }
  // Hand the target's new value, or a change of it, to the grouped channels
  // or effects; a link without a channel or effect passes nothing on.
  virtual void passAbsolute() {}
  virtual void passRelative(double, const tables::Table&) {}

 protected:
  virtual void changed(zelk::Attribute& attribute, const zelk::Attribute& context) = 0;

 private:
  zelk::Attribute& source_;
  zelk::Attribute& target_;
};

// Where a named link's target lives, and whom its changes go to.
struct LinkItem {
  std::string function;
  std::string parameter;
  std::string attribute;
  mixer::Channel* channel = nullptr;
  mixer::Effect* effect = nullptr;
  const Services* services = nullptr;

  static LinkItem of(const MapEntry& entry, mixer::Channel* channel, mixer::Effect* effect, const Services& services) {
    return {entry.function, entry.parameter, entry.attribute, channel, effect, &services};
  }
};

class NamedAttributeLink : public AttributeLink {
 public:
  NamedAttributeLink(zelk::Attribute& source, zelk::Attribute& target, LinkItem item)
      : AttributeLink(source, target), item_(std::move(item)) {}

  void passAbsolute() override;
  void passRelative(double change, const tables::Table& table) override;

 private:
  LinkItem item_;
};

// A named link that acts only while its parameter's "Valid" is not 0.
class DependentNamedAttributeLink : public NamedAttributeLink {
 public:
  DependentNamedAttributeLink(zelk::Attribute& source, zelk::Attribute& target, zelk::Attribute& dependent,
                              LinkItem item)
      : NamedAttributeLink(source, target, std::move(item)), dependent_(dependent) {}

  bool valid() const override { return dependent_.getValueAsLong() != 0; }

 private:
  zelk::Attribute& dependent_;
};

// --- buttons and touches -------------------------------------------------

// A press (1 or -1) flips the target between 0 and 1; anything else leaves it.
void toggleTarget(std::int32_t press, zelk::Attribute& target);

template <class Base>
class ButtonLink : public Base {
 public:
  template <class... Args>
  explicit ButtonLink(Args&&... args) : Base(std::forward<Args>(args)...) {}

 protected:
  void changed(zelk::Attribute& attribute, const zelk::Attribute&) override {
    if (!this->valid()) return;
    toggleTarget(attribute.getValueAsLong(), this->target());
    this->passAbsolute();
  }
};

// Copies the button's value, marked by the change context 102.
class DirectButtonLink : public ButtonLink<NamedAttributeLink> {
 public:
  static constexpr std::int32_t kDirectContext = 102;
  using ButtonLink<NamedAttributeLink>::ButtonLink;

 protected:
  void changed(zelk::Attribute& attribute, const zelk::Attribute& context) override;
};

class TouchLink : public NamedAttributeLink {
 public:
  using NamedAttributeLink::NamedAttributeLink;

 protected:
  void changed(zelk::Attribute& attribute, const zelk::Attribute& context) override;
};

class ToggleTouchLink : public NamedAttributeLink {
 public:
  using NamedAttributeLink::NamedAttributeLink;

 protected:
  void changed(zelk::Attribute& attribute, const zelk::Attribute& context) override;
};

// --- knobs ---------------------------------------------------------------

// The encoder state of one knob target: ticks are counted per direction
// until the sensitivity of the target's current value asks for a table step.
struct KnobSteps {
  std::int32_t lastDirection = 1;
  std::int32_t accumulated = 0;
};

// Turns v ticks into table steps on the target and returns the change (index
// steps for an index table, else the value difference). The ticks do nothing
// where the sensitivity is 0 or not defined for the current value (a target
// that is neither long nor double counts as 0).
double stepKnob(std::int32_t ticks, zelk::Attribute& target, const tables::Table& table,
                const std::vector<SensitivityRange>& ranges, KnobSteps& state);

// A knob link's encoder state and table.
class KnobControl {
 public:
  KnobControl(const tables::Table& table, std::vector<SensitivityRange> ranges)
      : table_(table), ranges_(std::move(ranges)) {}

  const tables::Table& table() const { return table_; }
  double step(std::int32_t ticks, zelk::Attribute& target) { return stepKnob(ticks, target, table_, ranges_, steps_); }

 private:
  const tables::Table& table_;
  std::vector<SensitivityRange> ranges_;
  KnobSteps steps_;
};

template <class Base>
class KnobLink : public Base, public KnobControl {
 public:
  template <class... Args>
  KnobLink(const tables::Table& table, std::vector<SensitivityRange> ranges, Args&&... args)
      : Base(std::forward<Args>(args)...), KnobControl(table, std::move(ranges)) {}

 protected:
  void changed(zelk::Attribute& attribute, const zelk::Attribute&) override {
    if (!this->valid()) return;
    const double change = step(attribute.getValueAsLong(), this->target());
    if (change == 0) return;
    if (table().isIncrementUpdate()) {
      this->passAbsolute();
    } else {
      this->passRelative(change, table());
    }
  }
};

// --- faders and motors ---------------------------------------------------

class FaderLink : public NamedAttributeLink {
 public:
  FaderLink(const tables::Table& table, zelk::Attribute& source, zelk::Attribute& target, LinkItem item)
      : NamedAttributeLink(source, target, std::move(item)), table_(table) {}

 protected:
  void changed(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  const tables::Table& table_;
};

// Mixer value to motor position; written at construction already.
class MotorLink : public AttributeLink {
 public:
  MotorLink(const tables::Table& table, zelk::Attribute& source, zelk::Attribute& target);

 protected:
  void changed(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void show();
  const tables::Table& table_;
};

// --- LEDs, rings, displays -----------------------------------------------

class LedLink : public AttributeLink {
 public:
  LedLink(zelk::Attribute& source, zelk::Attribute& target, bool inverted = false);

 protected:
  void changed(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void show();
  bool inverted_;
};

class InvertedLedLink : public LedLink {
 public:
  InvertedLedLink(zelk::Attribute& source, zelk::Attribute& target) : LedLink(source, target, true) {}
};

// Blinks the LED on the shared "DeskLedFlashing" timer while the source is
// not 0; every flashing LED starts from off.
class FlashingLedLink : public AttributeLink, public events::EventSink {
 public:
  FlashingLedLink(events::TimerEvent& timer, zelk::Attribute& source, zelk::Attribute& target);
  ~FlashingLedLink() override;

  void onEvent(events::EventSink* originator) override;

 protected:
  void changed(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  events::TimerEvent& timer_;
  bool lit_ = false;
  bool flashing_ = false;
};

class LedRingLink : public AttributeLink {
 public:
  LedRingLink(const tables::Table& table, zelk::Attribute& source, zelk::Attribute& target);

 protected:
  void changed(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void show();
  const tables::Table& table_;
};

// The source shown on a display: as it is, or in the display's type when it
// has another; a display of a container type is refused (zelk::BadType).
class DisplayLink : public AttributeLink {
 public:
  DisplayLink(zelk::Attribute& source, zelk::Attribute& target);

 protected:
  void changed(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void show(const zelk::Attribute& source);
};

// An effect's number shown through its table, its point aligned at column 3.
class DisplayDoubleLink : public AttributeLink {
 public:
  DisplayDoubleLink(const tables::Table& table, zelk::Attribute& source, zelk::Attribute& target);

  static std::wstring format(std::string text);

 protected:
  void changed(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void show();
  const tables::Table& table_;
};

// A bank of numbered LEDs ("VCA Assign 1" ...) that shows a bit mask.
class GroupLeds {
 public:
  template <class Collection>
  GroupLeds(Collection& leds, const std::string& prefix) {
    for (std::size_t i = 0; i < leds.getCount(); ++i) {
      auto& led = leds.getAt(i);
      place(led.getName(), prefix, led.getAttributes().lookup("Value"));
    }
  }
  // LED i (from 1) lit when bit i - 1 of the mask is set; LEDs above 32 are
  // left alone.
  void show(std::uint32_t mask);
  std::size_t size() const { return leds_.size(); }

 private:
  void place(const std::string& name, const std::string& prefix, zelk::Attribute* value);
  std::vector<zelk::Attribute*> leds_;  // index 0 is LED 1
};

}  // namespace maplogic
