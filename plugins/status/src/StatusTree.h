#pragma once

// The classes of the status tree: the root "Status" with its "Categories",
// each category with its "Parameters", each parameter with its attributes of
// change policy 1. The root and the categories carry attribute collections of
// their own that stay empty.

#include <cstddef>
#include <memory>
#include <string>

#include "status/Status.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ItemImpl.h"

class ParameterImpl final : public GenericItemImpl<ItemImpl<status::Parameter, status::ParameterReference, 1>, 0, 0> {
 public:
  using GenericItemImpl::GenericItemImpl;
};

class ParametersImpl final
    : public GenericCollectionImpl<CollectionImpl<status::Parameters, status::Parameter, ParameterImpl>> {
 public:
  const std::string& getName() const override;
  status::Parameter& add(const std::string& name) override;
};

// An item of interface I whose one child collection is a Children, searched
// under the collection's name.
template <class I, class Ref, class Children>
class ItemWithChildren : public GenericItemImpl<ItemImpl<I, Ref, 0>, 1, 0> {
  using Base = GenericItemImpl<ItemImpl<I, Ref, 0>, 1, 0>;

 public:
  using Base::Base;

  // InvalidIndexException for any index but 0.
  const zelk::GenericCollection& getCollection(std::size_t index) const override { return only(children_, index); }
  zelk::GenericCollection& getCollection(std::size_t index) override { return only(children_, index); }

  using Base::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override {
    children_.searchCollection(children_.getName(), search);
  }
  void searchCollections(zelk::Search& search) override { children_.searchCollection(children_.getName(), search); }

 protected:
  Children children_;

 private:
  template <class C>
  static C& only(C& children, std::size_t index) {
    if (index != 0) {
      zelk::detail::throwInvalidIndex();
    }
    return children;
  }
};

class CategoryImpl final : public ItemWithChildren<status::Category, status::CategoryReference, ParametersImpl> {
 public:
  using ItemWithChildren::ItemWithChildren;

  const status::Parameters& parameters() const override { return children_; }
  status::Parameters& parameters() override { return children_; }
};

class CategoriesImpl final
    : public GenericCollectionImpl<CollectionImpl<status::Categories, status::Category, CategoryImpl>> {
 public:
  const std::string& getName() const override;
  status::Category& add(const std::string& name) override;
};

class StatusImpl final : public ItemWithChildren<status::Status, status::StatusReference, CategoriesImpl> {
 public:
  StatusImpl() : ItemWithChildren("Status") {}

  const status::Categories& categories() const override { return children_; }
  status::Categories& categories() override { return children_; }
};
