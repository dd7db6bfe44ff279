/*
 * Checks how texts become 32-bit longs and doubles, where an empty optional means that the text
 * was refused. Both tests run a table of texts through the parser. The one for doubles first
 * switches the process to a locale with a decimal comma, built on the spot, and is skipped where
 * that can't be done.
 */
#include "ValueText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text.h"
#include "zelktest/reset_hooks.h"
#include "zelktest/scratch_folder.h"

namespace {

using xml::detail::parseDouble;
using xml::detail::parseLong;

TEST(ValueText, LongsAreWholeDecimalsRoundedHalfToEven) {
  // Rounding comes before the range check: 2147483647.4 rounds down and fits, while 2147483647.5
  // goes to the even 2147483648 and is refused. Likewise 2.5 gives 2 and 3.5 gives 4, but 2.51 is
  // past the half and gives 3.
  const struct {
    const wchar_t* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {L"11", 11},           {L"\n\t  -42 \r\n", -42}, {L"+7", 7},
      {L"007", 7},           {L"2147483647", INT32_MAX}, {L"-2147483648", INT32_MIN},
      {L"2147483648", {}},   {L"-2147483649", {}},       {L"99999999999999999999", {}},
      {L"2.5", 2},           {L"3.5", 4},                {L"-2.5", -2},
      {L"2.51", 3},          {L"0.49999", 0},            {L".5", 0},
      {L"7.", 7},            {L"2147483647.4", INT32_MAX}, {L"2147483647.5", {}},
      {L"", {}},             {L"  ", {}},                {L"abc", {}},
      {L"1,000", {}},        {L"1e3", {}},               {L"0x10", {}},
      {L"1 2", {}},          {L"-", {}},                 {L".", {}},
      {L"12abc", {}},        {L"\u0661", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseLong(c.text), c.value) << plat::toUtf8(c.text);
  }
}

// A locale whose numbers take a decimal comma, made in the folder for this
// test (a machine need not have one generated): only its numbers defined;
// empty when localedef cannot make it.
std::string commaLocale(const std::filesystem::path& folder) {
  // The temporary stream closes at the end of this statement, so the file is complete before
  // localedef reads it.
  std::ofstream(folder / "comma") << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                                     "grouping 3;3\nEND LC_NUMERIC\n";
  // -c: the categories it leaves out are only warned of.
  const std::string command = "localedef -c -i '" + (folder / "comma").string() + "' '" +
                              (folder / "zelk-comma").string() + "' >/dev/null 2>&1";
  // The exit status is ignored; the compiled LC_NUMERIC file decides whether it worked.
  static_cast<void>(std::system(command.c_str()));
  return std::filesystem::exists(folder / "zelk-comma" / "LC_NUMERIC") ? "zelk-comma" : "";
}

TEST(ValueText, DoublesUseThePointWhateverTheLocale) {
  // A locale with a decimal comma must not change how texts are read.
  zelktest::ScratchFolder folder("comma-locale");
  const std::string locale = commaLocale(folder.path());
  if (locale.empty())
    GTEST_SKIP() << "localedef could not make a locale with a decimal comma here (its character maps come with "
                    "Debian's package locales, which scripts/install-deps installs)";
  // LOCPATH must be set before setlocale(), which looks for the named locale in that folder.
  zelktest::setEnvironmentForTest("LOCPATH", folder.text().c_str());
  // The locale belongs to the whole process, so the hook that restores "C" is registered before
  // the change.
  zelktest::addResetHook([] { std::setlocale(LC_NUMERIC, "C"); });
  ASSERT_NE(std::setlocale(LC_NUMERIC, locale.c_str()), nullptr);
  // Without this check the table could pass under a decimal point and prove nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  // strtod() would follow the locale and read "1,5" as 1.5; it also takes "inf", "nan" and
  // hexadecimal, all refused here. "1e999" is too large for a double.
  const struct {
    const wchar_t* text;
    std::optional<double> value;
  } cases[] = {
      {L"0.1", 0.1},   {L" \n11\n ", 11.0}, {L"-1e3", -1000.0}, {L".5E-2", 0.005}, {L"+2.", 2.0},
      {L"1,5", {}},    {L"inf", {}},        {L"nan", {}},       {L"0x1p3", {}},    {L"1e", {}},
      {L"1e999", {}},  {L"", {}},           {L"e5", {}},        {L"1.2.3", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseDouble(c.text), c.value) << plat::toUtf8(c.text);
  }
}

}  // namespace
