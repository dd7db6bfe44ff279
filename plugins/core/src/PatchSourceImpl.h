#pragma once

// Patch sources and their numbering: every operation takes the first free
// core identifier, numbers the sources in index order and returns the next
// free one, copying identifiers into the mixer (or a collect bus) where the
// mappings say. Main thread only.

#include <cstdint>
#include <string>

#include "CoreCollection.h"
#include "core/Core.h"

namespace core {

class PatchSourceImpl final : public LeafItemImpl<PatchSource, PatchSourceReference, 1> {
 public:
  PatchSourceImpl(const std::string& name, CoreContext&) : LeafItemImpl(name) {}
  std::int32_t setCoreId(std::int32_t id) override;
};

class PatchSourcesImpl final : public CoreCollectionImpl<PatchSources, PatchSource, PatchSourceImpl, "PatchSources"> {
 public:
  // a, a + 1, ... without copying.
  std::int32_t assignIds(std::int32_t a);
  // The first source named `name` gets i (copied into mixer channel
  // `mixerChannel` by "ChannelPatchSources" when that is not empty); i + 1
  // whether or not such a source exists.
  std::int32_t assignCoreId(std::int32_t i, const std::string& name, const std::string& mixerChannel);
  // A channel's sources, interleaved with its partner's when paired.
  std::int32_t assignCoreIds(std::int32_t a, bool paired, std::int32_t side, const std::string& mixerChannel);
  // A collect bus's sources, each also written into the collect node.
  std::int32_t assignCollectCoreIds(std::int32_t a, const std::string& collectNode);
  // An effect's sources, copied into mixer effect `mixerEffect` by table
  // `tableName`; consecutive and uncopied when the mixer has no such effect.
  std::int32_t assignEffectCoreIds(const std::string& tableName, const std::string& mixerEffect, std::int32_t a,
                                   bool paired, std::int32_t side);
  // Sources cut into `groups` equal runs, run j copied into the mixer effect
  // at index firstEffect + j. A group count of 0 or above the number of
  // sources, or an effect index the mixer does not have, is refused.
  std::int32_t assignEffectGroupCoreIds(const std::string& tableName, std::int32_t a, std::int32_t firstEffect,
                                        std::int32_t groups);
  // A system module's sources, copied by "SystemModulePatchSources"; a copy
  // to a mixer item that is missing is reported and skipped.
  std::int32_t assignSystemModuleCoreIds(std::int32_t a);

 private:
  // Sets the mapped attribute of the mixer functions to the identifier when
  // the table lists the source.
  void copyToMixer(const ParameterMapping* table, std::size_t k, mixer::Functions& functions, std::int32_t id,
                   const std::string& owner);
};

}  // namespace core
