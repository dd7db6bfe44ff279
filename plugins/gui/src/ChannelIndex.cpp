#include "guimodel/ChannelIndex.h"

#include "zelk/ExceptionImpl.h"

namespace guimodel {

ChannelIndex::ChannelIndex(const mixer::Mixer& mixer) {
  const auto& channels = mixer.channels();
  positions_.reserve(channels.getCount());
  for (std::size_t index = 0; index < channels.getCount(); ++index)
    positions_.emplace(channels.getAt(index).getName(), index);  // the first of a name holds
}

ChannelIndex::ChannelIndex(const std::vector<std::string>& channels) {
  positions_.reserve(channels.size());
  for (std::size_t index = 0; index < channels.size(); ++index)
    positions_.emplace(channels[index], index);
}

std::size_t ChannelIndex::indexOf(const std::string& channel) const {
  const auto found = positions_.find(channel);
  if (found == positions_.end()) throw ExceptionImpl<zelk::Exception>(L"Channel name does not exist");
  return found->second;
}

}  // namespace guimodel
