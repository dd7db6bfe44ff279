#pragma once

// Meter parameters: a registered position (block, element) in the meter
// stream, the calculation the meter's "Type" names and the attribute the
// converted values go to. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "CoreCollection.h"
#include "core/Core.h"
#include "core/Meters.h"

namespace core {

class MeterParameterImpl final : public LeafItemImpl<MeterParameter, MeterParameterReference, 1>, public MeterTarget {
 public:
  MeterParameterImpl(const std::string& name, CoreContext& context);

  std::int32_t bind(std::int32_t block, std::int32_t element) override;
  std::int32_t bind(mixer::Functions* functions, std::int32_t block, const ParameterMapping* table,
                    std::int32_t element) override;
  void setValueAttribute(zelk::Attribute& attribute) override { value_ = &attribute; }

  // Converts and writes one raw value; dropped without a calculation.
  void showRaw(double raw) override;

  const zelk::Attribute* valueAttribute() const { return value_; }
  std::int32_t valueType() const { return valueType_; }
  const MeterCalculation* calculation() const { return calculation_.get(); }

 private:
  void complete(std::int32_t block, std::int32_t element);

  zelk::Attribute* value_ = nullptr;
  std::int32_t valueType_ = 0;
  std::unique_ptr<MeterCalculation> calculation_;
  CoreContext& context_;
};

class MeterParametersImpl final
    : public CoreCollectionImpl<MeterParameters, MeterParameter, MeterParameterImpl, "MeterParameters"> {
 public:
  // Meter i at (block, 2i + the side's low bit).
  std::int32_t registerMeters(std::int32_t block, std::int32_t side);
  // Meter i at (block, i) for channel index -1, else (block, 2i + the
  // index's low bit), each linked through the table to the mixer functions.
  std::int32_t registerAndLinkMeters(mixer::Functions* functions, std::int32_t block, const ParameterMapping* table,
                                     std::int32_t channelIndex);
};

}  // namespace core
