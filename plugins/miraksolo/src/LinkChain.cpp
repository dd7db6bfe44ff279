#include "LinkChain.h"

#include "SoloSystemInterface.h"
#include "channelgrouping/ChannelGrouping.h"

namespace miraksolo {

mixer::Channel* attachedChannel(const mixer::Channel& channel, const char* reference) {
  const zelk::Attribute* attribute = channel.getAttributes().lookup(reference);
  if (attribute == nullptr || attribute->getType() != zelk::kTypeItemReference) return nullptr;
  return dynamic_cast<mixer::Channel*>(attribute->getValueAsItemReference().getItem());
}

mixer::Channel& firstOfChain(mixer::Channel& channel, std::size_t limit) {
  mixer::Channel* first = &channel;
  for (std::size_t step = 0; step < limit; ++step) {
    mixer::Channel* last = attachedChannel(*first, "Last Attached Channel");
    if (last == nullptr) return *first;
    if (last == &channel) break;
    first = last;
  }
  // A chain read from a show that runs in a circle counts as a chain of one.
  return channel;
}

mixer::Channel* partnerOf(mixer::Channel& first) { return attachedChannel(first, "Next Attached Channel"); }

std::int32_t linkWidth(mixer::Channel& channel, channelgrouping::ChannelGrouping& grouping, std::size_t limit) {
  if (!grouping.isLinked(channel)) return 1;
  const zelk::Attribute* width = firstOfChain(channel, limit).getAttributes().lookup("Width");
  if (width == nullptr || width->getType() != zelk::kTypeLong) return 1;
  return width->getValueAsLong();
}

zelk::Attribute* parameterAttribute(mixer::Functions& functions, const std::string& function,
                                    const std::string& parameter, const std::string& attribute) {
  mixer::Function* found = functions.lookup(function);
  if (found == nullptr) return nullptr;
  mixer::Parameter* named = found->parameters().lookup(parameter);
  if (named == nullptr) return nullptr;
  return named->getAttributes().lookup(attribute);
}

zelk::Attribute* soloAttribute(mixer::Channel& channel, const std::string& parameter, const std::string& attribute) {
  return parameterAttribute(channel.functions(), "Solo", parameter, attribute);
}

std::int32_t contextValue(const zelk::Attribute& context) {
  return context.getType() == zelk::kTypeLong ? context.getValueAsLong() : kNoContext;
}

}  // namespace miraksolo
