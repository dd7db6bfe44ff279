#pragma once

// The entries of a show list as the show menu shows them: one wide string a
// show, "%nam%" + folder name + "%tim%" + time text. While a list is built
// the time text is the stored form "YYYY-MM-DD hh:mm:ss" of the show file's
// last write in local time (a blank " " when the file could not be read);
// once sorted, each entry's time is rewritten for display in the console's
// date and time format. Pure text work, any thread.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace showmanagement {

inline constexpr std::wstring_view kNameMarker = L"%nam%";
inline constexpr std::wstring_view kTimeMarker = L"%tim%";
// The time text of a show whose file could not be read.
inline constexpr std::wstring_view kUnreadableTime = L" ";
// Sorting mode 1 orders by time, newest first; any other mode by name.
inline constexpr std::int32_t kSortByTime = 1;

// Whether a folder found below a show root can be a list entry: a single
// path component without "%" (the entry's field mark, which would cut the
// name and make the menu act on another show) and not a temporary folder
// of a copy in progress.
bool isListableName(std::wstring_view name);

// "YYYY-MM-DD hh:mm:ss" of the moment in local time, the year in at least
// four digits; the blank of an unreadable file when the moment has no
// calendar form.
std::wstring storedTimeText(std::chrono::system_clock::time_point moment);

inline std::wstring makeEntry(std::wstring_view name, std::wstring_view timeText) {
  std::wstring entry;
  entry.reserve(kNameMarker.size() + name.size() + kTimeMarker.size() + timeText.size());
  entry.append(kNameMarker).append(name).append(kTimeMarker).append(timeText);
  return entry;
}

// The show name of an entry: the text between "%nam%" and the next "%";
// empty for a text that is no entry.
std::wstring_view entryName(std::wstring_view entry);

// Stable sort of the entries. By time: the text after the first "%tim%",
// descending; by name: the whole text after "%nam%", ascending. Both compare
// characters with ASCII letters upper-cased, and a text that is the
// beginning of the other is the smaller.
void sortEntries(std::vector<std::wstring>::iterator first, std::vector<std::wstring>::iterator last,
                 std::int32_t sortingMode);

// The entry with its stored time rewritten for display. Date format 0
// "d/m/yyyy", 1 "m/d/yyyy" (day and month without leading zeros), 2
// "yyyy/mm/dd", any other no date; then a blank; then the time: time format
// 0 "h:mm AM" / "h:mm PM" (hour 0 shown as 12), any other "hh:mm". Seconds
// are dropped. An entry without a stored time (the blank of an unreadable
// file) keeps its text.
std::wstring displayEntry(std::wstring_view entry, std::int32_t dateFormat, std::int32_t timeFormat);

}  // namespace showmanagement
