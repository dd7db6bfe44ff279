#pragma once

// Meters coming back from the DSP core: the calculations that turn a raw
// meter value into a display value, and the registry that routes a value by
// its position (block, element) to the meter registered there. The registry
// belongs to one core model (its root owns it), so several cores can live in
// one program and no delivery outlives the meters it points at. Main thread.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace core {

// Turns one raw meter value into the value shown (mostly dB).
class MeterCalculation {
 public:
  virtual ~MeterCalculation() = default;
  virtual double compute(double raw) const = 0;
};

// The display value of silence: what a level of zero or less shows.
inline constexpr double meterFloor = -180.0;

// The calculation a meter's "Type" names (compared exactly); null for a type
// that names none. `logReference` is read only by "RegularMeterParameter".
std::unique_ptr<MeterCalculation> makeMeterCalculation(std::string_view type, double logReference);
// True for the one type whose calculation reads "LogReference".
bool meterTypeNeedsLogReference(std::string_view type);

// What a delivery reaches: a meter that converts and shows the raw value.
class MeterTarget {
 public:
  virtual ~MeterTarget() = default;
  virtual void showRaw(double raw) = 0;
};

// Meter positions by block and element. A block's element 0 registers first
// and sets the base of the elements that follow; the two channels of a pair
// interleave their elements on one base.
class MeterRegistry {
 public:
  MeterRegistry() = default;
  MeterRegistry(const MeterRegistry&) = delete;
  MeterRegistry& operator=(const MeterRegistry&) = delete;

  // Registers the meter at (block, element); a block that already has a start
  // keeps it. A negative block or element throws std::out_of_range.
  void add(MeterTarget* meter, std::int32_t block, std::int32_t element);
  // Hands the raw value to the meter at (block, element). Returns false, and
  // does nothing, for a position no meter registered (negative ones too).
  bool deliver(std::int32_t block, std::int32_t element, double raw);
  // Forgets every meter; later deliveries reach nobody.
  void clear();

  std::span<MeterTarget* const> meters() const { return meters_; }
  std::span<const std::int32_t> blockStarts() const { return blockStarts_; }

 private:
  std::vector<MeterTarget*> meters_;
  std::vector<std::int32_t> blockStarts_;
  std::int32_t currentBase_ = 0;
};

// Routes one "MeterValue" frame. USB models send one float bit pattern per
// element of block 0; network models send triples (block, element, float bit
// pattern), and an incomplete triple at the end is dropped.
void deliverMeterFrame(MeterRegistry& registry, std::span<const std::int32_t> frame, bool usbModel);

}  // namespace core
