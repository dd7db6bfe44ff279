#pragma once

// Core channels as the tree holds them: their functions and patch sources.
// Each channel follows the mixer channel the core-to-mixer mapping gives it;
// the pairing of stereo channels comes with the channel behaviour.

#include <cstdint>
#include <string>

#include "CoreCollection.h"
#include "FunctionImpl.h"
#include "PatchSourceImpl.h"
#include "core/Core.h"

namespace core {

class ChannelImpl : public TreeItemImpl<Channel, ChannelReference, 1, FunctionsImpl, PatchSourcesImpl> {
 public:
  ChannelImpl(const std::string& name, CoreContext& context);

  const Functions& functions() const override { return child<0>(); }
  Functions& functions() override { return child<0>(); }
  const PatchSources& patchSources() const override { return child<1>(); }
  PatchSources& patchSources() override { return child<1>(); }
  FunctionsImpl& functionItems() { return child<0>(); }
  PatchSourcesImpl& patchSourceItems() { return child<1>(); }

  // The mixer channel's functions; null for a channel without one.
  mixer::Functions* mixerFunctions();
  // Words and links of the functions; index is the channel's position.
  virtual std::int32_t allocateParameterWords(std::int32_t word, std::int32_t task, std::int32_t index);
  virtual std::int32_t assignPatchSourceIds(std::int32_t id);
  virtual void updateCoreValues();

 protected:
  CoreContext& context_;
};

class ChannelsImpl final : public CoreCollectionImpl<Channels, Channel, ChannelImpl, "Channels"> {
 public:
  std::int32_t allocateParameterWords(std::int32_t word, std::int32_t task);
  std::int32_t assignPatchSourceIds(std::int32_t id);
  void updateCoreValues();
};

}  // namespace core
