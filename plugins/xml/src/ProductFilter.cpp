#include "xml/ProductFilter.h"

namespace xml {
namespace {

// An XPath 1.0 literal of the text: in double quotes, in single quotes when
// the text holds a double quote, and joined by concat() when it holds both
// (a literal has no escapes).
std::wstring literal(const std::wstring& text) {
  if (text.find(L'"') == std::wstring::npos) {
    return L"\"" + text + L"\"";
  }
  if (text.find(L'\'') == std::wstring::npos) {
    return L"'" + text + L"'";
  }
  std::wstring parts = L"concat(";
  std::size_t start = 0;
  for (std::size_t quote = text.find(L'"'); quote != std::wstring::npos; quote = text.find(L'"', start)) {
    if (quote > start) {
      parts += L"\"" + text.substr(start, quote - start) + L"\", ";
    }
    parts += L"'\"', ";
    start = quote + 1;
  }
  parts += L"\"" + text.substr(start) + L"\")";
  return parts;
}

std::wstring productTest(const std::wstring& product) {
  return L"not(@ProductName) or contains(@ProductName, " + literal(product) + L")";
}

}  // namespace

std::wstring filterPath(const std::wstring& path, const std::wstring& product) {
  const std::wstring filter = L"[" + productTest(product) + L"]";
  std::wstring result = path + filter;
  // Right to left, so the positions still to come stay valid in the result.
  for (std::size_t slash = path.rfind(L'/'); slash != std::wstring::npos && slash > 0;
       slash = path.rfind(L'/', slash - 1)) {
    result.insert(slash, filter);
  }
  return result;
}

std::wstring filterPathWithCondition(const std::wstring& path, const std::wstring& condition,
                                     const std::wstring& product) {
  return path + L"[(" + productTest(product) + L") and (" + condition + L")]";
}

}  // namespace xml
