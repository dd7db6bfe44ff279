/*
 * Numbers patch sources with consecutive core identifiers and carries those identifiers to the
 * places the mapping tables point at. Most of the assign methods hand the counting to a numbering
 * helper and pass it lambdas that store the identifier in the source and copy it onwards. The copy
 * finds its target by the source's name, so a source without a table entry is still numbered. The
 * returned value is meant as the start of the next call, which is how several collections share
 * one run of identifiers.
 */
#include "PatchSourceImpl.h"

#include <stdexcept>

#include "MixerLinks.h"
#include "core/PatchIds.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"

namespace core {

// The result lets a caller chain single sources; the collection methods in this file ignore it and
// let their own counting supply the identifiers.
std::int32_t PatchSourceImpl::setCoreId(std::int32_t id) {
  getAttributes().find("Core Id").setValue(id);
  return id + 1;
}

// The owner text goes to linkedAttribute together with the source's name and the link, and does
// not influence which attribute is written.
void PatchSourcesImpl::copyToMixer(const ParameterMapping* table, std::size_t k, mixer::Functions& functions,
                                   std::int32_t id, const std::string& owner) {
  const std::string& name = item(k).getName();
  if (const MixerLink* link = entryOf(table, name)) linkedAttribute(functions, name, *link, link->attribute, owner).setValue(id);
}

std::int32_t PatchSourcesImpl::assignIds(std::int32_t a) {
  return assignConsecutiveIds(a, count(), [this](std::size_t k, std::int32_t id) { item(k).setCoreId(id); });
}

// Stops at the first match, so a second source of the same name keeps the identifier it had. With
// i = 12 the result is 13 even without a match, so the numbers of whatever follows do not depend
// on this source being present.
std::int32_t PatchSourcesImpl::assignCoreId(std::int32_t i, const std::string& name, const std::string& mixerChannel) {
  for (std::size_t k = 0; k < count(); ++k) {
    if (item(k).getName() != name) continue;
    item(k).setCoreId(i);
    if (!mixerChannel.empty()) {
      CoreToMixerMapping& mapping = context().mixerMapping;
      copyToMixer(mapping.parameterMapping("ChannelPatchSources"), k, mapping.channel(mixerChannel).functions(), i,
                  "mixer channel '" + mixerChannel + "'");
    }
    break;
  }
  return i + 1;
}

std::int32_t PatchSourcesImpl::assignCoreIds(std::int32_t a, bool paired, std::int32_t side,
                                             const std::string& mixerChannel) {
  CoreToMixerMapping& mapping = context().mixerMapping;
  // The channel is looked up once, ahead of the numbering, so a look-up that throws does so before
  // a source has been changed. An empty channel name leaves the pointer null: the sources are
  // numbered and nothing is copied.
  mixer::Functions* functions = mixerChannel.empty() ? nullptr : &mapping.channel(mixerChannel).functions();
  const ParameterMapping* table = mapping.parameterMapping("ChannelPatchSources");
  const std::string owner = "mixer channel '" + mixerChannel + "'";
  return assignChannelIds(
      a, count(), paired, side, [this](std::size_t k, std::int32_t id) { item(k).setCoreId(id); },
      [&](std::size_t k, std::int32_t id) {
        if (functions != nullptr) copyToMixer(table, k, *functions, id, owner);
      });
}

std::int32_t PatchSourcesImpl::assignCollectCoreIds(std::int32_t a, const std::string& collectNode) {
  CoreToCoreMapping& mapping = context().coreMapping;
  Bus* bus = mapping.collectBus(collectNode);
  const CollectMapping* table = mapping.parameterMapping("DistributedMatrixBusCollectPatchSources");
  return assignCollectIds(a, count(), [&](std::size_t k, std::int32_t id) {
    item(k).setCoreId(id);
    // Without a bus or a table the sources are numbered all the same. A source the table does not
    // list is skipped quietly, but a listed one whose parameter or attribute is missing on the bus
    // throws, and by then that source already holds its identifier.
    if (bus == nullptr || table == nullptr) return;
    const auto entry = table->find(item(k).getName());
    if (entry == table->end()) return;
    Parameter* parameter = bus->parameters().lookup(entry->second.parameter);
    if (parameter == nullptr)
      throw NotFoundExceptionImpl("collect mapping entry '" + item(k).getName() + "': collect bus '" + collectNode +
                                  "' has no parameter '" + entry->second.parameter + "'");
    zelk::Attribute* attribute = parameter->getAttributes().lookup(entry->second.attribute);
    if (attribute == nullptr)
      throw NotFoundExceptionImpl("collect mapping entry '" + item(k).getName() + "': parameter '" +
                                  entry->second.parameter + "' of collect bus '" + collectNode + "' has no attribute '" +
                                  entry->second.attribute + "'");
    attribute->setValue(id);
  });
}

std::int32_t PatchSourcesImpl::assignEffectCoreIds(const std::string& tableName, const std::string& mixerEffect,
                                                   std::int32_t a, bool paired, std::int32_t side) {
  CoreToMixerMapping& mapping = context().mixerMapping;
  mixer::Effect* effect = mapping.mixer != nullptr ? mapping.mixer->effects().lookup(mixerEffect) : nullptr;
  // The fallback ignores pairing and side: with a = 40, three sources get 40, 41 and 42 even when
  // paired is true.
  if (effect == nullptr) return assignIds(a);
  const ParameterMapping* table = mapping.parameterMapping(tableName);
  const std::string owner = "mixer effect '" + mixerEffect + "'";
  return assignEffectIds(
      mixerEffect, a, count(), paired, side, [this](std::size_t k, std::int32_t id) { item(k).setCoreId(id); },
      [&](std::size_t k, std::int32_t id) { copyToMixer(table, k, effect->functions(), id, owner); });
}

std::int32_t PatchSourcesImpl::assignEffectGroupCoreIds(const std::string& tableName, std::int32_t a,
                                                        std::int32_t firstEffect, std::int32_t groups) {
  CoreToMixerMapping& mapping = context().mixerMapping;
  const ParameterMapping* table = mapping.parameterMapping(tableName);
  return assignEffectGroupIds(
      a, count(), firstEffect, groups, [this](std::size_t k, std::int32_t id) { item(k).setCoreId(id); },
      [&](std::size_t k, std::int32_t effectIndex, std::int32_t id) {
        // The mixer is tested when a copy is due, not on entry, so the numbering helper runs its
        // own steps up to that point first.
        if (mapping.mixer == nullptr) throw NotFoundExceptionImpl("the mixer is not loaded");
        auto& effects = mapping.mixer->effects();
        // The index is checked here so that the error can name both the source and the index; a
        // negative index is caught before the cast to an unsigned type.
        if (effectIndex < 0 || static_cast<std::size_t>(effectIndex) >= effects.getCount())
          throw std::out_of_range("patch source '" + item(k).getName() + "': the mixer has no effect at index " +
                                  std::to_string(effectIndex));
        mixer::Effect& effect = effects.getAt(static_cast<std::size_t>(effectIndex));
        copyToMixer(table, k, effect.functions(), id, "mixer effect '" + effect.getName() + "'");
      });
}

std::int32_t PatchSourcesImpl::assignSystemModuleCoreIds(std::int32_t a) {
  CoreToMixerMapping& mapping = context().mixerMapping;
  const ParameterMapping* table = mapping.parameterMapping("SystemModulePatchSources");
  return assignSystemModuleIds<zelk::NotFoundException>(
      a, count(), [this](std::size_t k, std::int32_t id) { item(k).setCoreId(id); },
      [&](std::size_t k, std::int32_t id) {
        const std::string& name = item(k).getName();
        const MixerLink* link = entryOf(table, name);
        // A source without an entry keeps its new number and needs no system module.
        if (link == nullptr) return;
        // The failure is logged here, where the source's name is at hand, and then thrown on to
        // the numbering helper, which is instantiated with this same exception type.
        try {
          linkedAttribute(mapping.systemModule(link->function), name, *link, link->attribute).setValue(id);
        } catch (const zelk::NotFoundException& error) {
          context().logError(L"patch source '" + plat::widenBytes(name) + L"' not copied: " + error.getMessage());
          throw;
        }
      });
}

}  // namespace core
