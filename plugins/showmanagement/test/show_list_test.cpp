// The text rules of a show list's entries: the two sort orders, the stored
// time and its display in every date and time format.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "showmanagement/ShowList.h"

namespace {

namespace sm = showmanagement;

// Checks the plain text functions behind a show list with fixed inputs, without a host or a disk.
// An entry is one string made of name, field mark and time, and sorting and display work on that
// string. This helper joins the pairs into entries, sorts them in the given mode and cuts the
// names out again, so a test sees just the resulting order.
std::vector<std::wstring> sortedNames(std::vector<std::pair<std::wstring, std::wstring>> shows, std::int32_t mode) {
  std::vector<std::wstring> entries;
  for (const auto& [name, time] : shows)
    entries.push_back(sm::makeEntry(name, time));
  sm::sortEntries(entries.begin(), entries.end(), mode);
  std::vector<std::wstring> names;
  for (const std::wstring& entry : entries)
    names.emplace_back(sm::entryName(entry));
  return names;
}

// The mark sorts after a blank and before a digit, which is why "Show 2" precedes "Show" and
// "Show2" follows it. Names equal but for case, with equal times, keep the order they came in.
TEST(ShowListEntries, NameOrderFoldsCaseAndLetsTheFieldMarkTakePart) {
  const std::wstring noon = L"2020-01-01 12:00:00";
  // In the folder listing's order (bytes): ABC, Show, Show 2, Show2, abc.
  EXPECT_EQ(sortedNames({{L"ABC", noon}, {L"Show", noon}, {L"Show 2", noon}, {L"Show2", noon}, {L"abc", noon}}, 0),
            (std::vector<std::wstring>{L"ABC", L"abc", L"Show 2", L"Show", L"Show2"}));
  // Equal names in another case order by their times after the mark.
  EXPECT_EQ(sortedNames({{L"abc", L"2020-01-02 00:00:00"}, {L"ABC", noon}}, 7),
            (std::vector<std::wstring>{L"ABC", L"abc"}));
}

// Times compare as text, which works because the largest unit comes first and the digits are
// padded. The blank of "d" is lower than a digit and so ends up last.
TEST(ShowListEntries, TimeOrderIsNewestFirstAndKeepsTheFolderOrderOfEqualTimes) {
  EXPECT_EQ(sortedNames({{L"a", L"2014-03-07 00:05:00"},
                         {L"b", L"2019-11-30 23:59:59"},
                         {L"c", L"2014-03-07 00:05:00"},
                         {L"d", L" "},
                         {L"e", L"2014-03-07 00:05:01"}},
                        sm::kSortByTime),
            (std::vector<std::wstring>{L"b", L"e", L"a", L"c", L"d"}));
}

TEST(ShowListEntries, StoredTimeIsTheLocalTimeToTheSecond) {
  std::tm fields{};
  fields.tm_year = 2014 - 1900;
  fields.tm_mon = 2;
  fields.tm_mday = 7;
  fields.tm_min = 5;
  fields.tm_sec = 9;
  // Lets mktime find out whether summer time applies. The hour stays 0 from the initialisation.
  fields.tm_isdst = -1;
  EXPECT_EQ(sm::storedTimeText(std::chrono::system_clock::from_time_t(std::mktime(&fields))), L"2014-03-07 00:05:09");
}

struct DisplayCase {
  std::int32_t dateFormat, timeFormat;
  const wchar_t* stored;
  const wchar_t* shown;
};

TEST(ShowListEntries, DisplayOfEveryDateAndTimeFormat) {
  // Date format 0 puts the day first, 1 the month, 2 the year with padding; other values leave the
  // date empty but keep the blank. Time format 0 has twelve hours, 1 has twenty-four. Seconds are
  // cut, not rounded: 13:30:59 shows as 1:30 PM.
  const DisplayCase cases[] = {
      {1, 0, L"2014-03-07 00:05:00", L"3/7/2014 12:05 AM"},
      {2, 1, L"2014-03-07 00:05:00", L"2014/03/07 00:05"},
      {0, 0, L"2014-12-25 13:30:59", L"25/12/2014 1:30 PM"},
      {0, 1, L"2014-03-07 12:00:00", L"7/3/2014 12:00"},
      {1, 0, L"2014-03-07 12:05:00", L"3/7/2014 12:05 PM"},
      {1, 0, L"2014-10-17 11:59:00", L"10/17/2014 11:59 AM"},
      {3, 1, L"2014-03-07 00:05:00", L" 00:05"},
      {-1, 0, L"2014-03-07 23:05:00", L" 11:05 PM"},
      // An unreadable show file's blank stays as it is.
      {1, 0, L" ", L" "},
  };
  for (const DisplayCase& c : cases) {
    EXPECT_EQ(sm::displayEntry(sm::makeEntry(L"Gig", c.stored), c.dateFormat, c.timeFormat),
              sm::makeEntry(L"Gig", c.shown))
        << c.stored << " in formats " << c.dateFormat << "/" << c.timeFormat;
  }
}

TEST(ShowListEntries, ListableNames) {
  for (const wchar_t* name : {L"Show", L"..x", L"Show 2", L"\u00c9t\u00e9 2024"}) {
    EXPECT_TRUE(sm::isListableName(name)) << name;
  }
  // Only the exact names "." and ".." are refused for their dots, since "..x" passes above.
  for (const wchar_t* name : {L"", L".", L"..", L"A%B", L"a\\b", L".zelk-tmp-show-1"}) {
    EXPECT_FALSE(sm::isListableName(name)) << name;
  }
  EXPECT_EQ(sm::entryName(sm::makeEntry(L"Gig", L" ")), L"Gig");
  // Text without the mark isn't an entry and yields an empty name, not the whole text.
  EXPECT_EQ(sm::entryName(L"Gig"), L"");
}

}  // namespace
