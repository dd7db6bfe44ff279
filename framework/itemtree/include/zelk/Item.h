#pragma once

// Items are the nodes of a plug-in's tree: a name, a reference by which other
// plug-ins hold them, one attribute collection, fixed child collections and
// dynamic collections. Every item has two views: GenericItem, which framework
// code walks, and Item<Ref>, the typed view with the item's reference type.

#include <cstddef>
#include <string>

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/ItemReference.h"
#include "zelk/Search.h"

namespace zelk {

class GenericDynamicCollection;

class ZELK_EXPORT GenericItem {
 public:
  virtual const std::string& getName() const = 0;
  // The untyped reference. (The typed view's reference is the mutable form.)
  virtual ItemReference getReference() const = 0;
  virtual const Attributes& getAttributes() const = 0;
  virtual Attributes& getAttributes() = 0;
  // Item search; the cursor is on the element after the item's name.
  virtual void search(ConstItemSearch<GenericItem>& search) const = 0;
  virtual void search(ItemSearch<GenericItem>& search) = 0;
  // Attribute search; the cursor is on the item's own element.
  virtual void search(ConstSearch& search) const = 0;
  virtual void search(Search& search) = 0;
  virtual std::size_t getCollectionCount() const = 0;
  // InvalidIndexException when the index is not below getCollectionCount().
  virtual const GenericCollection& getCollection(std::size_t index) const = 0;
  virtual GenericCollection& getCollection(std::size_t index) = 0;
  virtual std::size_t getDynamicCollectionCount() const = 0;
  // InvalidIndexException when the index is not below getDynamicCollectionCount().
  virtual const GenericDynamicCollection& getDynamicCollection(std::size_t index) const = 0;
  virtual GenericDynamicCollection& getDynamicCollection(std::size_t index) = 0;
  virtual ~GenericItem() = default;
};

template <class Ref>
class ZELK_EXPORT Item {
 public:
  virtual const Attributes& getAttributes() const = 0;
  virtual Attributes& getAttributes() = 0;
  virtual const std::string& getName() const = 0;
  // The typed reference; it holds the same address as the untyped one. Both
  // views cannot share one signature with two result types, so this one is
  // the mutable form and GenericItem's the constant form.
  virtual Ref getReference() = 0;
  virtual void search(ConstSearch& search) const = 0;
  virtual void search(Search& search) = 0;

 protected:
  ~Item() = default;
};

// The interface a plug-in derives its item interfaces from: GenericItem first,
// the typed view second (Item<Ref>, or DynamicItem<Ref> for the elements of
// dynamic collections), with the shared operations declared once so that
// calls through the plug-in's interface are not ambiguous.
template <class Ref, template <class> class TypedView = Item>
class ZELK_EXPORT ItemInterface : public GenericItem, public TypedView<Ref> {
 public:
  using GenericItem::getReference;
  using TypedView<Ref>::getReference;
  using GenericItem::search;
  const std::string& getName() const override = 0;
  const Attributes& getAttributes() const override = 0;
  Attributes& getAttributes() override = 0;
  void search(ConstSearch& search) const override = 0;
  void search(Search& search) override = 0;
};

}  // namespace zelk
