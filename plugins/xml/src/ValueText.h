#pragma once

// Numbers in configuration texts, read with English (C locale) rules whatever
// the user's locale. The whole text must be the number; blanks, tabs and line
// breaks around it are ignored (element texts keep the file's indentation).

#include <cstdint>
#include <optional>
#include <string_view>

namespace xml::detail {

// A decimal integer or fraction ("12", "-3", "+0.5", ".5", "2."); a fraction
// rounds to the nearest integer, a tie to the even one. None for any other
// text (exponents, thousands separators, hex included) or a value outside the
// 32-bit range.
std::optional<std::int32_t> parseLong(std::wstring_view text);

// A decimal number with an optional fraction and exponent ("0.1", "-1e3",
// ".5E-2"). None for any other text, infinities, NaN, hex, or a value outside
// the range of a double (too large or too small to be told from zero).
std::optional<double> parseDouble(std::wstring_view text);

}  // namespace xml::detail
