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

class CategoryImpl final : public GenericItemImpl<ItemImpl<status::Category, status::CategoryReference, 0>, 1, 0> {
 public:
  using GenericItemImpl::GenericItemImpl;

  const status::Parameters& parameters() const override { return parameters_; }
  status::Parameters& parameters() override { return parameters_; }

  // InvalidIndexException for any index but 0.
  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;

  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

 private:
  ParametersImpl parameters_;
};

class CategoriesImpl final
    : public GenericCollectionImpl<CollectionImpl<status::Categories, status::Category, CategoryImpl>> {
 public:
  const std::string& getName() const override;
  status::Category& add(const std::string& name) override;
};

class StatusImpl final : public GenericItemImpl<ItemImpl<status::Status, status::StatusReference, 0>, 1, 0> {
 public:
  StatusImpl() : GenericItemImpl("Status") {}

  const status::Categories& categories() const override { return categories_; }
  status::Categories& categories() override { return categories_; }

  // InvalidIndexException for any index but 0.
  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;

  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

 private:
  CategoriesImpl categories_;
};
