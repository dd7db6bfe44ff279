#include "xml/ProductFilter.h"

namespace xml {

std::wstring filterPath(const std::wstring& path, const std::wstring& product) {
  const std::wstring filter = L"[not(@ProductName) or contains(@ProductName, \"" + product + L"\")]";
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
  return path + L"[(not(@ProductName) or contains(@ProductName, \"" + product + L"\")) and (" + condition + L")]";
}

}  // namespace xml
