#pragma once

// The patch pools: "PatchPools" of the root, each pool with its
// "PatchPoolEntries", each entry with the attributes of its entry type and
// its "PatchPoints" (pool points). Read once at start from
// "PatchPoolEntries.xml" (one definition per entry type) and "PatchPools.xml"
// (the pools and their entries); nothing is written.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PatchPoolPatchPoint.h"
#include "patch/Patch.h"
#include "zelk/CollectionImpl.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace xml {
class Xml;
}

namespace patch {

// One entry type of "PatchPoolEntries.xml".
struct PoolEntryDefinition {
  struct Patch {
    std::string name;
    std::string patchType;
    std::wstring initialValue;
    std::int32_t outputFlag = 0;
  };
  struct Attribute {
    std::string name;
    std::string type;
    std::wstring value;
  };
  std::vector<Patch> patches;
  std::vector<Attribute> attributes;
};

class PatchPoolPatchPointsImpl : public GenericDynamicCollectionImpl<PatchPoints, PatchPoint, PatchPoolPatchPointImpl,
                                                                     DontSort<PatchPoint>, CompareCaseSensitive> {
 public:
  const std::string& name() const override;
  // A pool point whatever the kind, not yet added.
  PatchPoint* createPatchPoint(std::int32_t kind, const std::string& name) override;
  // A pool point of that name, added.
  PatchPoolPatchPointImpl& createPoolPoint(const std::string& name);
};

class PatchPoolEntryImpl final : public GenericItemImpl<ItemImpl<PatchPoolEntry, PatchPoolEntryReference, 1>, 0, 1> {
 public:
  using GenericItemImpl::GenericItemImpl;

  const PatchPoints& patchPoints() const override { return points_; }
  PatchPoints& patchPoints() override { return points_; }
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override { points_.search(points_.name(), search); }
  void searchCollections(zelk::Search& search) override { points_.search(points_.name(), search); }

  // The pool points and attributes of the definition; "Label" and "Type"
  // take the entry's name and type. A value that does not read as its type
  // throws std::invalid_argument.
  void initialize(std::int32_t position, std::int32_t ordinal, const std::string& type,
                  const PoolEntryDefinition* definition);
  // zelk::NotFoundException when the entry type has no such attribute.
  void setDeviceName(const std::string& text);
  void setInsertNumber(std::int32_t number);
  // The 1-based place of the entry in its pool.
  std::int32_t position() const { return position_; }

 private:
  PatchPoolPatchPointsImpl points_;
  std::int32_t position_ = 0;
};

class PatchPoolEntriesImpl final
    : public GenericCollectionImpl<CollectionImpl<PatchPoolEntries, PatchPoolEntry, PatchPoolEntryImpl>> {
 public:
  const std::string& getName() const override;
  PatchPoolEntryImpl& create(const std::string& name);
};

class PatchPoolImpl final : public GenericItemImpl<ItemImpl<PatchPool, PatchPoolReference, 1>, 1, 0> {
 public:
  using GenericItemImpl::GenericItemImpl;

  const PatchPoolEntries& entries() const override { return entries_; }
  PatchPoolEntries& entries() override { return entries_; }
  PatchPoolEntriesImpl& entryList() { return entries_; }
  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override {
    entries_.searchCollection(entries_.getName(), search);
  }
  void searchCollections(zelk::Search& search) override { entries_.searchCollection(entries_.getName(), search); }

 private:
  PatchPoolEntriesImpl entries_;
};

class PatchPoolsImpl final : public GenericCollectionImpl<CollectionImpl<PatchPools, PatchPool, PatchPoolImpl>> {
 public:
  const std::string& getName() const override;
  PatchPoolImpl& create(const std::string& name);

  // Reads "PatchPoolEntries.xml" and "PatchPools.xml" of the folder (ending
  // in a backslash). A missing required element ends the reading of that
  // file where it is; what was made stays. A document that cannot be loaded
  // throws the Xml service's error.
  void read(xml::Xml& service, const std::wstring& folder);

  // The pool of that name, or null.
  PatchPoolImpl* pool(const std::string& name) { return static_cast<PatchPoolImpl*>(lookup(name)); }
};

}  // namespace patch
