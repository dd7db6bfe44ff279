#pragma once

// The door of the plug-in "Automation": which attributes of the other
// plug-ins' trees a snapshot holds, in which automation tree (level), and how
// each of them is recalled.
//
//   Automation\AutomationTrees\<tree>          "Config", "Show", "Snapshot" ...
//     AutomationGroups\<group>
//       AutomationItems\<item>\AutomationItems\<sub-item> ...
//       DynamicAutomationItems\<item>           mirrors of dynamic collections
//
// Every automated attribute (AutomationAttribute) wraps one attribute of
// another plug-in's tree and decides at each recall whether it may change it
// (recall protection, isolation, a touched fader, a safe mute, the sources
// of a target patch) and whether the value jumps or fades on the "40ms"
// timer. Each tree indexes its automated attributes in two tables, keyed by
// the 32-bit and the 64-bit hashes of the HashLookup plug-in, through which
// the snapshot engine stores and recalls them.
//
// Groups, items and dynamic items carry "AutoMode", "Crossfade" and
// "SwitchPosition" (long, 0), which cascade down to every automated
// attribute below them.
//
// Everything here belongs to the main thread. Collections keep insertion
// order; lookups by name compare exactly and take the first match.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Exception.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace automation {

// A table was asked for a key it does not hold, or for the key of an
// attribute the hash lookup cannot hash.
class ZELK_EXPORT NotFoundInAutomationTable : public zelk::Exception {};

// One attribute of another plug-in's tree as a snapshot stores and recalls
// it. The operations keep their order: callers in other libraries reach them
// by position. Owned by the automation item (or dynamic item) that lists it.
class ZELK_EXPORT AutomationAttribute {
 public:
  // The cascaded "AutoMode": 1 isolates the attribute while recall
  // protection is on (unless it is not isolatable).
  virtual void setIsolationState(std::int32_t state) = 0;
  // Starts a crossfade window of that many milliseconds for the next apply;
  // nothing for an attribute without a crossfade.
  virtual void setCrossfade(std::int32_t duration) = 0;
  // Where in the window a switched value jumps: 0 at the start, 1 in the
  // middle, 2 at the end.
  virtual void setSwitchPosition(std::int32_t position) = 0;
  // A recalled value. Nothing happens when the recall rules refuse it;
  // otherwise the wrapped attribute is set (applyDouble and applyLong
  // through the crossfade, when there is one). A value of the wrong type
  // throws zelk::BadType from the wrapped attribute.
  virtual void applyStringArray(const zelk::StringArray& value) = 0;
  virtual void applyDoubleArray(const zelk::DoubleArray& value) = 0;
  virtual void applyLongArray(const zelk::LongArray& value) = 0;
  virtual void applyItemReference(const zelk::ItemReference& value) = 0;
  virtual void applyString(const std::wstring& value) = 0;
  virtual void applyDouble(double value) = 0;
  virtual void applyLong(std::int32_t value) = 0;
  virtual zelk::Attribute* attribute() const = 0;
  // The snapshot engine's record kind of the attribute; kept, never read here.
  virtual void setState(std::int32_t state) = 0;
  virtual std::int32_t state() const = 0;
  // The undo of a recall: exchanges the stored value and the attribute's
  // current one when the recall rules allow it; a second call redoes it.
  virtual void swapStored() = 0;
  // The attribute's current value becomes the stored one (no rule asked).
  virtual void storeCurrent() = 0;
  // True for the dynamic-update and target-patch kinds.
  virtual bool isDynamicUpdate() const = 0;
  // Whether the snapshot engine applies a stored value to it at all.
  virtual bool isRecallable() const = 0;
  // Whether snapshots store it (tables list and report only these).
  virtual bool isStored() const = 0;
  virtual ~AutomationAttribute() = default;
};

// The stored attributes of a table, in insertion order. Removal leaves a hole
// that iteration skips; the table closes the holes as it grows.
class AutomationAttributeEntries {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = AutomationAttribute*;
    using difference_type = std::ptrdiff_t;
    using pointer = AutomationAttribute* const*;
    using reference = AutomationAttribute* const&;

    const_iterator() = default;
    reference operator*() const { return *at_; }
    const_iterator& operator++() {
      ++at_;
      skipHoles();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

   private:
    friend class AutomationAttributeEntries;
    const_iterator(AutomationAttribute* const* at, AutomationAttribute* const* end) : at_(at), end_(end) {
      skipHoles();
    }
    void skipHoles() {
      while (at_ != end_ && *at_ == nullptr)
        ++at_;
    }
    AutomationAttribute* const* at_ = nullptr;
    AutomationAttribute* const* end_ = nullptr;
  };

  const_iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
  const_iterator end() const { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  // The tables' own: a new last entry at the position returned, a position
  // emptied, and the holes closed (each entry kept tells moved its new
  // position).
  std::size_t append(AutomationAttribute* attribute) {
    slots_.push_back(attribute);
    ++count_;
    return slots_.size() - 1;
  }
  void erase(std::size_t position) {
    slots_[position] = nullptr;
    --count_;
  }
  bool wantsClosing() const { return slots_.size() == slots_.capacity() && slots_.size() >= 2 * count_ + 16; }
  template <class Moved>
  void closeHoles(const Moved& moved) {
    std::size_t to = 0;
    for (AutomationAttribute* attribute : slots_) {
      if (attribute == nullptr) continue;
      slots_[to] = attribute;
      moved(attribute, to);
      ++to;
    }
    slots_.resize(to);
  }

 private:
  std::vector<AutomationAttribute*> slots_;
  std::size_t count_ = 0;
};

// Told when a stored attribute enters a table and when any attribute leaves
// one. Called synchronously on the main thread.
class ZELK_EXPORT AutomationAttributeTableEventSink {
 public:
  virtual void added(AutomationAttribute* attribute) = 0;
  virtual void removed(AutomationAttribute* attribute) = 0;

 protected:
  ~AutomationAttributeTableEventSink() = default;
};

// The attributes of one automation tree by the hashes of one lookup of the
// HashLookup plug-in. Key is 32 or 64 bits wide. A key designates the first
// attribute entered under it.
template <class Key>
class ZELK_EXPORT AutomationAttributeTable {
 public:
  // The stored attributes in insertion order.
  virtual const AutomationAttributeEntries& entries() const = 0;
  virtual bool contains(Key key) const = 0;
  // Whether the lookup can hash the attribute's wrapped attribute.
  virtual bool belongs(const AutomationAttribute* attribute) const = 0;
  // NotFoundInAutomationTable for a key the table does not hold.
  virtual AutomationAttribute* get(Key key) const = 0;
  // The lookup's hash of the wrapped attribute; NotFoundInAutomationTable
  // when it cannot hash it.
  virtual Key keyOf(const AutomationAttribute* attribute) const = 0;
  // Appended; a sink added twice hears twice.
  virtual void addEventSink(AutomationAttributeTableEventSink* sink) = 0;
  // The first subscription of the sink; an unknown sink changes nothing.
  virtual void removeEventSink(AutomationAttributeTableEventSink* sink) = 0;
  // The current key of a key an older snapshot may hold (a renamed patch
  // point of the two largest consoles); 0 when there is none.
  virtual Key mappedKey(Key key) const = 0;
  // keyOf of each of count attributes into keys, in order (a table may
  // answer many faster at once, as a snapshot of the whole table asks);
  // NotFoundInAutomationTable for one it cannot hash.
  virtual void keysOf(const AutomationAttribute* const* attributes, std::size_t count, Key* keys) const {
    for (std::size_t i = 0; i < count; ++i) {
      keys[i] = keyOf(attributes[i]);
    }
  }

 protected:
  ~AutomationAttributeTable() = default;
};

class ZELK_EXPORT ShortAutomationAttributeTable : public AutomationAttributeTable<std::uint32_t> {
 protected:
  ~ShortAutomationAttributeTable() = default;
};

class ZELK_EXPORT LongAutomationAttributeTable : public AutomationAttributeTable<std::uint64_t> {
 protected:
  ~LongAutomationAttributeTable() = default;
};

// The automated attributes an automation item owns, in description order.
using AutomationAttributes = std::vector<std::unique_ptr<AutomationAttribute>>;

#define ZELK_AUTOMATION_REFERENCE(Name)                 \
  class ZELK_EXPORT Name : public zelk::ItemReference { \
   public:                                              \
    Name() = default;                                   \
    using zelk::ItemReference::ItemReference;           \
  };
ZELK_AUTOMATION_REFERENCE(AutomationReference)
ZELK_AUTOMATION_REFERENCE(AutomationTreeReference)
ZELK_AUTOMATION_REFERENCE(AutomationGroupReference)
ZELK_AUTOMATION_REFERENCE(AutomationItemReference)
ZELK_AUTOMATION_REFERENCE(DynamicAutomationItemReference)
#undef ZELK_AUTOMATION_REFERENCE

class DynamicAutomationItems;

// The mirror of one member of a dynamic collection, named like it.
class ZELK_EXPORT DynamicAutomationItem : public zelk::DynamicItemInterface<DynamicAutomationItemReference> {
 public:
  // Its automated attributes ("attributes" is the item tree's own word for
  // an item's attribute collection).
  virtual const AutomationAttributes& automatedAttributes() const = 0;
  virtual AutomationAttributes& automatedAttributes() = 0;
  virtual const DynamicAutomationItems& dynamicItems() const = 0;
  virtual DynamicAutomationItems& dynamicItems() = 0;
};

// "DynamicAutomationItems": the mirrors of the members of another plug-in's
// dynamic collection, made and removed as the members come and go.
class ZELK_EXPORT DynamicAutomationItems : public zelk::DynamicCollectionInterface<DynamicAutomationItem> {
 protected:
  ~DynamicAutomationItems() = default;
};

class AutomationItems;

// The automated attributes of one found item, and its sub-items.
class ZELK_EXPORT AutomationItem : public zelk::ItemInterface<AutomationItemReference> {
 public:
  // Its automated attributes, in description order.
  virtual const AutomationAttributes& automatedAttributes() const = 0;
  virtual AutomationAttributes& automatedAttributes() = 0;
  virtual const AutomationItems& items() const = 0;
  virtual AutomationItems& items() = 0;
  virtual const DynamicAutomationItems& dynamicItems() const = 0;
  virtual DynamicAutomationItems& dynamicItems() = 0;
};

// "AutomationItems".
class ZELK_EXPORT AutomationItems : public zelk::CollectionInterface<AutomationItem> {
 protected:
  ~AutomationItems() = default;
};

class ZELK_EXPORT AutomationGroup : public zelk::ItemInterface<AutomationGroupReference> {
 public:
  virtual const AutomationItems& items() const = 0;
  virtual AutomationItems& items() = 0;
  virtual const DynamicAutomationItems& dynamicItems() const = 0;
  virtual DynamicAutomationItems& dynamicItems() = 0;
};

// "AutomationGroups".
class ZELK_EXPORT AutomationGroups : public zelk::CollectionInterface<AutomationGroup> {
 protected:
  ~AutomationGroups() = default;
};

// One level: what one kind of stored data (a snapshot, the show, the
// configuration ...) holds, with its two attribute tables.
class ZELK_EXPORT AutomationTree : public zelk::ItemInterface<AutomationTreeReference> {
 public:
  virtual const AutomationGroups& groups() const = 0;
  virtual AutomationGroups& groups() = 0;
  virtual const ShortAutomationAttributeTable& shortTable() const = 0;
  virtual ShortAutomationAttributeTable& shortTable() = 0;
  virtual const LongAutomationAttributeTable& longTable() const = 0;
  virtual LongAutomationAttributeTable& longTable() = 0;
  // How many automated attributes of found items neither table took (the
  // attribute of a tree no hash lookup indexes), and so were dropped: none
  // in a console's own description.
  virtual std::size_t refusedAttributes() const = 0;
};

// "AutomationTrees".
class ZELK_EXPORT AutomationTrees : public zelk::CollectionInterface<AutomationTree> {
 protected:
  ~AutomationTrees() = default;
};

// The root "Automation".
class ZELK_EXPORT Automation : public zelk::ItemInterface<AutomationReference> {
 public:
  virtual const AutomationTrees& trees() const = 0;
  virtual AutomationTrees& trees() = 0;
};

class ZELK_EXPORT ZelkAutomation : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Automation";
  // The root, made on first use.
  virtual Automation& automation() = 0;

 protected:
  ~ZelkAutomation() override = default;
};

// The root of the loaded plug-in "Automation"; null when it is not loaded.
inline Automation* findAutomation(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkAutomation>(host);
  return plugin != nullptr ? &plugin->automation() : nullptr;
}

}  // namespace automation
