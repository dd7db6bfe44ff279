#pragma once

// The clipboard's view of the hash service: an item-reference value is
// stored as its 64-bit hash in decimal, and read back through the low 32
// bits, so a reference is stored only when both lookups know it. Made by the
// plug-in's start over the started "HashLookup", dropped at its stop. Main
// thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hashlookup/HashLookup.h"
#include "zelk/ItemReference.h"

namespace clipboard {

class HashLookupAccess {
 public:
  explicit HashLookupAccess(hashlookup::HashLookup& service)
      : hashToReference_(service.shortLookup()), referenceToHash_(service.longLookup()) {}

  // Both lookups know the reference (the 32-bit one answers it on reading).
  bool containsReference(const zelk::ItemReference& reference) const {
    return referenceToHash_.containsReference(reference) && hashToReference_.containsReference(reference);
  }
  // The reference's 64-bit hash; zelk::NotFoundException when not contained.
  std::uint64_t hashOf(const zelk::ItemReference& reference) const { return referenceToHash_.getHash(reference); }
  // Whether the low 32 bits of the hash name an item (0 never does).
  bool containsHash(std::uint64_t hash) const { return hashToReference_.containsHash(lowHalf(hash)); }
  void referenceOf(zelk::ItemReference& reference, std::uint64_t hash) const {
    hashToReference_.getReference(reference, lowHalf(hash));
  }

  // The stored text of the reference: its hash in decimal, or empty when the
  // service does not know it.
  std::wstring textOf(const zelk::ItemReference& reference) const;
  // The item a stored text names: the null reference for a text that is no
  // unsigned decimal number of 64 bits, for 0, and for a hash no item has.
  zelk::ItemReference referenceOf(std::wstring_view text) const;

 private:
  static std::uint32_t lowHalf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash); }

  hashlookup::ShortLookup& hashToReference_;
  hashlookup::LongLookup& referenceToHash_;
};

// The number a stored hash text holds: only the digits 0-9, at least one,
// within 64 bits; nothing for any other text.
std::optional<std::uint64_t> parseStoredHash(std::wstring_view text);

}  // namespace clipboard
