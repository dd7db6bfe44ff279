#include "automation/AutomationAttributeTableImpl.h"

#include <cstdio>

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

}  // namespace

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

template <class Interface, class Key>
template <class Tell>
void AutomationAttributeTableImpl<Interface, Key>::tellSinks(const Tell& tell) {
  sinks_.forEach([&](AutomationAttributeTableEventSink* sink) {
    zelk::runGuarded(L"Automation", L"a listener of an attribute table failed", [&] { tell(*sink); });
  });
}

template <class Interface, class Key>
bool AutomationAttributeTableImpl<Interface, Key>::insert(AutomationAttribute* attribute) {
  Key key{};
  if (!tryHash(*attribute->attribute(), key)) {
    return false;
  }
  const auto [place, added] = byAttribute_.try_emplace(attribute, Place{key, kNotListed});
  if (!added) {
    return true;
  }
  if (attribute->isStored()) {
    // Closing the holes finds and changes places, never adds one: the new
    // place stays where it is.
    if (entries_.wantsClosing()) {
      entries_.closeHoles([this](AutomationAttribute* kept, std::size_t at) {
        byAttribute_.find(kept)->second.position = static_cast<std::uint32_t>(at);
      });
    }
    place->second.position = static_cast<std::uint32_t>(entries_.append(attribute));
  }
  byKey_.emplace(key, attribute);
  if (attribute->isStored()) {
    tellSinks([attribute](AutomationAttributeTableEventSink& sink) { sink.added(attribute); });
  }
  return true;
}

template <class Interface, class Key>
void AutomationAttributeTableImpl<Interface, Key>::remove(AutomationAttribute* attribute) {
  const auto found = byAttribute_.find(attribute);
  if (found == byAttribute_.end()) {
    return;
  }
  const Place place = found->second;
  byAttribute_.erase(found);
  if (place.position != kNotListed) {
    entries_.erase(place.position);
  }
  // A second attribute of the key leaves the first one its key.
  const auto keyed = byKey_.find(place.key);
  if (keyed != byKey_.end() && keyed->second == attribute) {
    byKey_.erase(keyed);
  }
  tellSinks([attribute](AutomationAttributeTableEventSink& sink) { sink.removed(attribute); });
}

template <class Interface, class Key>
AutomationAttribute* AutomationAttributeTableImpl<Interface, Key>::lookup(const zelk::Attribute& wrapped) const {
  Key key{};
  if (!tryHash(wrapped, key)) {
    return nullptr;
  }
  const auto found = byKey_.find(key);
  return found != byKey_.end() ? found->second : nullptr;
}

template class AutomationAttributeTableImpl<ShortAutomationAttributeTable, std::uint32_t>;
template class AutomationAttributeTableImpl<LongAutomationAttributeTable, std::uint64_t>;

void ShortAutomationAttributeTableImpl::connect(zelk::Plugins& host) { connect(hashLookupOf(host).shortLookup()); }

void LongAutomationAttributeTableImpl::connect(zelk::Plugins& host) {
  connect(hashLookupOf(host).longLookup());
  const std::wstring product = host.getSystemInformation().productName;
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
