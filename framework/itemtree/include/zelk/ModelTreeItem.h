#pragma once

// The two building blocks every item class of a model tree is made of: an item
// whose child collections are members of the given collection types, in index
// order, and a collection with a fixed name whose add appends a new item.
// Nothing here allocates beyond the members themselves, so an empty item costs
// its name, its attribute collection and its empty child collections.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "zelk/CollectionImpl.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/ItemImpl.h"

// A collection name given as a template argument: one constant per collection
// class, shared by all its instances.
template <std::size_t N>
struct CollectionName {
  constexpr CollectionName(const char (&name)[N]) {  // NOLINT: implicit by design
    for (std::size_t i = 0; i < N; ++i) {
      text[i] = name[i];
    }
  }
  char text[N];
};

namespace modeltree {

// The child collections of an item as members in index order. Members are
// destroyed in the reverse of their declaration, so the collection of the
// highest index goes first and that of index 0 last.
template <class... Collections>
struct Members {};

// The empty end of the list takes no room in the item.
template <class First, class... Rest>
struct Members<First, Rest...> {
  First first;
  [[no_unique_address]] Members<Rest...> rest;
};

template <std::size_t K, class M>
auto& member(M& members) {
  if constexpr (K == 0) {
    return members.first;
  } else {
    return member<K - 1>(members.rest);
  }
}

template <class M, class F>
void forEachMember(M& members, F&& f) {
  if constexpr (requires { members.first; }) {
    f(members.first);
    forEachMember(members.rest, f);
  }
}

// The index of the first C in Collections.
template <class C, class... Collections>
constexpr std::size_t indexOf() {
  std::size_t index = 0;
  (void)((std::is_same_v<C, Collections> ? false : (++index, true)) && ...);
  return index;
}

}  // namespace modeltree

// An item without child collections.
template <class I, class Ref, int P>
class LeafItemImpl : public GenericItemImpl<ItemImpl<I, Ref, P>, 0, 0> {
 public:
  using GenericItemImpl<ItemImpl<I, Ref, P>, 0, 0>::GenericItemImpl;
};

// An item of interface I with the child collections Collections..., whose
// index is their position in the list. The attribute walk offers the path to
// each of them under its own name, in index order, then to "Attributes".
template <class I, class Ref, int P, class... Collections>
class TreeItemImpl : public GenericItemImpl<ItemImpl<I, Ref, P>, sizeof...(Collections), 0> {
  using Base = GenericItemImpl<ItemImpl<I, Ref, P>, sizeof...(Collections), 0>;
  static_assert(sizeof...(Collections) > 0, "an item without collections is a LeafItemImpl");

 public:
  using Base::Base;
  using Base::search;
  using Base::searchCollections;

  // zelk::InvalidIndexException for an index at or beyond the count.
  const zelk::GenericCollection& getCollection(std::size_t index) const override { return at(*this, index); }
  zelk::GenericCollection& getCollection(std::size_t index) override { return at(*this, index); }

  void searchCollections(zelk::ConstSearch& search) const override { offer(*this, search); }
  void searchCollections(zelk::Search& search) override { offer(*this, search); }

 protected:
  template <std::size_t K>
  auto& child() {
    return modeltree::member<K>(children_);
  }
  template <std::size_t K>
  const auto& child() const {
    return modeltree::member<K>(children_);
  }
  // By type: the first collection of that type.
  template <class C>
  C& child() {
    return modeltree::member<modeltree::indexOf<C, Collections...>()>(children_);
  }
  template <class C>
  const C& child() const {
    return modeltree::member<modeltree::indexOf<C, Collections...>()>(children_);
  }

 private:
  template <class Self>
  static auto& at(Self& self, std::size_t index) {
    using Generic =
        std::conditional_t<std::is_const_v<Self>, const zelk::GenericCollection, zelk::GenericCollection>;
    Generic* found = nullptr;
    std::size_t position = 0;
    modeltree::forEachMember(self.children_, [&](auto& collection) {
      if (position++ == index) {
        found = &collection;
      }
    });
    if (found == nullptr) {
      zelk::detail::throwInvalidIndex();
    }
    return *found;
  }

  template <class Self, class S>
  static void offer(Self& self, S& search) {
    modeltree::forEachMember(self.children_,
                             [&search](auto& collection) { collection.searchCollection(collection.getName(), search); });
  }

  modeltree::Members<Collections...> children_;
};

// A collection of interface C (items T, built as TImpl) named Name; add
// appends a new item without looking for one of the same name. Slots is how
// it holds the items (CollectionImpl): a tree of many small leaf items of a
// final class keeps them in place (zelk::detail::PlacedElements).
template <class C, class T, class TImpl, CollectionName Name,
          template <class, class, std::size_t> class Slots = zelk::detail::ElementSlots>
class NamedCollectionImpl final : public GenericCollectionImpl<CollectionImpl<C, T, TImpl, Slots>> {
  using Elements = typename CollectionImpl<C, T, TImpl, Slots>::Elements;

 public:
  const std::string& getName() const override {
    static const std::string name(Name.text);
    return name;
  }
  T& add(const std::string& name) override {
    if constexpr (Elements::ownsElements) {
      return this->emplace(name);
    } else {
      return this->append(std::make_unique<TImpl>(name));
    }
  }
};
