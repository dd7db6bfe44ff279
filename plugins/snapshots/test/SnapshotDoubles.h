#pragma once

// Doubles for the snapshot files' tests, fuzzer and benchmark: the two
// lookups of HashLookup answering what the test told them, and an attribute
// table of automated attributes over plain attributes, each with its key and
// its record code as state. The calling thread plays the main thread.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "automation/Automation.h"
#include "hashlookup/HashLookup.h"
#include "snapshots/SnapshotDataBuffer.h"
#include "zelk/Attribute.h"
#include "zelk/ExceptionImpl.h"

namespace snapshotstest {

// Items by hash (for references) and paths by hash (of items and of
// attributes); 0 is never known.
template <class Hash>
class LookupDouble final : public hashlookup::Lookup<Hash> {
 public:
  void addItem(const zelk::ItemReference& item, Hash hash, std::wstring path) {
    items_[hash] = item;
    hashes_.emplace_back(item, hash);
    paths_[hash] = std::move(path);
  }
  // A hash the lookup holds whose item is gone: its reference is the null one.
  void addGoneItem(Hash hash) { items_[hash] = zelk::ItemReference(); }
  // A hash that names an item the lookup no longer hashes.
  void addUnhashedItem(const zelk::ItemReference& item, Hash hash) { items_[hash] = item; }
  void addPath(Hash hash, std::wstring path) { paths_[hash] = std::move(path); }

  bool containsReference(const zelk::ItemReference& item) const override { return find(item) != nullptr; }
  bool containsHash(Hash hash) const override { return items_.count(hash) != 0; }
  Hash getHash(const zelk::ItemReference& item) const override {
    if (const Hash* hash = find(item)) return *hash;
    throw NotFoundExceptionImpl("hash");
  }
  void getReference(zelk::ItemReference& item, Hash hash) const override {
    const auto found = items_.find(hash);
    item = found != items_.end() ? found->second : zelk::ItemReference();
  }
  bool canHash(const zelk::AttributeReference&) const override { return false; }
  bool containsAttributeHash(Hash hash) const override { return paths_.count(hash) != 0; }
  Hash hash(const zelk::AttributeReference&) const override { throw NotFoundExceptionImpl("hash"); }
  void attributeReference(zelk::AttributeReference& attribute, Hash) const override {
    attribute = zelk::AttributeReference();
  }
  std::int32_t load() override { return 0; }
  bool containsPath(Hash hash) const override { return paths_.count(hash) != 0; }
  std::wstring path(Hash hash) const override {
    const auto found = paths_.find(hash);
    return found != paths_.end() ? found->second : std::wstring();
  }
  bool tryHash(const zelk::Attribute&, Hash&) const override { return false; }

 private:
  const Hash* find(const zelk::ItemReference& item) const {
    if (item.isNull()) return nullptr;
    for (const auto& [known, hash] : hashes_) {
      if (known == item) return &hash;
    }
    return nullptr;
  }

  std::map<Hash, zelk::ItemReference> items_;
  std::vector<std::pair<zelk::ItemReference, Hash>> hashes_;
  std::map<Hash, std::wstring> paths_;
};

class HashLookupDouble final : public hashlookup::HashLookup {
 public:
  hashlookup::ShortLookup& shortLookup() override { return a; }
  hashlookup::LongLookup& longLookup() override { return b; }

  LookupDouble<std::uint32_t> a;
  LookupDouble<std::uint64_t> b;
};

// An automated attribute that only carries its wrapped attribute and state.
class AttributeDouble final : public automation::AutomationAttribute {
 public:
  explicit AttributeDouble(zelk::Attribute& attribute)
      : attribute_(attribute), state_(snapshots::snapshotTypeCode(attribute.getType())) {}

  void setIsolationState(std::int32_t) override {}
  void setCrossfade(std::int32_t) override {}
  void setSwitchPosition(std::int32_t) override {}
  void applyStringArray(const zelk::StringArray& value) override { attribute_.setValue(value); }
  void applyDoubleArray(const zelk::DoubleArray& value) override { attribute_.setValue(value); }
  void applyLongArray(const zelk::LongArray& value) override { attribute_.setValue(value); }
  void applyItemReference(const zelk::ItemReference& value) override { attribute_.setValue(value); }
  void applyString(const std::wstring& value) override { attribute_.setValue(value); }
  void applyDouble(double value) override { attribute_.setValue(value); }
  void applyLong(std::int32_t value) override { attribute_.setValue(value); }
  zelk::Attribute* attribute() const override { return &attribute_; }
  void setState(std::int32_t state) override { state_ = state; }
  std::int32_t state() const override { return state_; }
  void swapStored() override {}
  void storeCurrent() override {}
  bool isDynamicUpdate() const override { return false; }
  bool isRecallable() const override { return true; }
  bool isStored() const override { return true; }

 private:
  zelk::Attribute& attribute_;
  std::int32_t state_;
};

// A table of the attributes added, in that order, under the keys given
// (the first under a key keeps it), telling its sinks as the real tables do.
// It holds attributes of its own (add) or of the test's (hold); belongs is
// whether it holds the attribute.
template <class Interface, class Key>
class TableDouble final : public Interface {
 public:
  AttributeDouble& add(zelk::Attribute& attribute, Key key) {
    owned_.push_back(std::make_unique<AttributeDouble>(attribute));
    hold(*owned_.back(), key);
    return *owned_.back();
  }
  void hold(automation::AutomationAttribute& attribute, Key key) {
    keys_.emplace_back(&attribute, key);
    entries_ = {};
    for (const auto& [held, ignored] : keys_)
      entries_.append(held);
    for (automation::AutomationAttributeTableEventSink* sink : std::vector(sinks_))
      sink->added(&attribute);
  }
  void remove(automation::AutomationAttribute& attribute) {
    std::erase_if(keys_, [&attribute](const auto& held) { return held.first == &attribute; });
    entries_ = {};
    for (const auto& [held, ignored] : keys_)
      entries_.append(held);
    for (automation::AutomationAttributeTableEventSink* sink : std::vector(sinks_))
      sink->removed(&attribute);
  }
  // The key an older snapshot's key (or stored item hash) stands for.
  void mapKey(Key from, Key to) { mapped_[from] = to; }
  std::size_t sinkCount() const { return sinks_.size(); }

  const automation::AutomationAttributeEntries& entries() const override { return entries_; }
  bool contains(Key key) const override { return lookUp(key) != nullptr; }
  bool belongs(const automation::AutomationAttribute* attribute) const override {
    return std::any_of(keys_.begin(), keys_.end(), [attribute](const auto& held) { return held.first == attribute; });
  }
  automation::AutomationAttribute* get(Key key) const override {
    if (automation::AutomationAttribute* found = lookUp(key)) return found;
    throw ExceptionImpl<automation::NotFoundInAutomationTable>(L"key");
  }
  Key keyOf(const automation::AutomationAttribute* attribute) const override {
    for (const auto& [known, key] : keys_) {
      if (known == attribute) return key;
    }
    throw ExceptionImpl<automation::NotFoundInAutomationTable>(L"attribute");
  }
  void addEventSink(automation::AutomationAttributeTableEventSink* sink) override { sinks_.push_back(sink); }
  void removeEventSink(automation::AutomationAttributeTableEventSink* sink) override {
    const auto found = std::find(sinks_.begin(), sinks_.end(), sink);
    if (found != sinks_.end()) sinks_.erase(found);
  }
  Key mappedKey(Key key) const override {
    const auto found = mapped_.find(key);
    return found != mapped_.end() ? found->second : 0;
  }

 private:
  automation::AutomationAttribute* lookUp(Key key) const {
    for (const auto& [known, held] : keys_) {
      if (held == key) return known;
    }
    return nullptr;
  }

  std::vector<std::unique_ptr<AttributeDouble>> owned_;
  automation::AutomationAttributeEntries entries_;
  std::vector<std::pair<automation::AutomationAttribute*, Key>> keys_;
  std::vector<automation::AutomationAttributeTableEventSink*> sinks_;
  std::map<Key, Key> mapped_;
};

using LongTableDouble = TableDouble<automation::LongAutomationAttributeTable, std::uint64_t>;
using ShortTableDouble = TableDouble<automation::ShortAutomationAttributeTable, std::uint32_t>;

}  // namespace snapshotstest
