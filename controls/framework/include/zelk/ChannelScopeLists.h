#pragma once

// The channel scope model's lists of the selected bay as the channel scope
// setup pages keep them (their ids 1 to 13; 4 and 8 are both the channel
// link kinds), and the bounded read every page uses on them: the lists
// arrive one at a time and may differ in length. GUI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "zelk/ControlValue.h"

namespace zelk {

struct ChannelScopeLists {
  explicit ChannelScopeLists(std::int32_t firstBay) : bay(firstBay) {}

  // The value of ids 1 to 13 into its list; false for any other id, or for a
  // value of another type.
  bool Store(std::int16_t id, const ControlValue& value) {
    return StoreById(id, value,
                     {{1, &bay},
                      {2, &channelNames},
                      {3, &busNames},
                      {4, &channelLinks},
                      {5, &busLinks},
                      {6, &bayCount},
                      {7, &layerNames},
                      {8, &channelLinks},
                      {9, &bayType},
                      {10, &channels},
                      {11, &buses},
                      {12, &vcaNames},
                      {13, &busTypes}});
  }

  // Entry i of the list; the element's default (empty, 0: not selected)
  // outside it.
  template <class T>
  static T At(const std::vector<T>& list, std::int64_t i) {
    return i >= 0 && std::size_t(i) < list.size() ? list[std::size_t(i)] : T{};
  }

  std::int32_t bay;  // the selected bay, 1-based
  std::vector<std::wstring> channelNames, busNames;
  std::vector<std::int32_t> channelLinks, busLinks;
  std::int32_t bayCount = 0;
  std::vector<std::wstring> layerNames;
  std::wstring bayType;
  std::vector<std::int32_t> channels, buses;  // the current bay's selections (VCAs on the control bay)
  std::vector<std::wstring> vcaNames;
  std::vector<std::int32_t> busTypes;
};

}  // namespace zelk
