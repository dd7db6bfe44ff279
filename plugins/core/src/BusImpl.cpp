#include "BusImpl.h"

namespace core {

BusImpl::BusImpl(const std::string& name, CoreContext& context) : TreeItemImpl(name), context_(context) {
  shareContext(*this, context);
}

std::int32_t BusImpl::allocateParameterWords(std::int32_t word) { return parameterItems().assignOffsets(word); }

std::int32_t BusImpl::assignPatchSourceIds(std::int32_t id) { return patchSourceItems().assignIds(id); }

void BusImpl::updateCoreValues() {
  parameterItems().updateCoreValues();
  inputFieldParameters().updateCoreValues();
}

}  // namespace core
