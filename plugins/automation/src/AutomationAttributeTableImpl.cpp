/*
 * Keeps automated attributes findable by a 32-bit or 64-bit key that a HashLookup service computes
 * from the wrapped attribute. A table must be connected before inserts succeed. Insertion records
 * key and position in a place kept inside the attribute, so removal needs neither a search nor a
 * new hash. Stored attributes are also listed in order and announced to the sinks; the others are
 * reachable by key only. The long table can load a map of missed hashes as well.
 */
#include "automation/AutomationAttributeTableImpl.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "automation/AutomationAttributeImpl.h"
#include "hashlookup/HashLookup.h"
#include "platform/text.h"
#include "xml/ZelkXml.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace automation {

namespace {

class NotFoundInAutomationTableImpl final : public ExceptionImpl<NotFoundInAutomationTable> {
 public:
  using ExceptionImpl::ExceptionImpl;
};

// Writes the key in hex, padded to two digits a byte: the 32-bit key 12345 reads 00003039. The
// widest, 64-bit, takes 16 digits and a terminator, which fits the 24 characters.
template <class Key>
[[noreturn]] void throwNotFound(const wchar_t* what, Key key) {
  wchar_t text[24];
  std::swprintf(text, sizeof text / sizeof text[0], L"%0*llx", static_cast<int>(2 * sizeof(Key)),
                static_cast<unsigned long long>(key));
  throw NotFoundInAutomationTableImpl(std::wstring(what) + text);
}

hashlookup::HashLookup& hashLookupOf(zelk::Plugins& host) {
  hashlookup::HashLookup* service = hashlookup::findHashLookup(host);
  if (service == nullptr) {
    throw ExceptionImpl<zelk::Exception>(L"Automation: the attribute tables need the plug-in HashLookup");
  }
  return *service;
}

// The empty key only selects the overload, so an attribute has one place per key width. The
// static_cast requires that whatever enters a table is an AutomationAttributeImpl.
template <class Key>
TablePlace<Key>& placeOf(AutomationAttribute* attribute) {
  return static_cast<AutomationAttributeImpl*>(attribute)->tablePlace(Key{});
}

}  // namespace

// A table not yet connected has no lookup and reports no hash, so insert refuses and keyOf throws.
template <class Interface, class Key>
bool AutomationAttributeTableImpl<Interface, Key>::tryHash(const zelk::Attribute& attribute, Key& key) const {
  return lookup_ != nullptr && lookup_->tryHash(attribute, key);
}

template <class Interface, class Key>
bool AutomationAttributeTableImpl<Interface, Key>::belongs(const AutomationAttribute* attribute) const {
  Key key{};
  return tryHash(*attribute->attribute(), key);
}

template <class Interface, class Key>
AutomationAttribute* AutomationAttributeTableImpl<Interface, Key>::get(Key key) const {
  const auto found = byKey_.find(key);
  if (found == byKey_.end()) {
    throwNotFound(L"No automated attribute has the key ", key);
  }
  return found->second;
}

template <class Interface, class Key>
Key AutomationAttributeTableImpl<Interface, Key>::keyOf(const AutomationAttribute* attribute) const {
  Key key{};
  if (!tryHash(*attribute->attribute(), key)) {
    throw NotFoundInAutomationTableImpl(L"The attribute '" + plat::fromUtf8(attribute->attribute()->getName()) +
                                        L"' has no key in the automation table");
  }
  return key;
}

// Hashes the whole batch in one call, then sends the failures through keyOf to raise the same
// error as a single query. When it throws, keys may already be partly filled.
template <class Interface, class Key>
void AutomationAttributeTableImpl<Interface, Key>::keysOf(const AutomationAttribute* const* attributes,
                                                          std::size_t count, Key* keys) const {
  // The automated attributes are read some ahead of their use: a table
  // larger than the caches costs a memory read each otherwise.
  constexpr std::size_t kAhead = 8;
  std::vector<const zelk::Attribute*> wrapped(count);
  for (std::size_t i = 0; i < count; ++i) {
    // At index 0 this asks for entry 8; the bound keeps the last eight rounds from reading past
    // the array.
    if (i + kAhead < count) {
      __builtin_prefetch(attributes[i + kAhead]);
    }
    wrapped[i] = attributes[i]->attribute();
  }
  // The zeroed flags matter without a lookup: each entry then counts as not found. A vector<bool>
  // could not hand out the bool pointer needed here.
  const std::unique_ptr<bool[]> found(new bool[count]());
  if (lookup_ != nullptr) {
    lookup_->tryHashes(wrapped.data(), count, keys, found.get());
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!found[i]) {
      keys[i] = keyOf(attributes[i]);  // throws, as for one
    }
  }
}

template <class Interface, class Key>
template <class Tell>
void AutomationAttributeTableImpl<Interface, Key>::tellSinks(const Tell& tell) {
  sinks_.forEach([&](AutomationAttributeTableEventSink* sink) {
    zelk::runGuarded(L"Automation", L"a listener of an attribute table failed", [&] { tell(*sink); });
  });
}

template <class Interface, class Key>
bool AutomationAttributeTableImpl<Interface, Key>::insert(AutomationAttribute* attribute) {
  TablePlace<Key>& place = placeOf<Key>(attribute);
  // Inserting again is a success that changes nothing and tells no sink.
  if (place.held) {
    return true;
  }
  Key key{};
  // Hashing comes before the first change, so a refused attribute leaves table and place
  // untouched.
  if (!tryHash(*attribute->attribute(), key)) {
    return false;
  }
  if (attribute->isStored()) {
    // Closing holes moves the kept entries, so each must learn its new position, or a later remove
    // would erase the wrong one. It happens before the append, whose position is then already
    // final.
    if (entries_.wantsClosing()) {
      entries_.closeHoles([](AutomationAttribute* kept, std::size_t at) {
        placeOf<Key>(kept).position = static_cast<std::uint32_t>(at);
      });
    }
    place.position = static_cast<std::uint32_t>(entries_.append(attribute));
  }
  place.key = key;
  place.held = true;
  ++held_;
  // emplace does not overwrite: if two attributes share a key, the first inserted keeps it.
  byKey_.emplace(key, attribute);
  if (attribute->isStored()) {
    tellSinks([attribute](AutomationAttributeTableEventSink& sink) { sink.added(attribute); });
  }
  return true;
}

// Works from the recorded key and position, so it does not depend on the lookup still being able
// to hash the attribute. Sinks hear of the removal even if the attribute was never listed and so
// never announced.
template <class Interface, class Key>
void AutomationAttributeTableImpl<Interface, Key>::remove(AutomationAttribute* attribute) {
  TablePlace<Key>& place = placeOf<Key>(attribute);
  if (!place.held) {
    return;
  }
  if (place.position != TablePlace<Key>::kNotListed) {
    entries_.erase(place.position);
  }
  // A second attribute of the key leaves the first one its key.
  const auto keyed = byKey_.find(place.key);
  if (keyed != byKey_.end() && keyed->second == attribute) {
    byKey_.erase(keyed);
  }
  // Resetting the place clears held and the position, which lets the attribute be inserted again
  // and makes a second remove do nothing.
  place = TablePlace<Key>{};
  --held_;
  tellSinks([attribute](AutomationAttributeTableEventSink& sink) { sink.removed(attribute); });
}

// Null means either that the attribute has no hash or that its key is unknown; get throws instead.
template <class Interface, class Key>
AutomationAttribute* AutomationAttributeTableImpl<Interface, Key>::lookup(const zelk::Attribute& wrapped) const {
  Key key{};
  if (!tryHash(wrapped, key)) {
    return nullptr;
  }
  const auto found = byKey_.find(key);
  return found != byKey_.end() ? found->second : nullptr;
}

// The template bodies live in this source file, so other units can link against these two
// instances only.
template class AutomationAttributeTableImpl<ShortAutomationAttributeTable, std::uint32_t>;
template class AutomationAttributeTableImpl<LongAutomationAttributeTable, std::uint64_t>;

void ShortAutomationAttributeTableImpl::connect(zelk::Plugins& host) { connect(hashLookupOf(host).shortLookup()); }

void LongAutomationAttributeTableImpl::connect(zelk::Plugins& host) {
  connect(hashLookupOf(host).longLookup());
  const std::wstring product = host.getSystemInformation().productName;
  // Other products return here and so need no Xml plug-in.
  if (!MissedHashManager::readsMap(product)) {
    return;
  }
  xml::Xml* xml = xml::findXml(host);
  if (xml == nullptr) {
    throw ExceptionImpl<zelk::Exception>(L"Automation: the missed-hash map needs the plug-in Xml");
  }
  missedHashes_.load(*xml, host.getValue(L"MainDirectory"), product);
}

}  // namespace automation
