#pragma once

// Core functions: one processing block with its parameters and meters, the
// unit by which words are handed out and links to the mixer are made.

#include <cstdint>
#include <string>

#include "CoreCollection.h"
#include "MeterParameterImpl.h"
#include "ParameterImpl.h"
#include "core/Core.h"

namespace core {

class FunctionImpl final
    : public TreeItemImpl<Function, FunctionReference, 1, ParametersImpl, MeterParametersImpl> {
 public:
  FunctionImpl(const std::string& name, CoreContext& context);

  const Parameters& parameters() const override { return child<0>(); }
  Parameters& parameters() override { return child<0>(); }
  const MeterParameters& meterParameters() const override { return child<1>(); }
  MeterParameters& meterParameters() override { return child<1>(); }
  ParametersImpl& parameterItems() { return child<0>(); }
  MeterParametersImpl& meterItems() { return child<1>(); }

  std::int32_t allocateParameterWords(std::int32_t word) override;
  std::int32_t allocateAndLinkParameterWords(std::int32_t word, mixer::Functions* functions, std::int32_t task,
                                             const ParameterMapping* table, std::int32_t channelIndex) override;
  void updateCoreValues() override;
  void linkToMixer(mixer::Functions* functions, const ParameterMapping* table) override;
};

class FunctionsImpl final : public CoreCollectionImpl<Functions, Function, FunctionImpl, "Functions"> {
 public:
  std::int32_t allocateParameterWords(std::int32_t word) override;
  std::int32_t allocateAndLinkParameterWords(std::int32_t word, mixer::Functions* functions, std::int32_t task,
                                             std::int32_t channelIndex) override;
  void updateCoreValues() override;
  // Each function's linkToMixer with its own table.
  void linkToMixer(mixer::Functions* functions);
};

}  // namespace core
