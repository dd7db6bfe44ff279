#include "AutomationTreeImpl.h"

#include <utility>

#include "automation/AutomationAttributeImpl.h"
#include "platform/text.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"
#include "zelk/SearchImpl.h"

namespace automation {

namespace {

const std::string kControlNames[3] = {"AutoMode", "Crossfade", "SwitchPosition"};

template <class Collection>
const std::string& fixedName(const char* text) {
  static const std::string name = text;
  return name;
}

}  // namespace

// ---- what a tree's items share

bool TreeParts::enter(AutomationAttribute& attribute) const {
  const bool shortTaken = shortTable.insert(&attribute);
  const bool longTaken = longTable.insert(&attribute);
  if (!shortTaken && !longTaken) {
    ++refused;
  }
  return shortTaken || longTaken;
}

void TreeParts::leave(const AutomationAttributes& attributes) const {
  for (const auto& attribute : attributes) {
    shortTable.remove(attribute.get());
    longTable.remove(attribute.get());
  }
}

// ---- the control attributes

void ControlledNode::addControls(zelk::Attributes& attributes) {
  if (hasControls()) {
    return;
  }
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    controls_[i] = &attributes.add(kControlNames[i], std::int32_t{0});
    controls_[i]->addEventSink(this);
  }
}

void ControlledNode::stopListening() {
  for (zelk::Attribute* attribute : controls_) {
    if (attribute != nullptr) {
      attribute->removeEventSink(this);
    }
  }
}

void ControlledNode::pass(Control which, std::int32_t value) const {
  if (zelk::Attribute* attribute = control(which)) {
    attribute->setValue(value);
  }
}

void ControlledNode::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i] == &attribute) {
      const std::int32_t value = attribute.getValueAsLong();
      // The text is fixed per control: a cascade is the busiest path of a
      // global isolation or scope change and builds no string.
      static constexpr std::wstring_view kNotReached[3] = {L"AutoMode did not reach the attributes below",
                                                           L"Crossfade did not reach the attributes below",
                                                           L"SwitchPosition did not reach the attributes below"};
      zelk::runGuarded(L"Automation", kNotReached[i], [&] { cascade(static_cast<Control>(i), value); });
      return;
    }
  }
}

void applyControl(const AutomationAttributes& attributes, Control which, std::int32_t value) {
  for (const auto& attribute : attributes) {
    switch (which) {
      case Control::autoMode:
        attribute->setIsolationState(value);
        break;
      case Control::crossfade:
        attribute->setCrossfade(value);
        break;
      case Control::switchPosition:
        attribute->setSwitchPosition(value);
        break;
    }
  }
}

// ---- item searches

std::vector<zelk::GenericItem*> findItems(zelk::Plugins& host, const std::string& path) {
  ItemSearchImpl<zelk::GenericItem> search(path);
  host.search(search);
  return search.getItems();
}

std::vector<zelk::GenericItem*> findItemsBelow(zelk::GenericItem& item, const std::string& path) {
  ItemSearchImpl<zelk::GenericItem> search("*\\" + path);
  search.advance();
  item.search(search);
  return search.getItems();
}

// ---- dynamic automation items

const std::string& DynamicAutomationItemsImpl::name() const {
  return fixedName<DynamicAutomationItemsImpl>("DynamicAutomationItems");
}

void DynamicAutomationItemsImpl::pass(Control which, std::int32_t value) {
  std::unique_ptr<zelk::DynamicCollectionIterator<DynamicAutomationItem>> it(iterator());
  for (; !it->atEnd(); it->next()) {
    static_cast<DynamicAutomationItemImpl*>(it->current())->pass(which, value);
  }
}

DynamicAutomationItemImpl::~DynamicAutomationItemImpl() {
  if (trackedAutoMode_ != nullptr) {
    trackedAutoMode_->removeEventSink(this);
  }
}

void DynamicAutomationItemImpl::build(zelk::GenericItem& tracked, const DynamicDescription& description) {
  const TreeParts& parts = *parts_;
  zelk::Attributes& source = tracked.getAttributes();
  for (const AttributeDescription& declared : description.attributes) {
    try {
      attributes_.push_back(
          makeAutomatedAttribute(parts.context, source, declared.name, declared.type, declared.crossfade, true, true));
    } catch (const zelk::Exception&) {
      throw NotFoundExceptionImpl("the attribute '" + declared.name + "' of '" + tracked.getName() + "'");
    }
    parts.enter(*attributes_.back());
  }
  for (const DynamicDescription& sub : description.subs) {
    if (sub.dynamic) {
      trackers_.push_back(std::make_unique<DynamicCollectionTracker>(parts, tracked, sub, dynamicItems_));
      continue;
    }
    if (sub.root.empty()) {
      continue;
    }
    for (zelk::GenericItem* found : findItemsBelow(tracked, sub.root)) {
      auto child = std::make_unique<DynamicAutomationItemImpl>(parts, found->getName());
      try {
        child->build(*found, sub);
      } catch (...) {
        child->retire();
        throw;
      }
      dynamicItems_.add(child.release());
    }
  }
  addControls(getAttributes());
  if (zelk::Attribute* autoMode = tracked.getAttributes().lookup("AutoMode")) {
    trackedAutoMode_ = autoMode;
    pass(Control::autoMode, autoMode->getValueAsLong());
    autoMode->addEventSink(this);
  }
}

void DynamicAutomationItemImpl::retire() {
  if (retired_) {
    return;
  }
  retired_ = true;
  stopListening();
  if (trackedAutoMode_ != nullptr) {
    trackedAutoMode_->removeEventSink(this);
    trackedAutoMode_ = nullptr;
  }
  if (parts_ != nullptr) {
    parts_->leave(attributes_);
  }
  attributes_.clear();
  trackers_.clear();
  std::unique_ptr<zelk::DynamicCollectionIterator<DynamicAutomationItem>> it(dynamicItems_.iterator());
  for (; !it->atEnd(); it->next()) {
    static_cast<DynamicAutomationItemImpl*>(it->current())->retire();
  }
}

void DynamicAutomationItemImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  if (&attribute == trackedAutoMode_) {
    const std::int32_t value = attribute.getValueAsLong();
    zelk::runGuarded(L"Automation", L"the tracked AutoMode did not reach the dynamic item",
                     [&] { pass(Control::autoMode, value); });
    return;
  }
  ControlledNode::attributeChanged(attribute, context);
}

void DynamicAutomationItemImpl::cascade(Control which, std::int32_t value) {
  applyControl(attributes_, which, value);
  dynamicItems_.pass(which, value);
}

const zelk::GenericDynamicCollection& DynamicAutomationItemImpl::getDynamicCollection(std::size_t index) const {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return dynamicItems_;
}

zelk::GenericDynamicCollection& DynamicAutomationItemImpl::getDynamicCollection(std::size_t index) {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return dynamicItems_;
}

void DynamicAutomationItemImpl::searchCollections(zelk::ConstSearch& search) const {
  dynamicItems_.search(dynamicItems_.name(), search);
}

void DynamicAutomationItemImpl::searchCollections(zelk::Search& search) {
  dynamicItems_.search(dynamicItems_.name(), search);
}

// ---- the trackers

DynamicCollectionTracker::DynamicCollectionTracker(const TreeParts& parts, zelk::Plugins& host,
                                                   const DynamicDescription& description,
                                                   DynamicAutomationItemsImpl& target)
    : parts_(parts), description_(description), target_(target) {
  const std::size_t slash = description.root.find('\\');
  const std::string plugin = description.root.substr(0, slash);
  const std::vector<zelk::GenericItem*> roots = findItems(host, plugin);
  if (slash == std::string::npos || roots.empty()) {
    return;
  }
  watch(*roots.front(), description.root.substr(slash + 1));
}

DynamicCollectionTracker::DynamicCollectionTracker(const TreeParts& parts, zelk::GenericItem& root,
                                                   const DynamicDescription& description,
                                                   DynamicAutomationItemsImpl& target)
    : parts_(parts), description_(description), target_(target) {
  watch(root, description.root);
}

DynamicCollectionTracker::~DynamicCollectionTracker() {
  for (zelk::GenericDynamicCollection* collection : watched_) {
    collection->removeEventSink(this);
  }
}

void DynamicCollectionTracker::watch(zelk::GenericItem& owner, const std::string& collectionName) {
  for (std::size_t i = 0; i < owner.getDynamicCollectionCount(); ++i) {
    zelk::GenericDynamicCollection& collection = owner.getDynamicCollection(i);
    if (collection.name() != collectionName) {
      continue;
    }
    watched_.push_back(&collection);
    collection.addEventSink(this);
    std::unique_ptr<zelk::GenericDynamicCollectionIterator> it(collection.iterator());
    for (; !it->atEnd(); it->next()) {
      added(it->current());
    }
  }
}

// A member whose mirror cannot be built whole (a described attribute it
// lacks) gets none: what was built leaves the tables, and the other
// plug-in's change goes on.
void DynamicCollectionTracker::added(zelk::GenericItem* item) {
  auto mirror = std::make_unique<DynamicAutomationItemImpl>(parts_, item->getName());
  try {
    mirror->build(*item, description_);
  } catch (const zelk::Exception& error) {
    mirror->retire();
    parts_.report(L"no automation for '" + plat::fromUtf8(item->getName()) + L"' of '" +
                  plat::fromUtf8(description_.root) + L"': " + error.getMessage());
    return;
  } catch (const std::exception& error) {
    mirror->retire();
    parts_.report(L"no automation for '" + plat::fromUtf8(item->getName()) + L"' of '" +
                  plat::fromUtf8(description_.root) + L"': " + plat::fromUtf8(error.what()));
    return;
  }
  DynamicAutomationItemImpl* kept = mirror.get();
  mirrors_[item] = kept;
  target_.add(mirror.release());
}

// Found by the member itself, not by its name: a renamed member keeps its
// mirror under the old name, and another member may carry that name since.
void DynamicCollectionTracker::removing(zelk::GenericItem* item) {
  const auto found = mirrors_.find(item);
  if (found == mirrors_.end()) {
    return;
  }
  DynamicAutomationItemImpl* mirror = found->second;
  mirrors_.erase(found);
  mirror->retire();
  target_.removeItem(mirror);
}

// ---- the fixed collections and items

const std::string& AutomationItemsImpl::getName() const { return fixedName<AutomationItemsImpl>("AutomationItems"); }

AutomationItemImpl& AutomationItemsImpl::create(const std::string& name) {
  return append(std::make_unique<AutomationItemImpl>(name));
}

template <class Interface, class Reference>
AutomationNodeImpl<Interface, Reference>::~AutomationNodeImpl() {
  dropTrackers();
}

template <class Interface, class Reference>
void AutomationNodeImpl<Interface, Reference>::adopt(std::unique_ptr<DynamicDescription> description,
                                                     std::unique_ptr<DynamicCollectionTracker> tracker) {
  descriptions_.push_back(std::move(description));
  trackers_.push_back(std::move(tracker));
}

template <class Interface, class Reference>
void AutomationNodeImpl<Interface, Reference>::cascade(Control which, std::int32_t value) {
  for (std::size_t i = 0; i < items_.getCount(); ++i) {
    items_.at(i).pass(which, value);
  }
  dynamicItems_.pass(which, value);
}

template <class Interface, class Reference>
const zelk::GenericCollection& AutomationNodeImpl<Interface, Reference>::getCollection(std::size_t index) const {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return items_;
}

template <class Interface, class Reference>
zelk::GenericCollection& AutomationNodeImpl<Interface, Reference>::getCollection(std::size_t index) {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return items_;
}

template <class Interface, class Reference>
const zelk::GenericDynamicCollection& AutomationNodeImpl<Interface, Reference>::getDynamicCollection(
    std::size_t index) const {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return dynamicItems_;
}

template <class Interface, class Reference>
zelk::GenericDynamicCollection& AutomationNodeImpl<Interface, Reference>::getDynamicCollection(std::size_t index) {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return dynamicItems_;
}

template <class Interface, class Reference>
void AutomationNodeImpl<Interface, Reference>::searchCollections(zelk::ConstSearch& search) const {
  items_.searchCollection(items_.getName(), search);
  dynamicItems_.search(dynamicItems_.name(), search);
}

template <class Interface, class Reference>
void AutomationNodeImpl<Interface, Reference>::searchCollections(zelk::Search& search) {
  items_.searchCollection(items_.getName(), search);
  dynamicItems_.search(dynamicItems_.name(), search);
}

template class AutomationNodeImpl<AutomationItem, AutomationItemReference>;
template class AutomationNodeImpl<AutomationGroup, AutomationGroupReference>;

void AutomationItemImpl::cascade(Control which, std::int32_t value) {
  applyControl(attributes_, which, value);
  AutomationNodeImpl::cascade(which, value);
}

const std::string& AutomationGroupsImpl::getName() const { return fixedName<AutomationGroupsImpl>("AutomationGroups"); }

AutomationGroupImpl& AutomationGroupsImpl::group(const std::string& name) {
  if (AutomationGroupImpl* found = findElement(name)) {
    return *found;
  }
  return append(std::make_unique<AutomationGroupImpl>(name));
}

AutomationTreeImpl::AutomationTreeImpl(const std::string& name, AutomationContext& context,
                                       const std::function<void(const std::wstring&)>& report)
    : GenericItemImpl(name), parts_{context, shortTable_, longTable_, report, refused_} {}

AutomationTreeImpl::~AutomationTreeImpl() { stopListening(); }

void AutomationTreeImpl::cascade(Control which, std::int32_t value) {
  for (std::size_t i = 0; i < groups_.getCount(); ++i) {
    groups_.at(i).pass(which, value);
  }
}

const zelk::GenericCollection& AutomationTreeImpl::getCollection(std::size_t index) const {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return groups_;
}

zelk::GenericCollection& AutomationTreeImpl::getCollection(std::size_t index) {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return groups_;
}

void AutomationTreeImpl::searchCollections(zelk::ConstSearch& search) const {
  groups_.searchCollection(groups_.getName(), search);
}

void AutomationTreeImpl::searchCollections(zelk::Search& search) {
  groups_.searchCollection(groups_.getName(), search);
}

const std::string& AutomationTreesImpl::getName() const { return fixedName<AutomationTreesImpl>("AutomationTrees"); }

AutomationTreeImpl& AutomationTreesImpl::create(const std::string& name, AutomationContext& context,
                                                const std::function<void(const std::wstring&)>& report) {
  return append(std::make_unique<AutomationTreeImpl>(name, context, report));
}

AutomationImpl::~AutomationImpl() = default;

const zelk::GenericCollection& AutomationImpl::getCollection(std::size_t index) const {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return trees_;
}

zelk::GenericCollection& AutomationImpl::getCollection(std::size_t index) {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return trees_;
}

void AutomationImpl::searchCollections(zelk::ConstSearch& search) const {
  trees_.searchCollection(trees_.getName(), search);
}

void AutomationImpl::searchCollections(zelk::Search& search) { trees_.searchCollection(trees_.getName(), search); }

}  // namespace automation
