#include "guimodel/BayContext.h"

#include "GuiTrace.h"
#include "zelk/ExceptionImpl.h"

namespace guimodel {

namespace {

// The item an item reference attribute names; a null reference throws.
zelk::GenericItem& referencedItem(const zelk::Attribute& attribute) {
  zelk::GenericItem* item = attribute.getValueAsItemReference().getItem();
  if (item == nullptr) throw InvalidItemReferenceExceptionImpl();
  return *item;
}

}  // namespace

BayContext::BayContext(const graphicalui::Bay& bay) {
  zelk::GenericItem& physical = referencedItem(bay.getAttributes().find("physicaldesk::Bay"));
  const zelk::Attributes& attributes = physical.getAttributes();
  bayNumber_ = attributes.find("USB ID").getValueAsLong() - 1;
  bayType_ = narrowText(attributes.find("Bay Type").getValueAsString());
  bayTypeIndexText_ = std::to_string(attributes.find(bayType_ + " Index").getValueAsLong() + 1);
  bayName_ = physical.getName();
  assignedVirtualBay_ = &referencedItem(attributes.find("AssignedVirtualBay"));
  zelk::Attributes& selection = assignedVirtualBay_->getAttributes();
  selectedStripIndex_ = &selection.find("SelectedStripIndex");
  selectedItem_ = &selection.find("SelectedItem");
  selectedVirtualStrip_ = &selection.find("SelectedVirtualStrip");
  selectedVirtualEffect_ = &selection.find("SelectedVirtualEffect");
  elementsMode_ = &selection.find("TactronixElementsMode");
}

std::string BayContext::selectedItemText() const { return narrowText(selectedItem_->getValueAsString()); }

std::string BayContext::effectText() const {
  const zelk::GenericItem* effect = selectedVirtualEffect_->getValueAsItemReference().getItem();
  return effect != nullptr ? effect->getName() : std::string();
}

}  // namespace guimodel
