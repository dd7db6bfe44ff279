/*
 * Converts text to numbers, lists and lower case. The single conversions throw ConversionException
 * when no number can be read, while the number arrays put 0 in that element's place, so the
 * positions in a list are kept. The array conversions share listElements, which splits at bars and
 * braces.
 */
#include "util/StringUtility.h"

#include <cwctype>
#include <locale>

#include "zelk/NumberText.h"

namespace util {
namespace {

// The elements of a list text exactly as they stand between the separators.
std::vector<std::wstring> listElements(const std::wstring& text) {
  std::vector<std::wstring> elements;
  // Skips the opening braces; a text that is empty or holds only braces gives an empty list.
  std::size_t position = text.find_first_not_of(L"{}");
  if (position == std::wstring::npos) {
    return elements;
  }
  while (position <= text.size()) {
    // A bar ends an element, and the last one needs a brace: "{1||3}" gives "1", "" and "3", while
    // "1|2" gives only "1".
    const std::size_t bar = text.find(L'|', position);
    if (bar != std::wstring::npos) {
      elements.push_back(text.substr(position, bar - position));
      position = bar + 1;
      continue;
    }
    const std::size_t brace = text.find_first_of(L"{}", position);
    if (brace == std::wstring::npos) {
      break;  // text without a closing brace is no element
    }
    elements.push_back(text.substr(position, brace - position));
    position = brace + 1;
  }
  return elements;
}

// Skips leading blanks and stops at the next one, so " Main left" gives "Main"; an element of
// blanks only gives an empty string.
std::wstring firstWord(const std::wstring& element) {
  std::size_t start = 0;
  while (start < element.size() && std::iswspace(static_cast<wint_t>(element[start]))) {
    ++start;
  }
  std::size_t end = start;
  while (end < element.size() && !std::iswspace(static_cast<wint_t>(element[end]))) {
    ++end;
  }
  return element.substr(start, end - start);
}

}  // namespace

std::int32_t StringUtility::toLong(const std::wstring& text) {
  const auto value = zelk::detail::readLeadingLong(text);
  if (!value) {
    throw ConversionException();
  }
  return *value;
}

double StringUtility::toDouble(const std::wstring& text) {
  const auto value = zelk::detail::readLeadingDouble(text);
  if (!value) {
    throw ConversionException();
  }
  return *value;
}

std::vector<std::int32_t> StringUtility::toLongArray(const std::wstring& text) {
  std::vector<std::int32_t> values;
  for (const std::wstring& element : listElements(text)) {
    values.push_back(zelk::detail::readLeadingLong(element).value_or(0));
  }
  return values;
}

std::vector<double> StringUtility::toDoubleArray(const std::wstring& text) {
  std::vector<double> values;
  for (const std::wstring& element : listElements(text)) {
    values.push_back(zelk::detail::readLeadingDouble(element).value_or(0.0));
  }
  return values;
}

std::vector<std::wstring> StringUtility::toStringArray(const std::wstring& text) {
  std::vector<std::wstring> values;
  for (const std::wstring& element : listElements(text)) {
    values.push_back(firstWord(element));
  }
  return values;
}

std::string StringUtility::toLower(const std::string& text) {
  // A default-constructed locale copies the global one, so the result depends on what the program
  // has set by now.
  const std::locale global;
  std::string lower = text;
  for (char& c : lower) {
    c = std::tolower(c, global);
  }
  return lower;
}

}  // namespace util
