#include "StatusTree.h"

namespace {

const std::string kParameters = "Parameters";
const std::string kCategories = "Categories";

template <class Collection>
Collection& onlyCollection(Collection& collection, std::size_t index) {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return collection;
}

}  // namespace

const std::string& ParametersImpl::getName() const { return kParameters; }

status::Parameter& ParametersImpl::add(const std::string& name) {
  return append(std::make_unique<ParameterImpl>(name));
}

const zelk::GenericCollection& CategoryImpl::getCollection(std::size_t index) const {
  return onlyCollection(parameters_, index);
}

zelk::GenericCollection& CategoryImpl::getCollection(std::size_t index) { return onlyCollection(parameters_, index); }

void CategoryImpl::searchCollections(zelk::ConstSearch& search) const {
  parameters_.searchCollection(kParameters, search);
}

void CategoryImpl::searchCollections(zelk::Search& search) { parameters_.searchCollection(kParameters, search); }

const std::string& CategoriesImpl::getName() const { return kCategories; }

status::Category& CategoriesImpl::add(const std::string& name) { return append(std::make_unique<CategoryImpl>(name)); }

const zelk::GenericCollection& StatusImpl::getCollection(std::size_t index) const {
  return onlyCollection(categories_, index);
}

zelk::GenericCollection& StatusImpl::getCollection(std::size_t index) { return onlyCollection(categories_, index); }

void StatusImpl::searchCollections(zelk::ConstSearch& search) const {
  categories_.searchCollection(kCategories, search);
}

void StatusImpl::searchCollections(zelk::Search& search) { categories_.searchCollection(kCategories, search); }
