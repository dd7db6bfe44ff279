#pragma once

// Core buses as the tree holds them: their parameters and patch sources.
// What a bus of each "Type" builds and wires comes with the bus kinds.

#include <cstdint>
#include <string>

#include "CoreCollection.h"
#include "ParameterImpl.h"
#include "PatchSourceImpl.h"
#include "core/Core.h"

namespace core {

class BusImpl : public TreeItemImpl<Bus, BusReference, 1, ParametersImpl, PatchSourcesImpl> {
 public:
  BusImpl(const std::string& name, CoreContext& context);

  const Parameters& parameters() const override { return child<0>(); }
  Parameters& parameters() override { return child<0>(); }
  const PatchSources& patchSources() const override { return child<1>(); }
  PatchSources& patchSources() override { return child<1>(); }
  ParametersImpl& parameterItems() { return child<0>(); }
  PatchSourcesImpl& patchSourceItems() { return child<1>(); }

  virtual std::int32_t allocateParameterWords(std::int32_t word);
  virtual std::int32_t assignPatchSourceIds(std::int32_t id);
  virtual void updateCoreValues();

 protected:
  CoreContext& context_;
};

class BusesImpl final : public CoreCollectionImpl<Buses, Bus, BusImpl, "Buses"> {
 public:
  std::int32_t allocateParameterWords(std::int32_t word);
  std::int32_t assignPatchSourceIds(std::int32_t id);
  void updateCoreValues();
};

}  // namespace core
