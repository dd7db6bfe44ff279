#pragma once

// The kinds of meter link, each with how a reading becomes the long its meter
// shows. lowerIndex is the table's last entry not above the value,
// upperIndex its first entry not below it.
//
//   SimpleMeterLink        lowerIndex of the reading
//   DecayMeterLink         a bar that rises at once and falls one entry per
//                          decay step, and a peak held for the hold time
//   DelayedPeakMeterLink   an overload lamp held for the hold time, dark while
//                          an input has no port or its oscillator is on
//   GrmMeterLink           lowerIndex of the negated gain reduction
//   StereoMeterLink        both sides of a stereo bus pair, with the mono sum
//                          and the overload lamps
//   StereoGrmMeterLink     the gain reduction of both sides of a pair
//   GateMeterLink          the reading's single-precision bit pattern
//   DynamicEQMeterLink     the dynamic-EQ scale centred at 1 + index of 0 dB
//   DynamicEQRelMeterLink  seven fixed steps of the relative dynamic-EQ level
//
// The ticking kinds take "now" from the link settings' clock; "Meter Peak
// Hold Time" counts in units of 96 ms.

#include <cstdint>
#include <memory>
#include <string>

#include "MeterLink.h"

namespace metering {

// The class a link type's class word selects; null for a word that makes no
// link ("StereoOvlMeter" and unknown words). Selection: whether the link has
// a source selection (only the simple and decaying kinds take one).
std::unique_ptr<MeterLink> makeMeterLink(const std::string& classWord, bool selection, LinkConfiguration configuration,
                                         const LinkSettings& settings);
// Whether the kind of that word reads a table (every kind but the gate meter).
bool meterKindReadsTable(const std::string& classWord);
// Whether the kind of that word needs a decay rate.
bool meterKindDecays(const std::string& classWord);

// The kinds whose copy is a new link of their configuration and settings.
template <class Kind>
class CopiedMeterLink : public MeterLink {
 public:
  using MeterLink::MeterLink;
  std::unique_ptr<MeterLink> clone() const override { return std::make_unique<Kind>(configuration_, settings_); }
};

// A peak held for the hold time, as the decaying meters and the overload
// lamps keep it: the latest reading's index, the highest index since the last
// tick, and the held peak (its reading, index and when it was taken).
struct PeakHold {
  double reading = -130.0;
  std::uint32_t index = 0;
  std::uint32_t time = 0;
  std::uint32_t latest = 0;
  std::uint32_t highest = 0;

  // What a tick shows: the larger of the latest and the highest index.
  std::uint32_t wanted() const { return latest > highest ? latest : highest; }
  // A new reading of that index; one above the held peak is held from now
  // on (true then).
  bool take(double value, std::uint32_t valueIndex, const MeterClock& clock) {
    latest = valueIndex;
    if (latest > highest) highest = latest;
    if (value <= reading) return false;
    time = clock.now();
    reading = value;
    index = latest;
    return true;
  }
  // At a tick: once the hold time has passed since the peak was taken, the
  // wanted index is held from now, with the value read now (true when the
  // held index changed).
  bool expire(double value, std::uint32_t now, double holdTime) {
    if (static_cast<double>(now - time) < holdTime) return false;
    time = now;
    const std::uint32_t shown = wanted();
    if (index == shown) return false;
    index = shown;
    reading = value;
    return true;
  }
};

class SimpleMeterLink final : public CopiedMeterLink<SimpleMeterLink> {
 public:
  using CopiedMeterLink::CopiedMeterLink;

 protected:
  bool preBind(const BindPlace& place) override;
  void changed(zelk::Attribute& attribute) override;
};

class DecayMeterLink final : public MeterLink {
 public:
  DecayMeterLink(LinkConfiguration configuration, const LinkSettings& settings);
  std::unique_ptr<MeterLink> clone() const override;
  void tick() override;
  bool needsTick() const override { return true; }

  // The self-test sets its own timing.
  void setTiming(std::uint32_t decayStep, double holdTime) {
    decayStep_ = decayStep;
    holdTime_ = holdTime;
  }
  // The self-test's own peak attribute.
  void setPeak(zelk::Attribute& peak) { peak_ = &peak; }
  std::uint32_t decayStep() const { return decayStep_; }
  double holdTime() const { return holdTime_; }
  zelk::Attribute* peak() const { return peak_; }

 protected:
  bool preBind(const BindPlace& place) override;
  void changed(zelk::Attribute& attribute) override;

 private:
  zelk::Attribute* peak_ = nullptr;
  std::uint32_t decayStep_ = 1;
  double holdTime_ = 0;
  std::uint32_t decayTime_ = 0;
  PeakHold held_;
  std::uint32_t shown_ = 0;
  std::uint32_t minIndex_ = 0;
};

class DelayedPeakMeterLink final : public MeterLink {
 public:
  DelayedPeakMeterLink(LinkConfiguration configuration, const LinkSettings& settings);
  std::unique_ptr<MeterLink> clone() const override;
  void tick() override;
  bool needsTick() const override { return true; }

 protected:
  bool preBind(const BindPlace& place) override;
  void changed(zelk::Attribute& attribute) override;

 private:
  zelk::Attribute* portType_ = nullptr;
  zelk::Attribute* oscillator_ = nullptr;
  bool active_ = true;
  double holdTime_ = 0;
  PeakHold held_;
};

class GrmMeterLink final : public CopiedMeterLink<GrmMeterLink> {
 public:
  using CopiedMeterLink::CopiedMeterLink;

 protected:
  void changed(zelk::Attribute& attribute) override;
};

// What both stereo kinds share: the partner channel's source, the meter of
// the other side and the channel's "Width" (1: both sides show the own level).
template <class Kind>
class StereoPairLink : public CopiedMeterLink<Kind> {
 public:
  using CopiedMeterLink<Kind>::CopiedMeterLink;

 protected:
  // The target becomes the own side's meter (plain + own); the partner's
  // source and the width are subscribed.
  void bindPair(const BindPlace& place, const std::string& own, const std::string& other) {
    const std::string plain = this->configuration_.target;
    this->configuration_.target = plain + own;
    partnerSource_ = &this->audioValue(place.partnerChannel->functions(), this->configuration_.function,
                                       this->configuration_.source);
    this->subscribe(*partnerSource_);
    otherSide_ = this->meterAttribute(place.meters, plain + other);
    width_ = place.channel->getAttributes().lookup("Width");
    if (width_ != nullptr) this->subscribe(*width_);
  }
  bool joined() const { return width_ != nullptr && width_->getValueAsLong() == 1; }
  static void set(zelk::Attribute* meter, std::int32_t value) {
    if (meter != nullptr) meter->setValue(value);
  }
  static std::int32_t read(const zelk::Attribute* meter) { return meter != nullptr ? meter->getValueAsLong() : 0; }

  zelk::Attribute* partnerSource_ = nullptr;
  zelk::Attribute* otherSide_ = nullptr;
  zelk::Attribute* width_ = nullptr;
};

class StereoMeterLink final : public StereoPairLink<StereoMeterLink> {
 public:
  using StereoPairLink::StereoPairLink;

 protected:
  bool preBind(const BindPlace& place) override;
  void changed(zelk::Attribute& attribute) override;

 private:
  zelk::Attribute* mono_ = nullptr;
  zelk::Attribute* ownOverloadSource_ = nullptr;
  zelk::Attribute* partnerOverloadSource_ = nullptr;
  zelk::Attribute* ownOverload_ = nullptr;
  zelk::Attribute* otherOverload_ = nullptr;
  zelk::Attribute* overload_ = nullptr;
};

class StereoGrmMeterLink final : public StereoPairLink<StereoGrmMeterLink> {
 public:
  using StereoPairLink::StereoPairLink;

 protected:
  bool preBind(const BindPlace& place) override;
  void changed(zelk::Attribute& attribute) override;

 private:
  zelk::Attribute* plain_ = nullptr;
};

class GateMeterLink final : public CopiedMeterLink<GateMeterLink> {
 public:
  using CopiedMeterLink::CopiedMeterLink;

 protected:
  void changed(zelk::Attribute& attribute) override;
};

class DynamicEQMeterLink final : public CopiedMeterLink<DynamicEQMeterLink> {
 public:
  using CopiedMeterLink::CopiedMeterLink;

 protected:
  void changed(zelk::Attribute& attribute) override;
};

class DynamicEQRelMeterLink final : public CopiedMeterLink<DynamicEQRelMeterLink> {
 public:
  using CopiedMeterLink::CopiedMeterLink;

 protected:
  void changed(zelk::Attribute& attribute) override;
};

// The whole number a name starts with ("5 Bus" gives 5); -1 when it starts
// with none.
std::int32_t leadingNumber(const std::string& name);

}  // namespace metering
