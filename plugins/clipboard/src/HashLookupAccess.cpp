/*
 * Turns item references into decimal hash texts and back, giving an empty text or the null
 * reference for what the lookups do not know.
 */
#include "HashLookupAccess.h"

#include <limits>

namespace clipboard {

std::optional<std::uint64_t> parseStoredHash(std::wstring_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - L'0');
    // Tested before multiplying, so the sum cannot wrap: after 1844674407370955161 a digit 5 still
    // fits, a 6 is refused.
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::wstring HashLookupAccess::textOf(const zelk::ItemReference& reference) const {
  if (reference.isNull() || !containsReference(reference)) return {};
  return std::to_wstring(hashOf(reference));
}

zelk::ItemReference HashLookupAccess::referenceOf(std::wstring_view text) const {
  zelk::ItemReference reference;
  const std::optional<std::uint64_t> hash = parseStoredHash(text);
  // A text that fails here leaves the reference null.
  if (hash && *hash != 0 && containsHash(*hash)) referenceOf(reference, *hash);
  return reference;
}

}  // namespace clipboard
