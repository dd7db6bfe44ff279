#pragma once

// The two attribute tables of an automation tree: its automated attributes
// by the 32-bit (short) or 64-bit (long) hash that a lookup of the HashLookup
// plug-in gives their wrapped attributes. The tree offers each new automated
// attribute to the short table, then to the long one; a table that cannot
// hash it refuses it. A key designates the first attribute entered under it;
// stored attributes are also listed in insertion order and reported to the
// sinks (the snapshot engine's level caches). The long table carries the
// missed-hash map of the two largest consoles.
//
// The tables do not own the attributes; they hold only the factory's
// (makeAutomatedAttribute), each of which keeps its place in its tree's two
// tables (TablePlace). Main thread only; sinks are called
// synchronously, each under a guard (a sink's failure is traced and the
// others are told).

#include <cstdint>
#include <string>

#include "absl/container/flat_hash_map.h"
#include "automation/Automation.h"
#include "automation/MissedHashManager.h"
#include "hashlookup/HashLookup.h"
#include "zelk/ListenerList.h"

namespace zelk {
class Plugins;
}

namespace automation {

template <class Interface, class Key>
class AutomationAttributeTableImpl : public Interface {
 public:
  using Lookup = hashlookup::Lookup<Key>;

  AutomationAttributeTableImpl() = default;
  AutomationAttributeTableImpl(const AutomationAttributeTableImpl&) = delete;
  AutomationAttributeTableImpl& operator=(const AutomationAttributeTableImpl&) = delete;

  const AutomationAttributeEntries& entries() const override { return entries_; }
  bool contains(Key key) const override { return byKey_.contains(key); }
  bool belongs(const AutomationAttribute* attribute) const override;
  AutomationAttribute* get(Key key) const override;
  Key keyOf(const AutomationAttribute* attribute) const override;
  void keysOf(const AutomationAttribute* const* attributes, std::size_t count, Key* keys) const override;
  void addEventSink(AutomationAttributeTableEventSink* sink) override { sinks_.add(sink); }
  void removeEventSink(AutomationAttributeTableEventSink* sink) override { sinks_.remove(sink); }

  // The lookup's hash of the attribute into key (true); false when there is
  // no lookup or it cannot hash the attribute.
  bool tryHash(const zelk::Attribute& attribute, Key& key) const;

  // Hashes with this lookup from now on (not owned; it outlives the table).
  void connect(Lookup& lookup) { lookup_ = &lookup; }
  // Enters the attribute under its key; false (and nothing changes) when the
  // lookup cannot hash its wrapped attribute. An attribute entered again
  // stays as it was.
  bool insert(AutomationAttribute* attribute);
  // Takes the attribute out (its key goes where it designated it) and tells
  // the sinks, stored or not; an attribute that is not in the table changes
  // nothing.
  void remove(AutomationAttribute* attribute);
  // The automated attribute under the key of the wrapped attribute; null
  // when it cannot be hashed or is not held.
  AutomationAttribute* lookup(const zelk::Attribute& wrapped) const;
  // Every attribute entered, stored or not.
  std::size_t size() const { return held_; }

 protected:
  ~AutomationAttributeTableImpl() = default;

 private:
  template <class Tell>
  void tellSinks(const Tell& tell);

  absl::flat_hash_map<Key, AutomationAttribute*> byKey_;
  std::size_t held_ = 0;
  AutomationAttributeEntries entries_;
  zelk::detail::ListenerList<AutomationAttributeTableEventSink> sinks_;
  Lookup* lookup_ = nullptr;
};

// Keyed by the short lookup's 32-bit hashes; it maps no key.
class ShortAutomationAttributeTableImpl final
    : public AutomationAttributeTableImpl<ShortAutomationAttributeTable, std::uint32_t> {
 public:
  using AutomationAttributeTableImpl::connect;
  // The short lookup of the loaded HashLookup plug-in; a zelk::Exception when
  // it is not loaded.
  void connect(zelk::Plugins& host);
  std::uint32_t mappedKey(std::uint32_t) const override { return 0; }
};

// Keyed by the long lookup's 64-bit hashes, with the missed-hash map.
class LongAutomationAttributeTableImpl final
    : public AutomationAttributeTableImpl<LongAutomationAttributeTable, std::uint64_t> {
 public:
  using AutomationAttributeTableImpl::connect;
  // The long lookup of the loaded HashLookup plug-in, and the missed-hash
  // map of the running product (MissedHashManager::load); a zelk::Exception
  // when HashLookup or Xml is not loaded, xml's exceptions from the map.
  void connect(zelk::Plugins& host);
  std::uint64_t mappedKey(std::uint64_t key) const override { return missedHashes_.target(key); }

  MissedHashManager& missedHashes() { return missedHashes_; }

 private:
  MissedHashManager missedHashes_;
};

}  // namespace automation
