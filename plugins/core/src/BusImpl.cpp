/*
 * Runs the shared bus passes through a bus's own child collections and finds the input field among
 * the buses.
 */
#include "BusImpl.h"

#include "Mappings.h"
#include "platform/text.h"

namespace core {

BusImpl::BusImpl(const std::string& name, CoreContext& context) : TreeItemImpl(name), context_(context) {
  shareContext(*this, context);
}

std::int32_t BusImpl::allocateParameterWords(std::int32_t word) { return parameterItems().assignOffsets(word); }

std::int32_t BusImpl::assignPatchSourceIds(std::int32_t id) {
  return patchSourceItems().assignCoreIds(id, false, 0, context_.mixerMapping.mixerChannelName(getName()));
}

// Every parameter must be bound first, since updating an unbound one throws.
void BusImpl::updateCoreValues() {
  parameterItems().updateCoreValues();
  inputFieldItems().updateCoreValues();
}

InputFieldParameters* BusesImpl::inputField() {
  // The attribute's presence alone decides, whatever its value; the bus keeps ownership.
  for (std::size_t i = 0; i < count(); ++i)
    if (item(i).getAttributes().contains("Bus Input Field")) return &item(i).inputFieldItems();
  return nullptr;
}

}  // namespace core
