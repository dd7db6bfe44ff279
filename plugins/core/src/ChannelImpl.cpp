#include "ChannelImpl.h"

#include "core/WordLayout.h"

namespace core {

ChannelLink* MappingChannelRegistry::find(const mixer::Channel& mixerChannel) const {
  auto* channel = dynamic_cast<ChannelImpl*>(mapping_.coreChannel(&mixerChannel));
  return channel != nullptr ? &channel->link() : nullptr;
}

void MappingChannelRegistry::record(const mixer::Channel& mixerChannel, ChannelLink& link) {
  mapping_.registerChannel(&mixerChannel, dynamic_cast<ChannelImpl*>(&link.channel()));
}

ChannelImpl::ChannelImpl(const std::string& name, CoreContext& context)
    : TreeItemImpl(name),
      context_(context),
      registry_(context.mixerMapping),
      link_(*this, registry_, [&context](const std::wstring& text) { context.logError(text); }) {
  shareContext(*this, context);
}

std::int32_t ChannelImpl::allocateParameterWords(std::int32_t word, std::int32_t task, std::int32_t index,
                                                 ChannelImpl* partner) {
  const std::string name = context_.mixerMapping.mixerChannelName(getName());
  mixer::Functions* mixerFunctions = nullptr;
  if (!name.empty()) {
    mixer::Channel& mixerChannel = context_.mixerMapping.channel(name);
    link_.link(mixerChannel, partner != nullptr ? &partner->link_ : nullptr);
    mixerFunctions = &mixerChannel.functions();
  }
  if (Function* trim = functionItems().lookup("InputSelectorPhaseTrim"))
    link_.setRightSwitch(&trim->parameters().find("Right").getAttributes().find("AudioValue"));
  return functionItems().allocateAndLinkParameterWords(word, mixerFunctions, task, index);
}

std::int32_t ChannelImpl::assignPatchSourceIds(std::int32_t id, std::int32_t index) {
  return patchSourceItems().assignCoreIds(id, true, index, context_.mixerMapping.mixerChannelName(getName()));
}

void ChannelImpl::updateCoreValues() {
  functionItems().updateCoreValues();
  link_.applyWidth();
}

void ChannelImpl::linkFunctions(mixer::Channel& mixerChannel) { functionItems().linkToMixer(&mixerChannel.functions()); }

void ChannelImpl::publishPatchSourceIds(mixer::Channel& mixerChannel) {
  const ParameterMapping* table = context_.mixerMapping.parameterMapping("ChannelPatchSources");
  if (table == nullptr) return;
  PatchSourcesImpl& sources = patchSourceItems();
  for (std::size_t i = 0; i < sources.count(); ++i) {
    PatchSourceImpl& source = sources.item(i);
    const auto entry = table->find(source.getName());
    if (entry == table->end()) continue;
    const std::int32_t id = source.getAttributes().find("Core Id").getValueAsLong();
    const MixerLink& link = entry->second;
    mixerChannel.functions().find(link.function).parameters().find(link.parameter).getAttributes()
        .find(link.attribute).setValue(id);
  }
}

void ChannelImpl::showAssignedName(const std::wstring& name) {
  if (zelk::Attribute* shown = getAttributes().lookup("Assigned Mixer Channel")) {
    shown->setValue(name);
  } else {
    getAttributes().add("Assigned Mixer Channel", name);
  }
}

std::int32_t ChannelsImpl::allocateParameterWords(std::int32_t word, std::int32_t task) {
  for (std::size_t i = 0; i < count(); ++i) {
    const auto partner = partnerIndex(i, count());
    word = item(i).allocateParameterWords(word, task, static_cast<std::int32_t>(i),
                                          partner ? &item(*partner) : nullptr);
  }
  return word;
}

std::int32_t ChannelsImpl::assignPatchSourceIds(std::int32_t id) {
  for (std::size_t i = 0; i < count(); ++i) id = item(i).assignPatchSourceIds(id, static_cast<std::int32_t>(i));
  return id;
}

void ChannelsImpl::updateCoreValues() {
  for (std::size_t i = 0; i < count(); ++i) item(i).updateCoreValues();
}

}  // namespace core
