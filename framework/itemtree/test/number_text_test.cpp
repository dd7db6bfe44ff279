#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/text.h"
#include "zelk/NumberText.h"

namespace {

using zelk::detail::readLeadingDouble;

// Out of range: the size of the value decides, however the text writes it.
// Too small to tell from zero reads as zero; too large fails the read, as a
// long out of range does.
TEST(NumberText, OutOfRangeDoublesUnderflowOrFailByTheirValue) {
  const std::wstring manyZeros = L"0." + std::wstring(329, L'0') + L"1";
  struct Case {
    std::wstring text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {manyZeros, 0.0},
      {L"-" + manyZeros, -0.0},
      {L"1e-400", 0.0},
      {L"100000E-330", 0.0},
      {L"0.0001e-320", 0.0},
      {L"1e400", std::nullopt},
      {L"-1E+400", std::nullopt},
      {L"0.1e310", std::nullopt},
      {L"1" + std::wstring(400, L'0'), std::nullopt},
      {L"1" + std::wstring(400, L'0') + L"e-50", std::nullopt},
      {L"1e-99999999999999999999999", 0.0},
      {L"1e310x", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto value = readLeadingDouble(c.text);
    ASSERT_EQ(value.has_value(), c.value.has_value()) << plat::toUtf8(c.text);
    if (c.value) {
      EXPECT_EQ(*value, *c.value) << plat::toUtf8(c.text);
      EXPECT_EQ(std::signbit(*value), std::signbit(*c.value)) << plat::toUtf8(c.text);
    }
  }
  EXPECT_EQ(readLeadingDouble(L"1e-310"), 1e-310);  // a subnormal is still a value
}

}  // namespace
