/*
 * Holds the control definitions as a tree in memory: the root contains the control types, a
 * control type its properties and touch-screen elements, an element its destinations. The tree
 * grows through the create method of each collection, which hands back the new item so that it can
 * be filled further. Children are reached by typed accessors or by index through getCollection,
 * while attribute searches go down through searchCollections until an element stops them.
 */
#pragma once

// The classes of the control-type tree. Every item and attribute has change
// policy 1; collections keep creation order and accept several items of one
// name. Collections report their names for item searches ("Control Types",
// "Tactronix Elements"); attribute searches step into them with the owning
// item's words ("ControlTypes", "TactronixElements") and never enter the
// destinations.

#include <memory>
#include <string>
#include <utility>

#include "guicontrols/GuiControls.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelk/ModelTreeItem.h"

namespace guicontrols {

// A collection of items TImpl with a fixed reported name; create appends a
// new item without looking for one of the same name.
template <class C, class T, class TImpl, CollectionName Name>
class TreeCollectionImpl final : public GenericCollectionImpl<CollectionImpl<C, T, TImpl>> {
 public:
  // The string is built once per instantiation, on the first call, and lives until the program
  // ends, so the returned reference stays valid.
  const std::string& getName() const override {
    static const std::string name(Name.text);
    return name;
  }
  // Forwards the arguments to the constructor of TImpl and hands the new item to the collection.
  // Creating "Bus1" twice leaves two items, so a caller that wants unique names has to check
  // first.
  template <class... Args>
  TImpl& create(Args&&... args) {
    return this->append(std::make_unique<TImpl>(std::forward<Args>(args)...));
  }
};

class DestinationImpl final : public LeafItemImpl<Destination, DestinationReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};

using DestinationsImpl = TreeCollectionImpl<Destinations, Destination, DestinationImpl, "Destinations">;

class TactronixElementImpl final
    : public GenericItemImpl<ItemImpl<TactronixElement, TactronixElementReference, 1>, 1, 0> {
 public:
  using GenericItemImpl::GenericItemImpl;
  using GenericItemImpl::searchCollections;
  const Destinations& destinations() const override { return destinations_; }
  // Narrows the return type to the implementation class, so that code holding a
  // TactronixElementImpl can call create without a cast; the const overload gives only the
  // interface.
  DestinationsImpl& destinations() override { return destinations_; }
  const zelk::GenericCollection& getCollection(std::size_t index) const override {
    // The destinations are the one collection of an element, so 0 is the one valid index.
    if (index != 0) zelk::detail::throwInvalidIndex();
    return destinations_;
  }
  zelk::GenericCollection& getCollection(std::size_t index) override {
    if (index != 0) zelk::detail::throwInvalidIndex();
    return destinations_;
  }
  // Attribute searches end at the element's own attributes.
  void searchCollections(zelk::ConstSearch&) const override {}
  void searchCollections(zelk::Search&) override {}

 private:
  DestinationsImpl destinations_;
};

using TactronixElementsImpl =
    TreeCollectionImpl<TactronixElements, TactronixElement, TactronixElementImpl, "Tactronix Elements">;

class PropertyImpl final : public LeafItemImpl<Property, PropertyReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};

using PropertiesImpl = TreeCollectionImpl<Properties, Property, PropertyImpl, "Properties">;

class ControlTypeImpl final : public GenericItemImpl<ItemImpl<ControlType, ControlTypeReference, 1>, 2, 0> {
 public:
  using GenericItemImpl::GenericItemImpl;
  using GenericItemImpl::searchCollections;
  const Properties& properties() const override { return properties_; }
  PropertiesImpl& properties() override { return properties_; }
  const TactronixElements& tactronixElements() const override { return elements_; }
  TactronixElementsImpl& tactronixElements() override { return elements_; }
  const zelk::GenericCollection& getCollection(std::size_t index) const override { return pick(*this, index); }
  zelk::GenericCollection& getCollection(std::size_t index) override { return pick(*this, index); }
  void searchCollections(zelk::ConstSearch& search) const override { offer(*this, search); }
  void searchCollections(zelk::Search& search) override { offer(*this, search); }

 private:
  // One body serves the const and the non-const getCollection: Self carries the constness, and the
  // decltype takes the return type of the matching overload without calling it. Index 0 gives the
  // properties, 1 the elements, and anything above throws.
  template <class Self>
  static auto pick(Self& self, std::size_t index) -> decltype(self.getCollection(0)) {
    if (index == 0) return self.properties_;
    if (index != 1) zelk::detail::throwInvalidIndex();
    return self.elements_;
  }
  // Offers the children to both kinds of search in the same fixed order, properties before
  // elements.
  template <class Self, class S>
  static void offer(Self& self, S& search) {
    self.properties_.searchCollection("Properties", search);
    self.elements_.searchCollection("TactronixElements", search);
  }

  PropertiesImpl properties_;
  TactronixElementsImpl elements_;
};

using ControlTypesImpl = TreeCollectionImpl<ControlTypes, ControlType, ControlTypeImpl, "Control Types">;

class GuiControlsImpl final : public GenericItemImpl<ItemImpl<GuiControls, GuiControlsReference, 1>, 1, 0> {
 public:
  // The root has a fixed name and needs no argument; the other item classes inherit their
  // constructors and are named by whoever creates them.
  GuiControlsImpl() : GenericItemImpl("GuiControls") {}
  using GenericItemImpl::searchCollections;
  const ControlTypes& controlTypes() const override { return types_; }
  ControlTypesImpl& controlTypes() override { return types_; }
  const zelk::GenericCollection& getCollection(std::size_t index) const override {
    if (index != 0) zelk::detail::throwInvalidIndex();
    return types_;
  }
  zelk::GenericCollection& getCollection(std::size_t index) override {
    if (index != 0) zelk::detail::throwInvalidIndex();
    return types_;
  }
  void searchCollections(zelk::ConstSearch& search) const override { types_.searchCollection("ControlTypes", search); }
  void searchCollections(zelk::Search& search) override { types_.searchCollection("ControlTypes", search); }

 private:
  ControlTypesImpl types_;
};

}  // namespace guicontrols
