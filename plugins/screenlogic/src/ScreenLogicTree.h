#pragma once

// The screen logic's tree: per GraphicalUI bay its screen modes, each with
// its conditions (watching attributes of other plug-ins), indications and
// screens, and per bay the table of the active mode of each area. A met
// condition whose mode is fulfilled activates the mode in its bay: the
// controls of its screens get their strip, its area's "Visible Screens" its
// screen list, and its indications are set (those of the area's previous
// mode reset first).

#include <map>
#include <memory>
#include <set>
#include <string>

#include "graphicalui/GraphicalUI.h"
#include "screenlogic/ScreenLogic.h"
#include "util/AttributeValue.h"
#include "zelk/Attribute.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelk/ModelTreeItem.h"
#include "zelk/Plugins.h"

namespace screenlogic {

// What every part of the tree shares: the host paths resolve through, and
// the names of missing screens and areas traced so far (each traced once).
struct ScreenLogicContext {
  explicit ScreenLogicContext(zelk::Plugins& plugins) : host(plugins) {}
  zelk::Plugins& host;
  std::set<std::string> traced;
  // Traces "<what> '<name>' ..." the first time for that name.
  void traceMissingOnce(const std::string& what, const std::string& name, const std::string& bay);
};

class ConditionsImpl;
class ScreenModeImpl;
class ScreenModesImpl;
class BayImpl;

class ConditionImpl final : public LeafItemImpl<Condition, ConditionReference, 1>, public zelk::AttributeEventSink {
 public:
  // Watches the attribute; expected is the value it must hold.
  ConditionImpl(const std::string& name, zelk::Attribute& watched, std::unique_ptr<util::AttributeValue> expected,
                ConditionsImpl& owner);
  ~ConditionImpl() override;
  ConditionImpl(const ConditionImpl&) = delete;
  ConditionImpl& operator=(const ConditionImpl&) = delete;

  bool isMet() const { return expected_->equals(*watched_); }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  zelk::Attribute* watched_;
  std::unique_ptr<util::AttributeValue> expected_;
  ConditionsImpl& owner_;
};

class ConditionsImpl final : public GenericCollectionImpl<CollectionImpl<Conditions, Condition, ConditionImpl>> {
 public:
  const std::string& getName() const override {
    static const std::string name = "Conditions";
    return name;
  }
  void setMode(ScreenModeImpl* mode) { mode_ = mode; }
  ConditionImpl& add(std::unique_ptr<ConditionImpl> condition) { return append(std::move(condition)); }
  // Every condition met, in order, up to the first unmet one.
  bool allMet() const;
  // A condition has just become met.
  void conditionMet();

 private:
  ScreenModeImpl* mode_ = nullptr;
};

class IndicationImpl final : public LeafItemImpl<Indication, IndicationReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
  void set(ScreenLogicContext& context, const std::string& stripText);
  void reset();

 private:
  zelk::Attribute* target_ = nullptr;
};
class IndicationsImpl final : public GenericCollectionImpl<CollectionImpl<Indications, Indication, IndicationImpl>> {
 public:
  const std::string& getName() const override {
    static const std::string name = "Indications";
    return name;
  }
  IndicationImpl& add(const std::string& name) { return append(std::make_unique<IndicationImpl>(name)); }
};

class ScreenImpl final : public LeafItemImpl<Screen, ScreenReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};
class ScreensImpl final : public GenericCollectionImpl<CollectionImpl<Screens, Screen, ScreenImpl>> {
 public:
  const std::string& getName() const override {
    static const std::string name = "Screens";
    return name;
  }
  ScreenImpl& add(const std::string& name) { return append(std::make_unique<ScreenImpl>(name)); }
};

class ScreenModeImpl final
    : public TreeItemImpl<ScreenMode, ScreenModeReference, 1, ConditionsImpl, IndicationsImpl, ScreensImpl> {
 public:
  ScreenModeImpl(const std::string& name, ScreenModesImpl& owner);

  const Conditions& conditions() const override { return child<0>(); }
  ConditionsImpl& conditions() override { return child<0>(); }
  const Indications& indications() const override { return child<1>(); }
  IndicationsImpl& indications() override { return child<1>(); }
  const Screens& screens() const override { return child<2>(); }
  ScreensImpl& screens() override { return child<2>(); }
  const std::string& area() const override { return area_; }
  const std::string& stripText() const override { return stripText_; }

  void setArea(const std::string& area) { area_ = area; }
  void setDontUpdateScreensIfEqual(bool flag) { dontUpdateScreensIfEqual_ = flag; }
  bool dontUpdateScreensIfEqual() const { return dontUpdateScreensIfEqual_; }
  void setStripText(const std::string& text) { stripText_ = text; }
  // No conditions, or every one met.
  bool isFulfilled() const { return child<0>().allMet(); }
  // All conditions are met: the bay activates the mode.
  void fulfilled();

 private:
  ScreenModesImpl& owner_;
  std::string area_;
  std::string stripText_;
  bool dontUpdateScreensIfEqual_ = false;
};

class ScreenModesImpl final : public GenericCollectionImpl<CollectionImpl<ScreenModes, ScreenMode, ScreenModeImpl>> {
 public:
  explicit ScreenModesImpl(BayImpl& bay) : bay_(bay) {}
  const std::string& getName() const override {
    static const std::string name = "ScreenModes";
    return name;
  }
  ScreenModeImpl& add(std::unique_ptr<ScreenModeImpl> mode) { return append(std::move(mode)); }
  // Shows the mode in its area of this bay.
  void activate(ScreenModeImpl& mode);
  const ScreenModeImpl* activeMode(const std::string& area) const;

 private:
  BayImpl& bay_;
  std::map<std::string, ScreenModeImpl*> active_;
};

class BayImpl final : public GenericItemImpl<ItemImpl<Bay, BayReference, 1>, 1, 0> {
 public:
  BayImpl(graphicalui::Bay& gui, std::int32_t number, ScreenLogicContext& context);

  const ScreenModes& screenModes() const override { return modes_; }
  ScreenModesImpl& screenModes() override { return modes_; }
  const ScreenMode* activeMode(const std::string& area) const override { return modes_.activeMode(area); }

  graphicalui::Bay& gui() { return gui_; }
  ScreenLogicContext& context() { return context_; }
  // The bay's position among the GraphicalUI bays, from 1.
  std::int32_t number() const { return number_; }
  // "Bay Type" of the physical bay the GraphicalUI bay shows; empty without one.
  std::string bayType() const;
  // The name of that physical bay; empty without one.
  std::string physicalBayName() const;
  // The virtual bay assigned to that physical bay; null without one.
  zelk::GenericItem* assignedVirtualBay() const;
  // "SelectedStripIndex" + 1 of the assigned virtual bay as text; empty
  // without a virtual bay or with the index -1.
  std::string stripText() const;

  const zelk::GenericCollection& getCollection(std::size_t) const override { return modes_; }
  zelk::GenericCollection& getCollection(std::size_t) override { return modes_; }

 private:
  zelk::GenericItem* physicalBay() const;

  graphicalui::Bay& gui_;
  std::int32_t number_;
  ScreenLogicContext& context_;
  ScreenModesImpl modes_;
};

class BaysImpl final : public GenericCollectionImpl<CollectionImpl<Bays, Bay, BayImpl>> {
 public:
  const std::string& getName() const override {
    static const std::string name = "Bays";
    return name;
  }
  BayImpl& add(std::unique_ptr<BayImpl> bay) { return append(std::move(bay)); }
};

class ScreenLogicImpl final : public TreeItemImpl<ScreenLogic, ScreenLogicReference, 1, BaysImpl> {
 public:
  ScreenLogicImpl() : TreeItemImpl("ScreenLogic") {}
  const Bays& bays() const override { return child<0>(); }
  BaysImpl& bays() override { return child<0>(); }
};

// The start: a bay per GraphicalUI bay, the modes of every file of the folder
// (ascending names), the areas per bay type, then the initial selection.
// xml::OpenFailedException or xml::NotFoundException when a file cannot be
// read or lacks a required element.
void buildScreenLogic(ScreenLogicImpl& root, ScreenLogicContext& context, graphicalui::GraphicalUI& gui,
                      const std::wstring& folder);

}  // namespace screenlogic
