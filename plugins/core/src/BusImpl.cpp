#include "BusImpl.h"

namespace core {

BusImpl::BusImpl(const std::string& name, CoreContext& context) : TreeItemImpl(name), context_(context) {
  shareContext(*this, context);
}

std::int32_t BusImpl::allocateParameterWords(std::int32_t word) { return parameterItems().assignOffsets(word); }

std::int32_t BusImpl::assignPatchSourceIds(std::int32_t id) { return patchSourceItems().assignIds(id); }

void BusImpl::updateCoreValues() { parameterItems().updateCoreValues(); }

std::int32_t BusesImpl::allocateParameterWords(std::int32_t word) {
  for (std::size_t i = 0; i < count(); ++i) word = item(i).allocateParameterWords(word);
  return word;
}

std::int32_t BusesImpl::assignPatchSourceIds(std::int32_t id) {
  for (std::size_t i = 0; i < count(); ++i) id = item(i).assignPatchSourceIds(id);
  return id;
}

void BusesImpl::updateCoreValues() {
  for (std::size_t i = 0; i < count(); ++i) item(i).updateCoreValues();
}

}  // namespace core
