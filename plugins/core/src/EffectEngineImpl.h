#pragma once

// Effect engines as the tree holds them: their parameters. The engines'
// slots, algorithms and effect numbers come with the effect behaviour.

#include <string>

#include "CoreCollection.h"
#include "ParameterImpl.h"
#include "core/Core.h"

namespace core {

class EffectEngineImpl : public TreeItemImpl<EffectEngine, EffectEngineReference, 1, ParametersImpl> {
 public:
  EffectEngineImpl(const std::string& name, CoreContext& context) : TreeItemImpl(name) { shareContext(*this, context); }

  const Parameters& parameters() const override { return child<0>(); }
  Parameters& parameters() override { return child<0>(); }
  ParametersImpl& parameterItems() { return child<0>(); }
};

class EffectEnginesImpl final : public CoreCollectionImpl<EffectEngines, EffectEngine, EffectEngineImpl, "EffectEngines"> {};

}  // namespace core
