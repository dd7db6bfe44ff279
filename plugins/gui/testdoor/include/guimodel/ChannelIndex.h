#pragma once

// The position of each channel name in the mixer's channel collection, taken
// once at start: per-channel reference tables are laid out in that order.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "mixer/Mixer.h"

namespace guimodel {

class ChannelIndex {
 public:
  ChannelIndex() = default;
  explicit ChannelIndex(const mixer::Mixer& mixer);
  // The channels by name, in the mixer's order.
  explicit ChannelIndex(const std::vector<std::string>& channels);

  // The channel's position; a name the mixer does not have throws a
  // zelk::Exception "Channel name does not exist".
  std::size_t indexOf(const std::string& channel) const;
  std::size_t size() const { return positions_.size(); }

 private:
  std::unordered_map<std::string, std::size_t> positions_;
};

}  // namespace guimodel
