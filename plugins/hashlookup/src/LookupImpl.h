/*
 * Turns references into addresses and passes each question to the index, which does the locking
 * and the search. Hashes come back as 64 bits and are cut to Hash here. An unknown hash gives null
 * or an empty path, while an item or attribute without a hash makes getHash and hash throw and
 * tryHash answer false.
 */
#pragma once

// One lookup over the shared index, in its width: the long lookup answers
// the whole path hash, the short one its low 32 bits.

#include <string>
#include <vector>

#include "HashIndex.h"
#include "hashlookup/HashLookup.h"
#include "zelk/ExceptionImpl.h"

namespace hashlookup {

// Hash and Width must agree: a path hash of 0x1122334455667788 is 0x55667788 for std::uint32_t
// with shortHashes, and whole for std::uint64_t with longHashes.
template <class Hash, HashWidth Width>
class LookupImpl final : public Lookup<Hash> {
 public:
  explicit LookupImpl(const HashIndex& index) : index_(index) {}

  bool containsReference(const zelk::ItemReference& item) const override {
    return knows(item.getItem(), EntryKind::item);
  }
  bool containsHash(Hash hash) const override { return target(hash, EntryKind::item) != nullptr; }
  Hash getHash(const zelk::ItemReference& item) const override {
    return hashOrThrow(item.getItem(), EntryKind::item, "HashLookup: the item has no hash");
  }
  // Overwrites item even when the hash is unknown: it is then made from a null pointer.
  void getReference(zelk::ItemReference& item, Hash hash) const override {
    item = zelk::ItemReference(static_cast<const zelk::GenericItem*>(target(hash, EntryKind::item)));
  }
  bool canHash(const zelk::AttributeReference& attribute) const override {
    return knows(attribute.getAttribute(), EntryKind::attribute);
  }
  bool containsAttributeHash(Hash hash) const override { return target(hash, EntryKind::attribute) != nullptr; }
  Hash hash(const zelk::AttributeReference& attribute) const override {
    return hashOrThrow(attribute.getAttribute(), EntryKind::attribute, "HashLookup: the attribute has no hash");
  }
  void attributeReference(zelk::AttributeReference& attribute, Hash hash) const override {
    attribute = zelk::AttributeReference(static_cast<const zelk::Attribute*>(target(hash, EntryKind::attribute)));
  }
  std::int32_t load() override { return 0; }
  bool containsPath(Hash hash) const override { return index_.knows(hash, Width); }
  std::wstring path(Hash hash) const override { return index_.pathOf(hash, Width); }
  bool tryHash(const zelk::Attribute& attribute, Hash& hash) const override {
    std::uint64_t found = 0;
    if (!index_.hashOf(&attribute, EntryKind::attribute, Width, found)) {
      return false;
    }
    hash = static_cast<Hash>(found);
    return true;
  }
  // hashes[i] is written only where found[i] is true; the others keep what the caller had there.
  void tryHashes(const zelk::Attribute* const* attributes, std::size_t count, Hash* hashes,
                 bool* found) const override {
    const std::vector<const void*> targets(attributes, attributes + count);
    // The index answers in 64 bits whatever the width, so its answers need room of their own
    // before they are narrowed.
    std::vector<std::uint64_t> wide(count);
    index_.hashesOf(targets.data(), count, EntryKind::attribute, Width, wide.data(), found);
    for (std::size_t i = 0; i < count; ++i) {
      if (found[i]) {
        hashes[i] = static_cast<Hash>(wide[i]);
      }
    }
  }

 private:
  // False for a refused entry too: of 0x100000005 and 0x200000005, the one indexed later has no
  // short hash, yet both have long ones.
  bool knows(const void* address, EntryKind kind) const {
    std::uint64_t hash = 0;
    return index_.hashOf(address, kind, Width, hash);
  }
  Hash hashOrThrow(const void* address, EntryKind kind, const char* failure) const {
    std::uint64_t hash = 0;
    if (!index_.hashOf(address, kind, Width, hash)) {
      throw NotFoundExceptionImpl(failure);
    }
    return static_cast<Hash>(hash);
  }
  void* target(Hash hash, EntryKind kind) const { return index_.targetOf(hash, kind, Width); }

  // Not owned: HashLookupService declares its index before its lookups, so the index is destroyed
  // after them.
  const HashIndex& index_;
};

}  // namespace hashlookup
