#pragma once

// Core channels: their functions and patch sources, and the tie to the mixer
// channel the core-to-mixer mapping gives them. Channels 0 and 1, 2 and 3 ...
// of a processor are pairs; a stereo link in the mixer moves mixer channels
// between core channels so that the two linked ones share a pair.

#include <cstdint>
#include <string>

#include "CoreCollection.h"
#include "FunctionImpl.h"
#include "PatchSourceImpl.h"
#include "core/ChannelLink.h"
#include "core/Core.h"

namespace core {

// The channel registry of the core-to-mixer mapping, seen by the links.
class MappingChannelRegistry final : public ChannelRegistry {
 public:
  explicit MappingChannelRegistry(CoreToMixerMapping& mapping) : mapping_(mapping) {}
  ChannelLink* find(const mixer::Channel& mixerChannel) const override;
  void record(const mixer::Channel& mixerChannel, ChannelLink& link) override;

 private:
  CoreToMixerMapping& mapping_;
};

class ChannelImpl : public TreeItemImpl<Channel, ChannelReference, 1, FunctionsImpl, PatchSourcesImpl>,
                    public ChannelLink::Channel {
 public:
  ChannelImpl(const std::string& name, CoreContext& context);

  const Functions& functions() const override { return child<0>(); }
  Functions& functions() override { return child<0>(); }
  const PatchSources& patchSources() const override { return child<1>(); }
  PatchSources& patchSources() override { return child<1>(); }
  FunctionsImpl& functionItems() { return child<0>(); }
  PatchSourcesImpl& patchSourceItems() { return child<1>(); }

  void assignMixerChannel(mixer::Channel& mixerChannel) override { link_.assignMixerChannel(mixerChannel); }
  mixer::Channel* assignedMixerChannel() const override { return link_.assignedMixerChannel(); }
  ChannelLink& link() { return link_; }

  // Takes the mapped mixer channel (none for an empty name), pairs with the
  // partner (null for the last of an odd count) and lays out the functions
  // linked to the mixer channel; index is the channel's position.
  virtual std::int32_t allocateParameterWords(std::int32_t word, std::int32_t task, std::int32_t index,
                                              ChannelImpl* partner);
  // The sources interleave with the partner's by the index's low bit.
  virtual std::int32_t assignPatchSourceIds(std::int32_t id, std::int32_t index);
  // The functions' core values, then "Right" from the mixer's "Width".
  void updateCoreValues() override;

 private:
  void linkFunctions(mixer::Channel& mixerChannel) override;
  void publishPatchSourceIds(mixer::Channel& mixerChannel) override;
  void showAssignedName(const std::wstring& name) override;

  CoreContext& context_;
  MappingChannelRegistry registry_;
  ChannelLink link_;
};

class ChannelsImpl final : public CoreCollectionImpl<Channels, Channel, ChannelImpl, "Channels"> {
 public:
  std::int32_t allocateParameterWords(std::int32_t word, std::int32_t task);
  std::int32_t assignPatchSourceIds(std::int32_t id);
  void updateCoreValues();
};

}  // namespace core
