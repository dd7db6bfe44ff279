/*
 * Reads a whole wide text as a 32-bit integer or a double without consulting the locale. Both
 * parsers trim the text, let decimalShape measure the number at its front, and refuse unless the
 * number reaches the end of the text. parseLong computes the value from the digits itself;
 * parseDouble also allows an exponent and leaves the arithmetic to from_chars.
 */
#include "ValueText.h"

#include <charconv>
#include <string>

namespace xml::detail {
namespace {

bool isBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// ASCII digits only: the subtraction of L'0' in parseLong and the narrowing in parseDouble both
// rely on it.
bool isDigit(wchar_t c) {
  return c >= L'0' && c <= L'9';
}

std::wstring_view trimmed(std::wstring_view text) {
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::size_t countDigits(std::wstring_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && isDigit(text[end])) {
    ++end;
  }
  return end - from;
}

// Sign, digits and an optional point with digits: the shape both numbers
// share. Returns the length of that prefix, 0 when there is no number.
struct DecimalShape {
  std::size_t signLength = 0;
  std::size_t integerDigits = 0;
  std::size_t fractionDigits = 0;
  bool hasPoint = false;
  std::size_t length() const { return signLength + integerDigits + (hasPoint ? 1 : 0) + fractionDigits; }
};

// Measures only a prefix: "12abc" gives length 2, so the caller must compare length() with the
// size of the text.
std::optional<DecimalShape> decimalShape(std::wstring_view text) {
  DecimalShape shape;
  if (!text.empty() && (text[0] == L'+' || text[0] == L'-')) {
    shape.signLength = 1;
  }
  shape.integerDigits = countDigits(text, shape.signLength);
  const std::size_t afterInteger = shape.signLength + shape.integerDigits;
  if (afterInteger < text.size() && text[afterInteger] == L'.') {
    shape.hasPoint = true;
    shape.fractionDigits = countDigits(text, afterInteger + 1);
  }
  // A sign or a point alone is no number; "2." and ".5" pass because one side has a digit.
  if (shape.integerDigits + shape.fractionDigits == 0) {
    return std::nullopt;
  }
  return shape;
}

}  // namespace

std::optional<std::int32_t> parseLong(std::wstring_view text) {
  text = trimmed(text);
  const std::optional<DecimalShape> shape = decimalShape(text);
  if (!shape || shape->length() != text.size()) {
    return std::nullopt;
  }
  // Stops long digit strings before the 64-bit magnitude can overflow; the exact 32-bit range is
  // checked after rounding.
  constexpr std::int64_t limit = std::int64_t{1} << 32;
  std::int64_t magnitude = 0;
  for (std::size_t index = shape->signLength; index < shape->signLength + shape->integerDigits; ++index) {
    magnitude = magnitude * 10 + (text[index] - L'0');
    if (magnitude > limit) {
      return std::nullopt;
    }
  }
  // Round half to even on the exact decimal digits, never through a double.
  const std::wstring_view fraction = text.substr(text.size() - shape->fractionDigits);
  if (!fraction.empty()) {
    // Only a bare 5 is a tie: "2.5" stays 2 because 2 is even, "3.5" becomes 4, and "2.501" has a
    // nonzero rest and becomes 3.
    const bool restNonZero = fraction.find_first_not_of(L'0', 1) != std::wstring_view::npos;
    const wchar_t first = fraction[0];
    if (first > L'5' || (first == L'5' && (restNonZero || magnitude % 2 == 1))) {
      ++magnitude;
    }
  }
  const std::int64_t value = shape->signLength == 1 && text[0] == L'-' ? -magnitude : magnitude;
  // "2147483647.5" rounds up to 2147483648 and is refused, while "-2147483648.5" ties to the even
  // -2147483648 and passes.
  if (value < INT32_MIN || value > INT32_MAX) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::optional<double> parseDouble(std::wstring_view text) {
  text = trimmed(text);
  const std::optional<DecimalShape> shape = decimalShape(text);
  if (!shape) {
    return std::nullopt;
  }
  std::size_t end = shape->length();
  if (end < text.size() && (text[end] == L'e' || text[end] == L'E')) {
    const std::size_t sign = end + 1 < text.size() && (text[end + 1] == L'+' || text[end + 1] == L'-') ? 1 : 0;
    const std::size_t exponentDigits = countDigits(text, end + 1 + sign);
    if (exponentDigits == 0) {
      return std::nullopt;
    }
    end += 1 + sign + exponentDigits;
  }
  if (end != text.size()) {
    return std::nullopt;
  }
  // Only ASCII is left, so narrowing is exact; from_chars ignores the locale.
  std::string ascii(text.begin() + (text[0] == L'+' ? 1 : 0), text.end());
  double value = 0;
  // from_chars accepts a leading minus but no plus, hence the skipped first character; a value
  // outside the range of a double comes back as an error.
  const auto [last, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  if (error != std::errc() || last != ascii.data() + ascii.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace xml::detail
