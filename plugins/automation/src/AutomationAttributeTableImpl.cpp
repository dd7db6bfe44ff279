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
bool AutomationAttributeTableImpl<Interface, Key>::canHash(const zelk::AttributeReference& reference) const {
  return lookup_ != nullptr && lookup_->canHash(reference);
}

template <class Interface, class Key>
Key AutomationAttributeTableImpl<Interface, Key>::hash(const zelk::AttributeReference& reference) const {
  if (lookup_ == nullptr) {
    throw NotFoundExceptionImpl("the attribute table has no hash lookup");
  }
  return lookup_->hash(reference);
}

template <class Interface, class Key>
bool AutomationAttributeTableImpl<Interface, Key>::belongs(const AutomationAttribute* attribute) const {
  return canHash(attribute->attribute()->getReference());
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
  try {
    return hash(attribute->attribute()->getReference());
  } catch (const zelk::NotFoundException&) {
    throw NotFoundInAutomationTableImpl(L"The attribute '" + plat::fromUtf8(attribute->attribute()->getName()) +
                                        L"' has no key in the automation table");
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
  const zelk::AttributeReference reference = attribute->attribute()->getReference();
  if (!canHash(reference)) {
    return false;
  }
  if (byAttribute_.contains(attribute)) {
    return true;
  }
  const Key key = lookup_->hash(reference);
  std::uint32_t position = kNotListed;
  if (attribute->isStored()) {
    if (entries_.wantsClosing()) {
      entries_.closeHoles([this](AutomationAttribute* kept, std::size_t at) {
        byAttribute_.find(kept)->second.position = static_cast<std::uint32_t>(at);
      });
    }
    position = static_cast<std::uint32_t>(entries_.append(attribute));
  }
  byKey_.emplace(key, attribute);
  byAttribute_.emplace(attribute, Place{key, position});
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
  const zelk::AttributeReference reference = wrapped.getReference();
  if (!canHash(reference)) {
    return nullptr;
  }
  const auto found = byKey_.find(lookup_->hash(reference));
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
