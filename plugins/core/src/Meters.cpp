/*
 * Turns raw meter words into displayed values and routes them to the registered meters. The
 * registry keeps one flat list of targets plus the start of each block in it; add() builds both,
 * and deliver() adds the element to the block's start to find the target. A frame is split by
 * deliverMeterFrame(), and each target applies the calculation that makeMeterCalculation() chose
 * for its type.
 */
#include "core/Meters.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace core {
namespace {

// A ratio of 1 gives 0 dB and 0.5 about -6 dB. Zero and below have no logarithm and give the
// floor.
double decibels(double ratio) { return ratio > 0.0 ? 20.0 * std::log10(ratio) : meterFloor; }

class RegularMeterCalculation final : public MeterCalculation {
 public:
  explicit RegularMeterCalculation(double reference) : reference_(reference) {}
  double compute(double raw) const override { return decibels(reference_ * std::max(raw, 0.0)); }

 private:
  double reference_;
};

// Gain reduction: 0 is no reduction, 1 full reduction.
class GrmMeterCalculation final : public MeterCalculation {
 public:
  // A raw 0.5 leaves half the level, about -6 dB; a raw 1 leaves nothing and gives the floor.
  double compute(double raw) const override { return decibels(1.0 - std::clamp(raw, 0.0, 1.0)); }
};

class OffsetMeterCalculation final : public MeterCalculation {
 public:
  explicit OffsetMeterCalculation(double offset) : offset_(offset) {}
  // No logarithm here: with an offset of 30, a raw 40 shows as 10.
  double compute(double raw) const override { return raw - offset_; }

 private:
  double offset_;
};

class GainMeterCalculation final : public MeterCalculation {
 public:
  double compute(double raw) const override { return decibels(raw); }
};

}  // namespace

bool meterTypeNeedsLogReference(std::string_view type) { return type == "RegularMeterParameter"; }

std::unique_ptr<MeterCalculation> makeMeterCalculation(std::string_view type, double logReference) {
  if (type == "RegularMeterParameter") return std::make_unique<RegularMeterCalculation>(logReference);
  if (type == "GrmMeterParameter") return std::make_unique<GrmMeterCalculation>();
  if (type == "GateMeterParameter" || type == "DynamicEQExpMeterParameter")
    return std::make_unique<OffsetMeterCalculation>(0.0);
  if (type == "DynamicEQCompMeterParameter" || type == "DynamicEQCompExpMeterParameter")
    return std::make_unique<OffsetMeterCalculation>(30.0);
  if (type == "DynamicEQRelMeterParameter") return std::make_unique<OffsetMeterCalculation>(144.0);
  if (type == "zAzoMeterParameter") return std::make_unique<GainMeterCalculation>();
  // An unknown type has no calculation, and MeterParameterImpl::showRaw() then drops its values.
  return nullptr;
}

void MeterRegistry::add(MeterTarget* meter, std::int32_t block, std::int32_t element) {
  if (block < 0 || element < 0) throw std::out_of_range("meter position below 0");
  const auto b = static_cast<std::size_t>(block);
  // A new block starts at the current end of the list, so blocks have to be added in rising order.
  if (blockStarts_.size() < b + 1) {
    blockStarts_.resize(b + 1, 0);
    blockStarts_[b] = static_cast<std::int32_t>(meters_.size());
  }
  // Element 0 opens a new run, so it must come first. Elements 0 and 2 of one side fill positions
  // 0 and 2, then 1 and 3 of the other side fill 1 and 3.
  if (element == 0) currentBase_ = static_cast<std::int32_t>(meters_.size());
  const auto position = static_cast<std::size_t>(currentBase_) + static_cast<std::size_t>(element);
  if (meters_.size() < position + 1) meters_.resize(position + 1, nullptr);
  meters_[position] = meter;
}

bool MeterRegistry::deliver(std::int32_t block, std::int32_t element, double raw) {
  if (block < 0 || element < 0 || static_cast<std::size_t>(block) >= blockStarts_.size()) return false;
  const std::size_t position =
      static_cast<std::size_t>(blockStarts_[static_cast<std::size_t>(block)]) + static_cast<std::size_t>(element);
  // Positions skipped during registration hold null.
  if (position >= meters_.size() || meters_[position] == nullptr) return false;
  meters_[position]->showRaw(raw);
  return true;
}

void MeterRegistry::clear() {
  meters_.clear();
  blockStarts_.clear();
  currentBase_ = 0;
}

void deliverMeterFrame(MeterRegistry& registry, std::span<const std::int32_t> frame, bool usbModel) {
  auto widened = [](std::int32_t bits) { return static_cast<double>(std::bit_cast<float>(bits)); };
  if (usbModel) {
    for (std::size_t i = 0; i < frame.size(); ++i)
      registry.deliver(0, static_cast<std::int32_t>(i), widened(frame[i]));
    return;
  }
  // Words come in threes: block, element, value bits. An incomplete group at the end is ignored,
  // so 7 words deliver two values.
  for (std::size_t i = 0; i + 3 <= frame.size(); i += 3) registry.deliver(frame[i], frame[i + 1], widened(frame[i + 2]));
}

}  // namespace core
