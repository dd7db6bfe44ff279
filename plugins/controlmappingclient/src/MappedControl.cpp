#include "MappedControl.h"

#include "MappingGroup.h"
#include "VirtualControls.h"
#include "platform/text.h"
#include "zelk/HandlerGuard.h"

namespace controlmappingclient {

MappedControl::MappedControl(Kind kind, std::int32_t bayIndex, std::int32_t stripIndex, ClientContext& context)
    : kind_(kind), input_(isInputKind(kind)), bayIndex_(bayIndex), stripIndex_(stripIndex), context_(context) {}

MappedControl::~MappedControl() {
  if (input_ && physical_ != nullptr) physical_->removeEventSink(this);
  watch(nullptr);
  if (remap_ != nullptr) remap_->removeEventSink(this);
}

void MappedControl::attachPhysical(zelk::Attributes& attributes) {
  zelk::Attribute& value = attributes.getAt(0);
  initial_.type = value.getType();
  switch (initial_.type) {
    case zelk::kTypeLong:
      initial_.longValue = value.getValueAsLong();
      break;
    case zelk::kTypeDouble:
      initial_.doubleValue = value.getValueAsDouble();
      break;
    case zelk::kTypeString:
      initial_.stringValue = value.getValueAsString();
      break;
    default:
      break;
  }
  physical_ = &value;
  if (input_) physical_->addEventSink(this);
  assignedStrip_ = attributes.lookup("AssignedVirtualStrip");
  assignedEffect_ = attributes.lookup("AssignedVirtualEffect");
}

void MappedControl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::runGuarded(L"ControlMappingClient", L"a control change was not passed on",
                   [&] { changed(attribute, context.getType() == zelk::kTypeLong ? context.getValueAsLong() : -1); });
}

void MappedControl::changed(zelk::Attribute& attribute, std::int32_t index) {
  if (&attribute == physical_ && input_) {
    if (target_ == nullptr) return;
    if (arbiter_ != nullptr) {
      arbiter_->entry(*target_).physicalChanged(*physical_, bayIndex_, stripIndex_);
      if (remapTarget_ != nullptr) arbiter_->entry(*remapTarget_).physicalChanged(*physical_, bayIndex_, stripIndex_);
    } else {
      writeInto(*target_);
      if (remapTarget_ != nullptr) writeInto(*remapTarget_);
    }
  } else if (&attribute == target_ && !input_) {
    showTarget(index);
  } else if (&attribute == remap_) {
    remapChanged();
  }
}

void MappedControl::writeInto(zelk::Attribute& target) {
  if (target.getType() == zelk::kTypeLongArray)
    setBayValue(target, bayIndex_, physical_->getValueAsLong());
  else
    target.assign(*physical_);
}

void MappedControl::showTarget(std::int32_t index) {
  if (target_->getType() != zelk::kTypeLongArray) {
    physical_->assign(*target_);
  } else if (index == bayIndex_) {
    physical_->setValue(bayValue(*target_, bayIndex_));
  }
}

void MappedControl::remapChanged() {
  if (remapTarget_ != nullptr && arbiter_ != nullptr) arbiter_->entry(*remapTarget_).detachPhysical(*physical_);
  remapTarget_ = nullptr;
  const std::wstring& name = remap_->getValueAsString();
  if (name.empty() || remapControls_ == nullptr) return;
  remapTarget_ = &remapControls_->find(plat::toUtf8(name)).getAttributes().find("Value");
  if (arbiter_ != nullptr) arbiter_->entry(*remapTarget_).attachPhysical(*physical_, bayIndex_);
}

void MappedControl::setTarget(zelk::Attribute* target) {
  if (target == target_) return;
  if (remap_ != nullptr) {
    remap_->removeEventSink(this);
    remap_ = nullptr;
  }
  if (arbiter_ != nullptr) {
    if (target_ != nullptr) arbiter_->entry(*target_).detachPhysical(*physical_);
    target_ = nullptr;
    if (remapTarget_ != nullptr) arbiter_->entry(*remapTarget_).detachPhysical(*physical_);
  }
  remapTarget_ = nullptr;
  if (!input_) watch(nullptr);
  target_ = target;
  if (target_ != nullptr && arbiter_ != nullptr) arbiter_->entry(*target_).attachPhysical(*physical_, bayIndex_);
}

void MappedControl::setTargetWithRemap(zelk::Attribute* value, zelk::Attribute* remap) {
  setTarget(value);
  if (remap == nullptr || remap == remap_) return;
  if (remap_ != nullptr) remap_->removeEventSink(this);
  remap_ = remap;
  remap_->addEventSink(this);
  remapChanged();
}

void MappedControl::watch(zelk::Attribute* target) {
  if (watched_ == target) return;
  if (watched_ != nullptr) watched_->removeEventSink(this);
  watched_ = target;
  if (watched_ != nullptr) watched_->addEventSink(this);
}

void MappedControl::restoreInitialValue() {
  switch (initial_.type) {
    case zelk::kTypeLong:
      physical_->setValue(initial_.longValue);
      break;
    case zelk::kTypeDouble:
      physical_->setValue(initial_.doubleValue);
      break;
    case zelk::kTypeString:
      physical_->setValue(initial_.stringValue);
      break;
    default:
      break;
  }
}

void MappedControl::resetToInitial() {
  clearTarget();
  restoreInitialValue();
}

zelk::GenericItem* MappedControl::assigned(const zelk::Attribute* attribute) const {
  return attribute != nullptr ? attribute->getValueAsItemReference().getItem() : nullptr;
}

std::wstring MappedControl::destinationOf(const zelk::Attributes& mapping, const MappingMode& mode) const {
  if (const zelk::Attribute* fixed = mapping.lookup("SourceDestination")) return fixed->getValueAsString();
  std::wstring destination = mode.sourceDestination();
  if (const zelk::Attribute* postfix = mapping.lookup("SourceDestinationPostfix"))
    destination += postfix->getValueAsString();
  return destination;
}

void MappedControl::applyForBay(zelk::GenericItem& bay, controlmapping::Mappings& mappings, const MappingMode& mode) {
  controlmapping::Mapping& mapping = mappings.find(mode.mappingKey(stripIndex_));
  if (!resolveInAssigned(mapping, std::wstring())) resolveIn(bay, mapping, std::wstring());
}

void MappedControl::applyForStrip(zelk::GenericItem& strip, controlmapping::Mappings& mappings,
                                  const MappingMode& mode) {
  controlmapping::Mapping& mapping = mappings.find(mode.mappingKey(stripIndex_));
  const std::wstring destination = destinationOf(mapping.getAttributes(), mode);
  if (!resolveInAssigned(mapping, destination)) resolveIn(strip, mapping, destination);
}

void MappedControl::applyForEffect(zelk::GenericItem& effect, controlmapping::Mappings& mappings,
                                   const MappingMode& mode) {
  controlmapping::Mapping& mapping = mappings.find(mode.mappingKey(stripIndex_));
  resolveMapping(effect.getCollection(kind_), mapping, destinationOf(mapping.getAttributes(), mode));
}

void MappedControl::applyWithoutDefault(controlmapping::Mappings& mappings, const MappingMode& mode) {
  controlmapping::Mapping& mapping = mappings.find(mode.mappingKey(stripIndex_));
  if (!resolveInAssigned(mapping, destinationOf(mapping.getAttributes(), mode)) &&
      mapping.getAttributes().contains("To"))
    resetToInitial();
}

bool MappedControl::resolveInAssigned(controlmapping::Mapping& mapping, const std::wstring& destination) {
  if (zelk::GenericItem* strip = assigned(assignedStrip_)) {
    resolveIn(*strip, mapping, destination);
  } else if (zelk::GenericItem* effect = assigned(assignedEffect_)) {
    resolveMapping(effect->getCollection(kind_), mapping, destination);
  } else {
    return false;
  }
  return true;
}

void MappedControl::resolveIn(zelk::GenericItem& container, controlmapping::Mapping& mapping,
                              const std::wstring& destination) {
  if (const zelk::Attribute* effectAttribute = mapping.getAttributes().lookup("VirtualEffectAttribute")) {
    const std::wstring& effectName =
        container.getAttributes().find(plat::toUtf8(effectAttribute->getValueAsString())).getValueAsString();
    if (effectName.empty()) {
      clearTarget();
      return;
    }
    resolveMapping(context_.effect(plat::toUtf8(effectName)).getCollection(kind_), mapping, destination);
    return;
  }
  resolveMapping(container.getCollection(kind_), mapping, destination);
}

void MappedControl::resolveMapping(zelk::GenericCollection& controls, controlmapping::Mapping& mapping,
                                   const std::wstring& destination) {
  const zelk::Attributes& entry = mapping.getAttributes();
  const zelk::Attribute* to = entry.lookup("To");
  const std::string name = to != nullptr ? plat::toUtf8(to->getValueAsString()) : std::string();
  if (!input_) {
    const zelk::Attribute* reset = entry.lookup("ResetToDefaultValue");
    watch(nullptr);
    if (reset == nullptr || reset->getValueAsLong() == 1) restoreInitialValue();
  }
  if (!name.empty()) {
    zelk::Attributes& control = controls.find(name).getAttributes();
    if (zelk::Attribute* remap = control.lookup("RemapTo")) {
      remapControls_ = &controls;
      setTargetWithRemap(&control.find("Value"), remap);
    } else {
      setTarget(&control.getAt(0));
    }
    if (!destination.empty()) {
      writeDestination(control, "Source", destination);
      writeDestination(control, "Destination", destination);
    }
  } else if (to != nullptr) {
    clearTarget();
  }
  if (!input_ && target_ != nullptr) {
    watch(target_);
    showTarget(bayIndex_);
  }
}

void MappedControl::writeDestination(zelk::Attributes& control, const char* name, const std::wstring& destination) {
  zelk::Attribute* attribute = control.lookup(name);
  if (attribute == nullptr) return;
  if (attribute->getType() == zelk::kTypeStringArray)
    attribute->setValueAt(static_cast<std::size_t>(bayIndex_), destination);
  else
    attribute->setValue(destination);
}

}  // namespace controlmappingclient
