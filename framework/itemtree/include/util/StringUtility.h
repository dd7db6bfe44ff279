#pragma once

// Text parsers behind the detached attribute values: numbers with English
// number rules read from the front of a text, and lists written in braces
// with '|' between the elements, such as {1|2|3}.

#include <cstdint>
#include <string>
#include <vector>

namespace util {

class StringUtility {
 public:
  // Thrown when no number can be read, or a long does not fit 32 bits. It is
  // neither a zelk::Exception nor a std::exception.
  class ConversionException {};

  static std::int32_t toLong(const std::wstring& text);
  static double toDouble(const std::wstring& text);
  // Never throw; an element that is no number reads as 0.
  static std::vector<std::int32_t> toLongArray(const std::wstring& text);
  static std::vector<double> toDoubleArray(const std::wstring& text);
  // Each element is one word: leading white space skipped, cut at the next.
  static std::vector<std::wstring> toStringArray(const std::wstring& text);
  // Lower case with the classification of the program's global locale.
  static std::string toLower(const std::string& text);
};

}  // namespace util
