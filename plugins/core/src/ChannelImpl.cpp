/*
 * Forwards a core channel's layout, patch id and value passes to its functions and patch sources,
 * asking the mapping for the mixer channel by name whenever a pass needs it. The collection
 * versions hand a running word or id through the channels in order, so each channel starts where
 * the one before it ended.
 */
#include "ChannelImpl.h"

namespace core {

ChannelImpl::ChannelImpl(const std::string& name, CoreContext& context) : TreeItemImpl(name), context_(context) {
  shareContext(*this, context);
}

mixer::Functions* ChannelImpl::mixerFunctions() {
  // An empty name from the mapping stands for no mixer channel; the functions are then laid out
  // with a null mixer side.
  const std::string mixerChannel = context_.mixerMapping.mixerChannelName(getName());
  return mixerChannel.empty() ? nullptr : &context_.mixerMapping.channel(mixerChannel).functions();
}

std::int32_t ChannelImpl::allocateParameterWords(std::int32_t word, std::int32_t task, std::int32_t index) {
  return functionItems().allocateAndLinkParameterWords(word, mixerFunctions(), task, index);
}

std::int32_t ChannelImpl::assignPatchSourceIds(std::int32_t id) {
  return patchSourceItems().assignCoreIds(id, false, 0, context_.mixerMapping.mixerChannelName(getName()));
}

void ChannelImpl::updateCoreValues() { functionItems().updateCoreValues(); }

std::int32_t ChannelsImpl::allocateParameterWords(std::int32_t word, std::int32_t task) {
  for (std::size_t i = 0; i < count(); ++i) word = item(i).allocateParameterWords(word, task, static_cast<std::int32_t>(i));
  return word;
}

std::int32_t ChannelsImpl::assignPatchSourceIds(std::int32_t id) {
  for (std::size_t i = 0; i < count(); ++i) id = item(i).assignPatchSourceIds(id);
  return id;
}

void ChannelsImpl::updateCoreValues() {
  for (std::size_t i = 0; i < count(); ++i) item(i).updateCoreValues();
}

}  // namespace core
