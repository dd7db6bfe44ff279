#pragma once

// A test double of HashLookup's service that knows no item and no
// attribute: for snapshot levels whose tables hold no references (empty
// tables, or generated ones of plain values), which never ask it anything
// that matters.

#include <cstdint>
#include <string>

#include "hashlookup/HashLookup.h"

namespace zelktest {

template <class Hash>
class NoLookup final : public hashlookup::Lookup<Hash> {
 public:
  bool containsReference(const zelk::ItemReference&) const override { return false; }
  bool containsHash(Hash) const override { return false; }
  Hash getHash(const zelk::ItemReference&) const override { return 0; }
  void getReference(zelk::ItemReference& item, Hash) const override { item = zelk::ItemReference(); }
  bool canHash(const zelk::AttributeReference&) const override { return false; }
  bool containsAttributeHash(Hash) const override { return false; }
  Hash hash(const zelk::AttributeReference&) const override { return 0; }
  void attributeReference(zelk::AttributeReference& attribute, Hash) const override {
    attribute = zelk::AttributeReference();
  }
  std::int32_t load() override { return 0; }
  bool containsPath(Hash) const override { return false; }
  std::wstring path(Hash) const override { return {}; }
  bool tryHash(const zelk::Attribute&, Hash&) const override { return false; }
};

class NoHashLookup final : public hashlookup::HashLookup {
 public:
  hashlookup::ShortLookup& shortLookup() override { return short_; }
  hashlookup::LongLookup& longLookup() override { return long_; }

 private:
  NoLookup<std::uint32_t> short_;
  NoLookup<std::uint64_t> long_;
};

}  // namespace zelktest
