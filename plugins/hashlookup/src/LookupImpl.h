#pragma once

// One lookup over the shared index, in its width: the long lookup answers
// the whole path hash, the short one its low 32 bits.

#include <string>

#include "HashIndex.h"
#include "hashlookup/HashLookup.h"
#include "zelk/ExceptionImpl.h"

namespace hashlookup {

template <class Hash, HashWidth Width>
class LookupImpl final : public Lookup<Hash> {
 public:
  explicit LookupImpl(const HashIndex& index) : index_(index) {}

  bool containsReference(const zelk::ItemReference& item) const override {
    std::uint64_t hash = 0;
    return index_.hashOf(item.getItem(), EntryKind::item, Width, hash);
  }
  bool containsHash(Hash hash) const override {
    return index_.targetOf(hash, EntryKind::item, Width) != nullptr;
  }
  Hash getHash(const zelk::ItemReference& item) const override {
    std::uint64_t hash = 0;
    if (!index_.hashOf(item.getItem(), EntryKind::item, Width, hash)) {
      throw NotFoundExceptionImpl("HashLookup: the item has no hash");
    }
    return static_cast<Hash>(hash);
  }
  void getReference(zelk::ItemReference& item, Hash hash) const override {
    item = zelk::ItemReference(static_cast<const zelk::GenericItem*>(index_.targetOf(hash, EntryKind::item, Width)));
  }
  bool canHash(const zelk::AttributeReference& attribute) const override {
    std::uint64_t hash = 0;
    return index_.hashOf(attribute.getAttribute(), EntryKind::attribute, Width, hash);
  }
  bool containsAttributeHash(Hash hash) const override {
    return index_.targetOf(hash, EntryKind::attribute, Width) != nullptr;
  }
  Hash hash(const zelk::AttributeReference& attribute) const override {
    std::uint64_t hash = 0;
    if (!index_.hashOf(attribute.getAttribute(), EntryKind::attribute, Width, hash)) {
      throw NotFoundExceptionImpl("HashLookup: the attribute has no hash");
    }
    return static_cast<Hash>(hash);
  }
  void attributeReference(zelk::AttributeReference& attribute, Hash hash) const override {
    attribute = zelk::AttributeReference(
        static_cast<const zelk::Attribute*>(index_.targetOf(hash, EntryKind::attribute, Width)));
  }
  std::int32_t load() override { return 0; }
  bool containsPath(Hash hash) const override { return index_.knows(hash, Width); }
  std::wstring path(Hash hash) const override { return index_.pathOf(hash, Width); }

 private:
  const HashIndex& index_;
};

}  // namespace hashlookup
