/*
 * Turns a show's name and file time into one text entry, orders such entries and rewrites their
 * times for display. An entry carries its name behind kNameMarker, ended by "%", and its time
 * behind kTimeMarker. storedTimeText writes the time with fixed widths and the largest unit first,
 * so sortEntries can order times by comparing plain text. displayEntry must therefore come after
 * the sort, because the forms it writes no longer compare in time order.
 */
#include "showmanagement/ShowList.h"

#include <algorithm>
#include <ctime>

#include "platform/fs.h"

namespace showmanagement {

namespace {

// Folds the letters a to z only; other characters, accented ones included, are compared by their
// code value.
wchar_t upperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// Negative, 0 or positive; a text that is the beginning of the other is the smaller.
int compareUpper(std::wstring_view a, std::wstring_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const wchar_t x = upperAscii(a[i]);
    const wchar_t y = upperAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::wstring_view afterFirst(std::wstring_view text, std::wstring_view marker) {
  const std::size_t at = text.find(marker);
  // A missing marker gives an empty text, which compares below every other, so such an entry comes
  // last when the newest is first.
  return at == std::wstring_view::npos ? std::wstring_view() : text.substr(at + marker.size());
}

std::wstring_view afterName(std::wstring_view entry) {
  return entry.substr(0, kNameMarker.size()) == kNameMarker ? entry.substr(kNameMarker.size()) : entry;
}

void appendNumber(std::wstring& out, long value, int digits) {
  std::wstring text = std::to_wstring(value < 0 ? -value : value);
  // The width counts digits without the sign: -5 with four digits becomes "-0005".
  if (text.size() < static_cast<std::size_t>(digits)) text.insert(0, digits - text.size(), L'0');
  if (value < 0) out += L'-';
  out += text;
}

bool isDigits(std::wstring_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// The fields of a stored time: the year is everything before the fixed
// "-MM-DD hh:mm:ss" tail.
struct StoredTime {
  std::wstring_view year, month, day, hour, minute;
};

bool parseStored(std::wstring_view text, StoredTime& time) {
  constexpr std::size_t kTail = 15;  // "-MM-DD hh:mm:ss"
  // The text must be longer than the tail, which leaves at least one character for the year; 19
  // characters leave 4.
  if (text.size() <= kTail) return false;
  const std::wstring_view tail = text.substr(text.size() - kTail);
  if (tail[0] != L'-' || tail[3] != L'-' || tail[6] != L' ' || tail[9] != L':' || tail[12] != L':') return false;
  // The fields are views into the caller's text and are valid only as long as that text is.
  time = {text.substr(0, text.size() - kTail), tail.substr(1, 2), tail.substr(4, 2), tail.substr(7, 2),
          tail.substr(10, 2)};
  return isDigits(time.month) && isDigits(time.day) && isDigits(time.hour) && isDigits(time.minute) &&
         !time.year.empty();
}

std::wstring_view withoutLeadingZero(std::wstring_view twoDigits) {
  return twoDigits.size() == 2 && twoDigits[0] == L'0' ? twoDigits.substr(1) : twoDigits;
}

}  // namespace

bool isListableName(std::wstring_view name) {
  return !name.empty() && name != L"." && name != L".." &&
         name.find_first_of(std::wstring_view(L"%\\/\0", 4)) == std::wstring_view::npos &&
         !plat::fs::isTemporaryName(name);
}

std::wstring storedTimeText(std::chrono::system_clock::time_point moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return std::wstring(kUnreadableTime);
  std::wstring text;
  text.reserve(19);
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  appendNumber(text, static_cast<long>(local.tm_year) + 1900, 4);
  text += L'-';
  appendNumber(text, local.tm_mon + 1, 2);
  text += L'-';
  appendNumber(text, local.tm_mday, 2);
  text += L' ';
  appendNumber(text, local.tm_hour, 2);
  text += L':';
  appendNumber(text, local.tm_min, 2);
  text += L':';
  appendNumber(text, local.tm_sec, 2);
  return text;
}

std::wstring_view entryName(std::wstring_view entry) {
  if (entry.substr(0, kNameMarker.size()) != kNameMarker) return {};
  const std::wstring_view rest = entry.substr(kNameMarker.size());
  return rest.substr(0, rest.find(L'%'));
}

void sortEntries(std::vector<std::wstring>::iterator first, std::vector<std::wstring>::iterator last,
                 std::int32_t sortingMode) {
  if (sortingMode == kSortByTime) {
    std::stable_sort(first, last, [](const std::wstring& a, const std::wstring& b) {
      // Greater first puts the newest on top; equal times keep the order they had.
      return compareUpper(afterFirst(a, kTimeMarker), afterFirst(b, kTimeMarker)) > 0;
    });
  } else {
    std::stable_sort(first, last, [](const std::wstring& a, const std::wstring& b) {
      // Every mode but kSortByTime comes here. The comparison runs on past the name into the rest
      // of the entry.
      return compareUpper(afterName(a), afterName(b)) < 0;
    });
  }
}

std::wstring displayEntry(std::wstring_view entry, std::int32_t dateFormat, std::int32_t timeFormat) {
  const std::size_t at = entry.find(kTimeMarker);
  StoredTime time;
  // An entry without a time, or with one that does not parse, is shown unchanged.
  if (at == std::wstring_view::npos || !parseStored(entry.substr(at + kTimeMarker.size()), time)) {
    return std::wstring(entry);
  }
  std::wstring out(entry.substr(0, at + kTimeMarker.size()));
  // The three parts of a date joined by "/".
  const auto date = [&out](std::wstring_view first, std::wstring_view second, std::wstring_view third) {
    out.append(first).append(L"/").append(second).append(L"/").append(third);
  };
  switch (dateFormat) {
    case 0:
      date(withoutLeadingZero(time.day), withoutLeadingZero(time.month), time.year);
      break;
    case 1:
      date(withoutLeadingZero(time.month), withoutLeadingZero(time.day), time.year);
      break;
    case 2:
      date(time.year, time.month, time.day);
      break;
    // An unknown date format leaves the date out; the time still follows.
    default:
      break;
  }
  out += L' ';
  if (timeFormat != 0) {
    out.append(time.hour).append(L":").append(time.minute);
  } else {
    // parseStored has made sure that the hour is two digits, so both indexes exist.
    const int hour = (time.hour[0] - L'0') * 10 + (time.hour[1] - L'0');
    // Hour 0 gives "12 AM", 12 gives "12 PM" and 13 gives "1 PM".
    out += std::to_wstring(hour % 12 == 0 ? 12 : hour % 12);
    out.append(L":").append(time.minute).append(hour < 12 ? L" AM" : L" PM");
  }
  return out;
}

}  // namespace showmanagement
