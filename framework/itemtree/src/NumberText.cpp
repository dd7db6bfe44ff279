#include "zelk/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cwctype>
#include <string>

namespace zelk::detail {
namespace {

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::size_t skipSpace(std::wstring_view text, std::size_t i) {
  while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) {
    ++i;
  }
  return i;
}

std::size_t skipDigits(std::wstring_view text, std::size_t i) {
  while (i < text.size() && isDigit(text[i])) {
    ++i;
  }
  return i;
}

// The characters of the number are all ASCII, so narrowing is exact.
std::string asciiOf(std::wstring_view text) { return std::string(text.begin(), text.end()); }

// Whether a decimal number that does not fit a double (digits, an optional
// '.' fraction, an optional exponent; at least one digit is not zero) is too
// large rather than too small: its first significant digit stands at a
// power of ten of zero or more.
bool beyondLargest(std::string_view number) {
  const std::size_t exponentAt = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, exponentAt);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  std::int64_t power = first < point ? static_cast<std::int64_t>(point - first - 1)
                                     : -static_cast<std::int64_t>(first - point);
  if (exponentAt != std::string_view::npos) {
    std::string_view exponent = number.substr(exponentAt + 1);
    const bool negative = !exponent.empty() && exponent.front() == '-';
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+')) {
      exponent.remove_prefix(1);
    }
    // Far beyond any double either way; the cap keeps the sum from overflowing.
    std::int64_t value = 0;
    for (const char digit : exponent) {
      value = std::min<std::int64_t>(value * 10 + (digit - '0'), 1'000'000'000);
    }
    power += negative ? -value : value;
  }
  return power >= 0;
}

}  // namespace

std::optional<std::int32_t> readLeadingLong(std::wstring_view text) {
  std::size_t i = skipSpace(text, 0);
  const bool negative = i < text.size() && text[i] == L'-';
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) {
    ++i;
  }
  const std::size_t end = skipDigits(text, i);
  if (end == i) {
    return std::nullopt;
  }
  const std::string digits = (negative ? "-" : "") + asciiOf(text.substr(i, end - i));
  std::int32_t value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec != std::errc()) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> readLeadingDouble(std::wstring_view text) {
  std::size_t i = skipSpace(text, 0);
  const bool negative = i < text.size() && text[i] == L'-';
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) {
    ++i;
  }
  const std::size_t start = i;
  std::size_t end = skipDigits(text, i);
  std::size_t mantissaDigits = end - start;
  if (end < text.size() && text[end] == L'.') {
    const std::size_t fractionEnd = skipDigits(text, end + 1);
    mantissaDigits += fractionEnd - end - 1;
    end = fractionEnd;
  }
  if (mantissaDigits == 0) {
    return std::nullopt;
  }
  if (end < text.size() && (text[end] == L'e' || text[end] == L'E')) {
    std::size_t e = end + 1;
    if (e < text.size() && (text[e] == L'-' || text[e] == L'+')) {
      ++e;
    }
    const std::size_t exponentEnd = skipDigits(text, e);
    if (exponentEnd > e) {
      end = exponentEnd;
    }
  }
  const std::string number = asciiOf(text.substr(start, end - start));
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::invalid_argument) {
    return std::nullopt;
  }
  if (result.ec == std::errc::result_out_of_range) {
    // A number too large for a double fails the read, as a long out of
    // range does; one too small to tell from zero reads as zero.
    if (beyondLargest(std::string_view(number.data(), static_cast<std::size_t>(result.ptr - number.data())))) {
      return std::nullopt;
    }
    value = 0.0;
  }
  return negative ? -value : value;
}

std::optional<std::uint32_t> readLeadingUnsigned(std::wstring_view text) {
  const std::size_t i = skipSpace(text, 0);
  const std::size_t end = skipDigits(text, i);
  if (end == i) {
    return std::nullopt;
  }
  const std::string digits = asciiOf(text.substr(i, end - i));
  std::uint32_t value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec != std::errc()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace zelk::detail
