#pragma once

// The show list's entries from hostile folder names and file times: each
// record of the input is a name (a length byte, then that many bytes as the
// file system hands them over, decoded as UTF-8) and a moment (8 bytes,
// seconds since 1970, any value). The listable names become entries with
// the moment's stored time (or the blank of an unreadable file, for every
// fourth), sorted in both modes and rewritten in every date and time
// format. Broken rules abort: an entry that loses its name, a sort that
// drops, adds or misorders entries, a stored time or display of another
// shape.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text.h"
#include "showmanagement/ShowList.h"

namespace showsfuzz {

namespace sm = showmanagement;

inline void require(bool rule) {
  if (!rule) std::abort();
}

// The order the sort must give, written apart from the list's own code.
inline std::wstring sortKey(const std::wstring& entry, std::int32_t mode) {
  std::wstring key = mode == sm::kSortByTime ? entry.substr(entry.find(sm::kTimeMarker) + sm::kTimeMarker.size())
                                             : entry.substr(sm::kNameMarker.size());
  for (wchar_t& c : key) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
  }
  return key;
}

inline bool digits(const std::wstring& text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                     text.begin() + static_cast<std::ptrdiff_t>(from + count),
                     [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// "<year>-MM-DD hh:mm:ss", the year at least four characters, or the blank.
inline bool storedShape(const std::wstring& time) {
  if (time == sm::kUnreadableTime) return true;
  if (time.size() < 19) return false;
  const std::size_t tail = time.size() - 15;
  return time[tail] == L'-' && time[tail + 3] == L'-' && time[tail + 6] == L' ' && time[tail + 9] == L':' &&
         time[tail + 12] == L':' && digits(time, tail + 1, 2) && digits(time, tail + 4, 2) &&
         digits(time, tail + 7, 2) && digits(time, tail + 10, 2) && digits(time, tail + 13, 2);
}

inline void run(const std::uint8_t* data, std::size_t size) {
  std::vector<std::wstring> names;
  std::vector<std::wstring> entries;
  std::size_t at = 0;
  while (at < size) {
    const std::size_t wanted = data[at++];
    const std::size_t length = std::min(wanted, size - at);
    const std::wstring name = plat::fromUtf8(std::string(reinterpret_cast<const char*>(data + at), length));
    at += length;
    std::int64_t seconds = 0;
    const std::size_t taken = std::min<std::size_t>(sizeof seconds, size - at);
    std::memcpy(&seconds, data + at, taken);
    at += taken;
    if (!sm::isListableName(name)) continue;
    // Moments beyond what the clock holds (nanoseconds: 292 years around 1970) are cut to its range.
    const auto moment = std::chrono::system_clock::time_point(
        std::chrono::seconds(std::clamp<std::int64_t>(seconds, -(std::int64_t{1} << 33), std::int64_t{1} << 33)));
    const std::wstring time = entries.size() % 4 == 3 ? std::wstring(sm::kUnreadableTime) : sm::storedTimeText(moment);
    require(storedShape(time));
    entries.push_back(sm::makeEntry(name, time));
    require(sm::entryName(entries.back()) == name);
    names.push_back(name);
  }
  for (const std::int32_t mode : {0, sm::kSortByTime}) {
    std::vector<std::wstring> sorted = entries;
    sm::sortEntries(sorted.begin(), sorted.end(), mode);
    require(std::is_permutation(sorted.begin(), sorted.end(), entries.begin(), entries.end()));
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      const std::wstring before = sortKey(sorted[i - 1], mode);
      const std::wstring after = sortKey(sorted[i], mode);
      require(mode == sm::kSortByTime ? !(before < after) : !(after < before));
    }
    for (const std::int32_t dateFormat : {-1, 0, 1, 2, 3}) {
      for (const std::int32_t timeFormat : {0, 1}) {
        for (const std::wstring& entry : sorted) {
          const std::wstring shown = sm::displayEntry(entry, dateFormat, timeFormat);
          const std::wstring_view name = sm::entryName(entry);
          require(sm::entryName(shown) == name);
          const std::wstring time = shown.substr(sm::kNameMarker.size() + name.size() + sm::kTimeMarker.size());
          // The blank stays; a stored time is shown without its seconds, never longer.
          const std::size_t stored = entry.size() - (shown.size() - time.size());
          require(entry.ends_with(sm::kTimeMarker.data() + std::wstring(sm::kUnreadableTime))
                      ? time == sm::kUnreadableTime
                      : time.size() <= stored && time.find(L':') != std::wstring::npos);
          require(time.find(L'%') == std::wstring::npos);
        }
      }
    }
  }
}

}  // namespace showsfuzz
