#pragma once

// The automation tree: the root "Automation", its trees (levels), their
// groups, the automation items with their automated attributes and
// sub-items, and the dynamic automation items that mirror the members of
// other plug-ins' dynamic collections while they exist. Every group, item
// and dynamic item carries "AutoMode", "Crossfade" and "SwitchPosition",
// which cascade to the automated attributes below it. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "automation/Automation.h"
#include "automation/AutomationAttributeTableImpl.h"
#include "automation/AutomationContext.h"
#include "zelk/CollectionImpl.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace automation {

class AutomationItemImpl;
class DynamicAutomationItemImpl;
class DynamicCollectionTracker;

// What the items of one automation tree share: the root's context, the
// tree's two tables and the report of a fault the tree survives (a
// SYSERROR "Automation" where the message log is there).
struct TreeParts {
  AutomationContext& context;
  ShortAutomationAttributeTableImpl& shortTable;
  LongAutomationAttributeTableImpl& longTable;
  const std::function<void(const std::wstring&)>& report;
  std::size_t& refused;  // attributes neither table took

  // Offers the attribute to the short table, then the long one: whether
  // either took it (counted as refused when neither did).
  bool enter(AutomationAttribute& attribute) const;
  // Takes the attributes out of both tables (the sinks hear "removed").
  void leave(const AutomationAttributes& attributes) const;
};

// One automated-attribute declaration of the description.
struct AttributeDescription {
  std::string name;
  std::string type;
  std::string crossfade;
};

// A DynamicRoot of the description (dynamic = true) or a Root below one:
// the collection's or the search's text, the attributes each member gets and
// what lies below it.
struct DynamicDescription {
  std::string root;
  bool dynamic = true;
  std::vector<AttributeDescription> attributes;
  std::vector<DynamicDescription> subs;
};

enum class Control : std::size_t { autoMode = 0, crossfade = 1, switchPosition = 2 };

// A node of the tree with the three control attributes ("AutoMode",
// "Crossfade", "SwitchPosition", long 0): a set of one cascades it.
class ControlledNode : public zelk::AttributeEventSink {
 public:
  ControlledNode(const ControlledNode&) = delete;
  ControlledNode& operator=(const ControlledNode&) = delete;

  zelk::Attribute* control(Control which) const { return controls_[static_cast<std::size_t>(which)]; }
  bool hasControls() const { return controls_[0] != nullptr; }
  // Sets the node's control attribute to the value (which cascades).
  void pass(Control which, std::int32_t value) const;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 protected:
  ControlledNode() = default;
  ~ControlledNode() = default;

  // Adds the three attributes (nothing when there already) and listens to them.
  void addControls(zelk::Attributes& attributes);
  void stopListening();
  // The value reaches the node's own automated attributes and its children.
  virtual void cascade(Control which, std::int32_t value) = 0;

 private:
  std::array<zelk::Attribute*, 3> controls_{};
};

// setIsolationState, setCrossfade or setSwitchPosition on each.
void applyControl(const AutomationAttributes& attributes, Control which, std::int32_t value);

// ---- dynamic automation items

class DynamicAutomationItemsImpl final
    : public GenericDynamicCollectionImpl<DynamicAutomationItems, DynamicAutomationItem, DynamicAutomationItemImpl,
                                          DontSort<DynamicAutomationItem>, CompareCaseSensitive> {
 public:
  const std::string& name() const override;
  // Passes the control value to every member, in order.
  void pass(Control which, std::int32_t value);
};

// The mirror of one member of another plug-in's dynamic collection (or of an
// item found below one): its automated attributes are in the tree's tables
// while it lives, and it follows the member's own "AutoMode".
class DynamicAutomationItemImpl final
    : public GenericItemImpl<DynamicItemImpl<DynamicAutomationItem, DynamicAutomationItemReference, 1>, 0, 1>,
      public ControlledNode {
 public:
  // An item of no tree (the collection's create): it holds nothing.
  explicit DynamicAutomationItemImpl(const std::string& name) : GenericItemImpl(name) {}
  DynamicAutomationItemImpl(const TreeParts& parts, const std::string& name) : GenericItemImpl(name), parts_(&parts) {}
  ~DynamicAutomationItemImpl() override;

  // Builds the mirror of the tracked item by the description, whole: its
  // attributes (in the tables), the items below it, its controls. A
  // zelk::Exception names the attribute that failed; the caller retires and
  // deletes the item.
  void build(zelk::GenericItem& tracked, const DynamicDescription& description);
  // Before it goes: its listening ends, its attributes and those of the
  // items below it leave the tables, its trackers go. Idempotent.
  void retire();

  const AutomationAttributes& automatedAttributes() const override { return attributes_; }
  AutomationAttributes& automatedAttributes() override { return attributes_; }
  const DynamicAutomationItems& dynamicItems() const override { return dynamicItems_; }
  DynamicAutomationItems& dynamicItems() override { return dynamicItems_; }

  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 protected:
  void cascade(Control which, std::int32_t value) override;

 private:
  const TreeParts* parts_ = nullptr;
  AutomationAttributes attributes_;
  DynamicAutomationItemsImpl dynamicItems_;
  std::vector<std::unique_ptr<DynamicCollectionTracker>> trackers_;
  zelk::Attribute* trackedAutoMode_ = nullptr;
  bool retired_ = false;
};

// Watches the dynamic collections of one name below a search root and keeps
// a dynamic automation item in the target for each member.
class DynamicCollectionTracker final : public zelk::GenericDynamicCollectionEventSink {
 public:
  // The host as search root: the description's root text is "<plug-in>\<collection>";
  // zelk::InvalidSearchString when no started plug-in has that name.
  DynamicCollectionTracker(const TreeParts& parts, zelk::Plugins& host, const DynamicDescription& description,
                           DynamicAutomationItemsImpl& target);
  // A found item as search root: the root text is the collection's name.
  DynamicCollectionTracker(const TreeParts& parts, zelk::GenericItem& root, const DynamicDescription& description,
                           DynamicAutomationItemsImpl& target);
  ~DynamicCollectionTracker();
  DynamicCollectionTracker(const DynamicCollectionTracker&) = delete;
  DynamicCollectionTracker& operator=(const DynamicCollectionTracker&) = delete;

  void added(zelk::GenericItem* item) override;
  void removing(zelk::GenericItem* item) override;
  void renamed(zelk::GenericItem*) override {}

  std::size_t watchedCount() const { return watched_.size(); }

 private:
  void watch(zelk::GenericItem& owner, const std::string& collectionName);

  const TreeParts& parts_;
  const DynamicDescription& description_;
  DynamicAutomationItemsImpl& target_;
  std::vector<zelk::GenericDynamicCollection*> watched_;
  std::unordered_map<const zelk::GenericItem*, DynamicAutomationItemImpl*> mirrors_;
};

// ---- the fixed part of the tree

class AutomationItemsImpl final
    : public GenericCollectionImpl<CollectionImpl<AutomationItems, AutomationItem, AutomationItemImpl>> {
 public:
  const std::string& getName() const override;
  AutomationItemImpl& create(const std::string& name);
  AutomationItemImpl* lookupImpl(const std::string& name) { return findElement(name); }
  AutomationItemImpl& at(std::size_t index) { return *elementAt(index); }
};

// What a group and an automation item hold alike: sub-items, dynamic items
// and the trackers that fill them, the node's one collection and its one
// dynamic collection. A group's controls cascade to these; an item's first
// reach its own automated attributes.
template <class Interface, class Reference>
class AutomationNodeImpl : public GenericItemImpl<ItemImpl<Interface, Reference, 1>, 1, 1>, public ControlledNode {
  using Base = GenericItemImpl<ItemImpl<Interface, Reference, 1>, 1, 1>;

 public:
  explicit AutomationNodeImpl(const std::string& name) : Base(name) {}

  const AutomationItems& items() const override { return items_; }
  AutomationItems& items() override { return items_; }
  const DynamicAutomationItems& dynamicItems() const override { return dynamicItems_; }
  DynamicAutomationItems& dynamicItems() override { return dynamicItems_; }

  AutomationItemsImpl& itemsImpl() { return items_; }
  DynamicAutomationItemsImpl& dynamicItemsImpl() { return dynamicItems_; }
  void adopt(std::unique_ptr<DynamicDescription> description, std::unique_ptr<DynamicCollectionTracker> tracker);
  void giveControls() { addControls(this->getAttributes()); }

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  using Base::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

 protected:
  ~AutomationNodeImpl() override;
  // The trackers go first: they add to and take from the dynamic items.
  void dropTrackers() { trackers_.clear(); }
  void cascade(Control which, std::int32_t value) override;

 private:
  AutomationItemsImpl items_;
  DynamicAutomationItemsImpl dynamicItems_;
  std::vector<std::unique_ptr<DynamicDescription>> descriptions_;
  std::vector<std::unique_ptr<DynamicCollectionTracker>> trackers_;
};

class AutomationItemImpl final : public AutomationNodeImpl<AutomationItem, AutomationItemReference> {
 public:
  explicit AutomationItemImpl(const std::string& name) : AutomationNodeImpl(name) {}
  ~AutomationItemImpl() override { dropTrackers(); }

  const AutomationAttributes& automatedAttributes() const override { return attributes_; }
  AutomationAttributes& automatedAttributes() override { return attributes_; }
  void keep(std::unique_ptr<AutomationAttribute> attribute) { attributes_.push_back(std::move(attribute)); }

 protected:
  void cascade(Control which, std::int32_t value) override;

 private:
  AutomationAttributes attributes_;
};

class AutomationGroupImpl final : public AutomationNodeImpl<AutomationGroup, AutomationGroupReference> {
 public:
  explicit AutomationGroupImpl(const std::string& name) : AutomationNodeImpl(name) {}
  ~AutomationGroupImpl() override { dropTrackers(); }
};

class AutomationGroupsImpl final
    : public GenericCollectionImpl<CollectionImpl<AutomationGroups, AutomationGroup, AutomationGroupImpl>> {
 public:
  const std::string& getName() const override;
  // The group of the name, made when there is none.
  AutomationGroupImpl& group(const std::string& name);
  AutomationGroupImpl& at(std::size_t index) { return *elementAt(index); }
};

class AutomationTreeImpl final : public GenericItemImpl<ItemImpl<AutomationTree, AutomationTreeReference, 1>, 1, 0>,
                                 public ControlledNode {
 public:
  AutomationTreeImpl(const std::string& name, AutomationContext& context,
                     const std::function<void(const std::wstring&)>& report);
  ~AutomationTreeImpl() override;

  const AutomationGroups& groups() const override { return groups_; }
  AutomationGroups& groups() override { return groups_; }
  const ShortAutomationAttributeTable& shortTable() const override { return shortTable_; }
  ShortAutomationAttributeTable& shortTable() override { return shortTable_; }
  const LongAutomationAttributeTable& longTable() const override { return longTable_; }
  LongAutomationAttributeTable& longTable() override { return longTable_; }
  std::size_t refusedAttributes() const override { return refused_; }

  ShortAutomationAttributeTableImpl& shortTableImpl() { return shortTable_; }
  LongAutomationAttributeTableImpl& longTableImpl() { return longTable_; }
  AutomationGroupsImpl& groupsImpl() { return groups_; }
  const TreeParts& parts() const { return parts_; }
  void giveControls() { addControls(getAttributes()); }

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

 protected:
  void cascade(Control which, std::int32_t value) override;

 private:
  ShortAutomationAttributeTableImpl shortTable_;
  LongAutomationAttributeTableImpl longTable_;
  std::size_t refused_ = 0;
  TreeParts parts_;
  AutomationGroupsImpl groups_;  // after the tables: the groups go first
};

class AutomationTreesImpl final
    : public GenericCollectionImpl<CollectionImpl<AutomationTrees, AutomationTree, AutomationTreeImpl>> {
 public:
  const std::string& getName() const override;
  AutomationTreeImpl& create(const std::string& name, AutomationContext& context,
                             const std::function<void(const std::wstring&)>& report);
  AutomationTreeImpl& at(std::size_t index) { return *elementAt(index); }
};

// The root. Its context outlives every automated attribute of its trees.
class AutomationImpl final : public GenericItemImpl<ItemImpl<Automation, AutomationReference, 1>, 1, 0> {
 public:
  AutomationImpl() : GenericItemImpl("Automation") {}
  ~AutomationImpl() override;

  const AutomationTrees& trees() const override { return trees_; }
  AutomationTrees& trees() override { return trees_; }
  AutomationTreesImpl& treesImpl() { return trees_; }
  AutomationContext& context() { return context_; }
  // Where the faults the tree survives go (a SYSERROR "Automation").
  void setReport(std::function<void(const std::wstring&)> report) { report_ = std::move(report); }
  const std::function<void(const std::wstring&)>& report() const { return report_; }

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

 private:
  std::function<void(const std::wstring&)> report_;
  AutomationContext context_;
  AutomationTreesImpl trees_;  // after the context: the trees go first
};

// Item searches from the host (the first element a plug-in's name) and
// relative to an item; zelk::InvalidSearchString for a path the framework
// rejects or a plug-in that is not there.
std::vector<zelk::GenericItem*> findItems(zelk::Plugins& host, const std::string& path);
std::vector<zelk::GenericItem*> findItemsBelow(zelk::GenericItem& item, const std::string& path);

}  // namespace automation
