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

void BusImpl::updateCoreValues() {
  parameterItems().updateCoreValues();
  inputFieldItems().updateCoreValues();
}

std::int32_t BusesImpl::allocateParameterWords(std::int32_t word) {
  for (std::size_t i = 0; i < count(); ++i) {
    const zelk::Attributes& attributes = item(i).getAttributes();
    bool all = true;
    for (const char* name : nodeCountNames) all = all && attributes.contains(name);
    if (!all) continue;
    for (std::size_t k = 0; k < nodeCountNames.size(); ++k)
      nodeCounts_[k] = attributes.find(nodeCountNames[k]).getValueAsLong();
    break;
  }
  bool placed = false;
  for (std::size_t i = 0; i < count(); ++i) {
    BusImpl& bus = item(i);
    if (!placed && bus.getAttributes().contains("Bus Input Field")) {
      placed = true;
      inputFieldStart_ = word;
      word = bus.allocateInputField(word);
      if (const zelk::Attribute* type = bus.getAttributes().lookup("Type"))
        inputFieldType_ = plat::narrowLow8(type->getValueAsString());
    }
    word = bus.allocateParameterWords(word);
  }
  return word;
}

std::int32_t BusesImpl::assignPatchSourceIds(std::int32_t id) {
  for (std::size_t i = 0; i < count(); ++i) id = item(i).assignPatchSourceIds(id);
  return id;
}

InputFieldParameters* BusesImpl::inputField() {
  for (std::size_t i = 0; i < count(); ++i)
    if (item(i).getAttributes().contains("Bus Input Field")) return &item(i).inputFieldItems();
  return nullptr;
}

void BusesImpl::updateCoreValues() {
  // Wiring a mix input field belongs to the bus kinds; the base has nothing
  // to wire, so only the order of the steps is kept here.
  for (std::size_t i = 0; i < count(); ++i) item(i).updateCoreValues();
}

}  // namespace core
