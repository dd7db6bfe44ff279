// How a message reads in Zelk.log, in the status list and in the trace, and
// which messages a filter selects.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "MessageFormat.h"

namespace messagelog {
namespace {

class MessageFormatTest : public testing::Test {
 protected:
  void SetUp() override {
    // The formatted time is local, so the zone is fixed for the process; tzset makes the C library
    // take up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // 7 March 2024, 09:05:01 UTC.
  static events::LogmessageData message(const std::wstring& category, std::int32_t type, const std::wstring& text) {
    return {category, type, text, 1709802301};
  }
};

TEST_F(MessageFormatTest, TypeNames) {
  // A value gets names only if all its bits are known: 24 is 8 and 16, but 65 contains the unknown
  // 64 and stays a number although bit 1 is WARNING. The same holds for -1.
  const std::pair<std::int32_t, const wchar_t*> names[] = {
      {0, L"NOTRACE"},    {1, L"WARNING"},   {2, L"ERROR"},    {4, L"INFO"},
      {8, L"SYSWARNING"}, {16, L"SYSERROR"}, {32, L"SYSINFO"}, {24, L"SYSWARNING|SYSERROR"},
      {64, L"64"},        {65, L"65"},       {-1, L"-1"},
  };
  for (const auto& [type, name] : names) {
    EXPECT_EQ(typeName(type), name) << type;
  }
}

TEST_F(MessageFormatTest, FileLineHasFixedColumns) {
  // Four letters and 20 blanks make the 24 of the category, seven letters and five blanks the 12
  // of the type; the other blanks are the separators.
  EXPECT_EQ(fileLine(message(L"Core", kWarning, L"Fan failed")),
            L"Core" + std::wstring(20, L' ') + L"    WARNING" + std::wstring(5, L' ') + L"    Fan failed");
  // Too long a category or type name is cut in the file only.
  const events::LogmessageData wide = message(L"A category longer than twenty-four", 24, L"x");
  // The category ends after its 24th character and the type name after its 12th, which leaves one
  // letter of the second name.
  EXPECT_EQ(fileLine(wide), L"A category longer than t    SYSWARNING|S    x");
  EXPECT_EQ(listRecord(wide),
            L"%tim%24/03/07 - 09:05:01%cat%A category longer than twenty-four%typ%SYSWARNING|SYSERROR%msg%x");
  EXPECT_EQ(traceLine(wide), L"24/03/07 - 09:05:01 - A category longer than twenty-four - SYSWARNING|SYSERROR - x\n");
}

TEST_F(MessageFormatTest, PercentAndLineFeedsLeaveTheTextWhereTheyWouldBreakTheFormat) {
  const events::LogmessageData odd = message(L"Show", kError, L"100% full\nsecond line");
  // The text begins at column 44: 24 + 4 + 12 + 4.
  EXPECT_EQ(fileLine(odd).substr(44), L"100 fullsecond line");
  EXPECT_EQ(listRecord(odd), L"%tim%24/03/07 - 09:05:01%cat%Show%typ%ERROR%msg%100 fullsecond line");
  // The trace has no fields marked by percent signs, so it keeps them. Line feeds inside the text
  // go here too, and the only one left ends the line.
  EXPECT_EQ(traceLine(odd), L"24/03/07 - 09:05:01 - Show - ERROR - 100% fullsecond line\n");
}

TEST_F(MessageFormatTest, FiltersSelectByCategoryAndSharedTypeBits) {
  struct Case {
    LogmessageFilter filter;
    std::wstring category;
    std::int32_t type;
    bool selected;
  };
  // The category must be equal or kAllCategories, and type and mask must share a bit. So 24 passes
  // mask 8, type 0 passes no mask, not even -1, and mask 0 selects nothing.
  const Case cases[] = {
      {{L"UnitTest1", 8}, L"UnitTest1", 8, true},    {{L"UnitTest1", 8}, L"UnitTest2", 8, false},
      {{L"UnitTest1", 8}, L"UnitTest1", 16, false},  {{L"UnitTest1", 8}, L"UnitTest1", 24, true},
      {{kAllCategories, -1}, L"Core", 32, true},     {{kAllCategories, -1}, L"Core", kNoTrace, false},
      {{kAllCategories, 0}, L"Core", kError, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matches(c.filter, message(c.category, c.type, L"t")), c.selected) << c.filter.typeMask << " " << c.type;
  }
  EXPECT_TRUE(isListed(kWarning) && isListed(kError) && isListed(kInfo));
  // isListed compares the whole value, not bits: WARNING and ERROR together make 3, which is not
  // listed though each alone is.
  EXPECT_FALSE(isListed(kSysInfo) || isListed(kWarning | kError) || isListed(kNoTrace));
}

}  // namespace
}  // namespace messagelog
