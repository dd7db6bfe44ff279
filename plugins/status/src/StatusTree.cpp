/*
 * Gives the two collections the names that searches address them by, and appends new, empty items
 * to them without looking for an existing item of that name.
 */
#include "StatusTree.h"

namespace {

const std::string kParameters = "Parameters";
const std::string kCategories = "Categories";

}  // namespace

const std::string& ParametersImpl::getName() const { return kParameters; }

status::Parameter& ParametersImpl::add(const std::string& name) {
  return append(std::make_unique<ParameterImpl>(name));
}

const std::string& CategoriesImpl::getName() const { return kCategories; }

status::Category& CategoriesImpl::add(const std::string& name) { return append(std::make_unique<CategoryImpl>(name)); }
