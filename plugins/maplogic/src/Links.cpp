/*
 * Carries values between virtual-desk controls and mixer attributes, one link per pair. A change
 * of a link's source arrives in attributeChanged, which runs the link's own changed and turns an
 * exception into a debug trace. Links from a control write the target first and then hand the new
 * value, or the size of the change, to the channel or effect grouping. Links towards LEDs, rings,
 * motors and displays recompute their output from the source on a change, and except for the
 * flashing LED also once while being built.
 */
#include "Links.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <locale>
#include <sstream>

#include "channelgrouping/ChannelGrouping.h"
#include "events/TimerEvent.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"

namespace maplogic {

namespace linkreaction {

// Writes to the debug output only, so a failing link leaves no other sign. The attribute named is
// the link's source for a change, but the LED itself for a timer tick.
void trace(const std::string& attribute, const std::wstring& what) {
  plat::debugOutput(L"MapLogic: a change of \"" + plat::fromUtf8(attribute) + L"\" was not passed on: " + what + L"\n");
}

std::int32_t clampIndex(std::int32_t index, const tables::Table& table) { return clampTableIndex(index, table); }

}  // namespace linkreaction

// Rethrows the exception being handled so that the catch clauses can sort it by type. Outside a
// catch block the bare throw would end the program through std::terminate.
std::wstring describeCurrentError() {
  try {
    throw;
  } catch (const zelk::Exception& error) {
    return error.getMessage();
  } catch (const zelk::BadType&) {
    // Before std::exception: the thrown BadTypeImpl is one too, without a text.
    return L"an attribute of another type";
  } catch (const std::exception& error) {
    return plat::fromUtf8(error.what());
  } catch (...) {
    return L"an unknown error";
  }
}

// Subscribing here ties the lifetimes together: the destructor calls the source again to
// unsubscribe, so the source has to outlive the link.
AttributeLink::AttributeLink(zelk::Attribute& source, zelk::Attribute& target) : source_(source), target_(target) {
  source_.addEventSink(this);
}

AttributeLink::~AttributeLink() { source_.removeEventSink(this); }

// The one entry for source changes, and final so that no link can bypass the catch. It guards
// later changes only: an error from a show() in a constructor goes to whoever builds the link.
void AttributeLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  try {
    changed(attribute, context);
  } catch (...) {
    linkreaction::trace(attribute.getName(), describeCurrentError());
  }
}

// Hands over target() itself, so callers must write the target before they call this. A channel is
// tried before an effect, and without the matching grouping service nothing is passed on.
void NamedAttributeLink::passAbsolute() {
  if (item_.services == nullptr) return;
  const Services& services = *item_.services;
  if (item_.channel != nullptr && services.channelGrouping != nullptr) {
    services.channelGrouping->assignToLinked(*item_.channel, target(), item_.function, item_.parameter,
                                             item_.attribute);
  } else if (item_.effect != nullptr && services.effectGrouping != nullptr) {
    services.effectGrouping->assignToLinked(*item_.effect, target(), item_.function, item_.parameter, item_.attribute);
  }
}

// The unit of the change depends on the table: index steps for an index table, otherwise a
// difference of values. That is why the table travels with it.
void NamedAttributeLink::passRelative(double change, const tables::Table& table) {
  if (item_.services == nullptr) return;
  const Services& services = *item_.services;
  if (item_.channel != nullptr && services.channelGrouping != nullptr) {
    services.channelGrouping->changeLinkedBy(*item_.channel, change, table, item_.function, item_.parameter,
                                             item_.attribute);
  } else if (item_.effect != nullptr && services.effectGrouping != nullptr) {
    services.effectGrouping->changeLinkedBy(*item_.effect, change, table, item_.function, item_.parameter,
                                            item_.attribute);
  }
}

// Any target value other than 0 counts as on, so 5 becomes 0 and 0 becomes 1. A release (0)
// returns before the target is read.
void toggleTarget(std::int32_t press, zelk::Attribute& target) {
  if (press != 1 && press != -1) return;
  target.setValue(std::int32_t{target.getValueAsLong() == 0 ? 1 : 0});
}

// Replaces the toggling of the base class: the target follows the button, so a press writes 1 and
// the release writes 0 when the button sends those values.
void DirectButtonLink::changed(zelk::Attribute& attribute, const zelk::Attribute&) {
  target().setValue(attribute.getValueAsLong(), zelk::Attribute::Value(kDirectContext));
  passAbsolute();
}

// Reduces the touch value to 0 or 1; negative values count as not touched.
void TouchLink::changed(zelk::Attribute& attribute, const zelk::Attribute&) {
  target().setValue(std::int32_t{attribute.getValueAsLong() > 0 ? 1 : 0});
  passAbsolute();
}

void ToggleTouchLink::changed(zelk::Attribute& attribute, const zelk::Attribute&) {
  toggleTarget(attribute.getValueAsLong(), target());
  passAbsolute();
}

// Works in two ways. Above a size of 1 the sensitivity is the number of ticks one step costs, and
// ticks are saved up between calls; at 1 or below each tick gives one or more steps at once. A
// negative sensitivity reverses the direction.
double stepKnob(std::int32_t ticks, zelk::Attribute& target, const tables::Table& table,
                const std::vector<SensitivityRange>& ranges, KnobSteps& state) {
  // A zero tick count drops the saved ticks but keeps the last direction.
  if (ticks == 0) {
    state.accumulated = 0;
    return 0;
  }
  const std::int32_t direction = ticks >= 1 ? 1 : -1;
  // Ticks saved in one direction must not count towards a step in the other, so a turn back starts
  // from zero.
  if (direction != state.lastDirection) {
    state.accumulated = 0;
    state.lastDirection = direction;
  }
  const std::int32_t count = std::abs(ticks);
  double current = 0;
  if (target.getType() == zelk::kTypeLong) {
    current = target.getValueAsLong();
  } else if (target.getType() == zelk::kTypeDouble) {
    current = target.getValueAsDouble();
  }
  // The first range that covers the value wins, so the order of the entries in the mappings
  // decides where ranges overlap or share a bound.
  const auto range =
      std::find_if(ranges.begin(), ranges.end(), [current](const SensitivityRange& r) { return r.covers(current); });
  // No sensitivity for this value, or none at all: the ticks do nothing.
  if (range == ranges.end() || range->sensitivity == 0) return 0;
  const double sensitivity = range->sensitivity;
  const double size = std::fabs(sensitivity);
  std::int32_t steps = 0;
  if (size > 1) {
    // With sensitivity 4, a first call of 3 ticks saves 3 and gives no step. A second call of 3
    // makes 6, which gives one step and leaves 2 saved for the next call.
    state.accumulated += count;
    if (state.accumulated >= size) {
      steps = static_cast<std::int32_t>(std::trunc(state.accumulated / size)) * (sensitivity >= 0 ? 1 : -1) * direction;
      state.accumulated %= static_cast<std::int32_t>(std::trunc(size));
    }
  } else {
    // With sensitivity 0.5, 2 ticks to the right give 2 / 0.5 = 4 steps, and with -0.5 they give
    // -4. Nothing is saved here; a fraction of a step is cut off.
    steps = static_cast<std::int32_t>(std::trunc(count / sensitivity * direction));
  }
  return stepThroughTable(target, table, steps);
}

// Turns the fader position into a table value, writes it and passes it on, as the value itself
// when the change context is the long 1, otherwise as a change so that grouped channels can keep
// their offsets.
void FaderLink::changed(zelk::Attribute& attribute, const zelk::Attribute& context) {
  // The position comes from the control and may lie outside the table, so it is clamped before the
  // lookup and the cast to unsigned.
  const std::int32_t index = linkreaction::clampIndex(attribute.getValueAsLong(), table_);
  const double value = table_.getValueAsDouble(static_cast<std::uint32_t>(index));
  // Read before the write below, which would otherwise make the difference always 0.
  const double old = target().getValueAsDouble();
  target().setValue(value);
  if (context.getType() == zelk::kTypeLong && context.getValueAsLong() == 1) {
    passAbsolute();
    return;
  }
  // For an index table the change is counted in positions: from index 40 to index 43 it is 3,
  // whatever the values there are. A change of 0 is not passed on.
  const double change = table_.isIncrementIndex() ? static_cast<double>(index - table_.getIndex(old)) : value - old;
  if (change != 0) passRelative(change, table_);
}

MotorLink::MotorLink(const tables::Table& table, zelk::Attribute& source, zelk::Attribute& target)
    : AttributeLink(source, target), table_(table) {
  show();
}

void MotorLink::changed(zelk::Attribute&, const zelk::Attribute&) { show(); }

// The reverse of the fader's lookup: the mixer value is turned into its table index, which is the
// motor's position.
void MotorLink::show() { target().setValue(table_.getIndex(source().getValueAsDouble())); }

LedLink::LedLink(zelk::Attribute& source, zelk::Attribute& target, bool inverted)
    : AttributeLink(source, target), inverted_(inverted) {
  show();
}

void LedLink::changed(zelk::Attribute&, const zelk::Attribute&) { show(); }

void LedLink::show() {
  const bool on = source().getValueAsLong() != 0;
  // Comparing with inverted_ flips the result for inverted LEDs: a source of 5 gives 1 normally
  // and 0 when inverted.
  target().setValue(std::int32_t{on != inverted_ ? 1 : 0});
}

// Takes the starting state from the source but writes nothing yet; the LED is first touched by a
// timer tick.
FlashingLedLink::FlashingLedLink(events::TimerEvent& timer, zelk::Attribute& source, zelk::Attribute& target)
    : AttributeLink(source, target), timer_(timer), flashing_(source.getValueAsLong() != 0) {
  timer_.addEventSink(this);
}

// Leaves the timer first; the base destructor then leaves the source.
FlashingLedLink::~FlashingLedLink() { timer_.removeEventSink(this); }

// Only records the state. The LED follows on the next timer tick, so the blinking keeps to the
// timer's rhythm.
void FlashingLedLink::changed(zelk::Attribute& attribute, const zelk::Attribute&) {
  flashing_ = attribute.getValueAsLong() != 0;
}

// The timer calls this directly and not through attributeChanged, so it needs its own catch.
void FlashingLedLink::onEvent(events::EventSink*) {
  try {
    if (flashing_) {
      lit_ = !lit_;
      target().setValue(std::int32_t{lit_ ? 1 : 0});
    } else if (lit_) {
      // When flashing ends on a lit phase the LED is switched off once; after that ticks write
      // nothing, which leaves the LED free for other writers.
      lit_ = false;
      target().setValue(std::int32_t{0});
    }
  } catch (...) {
    linkreaction::trace(target().getName(), describeCurrentError());
  }
}

LedRingLink::LedRingLink(const tables::Table& table, zelk::Attribute& source, zelk::Attribute& target)
    : AttributeLink(source, target), table_(table) {
  show();
}

void LedRingLink::changed(zelk::Attribute&, const zelk::Attribute&) { show(); }

void LedRingLink::show() {
  // The source's type picks the matching getIndex overload; any type but long is read as a double.
  const std::int32_t index = source().getType() == zelk::kTypeLong ? table_.getIndex(source().getValueAsLong())
                                                                   : table_.getIndex(source().getValueAsDouble());
  target().setValue(table_.getLedRingBitmap(static_cast<std::uint32_t>(index)));
}

namespace displaylink {

// The value of a long, double, string or item reference as a display shows
// it (numbers with English number rules); zelk::BadType for a container.
std::wstring textOf(const zelk::Attribute& source) {
  switch (source.getType()) {
    case zelk::kTypeLong:
      return std::to_wstring(source.getValueAsLong());
    case zelk::kTypeDouble: {
      std::wostringstream text;
      // The classic locale fixes the point as decimal sign and leaves out digit grouping, whatever
      // the global locale is. The stream's default precision keeps six significant digits, so
      // 0.1234567 shows as 0.123457.
      text.imbue(std::locale::classic());
      text << source.getValueAsDouble();
      return text.str();
    }
    case zelk::kTypeString:
      return source.getValueAsString();
    case zelk::kTypeItemReference: {
      const zelk::GenericItem* item = source.getValueAsItemReference().getItem();
      // A reference to no item shows as empty text, not as an error.
      return item != nullptr ? plat::fromUtf8(item->getName()) : std::wstring();
    }
    default:
      zelk::detail::throwBadType();
  }
}

}  // namespace displaylink

DisplayLink::DisplayLink(zelk::Attribute& source, zelk::Attribute& target) : AttributeLink(source, target) {
  show(source);
}

void DisplayLink::changed(zelk::Attribute& attribute, const zelk::Attribute&) { show(attribute); }

// The display takes the source's value: as it is when the types agree, else
// in the display's own type through the value's text, as an attribute keeps
// its type for its life (a long display shows the text's leading number).
// zelk::BadType for a display or source that has no text form.
void DisplayLink::show(const zelk::Attribute& source) {
  zelk::Attribute& shown = target();
  // Equal types are assigned directly, so even a type without a text form can pass here.
  if (shown.getType() == source.getType()) {
    shown.assign(source);
    return;
  }
  const std::wstring text = displaylink::textOf(source);
  if (shown.getType() == zelk::kTypeString) {
    shown.setValue(text);
  } else if (shown.getType() == zelk::kTypeLong || shown.getType() == zelk::kTypeDouble) {
    shown.setValueFromText(text);
  } else {
    zelk::detail::throwBadType();
  }
}

DisplayDoubleLink::DisplayDoubleLink(const tables::Table& table, zelk::Attribute& source, zelk::Attribute& target)
    : AttributeLink(source, target), table_(table) {
  show();
}

void DisplayDoubleLink::changed(zelk::Attribute&, const zelk::Attribute&) { show(); }

void DisplayDoubleLink::show() { target().setValue(format(table_.getStringValue(source().getValueAsDouble()))); }

// Pads on the left until the point has index 3: "5" becomes "5.0" and then "  5.0", while "-12.5"
// already fits. Text with more than three characters before the point is left unpadded and not
// cut.
std::wstring DisplayDoubleLink::format(std::string text) {
  if (text.find('.') == std::string::npos) text += ".0";
  while (text.find('.') < 3)
    text.insert(text.begin(), ' ');
  return plat::fromUtf8(text);
}

// Files an LED under the number after the prefix: with the prefix "VCA Assign", "VCA Assign 3"
// grows the list to three and fills index 2. Names without a number from 1 up and LEDs without a
// "Value" are skipped, and numbers never seen stay null.
void GroupLeds::place(const std::string& name, const std::string& prefix, zelk::Attribute* value) {
  if (value == nullptr || name.find(prefix) == std::string::npos) return;
  const std::string rest = name.substr(std::min(prefix.size(), name.size()));
  const std::size_t digits = rest.find_first_not_of(' ');
  if (digits == std::string::npos || rest[digits] < '0' || rest[digits] > '9') return;
  const long number = std::strtol(rest.c_str() + digits, nullptr, 10);
  if (number < 1) return;
  if (leds_.size() < static_cast<std::size_t>(number)) leds_.resize(static_cast<std::size_t>(number), nullptr);
  leds_[static_cast<std::size_t>(number) - 1] = value;
}

void GroupLeds::show(std::uint32_t mask) {
  // The limit of 32 keeps the shift within the mask's width, as a wider shift is undefined. A mask
  // of 5 lights LEDs 1 and 3 and switches the others off.
  for (std::size_t i = 0; i < leds_.size() && i < 32; ++i) {
    if (leds_[i] != nullptr) leds_[i]->setValue(std::int32_t{(mask >> i) & 1u ? 1 : 0});
  }
}

}  // namespace maplogic
