#pragma once

// Item implementations. A concrete item class derives from
// GenericItemImpl<ItemImpl<I, Ref, P>, N, M>, holds its N child collections
// (and M dynamic collections) as members, answers getCollection and
// getDynamicCollection for their indexes, and offers the attribute search to
// each child collection in searchCollections.

#include <cstddef>
#include <string>
#include <string_view>

#include "zelk/AttributeStore.h"
#include "zelk/CollectionImpl.h"
#include "zelk/DynamicCollection.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Item.h"
#include "zelk/SearchWalk.h"
#include "zelk/SharedName.h"

// I is the item interface (GenericItem first, Item<Ref> second), Ref its
// reference type, P the change policy of all its attributes.
//
// A tree holds hundreds of thousands of items, most of them repeating the
// names of their cousins ("Mode 3" under every control, "Gain" under every
// channel): the name is shared as the attributes' are, and the item itself
// lives in the attribute store's slabs when it is small enough.
template <class I, class Ref, int P>
class ItemImpl : public I {
 public:
  explicit ItemImpl(std::string_view name) : name_(name) {}
  // Named by an entry of the name table the caller gives up to the item (a
  // held name's share(), or a text's take()): a builder that makes thousands
  // of items of one name holds it once.
  ItemImpl(zelk::detail::SharedName::Adopted adopted, const zelk::detail::SharedName::Entry* entry) noexcept
      : name_(adopted, entry) {}
  ItemImpl(const ItemImpl&) = delete;
  ItemImpl& operator=(const ItemImpl&) = delete;

  using zelk::GenericItem::search;

  // Items live in the item-tree library's store, which any module may free
  // into. The size is that of the object's own class (its destructor is
  // virtual), so it picks the same place for the free as for the making.
  static void* operator new(std::size_t size) { return zelk::detail::allocateItem(size); }
  static void operator delete(void* block, std::size_t size) noexcept { zelk::detail::freeItem(block, size); }
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}

  const std::string& getName() const override { return name_.str(); }
  zelk::ItemReference getReference() const override { return zelk::ItemReference(genericView()); }
  Ref getReference() override { return Ref(genericView()); }
  const zelk::Attributes& getAttributes() const override { return attributes_; }
  zelk::Attributes& getAttributes() override { return attributes_; }

  // The attribute walk: the child collections, then "Attributes".
  void search(zelk::ConstSearch& search) const override { walkAttributes(*this, search); }
  void search(zelk::Search& search) override { walkAttributes(*this, search); }

  // Calls searchCollection of each child collection under its name, in
  // member order. An item without child collections has nothing to do.
  virtual void searchCollections(zelk::ConstSearch&) const {}
  virtual void searchCollections(zelk::Search&) {}

 protected:
  AttributesImpl<P>& attributes() { return attributes_; }
  const AttributesImpl<P>& attributes() const { return attributes_; }
  void changeName(const std::string& name) {
    name_.reset(name);
    zelk::detail::renameCount().fetch_add(1, std::memory_order_relaxed);
  }

 private:
  const zelk::GenericItem* genericView() const { return this; }

  template <class Self, class S>
  static void walkAttributes(Self& self, S& search) {
    SearchLevelGuard level(search, self.getName());
    self.searchCollections(search);
    self.attributes_.searchCollection(zelk::detail::attributesName(), search);
  }

  zelk::detail::SharedName name_;
  AttributesImpl<P> attributes_;
};

// Base is an ItemImpl (or DynamicItemImpl); N fixed and M dynamic collections.
template <class Base, std::size_t N, std::size_t M>
class GenericItemImpl : public Base {
 public:
  using Base::Base;
  using Base::search;
  using Base::searchCollections;

  std::size_t getCollectionCount() const override { return N; }
  std::size_t getDynamicCollectionCount() const override { return M; }
  const zelk::GenericCollection& getCollection(std::size_t) const override { zelk::detail::throwInvalidIndex(); }
  zelk::GenericCollection& getCollection(std::size_t) override { zelk::detail::throwInvalidIndex(); }
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t) const override {
    zelk::detail::throwInvalidIndex();
  }
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t) override { zelk::detail::throwInvalidIndex(); }

  // The item walk; the cursor is on the element after the item's name.
  void search(zelk::ConstItemSearch<zelk::GenericItem>& search) const override { walkItems(*this, search); }
  void search(zelk::ItemSearch<zelk::GenericItem>& search) override { walkItems(*this, search); }

  // The child collections (index order), then the dynamic collections, named
  // by the current element or all of them for '*', each from the same cursor.
  virtual void searchCollections(zelk::ConstItemSearch<zelk::GenericItem>& search) const {
    searchChildren(*this, search);
  }
  virtual void searchCollections(zelk::ItemSearch<zelk::GenericItem>& search) { searchChildren(*this, search); }

 private:
  template <class Self, class S>
  static void walkItems(Self& self, S& search) {
    SearchLevelGuard level(search, self.getName());
    self.searchCollections(search);
  }

  template <class Self, class S>
  static void searchChildren(Self& self, S& search) {
    const std::string current = zelk::detail::requireElement(search.current());
    const bool all = current[0] == '*';
    for (std::size_t i = 0; i < N; ++i) {
      auto& collection = self.getCollection(i);
      if (all || collection.getName() == current) {
        zelk::detail::PositionGuard position(search);
        collection.search(search);
      }
    }
    for (std::size_t i = 0; i < M; ++i) {
      auto& collection = self.getDynamicCollection(i);
      if (all || collection.name() == current) {
        zelk::detail::PositionGuard position(search);
        collection.search(search);
      }
    }
  }
};
