/*
 * Names the "Functions" collection and appends new FunctionImpl objects, which the collection then
 * owns.
 */
#include "MixerTree.h"

#include <memory>

const std::string& FunctionsImpl::getName() const {
  static const std::string name("Functions");
  return name;
}

mixer::Function& FunctionsImpl::add(const std::string& name) { return append(std::make_unique<FunctionImpl>(name)); }
