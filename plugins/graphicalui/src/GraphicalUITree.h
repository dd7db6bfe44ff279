/*
 * Declares the concrete tree behind the touch screens' interfaces: the root holds bays, a bay
 * holds screens, areas and strips, a screen holds controls and groups of conditional controls, and
 * a control holds buttons with their touch fields. The tree grows from the top down, since adding
 * an item returns it in a form whose own collections can be filled next. Generic code reaches the
 * same collections by index or through a search, so the typed getters, the numbered getters and
 * the search of an item have to agree.
 */
#pragma once

// The item classes of the touch screens' model. Every item ignores a set to
// an equal value, except an area, which notifies every set.

#include <memory>
#include <string>

#include "graphicalui/GraphicalUI.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ModelTreeItem.h"

namespace graphicalui {

// A collection of fixed name whose add appends a new item of that name.
template <class C, class T, class TImpl, CollectionName Name>
class AppendingCollection final : public GenericCollectionImpl<CollectionImpl<C, T, TImpl>> {
 public:
  // The static belongs to one instantiation, so all collections of that type share one string,
  // built on the first call; the returned reference outlives any single collection.
  const std::string& getName() const override {
    static const std::string name(Name.text);
    return name;
  }
  // The this-> is needed because append comes from a base that depends on the template parameters.
  // The concrete return type lets the caller go on filling the new item.
  TImpl& add(const std::string& name) { return this->append(std::make_unique<TImpl>(name)); }
};

class TouchFieldImpl final : public LeafItemImpl<TouchField, TouchFieldReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};
using TouchFieldsImpl = AppendingCollection<TouchFields, TouchField, TouchFieldImpl, "TouchFields">;

// child<0>() is the first collection type listed after the number in the base's arguments, here
// TouchFieldsImpl.
class ButtonImpl final : public TreeItemImpl<Button, ButtonReference, 1, TouchFieldsImpl> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const TouchFields& touchFields() const override { return child<0>(); }
  // The narrower return type gives holders of a ButtonImpl the collection's add, which
  // PlacedControlImpl's copying constructor relies on.
  TouchFieldsImpl& touchFields() override { return child<0>(); }
};
using ButtonsImpl = AppendingCollection<Buttons, Button, ButtonImpl, "Buttons">;

// A placed control; its collection may rename it.
class PlacedControlImpl final : public GenericItemImpl<DynamicItemImpl<Control, ControlReference, 1>, 1, 0> {
 public:
  explicit PlacedControlImpl(const std::string& name) : GenericItemImpl(name) {}
  // A copy of every button and touch field and of every attribute given.
  PlacedControlImpl(const std::string& name, const Buttons& buttons, const zelk::Attributes& attributes);

  const Buttons& buttons() const override { return buttons_; }
  ButtonsImpl& buttons() override { return buttons_; }

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  // The literal repeats the name given to ButtonsImpl, so the two must change together. The
  // using-declaration above keeps the base's other overloads visible, which these overrides would
  // otherwise hide.
  void searchCollections(zelk::ConstSearch& search) const override { buttons_.searchCollection("Buttons", search); }
  void searchCollections(zelk::Search& search) override { buttons_.searchCollection("Buttons", search); }

 private:
  ButtonsImpl buttons_;
};

// Order matters here: the model test compares a screen's controls with its file name by name, the
// file's own first and the chosen alternatives after them. A sorting policy in place of DontSort
// would upset that.
class ControlsImpl final : public GenericDynamicCollectionImpl<Controls, Control, PlacedControlImpl, DontSort<Control>,
                                                               CompareCaseSensitive> {
 public:
  // A screen's controls and a group's alternatives both carry this name, as both use this class.
  const std::string& name() const override {
    static const std::string name = "Controls";
    return name;
  }
  Control& createCopy(const std::string& name, const Buttons& buttons, const zelk::Attributes& attributes) override;
  // Adds a new control of that name and returns it, typed.
  PlacedControlImpl& place(const std::string& name);
};

// Holds the alternatives of one group in the same collection type as a screen's placed controls.
// The model test expects a chosen alternative on the screen and still in its group, so placing one
// must not take it out of here.
class ConditionalControlGroupImpl final
    : public GenericItemImpl<ItemImpl<ConditionalControlGroup, ConditionalControlGroupReference, 1>, 0, 1> {
 public:
  explicit ConditionalControlGroupImpl(const std::string& name) : GenericItemImpl(name) {}

  const Controls& controls() const override { return controls_; }
  ControlsImpl& controls() override { return controls_; }

  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override { controls_.search(controls_.name(), search); }
  void searchCollections(zelk::Search& search) override { controls_.search(controls_.name(), search); }

 private:
  ControlsImpl controls_;
};
using ConditionalControlGroupsImpl = AppendingCollection<ConditionalControlGroups, ConditionalControlGroup,
                                                         ConditionalControlGroupImpl, "Conditional Controls">;

// The base's last two numbers match the getters below: one ordinary collection, the groups, and
// one dynamic collection, the controls. Each is index 0 of its own kind.
class ScreenImpl final : public GenericItemImpl<ItemImpl<Screen, ScreenReference, 1>, 1, 1> {
 public:
  explicit ScreenImpl(const std::string& name) : GenericItemImpl(name) {}

  const Controls& controls() const override { return controls_; }
  ControlsImpl& controls() override { return controls_; }
  const ConditionalControlGroups& conditionalControlGroups() const override { return groups_; }
  ConditionalControlGroupsImpl& conditionalControlGroups() override { return groups_; }

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override { offer(*this, search); }
  void searchCollections(zelk::Search& search) override { offer(*this, search); }

 private:
  template <class Self, class S>
  static void offer(Self& self, S& search) {
    // Groups are offered before the placed controls. Self is deduced as const or non-const, so
    // both searches keep this same order.
    self.groups_.searchCollection(self.groups_.getName(), search);
    self.controls_.search(self.controls_.name(), search);
  }

  ConditionalControlGroupsImpl groups_;
  ControlsImpl controls_;
};
using ScreensImpl = AppendingCollection<Screens, Screen, ScreenImpl, "Screens">;

// An area notifies every set, an equal value too.
class AreaImpl final : public LeafItemImpl<Area, AreaReference, 0> {
 public:
  using LeafItemImpl::LeafItemImpl;
};

// Written out instead of using AppendingCollection because new areas are made through create,
// which the interface declares, so users of the model can add them without knowing AreaImpl.
class AreasImpl final : public GenericCollectionImpl<CollectionImpl<Areas, Area, AreaImpl>> {
 public:
  const std::string& getName() const override {
    static const std::string name = "Areas";
    return name;
  }
  Area& create(const std::string& name) override { return append(std::make_unique<AreaImpl>(name)); }
};

class StripImpl final : public LeafItemImpl<Strip, StripReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};
using StripsImpl = AppendingCollection<Strips, Strip, StripImpl, "Strips">;

// The order of the collection types fixes the child numbers: screens 0, areas 1, strips 2.
// Swapping two of them without changing the getters would give child<1>() the wrong type for
// areas() and fail to compile.
class BayImpl final : public TreeItemImpl<Bay, BayReference, 1, ScreensImpl, AreasImpl, StripsImpl> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const Screens& screens() const override { return child<0>(); }
  ScreensImpl& screens() override { return child<0>(); }
  const Areas& areas() const override { return child<1>(); }
  AreasImpl& areas() override { return child<1>(); }
  const Strips& strips() const override { return child<2>(); }
  StripsImpl& strips() override { return child<2>(); }
};
using BaysImpl = AppendingCollection<Bays, Bay, BayImpl, "Bays">;

class GraphicalUIImpl final : public TreeItemImpl<GraphicalUI, GraphicalUIReference, 1, BaysImpl> {
 public:
  // The root takes no name from outside, so the plug-in object can construct it by default before
  // the load fills in the bays.
  GraphicalUIImpl() : TreeItemImpl("GraphicalUI") {}
  const Bays& bays() const override { return child<0>(); }
  BaysImpl& bays() override { return child<0>(); }
};

}  // namespace graphicalui
