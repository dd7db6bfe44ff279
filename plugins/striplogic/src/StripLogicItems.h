/*
 * Declares a tree of items in which trigger attributes select modes and banks, and applying a bank
 * passes values on to desk attributes. Ownership runs downwards: a mode holds its groups, a group
 * its banks, a bank its bay mappings, and a bay mapping its strip, section and effect mappings.
 * Items are constructed with a name first and filled afterwards, by setup or initialise calls that
 * take plain definition structs. Attribute events arrive at attributeChanged; a bank then has its
 * group to call, through BankEventSink, and a mode its ModesImpl, while apply calls travel down
 * the tree. Desk and status attributes are held as plain pointers, so they must outlive the items
 * that use them.
 */
#pragma once

// The items of the strip-logic tree below the root: modes, groups, banks,
// bay mappings with their strip and touch-screen mappings, and the strip-lock
// bays and strips. All use change policy 1. Main thread only; every handler
// runs inside the set that caused it and never lets an exception out.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "striplogic/StripLogic.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace util {
class AttributeValue;
}
namespace physicaldesk {
class Bay;
class PhysicalDesk;
}  // namespace physicaldesk
namespace virtualdesk {
class VirtualDesk;
}

namespace striplogic {

// What every strip mapping of one root reads: the status "Enabled channels",
// the bus-count limit (24 on Ke1k, De2d, Ke3k, else 0), and the name of the
// fader-bay group the virtual-bank query looks in.
struct StripLogicSettings {
  // Strip mappings, bay mappings, banks and groups keep a reference to this struct, not a copy. It
  // must therefore outlive them, and a value filled in after they are constructed is still seen by
  // them.
  const zelk::Attribute* enabledChannels = nullptr;
  std::int32_t busCountLimit = 0;
  std::string dazedazoGroupName;
};

// Writes "StripLogic: <text>" to the developer trace.
void traceStripLogic(const std::wstring& text);
// The text of the exception being handled; call it only inside a catch block.
std::wstring stripLogicFailureText();

// Definitions read from "banks.xml" and "groups.xml" at start; released once
// the tree is built.
struct StripMappingDefinition {
  // The attribute pointers are borrowed: destroying a definition leaves the attributes alone, and
  // a pointer copied from it stays usable only as long as the attribute itself lives.
  zelk::Attribute* assigned = nullptr;           // physical strip's "AssignedVirtualStrip"
  zelk::Attribute* stripLock = nullptr;          // strip-lock strip's "Lock"
  zelk::Attribute* linkTypeReference = nullptr;  // its "MixerChannelLinkTypeAttributeReference"
  zelk::Attribute* currentMapping = nullptr;     // physical strip's "CurrentStripMapping"
  zelk::Attribute* linkType = nullptr;           // input channel's "Link Type"
  const zelk::Attribute* showLoading = nullptr;
  const zelk::Attribute* trigger = nullptr;
  std::wstring bankName;
  zelk::ItemReference virtualStrip;
  std::vector<zelk::ItemReference> alternatives;
  bool retained = false;
  bool forward = false;
  bool ignoreLock = false;
};

// One type serves both kinds of touch-screen mapping, the sections and the effects of a bay. Knob,
// touch and button may each be null, since SectionMappingImpl tests them before writing; target
// becomes the initial value of its "VirtualStrip" attribute.
struct TactronixDefinition {
  zelk::Attribute* knob = nullptr;
  zelk::Attribute* touch = nullptr;
  zelk::Attribute* button = nullptr;
  zelk::ItemReference target;
};

// Strips, sections and effects are held by value, so releasing a bank definition releases
// everything nested in it. The bay and the attributes are only pointed at and stay untouched.
struct BayMappingDefinition {
  const physicaldesk::Bay* bay = nullptr;
  zelk::Attribute* assignedBay = nullptr;
  std::vector<StripMappingDefinition> strips;
  std::vector<TactronixDefinition> sections;
  std::vector<TactronixDefinition> effects;
  zelk::ItemReference virtualBay;
  bool retained = false;
  zelk::Attribute* temporaryBay = nullptr;
  zelk::Attribute* allBusses = nullptr;
  zelk::Attribute* bayLock = nullptr;
  std::wstring bankName;
};

// The two real operations have their counterparts in BankEventSink::pushCurrentBank and popBank. A
// bank for which nothing is specified keeps none, the default in both BankDefinition and BankImpl.
enum class BankStackOperation : std::int32_t { none = 0, push = 1, pop = 2 };

// The trigger value is still text here, whereas BankImpl stores its value_ as a
// util::AttributeValue. Tables hold these structs through unique_ptr, so a definition keeps its
// address while its table grows.
struct BankDefinition {
  std::wstring name;
  const zelk::Attribute* trigger = nullptr;
  std::string value;
  BankStackOperation operation = BankStackOperation::none;
  std::int32_t level = -1;
  bool forward = false;
  std::vector<BayMappingDefinition> bays;
};

// Banks are referred to by name only, and setup receives the BankTable beside this struct as
// const, so one BankDefinition can serve several groups. Being a map, banks can hold a given bank
// name once per group.
struct GroupDefinition {
  bool persistent = false;
  std::string defaultBank;
  std::map<std::string, std::string> banks;  // bank name -> bank type, in name order
};

using BankTable = std::map<std::string, std::unique_ptr<BankDefinition>>;
using GroupTable = std::map<std::string, GroupDefinition>;

// A collection of T under a fixed name whose elements are made by name.
template <class C, class T, class TImpl>
class NamedCollection : public GenericCollectionImpl<CollectionImpl<C, T, TImpl>> {
 public:
  // The name cannot change afterwards. getName() returns a reference into this object, valid only
  // while the collection lives.
  explicit NamedCollection(std::string name) : name_(std::move(name)) {}
  const std::string& getName() const override { return name_; }
  // The name goes first to the constructor of TImpl, followed by the remaining arguments, so every
  // element type made this way needs a constructor of that shape. Ownership passes to the
  // collection through the unique_ptr; the returned reference is for filling the element in and
  // must not be used to delete it.
  template <class... Args>
  TImpl& create(const std::string& name, Args&&... args) {
    return this->append(std::make_unique<TImpl>(name, std::forward<Args>(args)...));
  }
  std::size_t count() const { return this->elementCount(); }
  // The element pointer is dereferenced at once, so the index has to be below count(). For a
  // position that may lie past the end, visibleAt() is the tolerant variant.
  TImpl& at(std::size_t index) { return *this->elementAt(index); }
  const TImpl& at(std::size_t index) const { return *this->elementAt(index); }
  TImpl* named(const std::string& name) { return this->findElement(name); }
  // For mappings, which may be retained: the number of the others, and the
  // one at a position among them (the last for a position past the end; null
  // when there is none).
  std::size_t visibleCount() const {
    // Counted anew on every call, so nothing has to be kept in step when elements are added.
    // Members of a class template are compiled only when used, which lets collections whose
    // elements declare no isRetained(), such as banks and modes, share this template as long as
    // they do not call this method or visibleAt().
    std::size_t n = 0;
    for (std::size_t i = 0; i < count(); ++i)
      n += at(i).isRetained() ? 0 : 1;
    return n;
  }
  // With elements A, R and B, of which R is retained, index 0 gives A, index 1 gives B, and index
  // 5 gives B too. An empty collection, or one with only retained elements, gives null, so the
  // result needs a check before use.
  TImpl* visibleAt(std::size_t index) {
    TImpl* last = nullptr;
    std::size_t n = 0;
    for (std::size_t i = 0; i < count(); ++i) {
      if (at(i).isRetained()) continue;
      // Recorded before the position is tested, so that when the loop runs out without a match the
      // final visible element is still the result.
      last = &at(i);
      // n counts visible elements only, and the comparison uses its value before the increment:
      // the first visible element is compared as position 0 wherever it stands in the collection.
      if (n++ == index) break;
    }
    return last;
  }

 private:
  std::string name_;
};

// The one child collection of an item: InvalidIndexException for another index.
template <class C>
C& onlyChild(C& collection, std::size_t index) {
  // C can be deduced as a const type, so the same template fits both the const and the non-const
  // form of getCollection.
  if (index != 0) zelk::detail::throwInvalidIndex();
  return collection;
}

// ---- strip lock ----

class StripLockStripImpl;

// Besides listening to attributes, a strip knows its two neighbours and a vector of strips. These
// are plain pointers to objects owned elsewhere, so a strip must not be removed while others can
// still reach it.
class StripLockStripImpl final : public GenericItemImpl<ItemImpl<StripLockStrip, StripLockStripReference, 1>, 0, 0>,
                                 public zelk::AttributeEventSink {
 public:
  explicit StripLockStripImpl(const std::string& name);
  ~StripLockStripImpl() override;

  // The members have no initialisers of their own. links_ starts with null pointers because it is
  // declared with {}; a local Links needs braces as well, or members that are not assigned hold
  // indeterminate values.
  struct Links {
    zelk::Attribute* button;
    zelk::Attribute* led;
    zelk::Attribute* temporaryBay;
    zelk::Attribute* allBusses;
    zelk::Attribute* bayLock;
    zelk::Attribute* spillSolo;
    zelk::Attribute* spillExecuted;
    zelk::Attribute* showLoading;
  };
  // The vector is taken by pointer, the same type as strips_, so the caller's vector has to stay
  // in place for as long as the strip may use it.
  void initialise(const Links& links, std::vector<StripLockStripImpl*>* strips);
  // Sets the links of this strip only. For a chain that can be walked both ways, the neighbours
  // need matching calls of their own. Both links are null until then.
  void setNeighbours(StripLockStripImpl* previous, StripLockStripImpl* next) {
    previous_ = previous;
    next_ = next;
  }
  void pressLock();
  void setLock(std::int32_t reason, std::int32_t command);
  std::int32_t lockReason() const { return reason_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void react(zelk::Attribute& attribute);
  void lockOthers(std::int32_t reason, std::int32_t command);

  Links links_{};
  zelk::Attribute* lock_ = nullptr;
  zelk::Attribute* linkTypeReference_ = nullptr;
  std::int32_t linkType_ = -1;
  StripLockStripImpl* next_ = nullptr;
  StripLockStripImpl* previous_ = nullptr;
  std::vector<StripLockStripImpl*>* strips_ = nullptr;
  std::int32_t reason_ = 0;
  std::int32_t pending_ = 0;
  std::wstring lastTemporary_;
  bool subscribed_ = false;
};

using StripLockStripsImpl = NamedCollection<StripLockStrips, StripLockStrip, StripLockStripImpl>;

class StripLockBayImpl final : public GenericItemImpl<ItemImpl<StripLockBay, StripLockBayReference, 1>, 1, 0> {
 public:
  explicit StripLockBayImpl(const std::string& name);
  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  // Declaring any overload here would hide the inherited ones, hence the using-declaration above.
  // The two overloads differ only in passing strips_ as const or not; both repeat the name strips_
  // is built with, so a rename has to touch all three places.
  void searchCollections(zelk::ConstSearch& search) const override {
    strips_.searchCollection("StripLockStrips", search);
  }
  void searchCollections(zelk::Search& search) override { strips_.searchCollection("StripLockStrips", search); }
  StripLockStripsImpl& strips() { return strips_; }
  std::vector<StripLockStripImpl*>& chain() { return chain_; }

 private:
  StripLockStripsImpl strips_{"StripLockStrips"};
  // Plain pointers that delete nothing; the strips belong to strips_. Members are destroyed in
  // reverse order, so this vector is gone before the strips are, and a strip's destructor must not
  // walk it.
  std::vector<StripLockStripImpl*> chain_;
};

class StripLockBaysImpl final : public NamedCollection<StripLockBays, StripLockBay, StripLockBayImpl> {
 public:
  StripLockBaysImpl() : NamedCollection("StripLockBays") {}
  // One strip-lock bay per physical bay and one strip-lock strip per channel
  // strip; zelk::NotFoundException when a status value, a virtual bay or
  // strip or its "StripLock" button or LED is missing.
  void setup(zelk::GenericItem& status, physicaldesk::PhysicalDesk& physical, virtualdesk::VirtualDesk& virtualDesk);
};

// ---- mappings ----

class StripMappingImpl final : public GenericItemImpl<ItemImpl<StripMapping, StripMappingReference, 1>, 0, 0>,
                               public zelk::AttributeEventSink {
 public:
  StripMappingImpl(const std::string& name, const StripLogicSettings& settings);
  ~StripMappingImpl() override;
  void initialise(const StripMappingDefinition& definition);
  void publishAlternatives();
  void apply(const zelk::Attribute* context);
  // Read by visibleCount() and visibleAt() of the collection: a retained mapping takes no position
  // there, yet at() still reaches it and count() still includes it.
  bool isRetained() const { return retained_; }
  // virtualStrip_ starts as null and is dereferenced without a test, so this accessor and the next
  // may be used only after the attribute has been set.
  const zelk::Attribute& virtualStrip() const { return *virtualStrip_; }
  zelk::Attribute& virtualStripAttribute() { return *virtualStrip_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void react(zelk::Attribute& attribute, const zelk::Attribute& context);
  void stripChanged(zelk::Attribute& attribute, const zelk::Attribute& context);

  const StripLogicSettings& settings_;
  zelk::Attribute* assigned_ = nullptr;
  zelk::Attribute* stripLock_ = nullptr;
  zelk::Attribute* linkTypeReference_ = nullptr;
  const zelk::Attribute* showLoading_ = nullptr;
  const zelk::Attribute* trigger_ = nullptr;
  std::wstring bankName_;
  bool locked_ = false;
  zelk::Attribute* linkType_ = nullptr;
  zelk::Attribute* currentMapping_ = nullptr;
  bool retained_ = false;
  zelk::ItemReferenceArray alternatives_;
  zelk::Attribute* alternativesAttribute_ = nullptr;
  zelk::Attribute* virtualStrip_ = nullptr;
  zelk::Attribute* virtualStrip61_ = nullptr;
  bool forward_ = false;
  bool ignoreLock_ = false;
  zelk::ItemReference lockedStrip_;
};

class StripMappingsImpl final : public NamedCollection<StripMappings, StripMapping, StripMappingImpl> {
 public:
  StripMappingsImpl() : NamedCollection("StripMappings") {}
  void applyAll();
};

// A touch-screen section mapping (E false: to a virtual strip) or a
// touch-screen effect mapping (E true: to a virtual effect).
template <class I, class Ref>
class SectionMappingImpl final : public GenericItemImpl<ItemImpl<I, Ref, 1>, 0, 0>, public zelk::AttributeEventSink {
 public:
  // The base is spelled out with its arguments because it depends on the template parameters, so
  // its short name is not found by plain lookup. Calls to inherited members go through this-> for
  // the same reason.
  explicit SectionMappingImpl(const std::string& name) : GenericItemImpl<ItemImpl<I, Ref, 1>, 0, 0>(name) {}
  ~SectionMappingImpl() override {
    // target_ is null if initialise() never ran. Otherwise the subscription has to end here, or
    // the attribute would keep a pointer to a destroyed sink. The item's own attributes still
    // exist at this point, since base classes are destroyed after this body.
    if (target_ != nullptr) target_->removeEventSink(this);
  }
  void initialise(const TactronixDefinition& definition) {
    knob_ = definition.knob;
    touch_ = definition.touch;
    button_ = definition.button;
    // The target is given as the initial value before the sink is added, so creating the attribute
    // does not call attributeChanged(). Knob, touch and button are therefore not written here but
    // by a later apply(). Effect mappings use the same attribute name.
    target_ = &this->attributes().add("VirtualStrip", definition.target);
    target_->addEventSink(this);
  }
  // Needs initialise() first, as target_ is used untested. The value is read once, so the
  // attributes written get the same reference even if a write sets off further changes. Exceptions
  // are not caught here: if writing the touch attribute throws, the knob is already set and the
  // button is not, and the caller has to deal with it.
  void apply() {
    const zelk::ItemReference value = target_->getValueAsItemReference();
    for (zelk::Attribute* attribute : {knob_, touch_, button_})
      if (attribute != nullptr) attribute->setValue(value);
  }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    try {
      if (knob_ != nullptr) knob_->setValue(attribute.getValueAsItemReference());
    } catch (...) {
      // begin() and end() come from two separate calls, so getName() must return a reference to
      // the same string both times. Each char is widened on its own without decoding, which suits
      // ASCII names.
      traceStripLogic(L"the touch-screen mapping '" + std::wstring(this->getName().begin(), this->getName().end()) +
                      L"' cannot pass its strip on: " + stripLogicFailureText());
    }
  }

 private:
  zelk::Attribute* knob_ = nullptr;
  zelk::Attribute* touch_ = nullptr;
  zelk::Attribute* button_ = nullptr;
  zelk::Attribute* target_ = nullptr;
};

using TactronixMappingImpl = SectionMappingImpl<TactronixMapping, TactronixMappingReference>;
using TactronixEffectMappingImpl = SectionMappingImpl<TactronixEffectMapping, TactronixEffectMappingReference>;
using TactronixMappingsImpl = NamedCollection<TactronixMappings, TactronixMapping, TactronixMappingImpl>;
using TactronixEffectMappingsImpl =
    NamedCollection<TactronixEffectMappings, TactronixEffectMapping, TactronixEffectMappingImpl>;

// The 3 in the base matches the three child collections: strip mappings, section mappings and
// effect mappings. Classes here with one child collection pass 1 and leaf items pass 0, so adding
// a collection means changing this number along with getCollection and both searchCollections.
class BayMappingImpl final : public GenericItemImpl<ItemImpl<BayMapping, BayMappingReference, 1>, 3, 0>,
                             public zelk::AttributeEventSink {
 public:
  BayMappingImpl(const std::string& name, const StripLogicSettings& settings);
  ~BayMappingImpl() override;
  void initialise(const BayMappingDefinition& definition);
  void arm();
  void apply();
  bool isRetained() const { return retained_; }
  // Borrowed, and null until a bay has been set, so test it before use.
  const physicaldesk::Bay* physicalBay() const { return bay_; }
  StripMappingsImpl& stripMappings() { return strips_; }
  const StripMappingsImpl& stripMappings() const { return strips_; }
  TactronixMappingsImpl& tactronixMappings() { return sections_; }
  TactronixEffectMappingsImpl& tactronixEffectMappings() { return effects_; }

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  const StripLogicSettings& settings_;
  zelk::Attribute* virtualBay_ = nullptr;
  const physicaldesk::Bay* bay_ = nullptr;
  zelk::Attribute* assignedBay_ = nullptr;
  StripMappingsImpl strips_;
  // These two types are mere aliases of NamedCollection and need their name given here, while
  // strips_ gets its name from the constructor of StripMappingsImpl.
  TactronixMappingsImpl sections_{"TactronixMappings"};
  TactronixEffectMappingsImpl effects_{"TactronixEffectMappings"};
  bool retained_ = false;
  zelk::Attribute* temporaryBay_ = nullptr;
  zelk::Attribute* allBusses_ = nullptr;
  zelk::Attribute* bayLock_ = nullptr;
  std::wstring bankName_;
};

class BayMappingsImpl final : public NamedCollection<BayMappings, BayMapping, BayMappingImpl> {
 public:
  BayMappingsImpl() : NamedCollection("BayMappings") {}
  // BankImpl::apply() returns this result unchanged, so its meaning is also what callers of a bank
  // see. The strip-level applyAll() reports nothing.
  bool applyAll();
};

// ---- groups and banks ----

class BankImpl;

// The way back from a bank to its group. GroupImpl contains its banks and is defined after them,
// so a bank works with this interface and needs no knowledge of the group's class.
class BankEventSink {
 public:
  virtual void bankTriggered(BankImpl& bank) = 0;
  virtual void pushCurrentBank(std::int32_t level) = 0;
  virtual void popBank() = 0;
  virtual void clearBankStack() = 0;

 protected:
  // Protected and not virtual: code holding a BankEventSink pointer can call the group but cannot
  // delete it, so a bank can never end up owning its group.
  ~BankEventSink() = default;
};

class BankImpl final : public GenericItemImpl<ItemImpl<Bank, BankReference, 1>, 1, 0>, public zelk::AttributeEventSink {
 public:
  BankImpl(const std::string& name, const StripLogicSettings& settings);
  ~BankImpl() override;
  // The sink must outlive the bank. This holds for a GroupImpl that passes itself, because its
  // banks live in its own member banks_.
  void setup(const BankDefinition& definition, BankEventSink& group);
  void arm();
  void disarm();
  bool apply() { return bayMappings_.applyAll(); }
  bool isArmed() const { return armed_; }
  BayMappingsImpl& bayMappings() { return bayMappings_; }
  const BayMappingsImpl& bayMappings() const { return bayMappings_; }

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override {
    bayMappings_.searchCollection("BayMappings", search);
  }
  void searchCollections(zelk::Search& search) override { bayMappings_.searchCollection("BayMappings", search); }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  const StripLogicSettings& settings_;
  BayMappingsImpl bayMappings_;
  BankEventSink* group_ = nullptr;
  zelk::Attribute* trigger_ = nullptr;
  // util::AttributeValue is only forward-declared here, and unique_ptr needs the complete type to
  // delete it. The constructor and destructor must therefore stay out of line, in a source file
  // that includes the full definition.
  std::unique_ptr<util::AttributeValue> value_;
  bool armed_ = false;
  BankStackOperation operation_ = BankStackOperation::none;
  std::int32_t level_ = -1;
};

using BanksImpl = NamedCollection<Banks, Bank, BankImpl>;

class GroupImpl final : public GenericItemImpl<ItemImpl<Group, GroupReference, 1>, 1, 0>, public BankEventSink {
 public:
  GroupImpl(const std::string& name, const StripLogicSettings& settings);
  ~GroupImpl() override;
  void setup(const GroupDefinition& definition, const BankTable& banks);
  void activate();
  void deactivate();
  bool isActive() const { return active_; }
  bool isPersistent() const { return persistent_; }
  bool virtualBank(std::string& name) const;
  BanksImpl& banks() { return banks_; }
  const BanksImpl& banks() const { return banks_; }
  // currentBank_ starts as null and is dereferenced untested, so the attribute must have been set
  // before this is called.
  zelk::Attribute& currentBank() { return *currentBank_; }
  std::size_t stackSize() const { return stack_.size(); }

  void bankTriggered(BankImpl& bank) override;
  void pushCurrentBank(std::int32_t level) override;
  void popBank() override;
  // Drops the stored names without applying any bank; the current bank attribute is not touched
  // either.
  void clearBankStack() override { stack_.clear(); }

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override { banks_.searchCollection("Banks", search); }
  void searchCollections(zelk::Search& search) override { banks_.searchCollection("Banks", search); }

 private:
  void applyNamed(const std::string& name);

  const StripLogicSettings& settings_;
  zelk::Attribute* currentBank_ = nullptr;
  // Destroyed after stack_, which is declared below it, so a bank's destructor must not call back
  // into the group's stack methods.
  BanksImpl banks_{"Banks"};
  // Holds bank names, not pointers, which fits applyNamed(): a name has to be resolved to a bank
  // again when it is used.
  std::vector<std::string> stack_;
  bool active_ = false;
  bool persistent_ = false;
};

using GroupsImpl = NamedCollection<Groups, Group, GroupImpl>;

class ModesImpl;

// Bound for life to the ModesImpl given at construction, which is also the collection that owns
// it; ModesImpl::create() passes itself in.
class ModeImpl final : public GenericItemImpl<ItemImpl<Mode, ModeReference, 1>, 1, 0>, public zelk::AttributeEventSink {
 public:
  ModeImpl(const std::string& name, ModesImpl& modes);
  ~ModeImpl() override;
  // Trigger (path searched in the status tree) and groups; an unresolved
  // path leaves the mode without trigger.
  void setTrigger(zelk::Attribute* trigger, const std::wstring& value);
  // The definition and bank table are passed as const and are needed for building the group, but
  // settings is kept by reference in GroupImpl and must live as long as the group.
  GroupImpl& addGroup(const std::string& name, const GroupDefinition& definition, const BankTable& banks,
                      const StripLogicSettings& settings);
  void activateGroups();
  void deactivateGroups();
  // Null for a mode without a trigger, so callers have to test it.
  const zelk::Attribute* triggerAttribute() const { return trigger_; }
  bool matches() const;
  GroupsImpl& groups() { return groups_; }
  const GroupsImpl& groups() const { return groups_; }

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override { groups_.searchCollection("Groups", search); }
  void searchCollections(zelk::Search& search) override { groups_.searchCollection("Groups", search); }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  ModesImpl& modes_;
  GroupsImpl groups_{"Groups"};
  zelk::Attribute* trigger_ = nullptr;
  // As in BankImpl, the forward-declared type requires the constructor and destructor to be
  // defined where util::AttributeValue is complete.
  std::unique_ptr<util::AttributeValue> value_;
};

// The modes of one root; it is also the one receiver of its own modes'
// triggers, so a trigger never reaches modes of another root.
class ModesImpl final : public NamedCollection<Modes, Mode, ModeImpl> {
 public:
  ModesImpl() : NamedCollection("Modes") {}
  // Hides the inherited template, so a mode created through ModesImpl is always given its
  // receiver: create("Default") builds ModeImpl("Default", *this). The qualified call is required,
  // because an unqualified create would find only this one-argument version.
  ModeImpl& create(const std::string& name) { return NamedCollection::create(name, *this); }
  // Both attributes are borrowed and the pointers are null until this call, so it has to come
  // before anything that reads or writes them.
  void useAttributes(zelk::Attribute* currentMode, zelk::Attribute* switchInProgress) {
    currentMode_ = currentMode;
    switchInProgress_ = switchInProgress;
  }
  // The initial choice: "Default" first, then the first mode whose trigger
  // matches now. False when there is no mode "Default".
  bool start();
  void modeTriggered(ModeImpl& mode);
  void deactivateCurrentMode();
  ModeImpl* currentMode();
  const ModeImpl* currentMode() const;

 private:
  // No pointer to a current ModeImpl is stored beside this attribute, so there is no second record
  // in this class that would have to be kept in step with it.
  zelk::Attribute* currentMode_ = nullptr;
  zelk::Attribute* switchInProgress_ = nullptr;
};

}  // namespace striplogic
