/*
 * Computes the pan law as a list of 61 values and serves it through the ValueTable interface, so
 * pan code can be tested without the Tables service. Only the direction from index to value
 * carries data; both look-ups from value to index answer 0.
 */
#pragma once

// The pan law "panDb" as the Tables service ships it: +3.0 dB at index 0 in
// steps of 0.1 down to 0 dB at 30, 20*log10(cos((i-30)*pi/60)) to index 59
// (six significant digits), -200 at 60.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "core/Conversion.h"

namespace coretest {

inline std::vector<double> panDbValues() {
  std::vector<double> values;
  for (int i = 0; i <= 30; ++i) values.push_back((30 - i) / 10.0);
  for (int i = 31; i <= 59; ++i) {
    const double db = 20.0 * std::log10(std::cos((i - 30) * std::numbers::pi / 60.0));
    // Six significant digits: at i = 50 the value is -6.0206, its logarithm rounds down to 0 and
    // the scale is 10^5. Starting at 31 keeps the logarithm away from 0 dB.
    const double scale = std::pow(10.0, 5 - static_cast<int>(std::floor(std::log10(std::fabs(db)))));
    values.push_back(std::round(db * scale) / scale);
  }
  values.push_back(-200.0);
  return values;
}

class PanDbTable final : public core::ValueTable {
 public:
  // A negative maxIndex means the list's last index, 60 by default. Another value is reported as
  // given, independent of the list's length.
  explicit PanDbTable(std::vector<double> values = panDbValues(), std::int32_t maxIndex = -1)
      : values_(std::move(values)), maxIndex_(maxIndex < 0 ? static_cast<std::int32_t>(values_.size()) - 1 : maxIndex) {}
  std::int32_t getIndex(std::int32_t) const override { return 0; }
  std::int32_t getIndex(const double&) const override { return 0; }
  std::int32_t getValueAsLong(std::uint32_t index) const override { return static_cast<std::int32_t>(at(index)); }
  const double& getValueAsDouble(std::uint32_t index) const override { return at(index); }
  std::int32_t getMaxIndex() const override { return maxIndex_; }

 private:
  // Checked against the list, not against maxIndex_.
  const double& at(std::uint32_t index) const {
    if (index >= values_.size()) throw std::out_of_range("index out of bounds");
    return values_[index];
  }
  std::vector<double> values_;
  std::int32_t maxIndex_;
};

}  // namespace coretest
