#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/text.h"
#include "zelk/NumberText.h"

namespace {

using zelk::detail::readLeadingDouble;

// Out of range: the size of the value decides between zero and infinity,
// however the text writes it.
TEST(NumberText, OutOfRangeDoublesUnderflowOrOverflowByTheirValue) {
  const double infinity = std::numeric_limits<double>::infinity();
  const std::wstring manyZeros = L"0." + std::wstring(329, L'0') + L"1";
  struct Case {
    std::wstring text;
    double value;
  };
  const Case cases[] = {
      {manyZeros, 0.0},
      {L"-" + manyZeros, -0.0},
      {L"1e-400", 0.0},
      {L"100000E-330", 0.0},
      {L"0.0001e-320", 0.0},
      {L"1e400", infinity},
      {L"-1E+400", -infinity},
      {L"0.1e310", infinity},
      {L"1" + std::wstring(400, L'0'), infinity},
      {L"1" + std::wstring(400, L'0') + L"e-50", infinity},
      {L"1e-99999999999999999999999", 0.0},
      {L"1e310x", infinity},
  };
  for (const Case& c : cases) {
    const auto value = readLeadingDouble(c.text);
    ASSERT_TRUE(value.has_value()) << plat::toUtf8(c.text);
    EXPECT_EQ(*value, c.value) << plat::toUtf8(c.text);
    EXPECT_EQ(std::signbit(*value), std::signbit(c.value)) << plat::toUtf8(c.text);
  }
  EXPECT_EQ(readLeadingDouble(L"1e-310"), 1e-310);  // a subnormal is still a value
}

}  // namespace
