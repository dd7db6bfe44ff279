#pragma once

// A small console for the automated attributes to wrap: a root "Console"
// with a fixed collection "Strips" (faders with "Touch", "Mute" and "Safe",
// or modules without them) and one "Points" of patch points (doubles of the
// patch door's point: a type name and, where the test gives one, a guard
// attribute). The fixture holds the status switches the recall rules read,
// the events double whose "40ms" the tests tick by hand and the clock they
// set, and the context of the attributes made.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/AutomationAttributeImpl.h"
#include "automation/AutomationContext.h"
#include "patch/PatchPoint.h"
#include "zelk/CollectionImpl.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelktest/attribute_item.h"
#include "zelktest/manual_events.h"

namespace automationtest {

class StripReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class Strip : public zelk::ItemInterface<StripReference> {};
class Strips : public zelk::CollectionInterface<Strip> {};

// A fader ("Touch", "Mute", "Safe" beside its values) or a module (its values only).
class StripImpl final : public GenericItemImpl<ItemImpl<Strip, StripReference, 1>, 0, 0> {
 public:
  StripImpl(const std::string& name, bool fader);
  zelk::Attribute& operator[](const std::string& name) { return getAttributes().find(name); }
};

class StripsImpl final : public GenericCollectionImpl<CollectionImpl<Strips, Strip, StripImpl>> {
 public:
  const std::string& getName() const override {
    static const std::string name = "Strips";
    return name;
  }
  StripImpl& create(const std::string& name, bool fader) { return append(std::make_unique<StripImpl>(name, fader)); }
};

// A patch point as the target-patch rule sees it: its type name and guard,
// and the two connection attributes of a target ("Value", "Value61").
class PointDouble final
    : public GenericItemImpl<DynamicItemImpl<patch::PatchPoint, patch::PatchPointReference, 1>, 0, 0> {
 public:
  PointDouble(const std::string& name, std::string typeName, zelk::Attribute* guard)
      : GenericItemImpl(name), typeName_(std::move(typeName)), guard_(guard) {
    getAttributes().add("Value", zelk::ItemReference());
    getAttributes().add("Value61", zelk::ItemReference());
  }

  std::string typeName() override { return typeName_; }
  zelk::Attribute* guardAttribute() const override { return guard_; }

  void connect(const zelk::ItemReference&) override {}
  void disconnect() override {}
  bool isBound() const override { return true; }
  void setHidden(bool) override {}
  bool isHidden() const override { return false; }
  bool isEnabled() const override { return true; }
  void setPaired(bool) override {}
  bool isPaired() const override { return false; }
  void setPairFirst(patch::PatchPoint*) override {}
  patch::PatchPoint* pairFirst() const override { return nullptr; }
  void setPairSecond(patch::PatchPoint*) override {}
  patch::PatchPoint* pairSecond() const override { return nullptr; }
  zelk::Attribute* audioValueAttribute() const override { return nullptr; }
  bool hasGroupMembers(const std::string&) const override { return false; }
  std::vector<patch::PatchPoint*> groupMembers() const override { return {}; }
  void addGroupMember(patch::PatchPoint*) override {}
  void clearGroupMembers() override {}
  void addEventSink(patch::PatchPointEventSink*) override {}
  void removeEventSink(patch::PatchPointEventSink*) override {}
  void addControl(const std::string&, zelk::Attribute&) override {}
  void clearControls() override {}
  void refreshControls() override {}
  zelk::Attribute* control(const std::string&) override { return nullptr; }
  void refresh() override {}
  void setAutoMode(bool) override {}

 private:
  std::string typeName_;
  zelk::Attribute* guard_;
};

class Points : public zelk::CollectionInterface<patch::PatchPoint> {};

class PointsImpl final : public GenericCollectionImpl<CollectionImpl<Points, patch::PatchPoint, PointDouble>> {
 public:
  const std::string& getName() const override {
    static const std::string name = "Points";
    return name;
  }
  PointDouble& create(const std::string& name, const std::string& typeName, zelk::Attribute* guard) {
    return append(std::make_unique<PointDouble>(name, typeName, guard));
  }
};

class ConsoleReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class Console : public zelk::ItemInterface<ConsoleReference> {};

class ConsoleImpl final : public GenericItemImpl<ItemImpl<Console, ConsoleReference, 1>, 2, 0> {
 public:
  ConsoleImpl() : GenericItemImpl("Console") {}
  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;
  using GenericItemImpl::searchCollections;

  StripsImpl strips;
  PointsImpl points;
};

class AutomationFixture : public ::testing::Test {
 protected:
  AutomationFixture();

  // A new automated attribute over the named attribute of the item.
  std::unique_ptr<automation::AutomationAttribute> make(zelk::GenericItem& item, const std::string& name,
                                                        const std::string& type, const std::string& crossfade = "",
                                                        bool stored = true, bool recallable = true);
  static automation::AutomationAttributeImpl& impl(automation::AutomationAttribute& attribute) {
    return dynamic_cast<automation::AutomationAttributeImpl&>(attribute);
  }
  // The clock moves on, then one "40ms" tick.
  void tickAfter(std::uint32_t milliseconds);
  void protect(bool on) { status["Protection"].setValue(std::int32_t{on ? 1 : 0}); }
  void loading(bool on) { status["IsLoading"].setValue(std::int32_t{on ? 1 : 0}); }

  std::uint32_t now = 1000;
  zelktest::AttributeItem status{"Status"};
  ConsoleImpl console;
  zelktest::ManualEvents events;
  automation::AutomationContext context;
};

}  // namespace automationtest
