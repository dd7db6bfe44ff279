#include "DynamicLinks.h"

#include <algorithm>

#include "Definitions.h"
#include "channelgrouping/ChannelGrouping.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "zelk/Exception.h"
#include "zelk/PathPlaceholders.h"
#include "zelk/Plugins.h"

namespace maplogic {

namespace dynamiclink {

bool startsAndEndsWithPercent(const std::string& name) {
  return name.size() >= 2 && name.front() == '%' && name.back() == '%';
}

std::int32_t clampIndex(std::int32_t index, const tables::Table& table) {
  return std::min(std::max(index, table.getMinIndex()), table.getMaxIndex());
}

}  // namespace dynamiclink

// --- owner ---------------------------------------------------------------

const std::string& DynamicOwner::name() const { return channel != nullptr ? channel->getName() : effect->getName(); }

zelk::Attributes& DynamicOwner::attributes() const {
  return channel != nullptr ? channel->getAttributes() : effect->getAttributes();
}

mixer::Function& DynamicOwner::function(const std::string& name) const {
  return channel != nullptr ? channel->functions().find(name) : effect->functions().find(name);
}

std::string DynamicOwner::type() const { return plat::toUtf8(attributes().find("Type").getValueAsString()); }

// --- base ----------------------------------------------------------------

DynamicAttributeLink::DynamicAttributeLink(ControlKind kind, zelk::Attribute& value, zelk::Attribute& names,
                                           DynamicOwner owner, const Services& services, bool listensToValue)
    : kind_(kind), owner_(owner), services_(services), value_(value), names_(names), listensToValue_(listensToValue) {
  const std::size_t count = value.getType() == zelk::kTypeLongArray ? value.getValueAsLongArray().size() : 0;
  targets_.assign(count, nullptr);
  validity_.assign(count, nullptr);
  functions_.assign(count, std::string());
  parameters_.assign(count, std::string());
  attributes_.assign(count, std::string());
  names_.addEventSink(this);
  if (listensToValue_) value_.addEventSink(this);
}

DynamicAttributeLink::~DynamicAttributeLink() {
  names_.removeEventSink(this);
  if (listensToValue_) value_.removeEventSink(this);
  for (zelk::Attribute* valid : validity_) {
    if (valid != nullptr) valid->removeEventSink(this);
  }
}

void DynamicAttributeLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  try {
    dispatch(attribute, context.getType() == zelk::kTypeLong ? context.getValueAsLong() : -1);
  } catch (...) {
    plat::debugOutput(L"MapLogic: a change of \"" + plat::fromUtf8(attribute.getName()) +
                      L"\" of a dynamic control was not passed on: " + describeCurrentError() + L"\n");
  }
}

void DynamicAttributeLink::dispatch(zelk::Attribute& attribute, std::int32_t index) {
  const std::size_t count = targets_.size();
  if (index >= 0 && static_cast<std::size_t>(index) >= count) return;
  if (&attribute == &value_) {
    const zelk::LongArray& values = value_.getValueAsLongArray();
    if (index < 0) {
      for (std::size_t i = 0; i < count && i < values.size(); ++i) {
        if (targets_[i] != nullptr) valueChanged(i, values[i]);
      }
    } else {
      const auto i = static_cast<std::size_t>(index);
      if (i < values.size() && targets_[i] != nullptr && valid(i)) valueChanged(i, values[i]);
    }
    return;
  }
  if (&attribute == &names_) {
    if (index < 0) {
      // Copied: a retarget may write names of its own.
      const zelk::StringArray names = names_.getValueAsStringArray();
      for (std::size_t i = 0; i < count && i < names.size(); ++i)
        retarget(i, plat::toUtf8(names[i]));
    } else {
      const zelk::StringArray& names = names_.getValueAsStringArray();
      const auto i = static_cast<std::size_t>(index);
      if (i < names.size()) retarget(i, plat::toUtf8(names[i]));
    }
    return;
  }
  const auto found = std::find(validity_.begin(), validity_.end(), &attribute);
  if (found == validity_.end()) return;
  const auto i = static_cast<std::size_t>(found - validity_.begin());
  if (attribute.getValueAsLong() != 0) {
    targetValid(i);
  } else {
    targetInvalid(i);
  }
}

const MapEntry* DynamicAttributeLink::retargetElement(std::size_t index, const std::string& name) {
  if (name.empty()) {
    targetInvalid(index);
    unbindElement(index);
    return nullptr;
  }
  if (dynamiclink::startsAndEndsWithPercent(name)) {
    unbindElement(index);
    bindPath(index, name);
    return nullptr;
  }
  try {
    const MapEntry* definition = findDefinition(kind_, name);
    if (definition == nullptr) return nullptr;  // the element keeps what it has
    if (!definition->attributePath.empty()) {
      unbindElement(index);
      bindPath(index, definition->attributePath);
      setTable(index, definition->table);
      setSensitivity(index, definition->ranges);
    } else if (definition->wildcard) {
      const std::string& pattern = definition->parameter;
      std::string parameter = name;
      if (!pattern.empty() && pattern.front() == '*') parameter = name.substr(0, name.find(' ')) + pattern.substr(1);
      bindElement(index, definition->linkType, definition->function, parameter, definition->attribute);
    } else {
      bindElement(index, definition->linkType, definition->function, definition->parameter, definition->attribute);
    }
    return definition;
  } catch (...) {
    abandonElement(index, name, describeCurrentError());
    return nullptr;
  }
}

void DynamicAttributeLink::bindElement(std::size_t index, const std::string& linkType, const std::string& function,
                                       const std::string& parameter, const std::string& attribute) {
  mixer::Parameter* parameterItem = nullptr;
  zelk::Attribute* bound = nullptr;
  if (function.empty()) {
    bound = &owner_.attributes().find(attribute);
  } else {
    mixer::Function& functionItem = owner_.function(function);
    if (parameter.empty()) {
      bound = &functionItem.getAttributes().find(attribute);
    } else {
      parameterItem = &functionItem.parameters().find(parameter);
      bound = &parameterItem->getAttributes().find(attribute);
    }
  }
  if (bound == targets_[index]) return;
  targets_[index] = bound;
  if (!function.empty()) {
    if (validity_[index] != nullptr) {
      validity_[index]->removeEventSink(this);
      validity_[index] = nullptr;
    }
    if (parameterItem != nullptr && linkType.find("Valid") != std::string::npos) {
      zelk::Attribute& valid = parameterItem->getAttributes().find("Valid");
      valid.addEventSink(this);
      validity_[index] = &valid;
    }
  }
  functions_[index] = function;
  parameters_[index] = parameter;
  attributes_[index] = attribute;
}

void DynamicAttributeLink::unbindElement(std::size_t index) {
  if (zelk::Attribute* target = targets_[index]) {
    targets_[index] = nullptr;
    releaseTarget(*target);
  }
  if (validity_[index] != nullptr) {
    validity_[index]->removeEventSink(this);
    validity_[index] = nullptr;
  }
  functions_[index].clear();
  parameters_[index].clear();
  attributes_[index].clear();
}

void DynamicAttributeLink::abandonElement(std::size_t index, const std::string& name, const std::wstring& why) {
  unbindElement(index);
  plat::debugOutput(L"MapLogic: element " + std::to_wstring(index) + L" of \"" + plat::fromUtf8(names_.getName()) +
                    L"\" on \"" + plat::fromUtf8(owner_.name()) + L"\" is unbound: \"" + plat::fromUtf8(name) +
                    L"\": " + why + L"\n");
}

const MapEntry* DynamicAttributeLink::findDefinition(ControlKind kind, const std::string& name) const {
  if (services_.definitions == nullptr) return nullptr;
  return services_.definitions->find(kind, owner_.type(), name);
}

const tables::Table* DynamicAttributeLink::lookupTable(const std::string& name) const {
  if (services_.tables == nullptr) return nullptr;
  try {
    return services_.tables->getTable(name);
  } catch (const zelk::NotFoundException&) {
    return nullptr;
  }
}

const tables::Table* DynamicAttributeLink::definitionTable(std::size_t index, const std::string& name,
                                                           const MapEntry& definition) {
  const tables::Table* table = lookupTable(definition.table);
  if (table == nullptr) abandonElement(index, name, L"no table '" + plat::fromUtf8(definition.table) + L"'");
  return table;
}

void DynamicAttributeLink::forwardToGroup(std::size_t index) {
  zelk::Attribute* target = targets_[index];
  if (target == nullptr) return;
  if (owner_.channel != nullptr && services_.channelGrouping != nullptr) {
    services_.channelGrouping->assignToLinked(*owner_.channel, *target, functions_[index], parameters_[index],
                                              attributes_[index]);
  } else if (owner_.effect != nullptr && services_.effectGrouping != nullptr) {
    services_.effectGrouping->assignToLinked(*owner_.effect, *target, functions_[index], parameters_[index],
                                             attributes_[index]);
  }
}

void DynamicAttributeLink::forwardDeltaToGroup(double delta, std::size_t index, const tables::Table& table) {
  if (owner_.channel != nullptr && services_.channelGrouping != nullptr) {
    services_.channelGrouping->changeLinkedBy(*owner_.channel, delta, table, functions_[index], parameters_[index],
                                              attributes_[index]);
  } else if (owner_.effect != nullptr && services_.effectGrouping != nullptr) {
    services_.effectGrouping->changeLinkedBy(*owner_.effect, delta, table, functions_[index], parameters_[index],
                                             attributes_[index]);
  }
}

void DynamicAttributeLink::setElement(std::size_t index, std::int32_t value) {
  if (index < value_.getValueAsLongArray().size()) value_.setValueAt(index, value);
}

// --- buttons and touches -------------------------------------------------

DynamicDirectLink::DynamicDirectLink(ControlKind kind, zelk::Attribute& value, zelk::Attribute& names,
                                     DynamicOwner owner, const Services& services)
    : DynamicAttributeLink(kind, value, names, owner, services, true), direct_(targets_.size(), 0) {}

void DynamicDirectLink::retarget(std::size_t index, const std::string& name) {
  direct_[index] = 0;
  resolveDefinition(index, name);
}

void DynamicDirectLink::resolveDefinition(std::size_t index, const std::string& name) {
  const MapEntry* definition = retargetElement(index, name);
  if (definition != nullptr && definition->linkType.find("Direct") != std::string::npos) direct_[index] = 1;
}

void DynamicDirectLink::bindPath(std::size_t index, const std::string& path) {
  std::string rest = path.size() >= 2 ? path.substr(1, path.size() - 2) : std::string();
  if (const std::size_t mark = rest.find("%DIRECT"); mark != std::string::npos) {
    rest.erase(mark);
    // The touch-screen definitions enclose the path in "%" before "%DIRECT%".
    if (!rest.empty() && rest.back() == '%') rest.pop_back();
    direct_[index] = 1;
  }
  targets_[index] = services().host != nullptr ? services().host->getAttribute(rest) : nullptr;
}

void DynamicDirectLink::valueChanged(std::size_t index, std::int32_t value) {
  if (direct_[index] != 0) {
    targets_[index]->setValue(value);
  } else {
    applyValue(index, value);
  }
}

void DynamicButtonLink::applyValue(std::size_t index, std::int32_t value) {
  if (value != 1 && value != -1) return;
  zelk::Attribute& target = *targets_[index];
  target.setValue(std::int32_t{target.getValueAsLong() == 0 ? 1 : 0}, zelk::Attribute::Value(kDirectContext));
  if (!attributes_[index].empty()) forwardToGroup(index);
}

void DynamicTouchLink::applyValue(std::size_t index, std::int32_t value) {
  targets_[index]->setValue(std::int32_t{value > 0 ? 1 : 0});
  forwardToGroup(index);
}

void DynamicTouchLink::releaseTarget(zelk::Attribute& target) {
  if (target.getType() == zelk::kTypeLong && target.getValueAsLong() == 1) target.setValue(std::int32_t{0});
}

// --- faders --------------------------------------------------------------

DynamicFaderLink::DynamicFaderLink(zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner,
                                   const Services& services)
    : DynamicAttributeLink(ControlKind::Fader, value, names, owner, services, true), tables_(targets_.size()) {}

void DynamicFaderLink::retarget(std::size_t index, const std::string& name) {
  const MapEntry* definition = retargetElement(index, name);
  tables_[index] = definition != nullptr ? definitionTable(index, name, *definition) : nullptr;
}

void DynamicFaderLink::valueChanged(std::size_t index, std::int32_t value) {
  const tables::Table* table = tables_[index];
  if (table == nullptr) return;
  zelk::Attribute& target = *targets_[index];
  const std::int32_t clamped = dynamiclink::clampIndex(value, *table);
  const double tableValue = table->getValueAsDouble(static_cast<std::uint32_t>(clamped));
  const double old = target.getValueAsDouble();
  const double change =
      table->isIncrementIndex() ? static_cast<double>(clamped - table->getIndex(old)) : tableValue - old;
  target.setValue(tableValue);
  if (change != 0) forwardDeltaToGroup(change, index, *table);
}

// --- knobs ---------------------------------------------------------------

DynamicKnobLink::DynamicKnobLink(zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner,
                                 const Services& services)
    : DynamicAttributeLink(ControlKind::Knob, value, names, owner, services, true),
      tables_(targets_.size()),
      ranges_(targets_.size(), std::vector<SensitivityRange>{SensitivityRange{}}),
      steps_(targets_.size()) {}

void DynamicKnobLink::retarget(std::size_t index, const std::string& name) {
  const MapEntry* definition = retargetElement(index, name);
  if (definition == nullptr) {
    tables_[index] = nullptr;
    return;
  }
  tables_[index] = definitionTable(index, name, *definition);
  if (tables_[index] != nullptr) ranges_[index] = definition->ranges;
}

void DynamicKnobLink::bindPath(std::size_t index, const std::string& path) {
  std::string resolved = path;
  zelk::replacePlaceholder(resolved, owner().name(),
                           owner().channel != nullptr ? zelk::kPlaceholderChannel : zelk::kPlaceholderEffect);
  zelk::Attribute* target = services().host != nullptr ? services().host->getAttribute(resolved) : nullptr;
  if (target == nullptr) return;
  targets_[index] = target;
  ranges_[index] = {SensitivityRange{0, 0, 1.0}};
}

void DynamicKnobLink::setTable(std::size_t index, const std::string& name) {
  if (const tables::Table* table = lookupTable(name)) tables_[index] = table;
}

void DynamicKnobLink::setSensitivity(std::size_t index, const std::vector<SensitivityRange>& ranges) {
  ranges_[index] = ranges;
}

void DynamicKnobLink::valueChanged(std::size_t index, std::int32_t ticks) {
  const tables::Table* table = tables_[index];
  if (table == nullptr) return;
  const double change = stepKnob(ticks, *targets_[index], *table, ranges_[index], steps_[index]);
  if (change == 0) return;
  if (table->isIncrementUpdate()) {
    forwardToGroup(index);
  } else {
    forwardDeltaToGroup(change, index, *table);
  }
}

// --- LEDs ----------------------------------------------------------------

DynamicOutputLink::~DynamicOutputLink() {
  for (zelk::Attribute* target : targets_) {
    if (target != nullptr) target->removeEventSink(this);
  }
}

void DynamicOutputLink::dispatch(zelk::Attribute& attribute, std::int32_t index) {
  bool shown = false;
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    if (targets_[i] != &attribute) continue;
    targetChanged(i, attribute);
    shown = true;
  }
  if (!shown) DynamicAttributeLink::dispatch(attribute, index);
}

void DynamicLedLink::retarget(std::size_t index, const std::string& name) {
  if (zelk::Attribute* old = targets_[index]) {
    old->removeEventSink(this);
    targets_[index] = nullptr;
    valueChanged(index, 0);
  }
  const MapEntry* definition = retargetElement(index, name);
  zelk::Attribute* target = targets_[index];
  if (definition == nullptr || target == nullptr) return;
  target->addEventSink(this);
  valueChanged(index, target->getValueAsLong());
}

void DynamicLedLink::valueChanged(std::size_t index, std::int32_t value) { setElement(index, value != 0 ? 1 : 0); }

void DynamicLedLink::targetValid(std::size_t index) {
  const zelk::Attribute* target = targets_[index];
  setElement(index, target != nullptr && target->getValueAsLong() != 0 ? 1 : 0);
}

// --- LED rings and motors ------------------------------------------------

DynamicShowLink::DynamicShowLink(ControlKind kind, zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner,
                                 const Services& services)
    : DynamicOutputLink(kind, value, names, owner, services, false), tables_(targets_.size()) {}

void DynamicShowLink::retarget(std::size_t index, const std::string& name) {
  if (zelk::Attribute* old = targets_[index]) {
    old->removeEventSink(this);
    targets_[index] = nullptr;
  }
  const MapEntry* definition = retargetElement(index, name);
  if (definition == nullptr) {
    tables_[index] = nullptr;
    return;
  }
  zelk::Attribute* target = targets_[index];
  if (target == nullptr) return;
  const tables::Table* table = definitionTable(index, name, *definition);
  if (table == nullptr) return;
  target->addEventSink(this);
  tables_[index] = table;
  targetValid(index);
}

void DynamicShowLink::targetValid(std::size_t index) {
  if (targets_[index] != nullptr && valid(index)) {
    show(index);
  } else {
    setElement(index, 0);
  }
}

void DynamicShowLink::show(std::size_t index) {
  const zelk::Attribute& target = *targets_[index];
  const tables::Table* table = tables_[index];
  if (table == nullptr) return;
  const std::int32_t tableIndex = target.getType() == zelk::kTypeDouble ? table->getIndex(target.getValueAsDouble())
                                                                        : table->getIndex(target.getValueAsLong());
  setElement(index, shown(*table, tableIndex));
}

std::int32_t DynamicLedRingLink::shown(const tables::Table& table, std::int32_t tableIndex) const {
  return table.getLedRingBitmap(static_cast<std::uint32_t>(tableIndex));
}

// --- fader halos ---------------------------------------------------------

DynamicFaderHaloLink::DynamicFaderHaloLink(zelk::Attribute& value, zelk::Attribute& names, DynamicOwner owner,
                                           const Services& services)
    : DynamicAttributeLink(ControlKind::FaderHalo, value, names, owner, services, false) {
  const zelk::StringArray current = names.getValueAsStringArray();
  for (std::size_t i = 0; i < elementCount() && i < current.size(); ++i)
    retarget(i, plat::toUtf8(current[i]));
}

void DynamicFaderHaloLink::retarget(std::size_t index, const std::string& name) {
  const MapEntry* definition = name.empty() ? nullptr : findDefinition(ControlKind::FaderHalo, name);
  setElement(index, definition != nullptr ? definition->value : 0);
}

// --- the map -------------------------------------------------------------

std::unique_ptr<DynamicAttributeLink> makeDynamicLink(ControlKind kind, zelk::Attribute& value, zelk::Attribute& names,
                                                      DynamicOwner owner, const Services& services) {
  switch (kind) {
    case ControlKind::Button:
      return std::make_unique<DynamicButtonLink>(value, names, owner, services);
    case ControlKind::Touch:
      return std::make_unique<DynamicTouchLink>(value, names, owner, services);
    case ControlKind::Fader:
      return std::make_unique<DynamicFaderLink>(value, names, owner, services);
    case ControlKind::Knob:
      return std::make_unique<DynamicKnobLink>(value, names, owner, services);
    case ControlKind::FaderHalo:
      return std::make_unique<DynamicFaderHaloLink>(value, names, owner, services);
    case ControlKind::Led:
      return std::make_unique<DynamicLedLink>(value, names, owner, services);
    case ControlKind::LedRing:
      return std::make_unique<DynamicLedRingLink>(value, names, owner, services);
    case ControlKind::Motor:
      return std::make_unique<DynamicMotorLink>(value, names, owner, services);
    default:
      return nullptr;  // displays have no dynamic link
  }
}

void DynamicLinkMapImpl::add(ControlKind kind, zelk::Attributes& control, DynamicOwner owner) {
  if (kind == ControlKind::Display) return;
  const bool shows = kind == ControlKind::Led || kind == ControlKind::LedRing || kind == ControlKind::Motor;
  zelk::Attribute& value = control.find("Value");
  zelk::Attribute& names = control.find(shows ? "Source" : "Destination");
  if (links_.contains(&value)) return;
  const auto bays = static_cast<std::size_t>(std::max(services_.bayCount, 0));
  if (value.getType() == zelk::kTypeLongArray) value.setValue(zelk::LongArray(bays, 0));
  if (names.getType() == zelk::kTypeStringArray && names.getValueAsStringArray().size() != bays)
    names.setValue(zelk::StringArray(bays));
  links_.emplace(&value, makeDynamicLink(kind, value, names, owner, services_));
}

void DynamicLinkMapImpl::addDynamicLink(ControlKind kind, zelk::Attributes& control, mixer::Channel& channel) {
  add(kind, control, DynamicOwner{&channel, nullptr});
}

void DynamicLinkMapImpl::addDynamicLink(ControlKind kind, zelk::Attributes& control, mixer::Effect& effect) {
  add(kind, control, DynamicOwner{nullptr, &effect});
}

}  // namespace maplogic
