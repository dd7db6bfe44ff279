/*
 * Holds the arithmetic that turns readings into meter values, and the mapping from class words to
 * link classes. A link first runs preBind, which finds the extra attributes its kind needs, and
 * from then on changed() reacts to each subscribed attribute. The simple, reduction, gate and
 * dynamic-EQ kinds write straight from changed(). The decaying and overload kinds also keep a
 * PeakHold that changed() feeds and tick() expires, so their display depends on both calls. The
 * stereo kinds combine two channels and switch behaviour with the channel's width.
 */
#include "MeterLinkKinds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "tables/Tables.h"

namespace metering {

namespace meterkinds {

// "Meter Peak Hold Time" counts in units of 96 ms.
constexpr double kHoldUnitMs = 96.0;

// A setting of 10 gives 960 ms. Without the attribute the hold time is 0, so a peak expires at the
// next tick.
double holdTimeOf(const zelk::Attribute* setting) {
  return setting != nullptr ? setting->getValueAsLong() * kHoldUnitMs : 0.0;
}

template <class Link>
std::unique_ptr<MeterLink> make(LinkConfiguration configuration, const LinkSettings& settings) {
  return std::make_unique<Link>(std::move(configuration), settings);
}

}  // namespace meterkinds

// The words tested here must agree with meterKindReadsTable and meterKindDecays, which decide what
// the settings are checked for. A null result is not traced here.
std::unique_ptr<MeterLink> makeMeterLink(const std::string& word, bool selection, LinkConfiguration configuration,
                                         const LinkSettings& settings) {
  using meterkinds::make;
  if (word == "MeterBridgeDecayMeter" || word == "DecayMeter")
    return make<DecayMeterLink>(std::move(configuration), settings);
  if (word == "SimpleMeter" || word == "SimpleMeterSmall")
    return make<SimpleMeterLink>(std::move(configuration), settings);
  // Only the simple and decaying kinds choose among sources.
  if (selection) return nullptr;
  if (word == "GrmMeter" || word == "GrmMeterSmall" || word == "DeesserGrmMeter")
    return make<GrmMeterLink>(std::move(configuration), settings);
  if (word == "StereoSimpleMeter") return make<StereoMeterLink>(std::move(configuration), settings);
  if (word == "StereoGrmMeter") return make<StereoGrmMeterLink>(std::move(configuration), settings);
  if (word == "OvlMeter") return make<DelayedPeakMeterLink>(std::move(configuration), settings);
  if (word == "GateMeter") return make<GateMeterLink>(std::move(configuration), settings);
  if (word == "DynamicEQCompExpMeter") return make<DynamicEQMeterLink>(std::move(configuration), settings);
  if (word == "DynamicEQRelMeter") return make<DynamicEQRelMeterLink>(std::move(configuration), settings);
  return nullptr;
}

// Unknown words count as reading a table too, so a kind with such a word and no table is refused
// before makeMeterLink sees it.
bool meterKindReadsTable(const std::string& word) { return word != "GateMeter"; }

bool meterKindDecays(const std::string& word) { return word == "MeterBridgeDecayMeter" || word == "DecayMeter"; }

// The digit loop stops once the number reaches 1000000, so at most seven digits are taken and the
// result fits 32 bits: "12345678" gives 1234567.
std::int32_t leadingNumber(const std::string& name) {
  std::size_t end = 0;
  std::int64_t number = 0;
  while (end < name.size() && name[end] >= '0' && name[end] <= '9' && number < 1000000) {
    number = number * 10 + (name[end] - '0');
    ++end;
  }
  return end == 0 ? -1 : static_cast<std::int32_t>(number);
}

// ---- SimpleMeterLink ----------------------------------------------------------------------------------------------

bool SimpleMeterLink::preBind(const BindPlace& place) {
  bindSourceSelection(place);
  return true;
}

// The result of switchSelection is not needed: after a switch source_ is already the new source,
// and its present value is written at once instead of at its next change.
void SimpleMeterLink::changed(zelk::Attribute& attribute) {
  switchSelection(attribute);
  write(lowerIndex(source_->getValueAsDouble()));
}

// ---- DecayMeterLink -----------------------------------------------------------------------------------------------

DecayMeterLink::DecayMeterLink(LinkConfiguration configuration, const LinkSettings& settings)
    : MeterLink(std::move(configuration), settings) {
  // Subscribing in the constructor means an unbound prototype follows the hold time as well, so
  // changed() must handle that attribute without touching source_ or peak_.
  if (settings_.holdTime != nullptr) subscribe(*settings_.holdTime);
  const tables::Table& table = *settings_.table;
  minIndex_ = static_cast<std::uint32_t>(table.getMinIndex());
  const std::int32_t maxIndex = table.getMaxIndex();
  // The spacing of two neighbouring entries near the table's top stands for the whole scale.
  // Entries 0.5 dB apart at a rate of 20 give 0.5 / 20 * 1000 = 25 ms per entry. A table too short
  // for two entries gives 0.
  const double stepDb = maxIndex >= 2 ? std::fabs(table.getValueAsDouble(static_cast<std::uint32_t>(maxIndex - 1)) -
                                                  table.getValueAsDouble(static_cast<std::uint32_t>(maxIndex - 2)))
                                      : 0.0;
  const double rate = settings_.decayRate.value_or(0.0);
  decayStep_ = rate == 0.0 ? 1U : static_cast<std::uint32_t>(stepDb / rate * 1000.0);
  // A table whose top entries are one value apart decays at once.
  if (decayStep_ == 0) decayStep_ = 1;
  // Starting at the lowest entry's value makes the first reading above it a new peak.
  held_.reading = table.getValueAsDouble(minIndex_);
  holdTime_ = meterkinds::holdTimeOf(settings_.holdTime);
}

std::unique_ptr<MeterLink> DecayMeterLink::clone() const {
  auto copy = std::make_unique<DecayMeterLink>(configuration_, settings_);
  // The constructor has worked out the timing afresh; copying it keeps values given through
  // setTiming. The peak and the bar's state are not copied, as they belong to one bound link.
  copy->setTiming(decayStep_, holdTime_);
  copy->held_.reading = held_.reading;
  return copy;
}

bool DecayMeterLink::preBind(const BindPlace& place) {
  bindSourceSelection(place);
  peak_ = meterAttribute(place.meters, configuration_.target, "Peak");
  // A missing "Peak" makes bind() fail and the link is dropped, which is why changed() and tick()
  // use peak_ without a null test.
  return peak_ != nullptr;
}

void DecayMeterLink::changed(zelk::Attribute& attribute) {
  // Must come first and return, since a prototype gets here with no source. The new time takes
  // effect at the next tick.
  if (&attribute == settings_.holdTime) {
    holdTime_ = meterkinds::holdTimeOf(settings_.holdTime);
    return;
  }
  switchSelection(attribute);
  const double value = source_->getValueAsDouble();
  // Only the peak is written here; the bar waits for tick(). Should the index go to 40 and back to
  // 12 between two ticks, PeakHold keeps 40 as the highest, so the short peak still shows.
  if (held_.take(value, static_cast<std::uint32_t>(lowerIndex(value)), *settings_.clock)) {
    peak_->setValue(static_cast<std::int32_t>(held_.index));
  }
}

void DecayMeterLink::tick() {
  const std::uint32_t now = settings_.clock->now();
  const double value = source_->getValueAsDouble();
  // While the source still stands at the held peak and the bar is up, the hold restarts at each
  // tick, so the hold time counts from when the reading leaves the peak.
  if (value == held_.reading && shown_ != 0) held_.time = now;
  const std::uint32_t old = shown_;
  const std::uint32_t wanted = held_.wanted();
  // When expire() answers true it has just made the wanted index the held one, so this writes the
  // new held peak.
  if (held_.expire(value, now, holdTime_)) peak_->setValue(static_cast<std::int32_t>(wanted));
  if (shown_ <= wanted) {
    // Refreshed at each tick on which the bar is not above the reading, so a fall is timed from
    // the last such tick.
    decayTime_ = now;
    shown_ = wanted;
  } else {
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    const std::uint32_t elapsed = now - decayTime_;
    if (elapsed >= decayStep_) {
      const std::uint32_t steps = elapsed / decayStep_;
      // Comparing first keeps the unsigned subtraction from wrapping below zero; a fall that large
      // lands on the lowest index.
      shown_ = steps < shown_ ? shown_ - steps : minIndex_;
      // The unused remainder is carried over, so the fall keeps its rate although ticks and steps
      // do not line up. With a 25 ms step, 40 ms gives one step and leaves 15 ms; after another 40
      // ms the elapsed 55 ms give two steps.
      decayTime_ = now - elapsed % decayStep_;
    }
  }
  if (shown_ != old) write(static_cast<std::int32_t>(shown_));
  // Clears only the highest index. The latest one stays, so a steady source that sends no further
  // changes keeps its bar up.
  held_.highest = 0;
}

// ---- DelayedPeakMeterLink -----------------------------------------------------------------------------------------

DelayedPeakMeterLink::DelayedPeakMeterLink(LinkConfiguration configuration, const LinkSettings& settings)
    : MeterLink(std::move(configuration), settings) {
  if (settings_.holdTime != nullptr) subscribe(*settings_.holdTime);
  held_.reading = settings_.table->getValueAsDouble(static_cast<std::uint32_t>(settings_.table->getMinIndex()));
  holdTime_ = meterkinds::holdTimeOf(settings_.holdTime);
}

std::unique_ptr<MeterLink> DelayedPeakMeterLink::clone() const {
  auto copy = std::make_unique<DelayedPeakMeterLink>(configuration_, settings_);
  copy->holdTime_ = holdTime_;
  copy->held_.reading = held_.reading;
  return copy;
}

bool DelayedPeakMeterLink::preBind(const BindPlace& place) {
  bindSourceSelection(place);
  // Both parameters are looked up rather than required, as not every channel has them; an absent
  // one leaves its pointer null and is not subscribed.
  if (mixer::Function* input = place.functions.lookup("Input")) {
    if (mixer::Parameter* port = input->parameters().lookup("Port Type"))
      portType_ = port->getAttributes().lookup("AudioValue");
    if (mixer::Parameter* oscillator = input->parameters().lookup("Osc Select"))
      oscillator_ = oscillator->getAttributes().lookup("AudioValue");
  }
  if (portType_ != nullptr) subscribe(*portType_);
  if (oscillator_ != nullptr) subscribe(*oscillator_);
  // A channel without an oscillator selector counts as one whose oscillator is off.
  const bool oscillatorOff = oscillator_ == nullptr || oscillator_->getValueAsLong() == 0;
  // Where there is a port type, the lamp starts inactive if that is 0 or the oscillator is on.
  active_ = portType_ == nullptr || (oscillatorOff && portType_->getValueAsLong() != 0);
  return true;
}

void DelayedPeakMeterLink::changed(zelk::Attribute& attribute) {
  if (&attribute == settings_.holdTime) {
    holdTime_ = meterkinds::holdTimeOf(settings_.holdTime);
    return;
  }
  if (&attribute == portType_ || &attribute == oscillator_) {
    // The oscillator is tested first and overrides the port: while it is on, the lamp is dark even
    // with a port assigned.
    if (oscillator_ != nullptr && oscillator_->getValueAsLong() != 0) {
      active_ = false;
      // The lamp must be cleared here, because tick() and later readings return early while the
      // link is inactive.
      write(0);
    } else if (portType_ != nullptr && portType_->getValueAsLong() != 0) {
      // Nothing is written on becoming active. The lamp stays dark until the next reading, or
      // until a hold expires with a changed index.
      active_ = true;
    } else {
      active_ = false;
      write(0);
    }
    return;
  }
  switchSelection(attribute);
  if (!active_) return;
  const double value = source_->getValueAsDouble();
  held_.take(value, static_cast<std::uint32_t>(lowerIndex(value)), *settings_.clock);
  // The held index is written, not the reading's own, so a lower reading during the hold leaves
  // the lamp as it was.
  write(static_cast<std::int32_t>(held_.index));
}

void DelayedPeakMeterLink::tick() {
  if (!active_) return;
  const std::uint32_t now = settings_.clock->now();
  const double value = source_->getValueAsDouble();
  // There is no gradual fall here: when the hold ends, the lamp goes straight to the highest index
  // since the last tick.
  if (held_.expire(value, now, holdTime_)) write(static_cast<std::int32_t>(held_.index));
  held_.highest = 0;
}

// ---- GrmMeterLink -------------------------------------------------------------------------------------------------

void GrmMeterLink::changed(zelk::Attribute& attribute) { write(lowerIndex(-attribute.getValueAsDouble())); }

// ---- StereoMeterLink ----------------------------------------------------------------------------------------------

bool StereoMeterLink::preBind(const BindPlace& place) {
  // Sides follow from the numbers the channel names start with. For the pair 5 and 6, channel 5 is
  // left (partner 6 is own + 1, but 5 is odd) and channel 6 is right (partner 5 is lower). A
  // channel that is its own partner is left.
  const std::int32_t own = leadingNumber(place.channel->getName());
  const std::int32_t partner = leadingNumber(place.partnerChannel->getName());
  const bool right = (partner == own + 1 && own % 2 == 0) || (partner != own + 1 && partner < own);
  const std::string ownSide = right ? " Right" : " Left";
  const std::string otherSide = right ? " Left" : " Right";
  // Has to happen during preBind, since it adds the side to the configured target that bind()
  // looks up afterwards.
  bindPair(place, ownSide, otherSide);
  ownOverloadSource_ = meterAttribute(place.strip->meters(), "Gui Overload Meter");
  partnerOverloadSource_ = meterAttribute(place.partnerStrip->meters(), "Gui Overload Meter");
  if (ownOverloadSource_ != nullptr) subscribe(*ownOverloadSource_);
  // When the channel is its own partner both pointers name the same attribute, which is then
  // subscribed only once.
  if (partnerOverloadSource_ != nullptr && partnerOverloadSource_ != ownOverloadSource_)
    subscribe(*partnerOverloadSource_);
  // These meters are optional: set() skips a null one and read() takes it as 0, so a strip without
  // them still gets its own side.
  mono_ = meterAttribute(place.meters, "Mono Meter");
  ownOverload_ = meterAttribute(place.meters, "Overload Meter" + ownSide);
  otherOverload_ = meterAttribute(place.meters, "Overload Meter" + otherSide);
  overload_ = meterAttribute(place.meters, "Overload Meter");
  return true;
}

void StereoMeterLink::changed(zelk::Attribute& attribute) {
  // When joined, the other side copies the own source and changes of the partner are ignored;
  // otherwise each side follows its own channel. A width change redraws the other side from the
  // source that now counts. The mono meter then takes the larger index: sides at 30 and 42 show
  // 42.
  const bool both = joined();
  if (&attribute == source_) {
    const std::int32_t index = lowerIndex(source_->getValueAsDouble());
    write(index);
    if (both) set(otherSide_, index);
  } else if (&attribute == partnerSource_) {
    if (!both) set(otherSide_, lowerIndex(partnerSource_->getValueAsDouble()));
  } else if (&attribute == ownOverloadSource_) {
    // Overload values are already meter states, so they are passed on without a table lookup.
    const std::int32_t lamp = ownOverloadSource_->getValueAsLong();
    set(ownOverload_, lamp);
    if (both) set(otherOverload_, lamp);
  } else if (&attribute == partnerOverloadSource_) {
    if (!both) set(otherOverload_, partnerOverloadSource_->getValueAsLong());
  } else if (&attribute == width_) {
    set(otherSide_, lowerIndex((both ? source_ : partnerSource_)->getValueAsDouble()));
  }
  set(mono_, std::max(read(target_), read(otherSide_)));
  set(overload_, std::max(read(ownOverload_), read(otherOverload_)));
}

// ---- StereoGrmMeterLink -------------------------------------------------------------------------------------------

bool StereoGrmMeterLink::preBind(const BindPlace& place) {
  // Parity alone decides here: "6 Bus" is right and "5 Bus" left. A name without a number gives
  // -1, whose remainder is not 0, so it is left.
  const bool right = leadingNumber(place.channel->getName()) % 2 == 0;
  // Copied before bindPair changes the configured target, because the meter with the unsuffixed
  // name is looked up as well.
  const std::string plain = configuration_.target;
  bindPair(place, right ? " Right" : " Left", right ? " Left" : " Right");
  plain_ = meterAttribute(place.meters, plain);
  return true;
}

void StereoGrmMeterLink::changed(zelk::Attribute& attribute) {
  const bool both = joined();
  if (&attribute == source_) {
    // The sign is turned before the lookup, so a reading of -6 dB is looked up as 6. The plain
    // meter ends up with the larger index of the two sides.
    const std::int32_t index = lowerIndex(-source_->getValueAsDouble());
    write(index);
    if (both) set(otherSide_, index);
  } else if (&attribute == partnerSource_) {
    if (!both) set(otherSide_, lowerIndex(-partnerSource_->getValueAsDouble()));
  } else {
    set(otherSide_, lowerIndex(-(both ? source_ : partnerSource_)->getValueAsDouble()));
  }
  set(plain_, std::max(target_->getValueAsLong(), read(otherSide_)));
}

// ---- GateMeterLink ------------------------------------------------------------------------------------------------

void GateMeterLink::changed(zelk::Attribute& attribute) {
  // Narrowed to float first so that the bits fit the 32-bit long: 1.0 becomes 0x3F800000, written
  // as 1065353216. memcpy copies the pattern without breaking the aliasing rules. The number is a
  // carrier for the bits, not a level, and a negative reading gives a negative long.
  const float single = static_cast<float>(attribute.getValueAsDouble());
  std::int32_t bits = 0;
  std::memcpy(&bits, &single, sizeof bits);
  write(bits);
}

// ---- DynamicEQMeterLink and DynamicEQRelMeterLink ---------------------------------------------------------------------

void DynamicEQMeterLink::changed(zelk::Attribute& attribute) {
  const double value = attribute.getValueAsDouble();
  // The negation makes higher readings give lower indices, and the two lookups both round away
  // from 0 dB. With entries at -4, -2, 0, 2 and 4, a reading of 3 picks the entry -4 and a reading
  // of -3 the entry 4. Adding 1 moves index 0 to 1.
  write(1 + (value >= 0 ? lowerIndex(-value) : upperIndex(-value)));
}

// Counts the thresholds the reading has reached, which needs them in ascending order. Below -12
// gives 0, -4 gives 2, 0 gives 4, and 6 or more gives 6. The bound is tested before the array is
// read, so the loop stops at its end.
void DynamicEQRelMeterLink::changed(zelk::Attribute& attribute) {
  static constexpr double kSteps[] = {-12.0, -6.0, -3.0, 0.0, 3.0, 6.0};
  const double value = attribute.getValueAsDouble();
  std::int32_t shown = 0;
  while (shown < 6 && value >= kSteps[shown])
    ++shown;
  write(shown);
}

}  // namespace metering
