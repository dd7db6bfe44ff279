#include "guimodel/Control.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "GuiTrace.h"
#include "guimessage/Messages.h"
#include "guimodel/AttributeResolver.h"
#include "guimodel/Bays.h"
#include "util/StringUtility.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"
#include "zelk/ItemReference.h"
#include "zelk/NumberText.h"
#include "zelk/PathPlaceholders.h"

namespace guimodel {

namespace {

// The attribute an attribute reference names (it refers to the attribute
// itself); null for the null reference.
zelk::Attribute* referencedAttribute(const zelk::ItemReference& reference) {
  zelk::AttributeReference attribute;
  static_cast<zelk::ItemReference&>(attribute) = reference;
  return attribute.getAttribute();
}

// A decimal number of a strip text, bay type index text or channel name.
std::int64_t readDecimal(const std::string& text) { return util::StringUtility::toLong(wideText(text)); }

// The element of a reference table at the index; null when the index is
// outside the table or the element is the null reference.
zelk::Attribute* element(const zelk::Attribute& table, std::int64_t index) {
  const zelk::ItemReferenceArray& references = table.getValueAsItemReferenceArray();
  if (index < 0 || index >= static_cast<std::int64_t>(references.size())) return nullptr;
  return referencedAttribute(references[static_cast<std::size_t>(index)]);
}

// The strings of the placed control's "Variables"; null when it has none.
const zelk::StringArray* variablesOf(const graphicalui::Control& control) {
  const zelk::Attribute* variables = control.getAttributes().lookup("Variables");
  return variables != nullptr ? &variables->getValueAsStringArray() : nullptr;
}

std::string substituteVariables(const std::string& text, const graphicalui::Control& control) {
  const zelk::StringArray* variables = variablesOf(control);
  if (variables == nullptr) return text;
  std::string substituted = text;
  guicontrols::substituteVariables(substituted, *variables);
  return substituted;
}

}  // namespace

const zelk::GenericCollection* findProperties(const zelk::GenericItem& controlType) {
  for (std::size_t index = 0; index < controlType.getCollectionCount(); ++index) {
    const zelk::GenericCollection& collection = controlType.getCollection(index);
    if (collection.getName() == "Properties") return &collection;
  }
  return nullptr;
}

Control::Control(graphicalui::Control& control, guicontrols::ControlType& type, BayContext& context,
                 const BindingServices& services)
    : reference_(control.getReference()), control_(control), type_(type), context_(context), services_(services) {}

Control::~Control() {
  pending_.clear();
  bindings_.clear();
  for (zelk::Attribute* attribute : typeAttributes_)
    attribute->removeEventSink(this);
}

void Control::bindProperties() { bindAll(nullptr, std::string()); }

void Control::bindProperties(const zelk::GenericItem& channel, const std::string& strip) { bindAll(&channel, strip); }

void Control::bindProperties(const std::string& strip) { bindAll(nullptr, strip); }

void Control::subscribeTypeAttributes() {
  zelk::Attributes& attributes = type_.getAttributes();
  for (std::size_t index = 0; index < attributes.getCount(); ++index) {
    zelk::Attribute& attribute = attributes.getAt(index);
    attribute.addEventSink(this);
    typeAttributes_.push_back(&attribute);
  }
}

void Control::bindAll(const zelk::GenericItem* channel, const std::string& strip) {
  subscribeTypeAttributes();
  const zelk::GenericCollection* properties = findProperties(type_);
  if (properties == nullptr) return;
  for (std::size_t index = 0; index < properties->getCount(); ++index)
    bindProperty(properties->getAt(index), channel, strip);
}

void Control::bindProperty(const zelk::GenericItem& item, const zelk::GenericItem* channel, const std::string& strip) {
  const zelk::Attributes& property = item.getAttributes();
  const auto id = static_cast<std::int16_t>(property.find("Id").getValueAsLong());

  if (const zelk::Attribute* reference = property.lookup("AttributeReference")) {
    zelk::Attribute* attribute = referencedAttribute(reference->getValueAsItemReference());
    if (attribute == nullptr) throw InvalidItemReferenceExceptionImpl();
    bindReference(property, id, *attribute);
    return;
  }

  using Source = Slot::Source;
  static constexpr std::pair<const char*, Source> kTables[] = {
      {"AttributeReferencesPerChannel", Source::perChannel},
      {"AttributeReferencesPerScreensBayStrip", Source::perScreensBayStrip},
      {"AttributeReferencesPerScreensBay", Source::perScreensBay},
      {"AttributeReferencesPerPhysicalDeskBayStrip", Source::perPhysicalDeskBayStrip},
      {"AttributeReferencesPerPhysicalDeskBay", Source::perPhysicalDeskBay},
      {"AttributeReferencesPerGEQ", Source::perGeq}};
  Slot slot;
  slot.id = id;
  slot.property = &property;
  for (const auto& [name, source] : kTables) {
    if (const zelk::Attribute* table = property.lookup(name)) {
      slot.source = source;
      slot.table = table;
      break;
    }
  }
  if (slot.table == nullptr) {
    if (property.contains("Constant")) {
      constantProperties_.emplace_back(&property, id);
      addConstant(property, id, channel, strip);
      return;
    }
    if (!property.contains("AttributePath")) return;
    slot.path = substituteVariables(narrowText(property.find("AttributePath").getValueAsString()), control_);
  }
  slots_.push_back(std::move(slot));
  bindSlot(slots_.back(), channel, strip);
}

const std::optional<Conversion>& Control::conversionOf(Slot& slot) {
  if (!slot.conversionRead) {
    slot.conversion = readConversion(*slot.property, tables());
    slot.conversionRead = true;
  }
  return slot.conversion;
}

zelk::Attribute* Control::target(Slot& slot, const zelk::GenericItem* channel, const std::string& strip,
                                 zelk::Attribute*& parameter) {
  using Source = Slot::Source;
  parameter = nullptr;
  if (slot.source == Source::path) {
    zelk::Attribute* attribute = resolve(slot.path, channel, strip);
    const std::optional<Conversion>& conversion = conversionOf(slot);
    if (!conversion) return nullptr;
    if (!conversion->parameterPath.empty()) parameter = resolve(conversion->parameterPath, channel, strip);
    return attribute;
  }
  const std::int64_t stripMax = static_cast<std::int64_t>(stripMaximum());
  // The fader bay's number for the per-physical-desk-bay tables; 0 for any
  // other bay.
  const auto faderIndex = [&]() -> std::int64_t {
    return context_.bayType().starts_with("Dazedazo") ? readDecimal(context_.bayTypeIndexText()) : 0;
  };
  const zelk::Attribute& table = *slot.table;
  zelk::Attribute* chosen = nullptr;
  switch (slot.source) {
    case Source::perChannel:
      if (channel != nullptr)
        chosen = element(table, static_cast<std::int64_t>(channels().indexOf(channel->getName())));
      break;
    case Source::perScreensBayStrip:
      chosen = element(table, context_.bayNumber() * stripMax + readDecimal(strip) - 1);
      break;
    case Source::perScreensBay:
      chosen = element(table, context_.bayNumber());
      break;
    case Source::perPhysicalDeskBayStrip:
      chosen = element(table, faderIndex() * stripMax + readDecimal(strip) - 1);
      break;
    case Source::perPhysicalDeskBay:
      chosen = element(table, faderIndex());
      break;
    case Source::perGeq:
      if (channel != nullptr) {
        const std::string& name = channel->getName();
        chosen = element(table, readDecimal(name.substr(0, name.find(" Bus"))) - 1);
      }
      break;
    case Source::path:
      break;
  }
  if (chosen == nullptr || !conversionOf(slot)) return nullptr;
  return chosen;
}

void Control::bindSlot(Slot& slot, const zelk::GenericItem* channel, const std::string& strip) {
  zelk::Attribute* parameter = nullptr;
  zelk::Attribute* attribute = target(slot, channel, strip, parameter);
  if (attribute == nullptr) {
    if (slot.binding != nullptr) dropBinding(*slot.binding);
    slot.binding = nullptr;
    return;
  }
  if (slot.binding == nullptr) {
    bindings_.push_back(std::make_unique<Attribute>(*this, slot.id, *attribute, *slot.conversion, parameter));
    slot.binding = bindings_.back().get();
  } else if (&slot.binding->attribute() != attribute || slot.binding->parameter() != parameter) {
    slot.binding->repoint(*attribute, parameter);
  } else {
    return;
  }
  attributeChanged(*slot.binding);
}

void Control::dropBinding(Attribute& binding) {
  const auto pending = std::lower_bound(pending_.begin(), pending_.end(), &binding, std::less<>());
  if (pending != pending_.end() && *pending == &binding) pending_.erase(pending);
  const auto owned = std::find_if(bindings_.begin(), bindings_.end(),
                                  [&](const std::unique_ptr<Attribute>& each) { return each.get() == &binding; });
  if (owned != bindings_.end()) bindings_.erase(owned);
}

void Control::rebind(const zelk::GenericItem* channel, const std::string& strip) {
  for (Slot& slot : slots_)
    bindSlot(slot, channel, strip);
  std::vector<Constant> before = std::move(constants_);
  constants_.clear();
  for (const auto& [property, id] : constantProperties_)
    addConstant(*property, id, channel, strip);
  if (window_ == 0) return;
  // The same properties give the same constants in the same order; only
  // those that read the channel or the strip can differ.
  for (std::size_t index = 0; index < constants_.size(); ++index) {
    const Constant& now = constants_[index];
    if (index < before.size() && before[index].number == now.number && before[index].text == now.text) continue;
    sendConstant(now);
  }
}

const ChannelIndex& Control::channels() const {
  if (services_.channels == nullptr) zelk::detail::throwNotFound("Mixer");
  return *services_.channels;
}

tables::Tables& Control::tables() const {
  if (services_.tables == nullptr) zelk::detail::throwNotFound("Tables");
  return *services_.tables;
}

void Control::bindReference(const zelk::Attributes& property, std::int16_t id, zelk::Attribute& attribute) {
  const std::optional<Conversion> conversion = readConversion(property, tables());
  if (!conversion) return;
  bindings_.push_back(std::make_unique<Attribute>(*this, id, attribute, *conversion, nullptr));
  attributeChanged(*bindings_.back());
}

zelk::Attribute* Control::resolve(const std::string& path, const zelk::GenericItem* channel,
                                  const std::string& strip) const {
  if (services_.resolver == nullptr) return nullptr;
  AttributeResolver& resolver = *services_.resolver;
  if (channel == nullptr) {
    return resolver.resolve(path, context_.bayText(), context_.bayName(), context_.selectedItemText(),
                            context_.effectText());
  }
  return resolver.resolveForChannel(path, channel->getName(), strip, context_.bayText(), context_.bayName(),
                                    context_.effectText());
}

void Control::addConstant(const zelk::Attributes& property, std::int16_t id, const zelk::GenericItem* channel,
                          const std::string& strip) {
  zelk::Attribute& constant = const_cast<zelk::Attribute&>(property.find("Constant"));
  if (constant.getType() != zelk::kTypeString) {
    constants_.push_back(Constant{id, &constant, std::wstring(), 0});
    return;
  }
  const std::wstring& text = constant.getValueAsString();
  if (text == L"%stripindex%") {
    // The channel's number: its name read as a decimal number; -1 without a
    // channel, or when the name does not begin with a number.
    std::int32_t number = -1;
    if (channel != nullptr) number = zelk::detail::readLeadingLong(wideText(channel->getName())).value_or(-1);
    constants_.push_back(Constant{id, nullptr, std::wstring(), number});
    return;
  }
  std::string narrow = narrowText(text);
  if (channel != nullptr) {
    zelk::replacePlaceholder(narrow, channel->getName(), zelk::kPlaceholderChannel);
    zelk::replacePlaceholder(narrow, strip, zelk::kPlaceholderStrip);
  }
  zelk::replacePlaceholder(narrow, context_.bayText(), zelk::kPlaceholderBay);
  constants_.push_back(Constant{id, &constant, wideText(substituteVariables(narrow, control_)), 0});
}

void Control::setWindow(plat::Hwnd window) {
  window_ = window;
  if (window_ == 0) return;
  sendConstants();
  for (zelk::Attribute* attribute : typeAttributes_)
    sendControlAttribute(window_, reference_, *attribute);
  flush();
}

void Control::sendConstants() {
  for (const Constant& constant : constants_)
    sendConstant(constant);
}

void Control::sendConstant(const Constant& constant) {
  using guimessage::UpdateTypeAttributeMessage;
  if (constant.attribute == nullptr) {
    guimessage::postOrQueue(
        std::make_unique<UpdateTypeAttributeMessage<std::int32_t>>(window_, constant.id, reference_, constant.number));
  } else if (constant.attribute->getType() == zelk::kTypeString) {
    // The text made when binding, not the attribute's value.
    guimessage::postOrQueue(
        std::make_unique<UpdateTypeAttributeMessage<std::wstring>>(window_, constant.id, reference_, constant.text));
  } else {
    sendAttributeValue(window_, reference_, constant.id, *constant.attribute);
  }
}

void Control::flush() {
  if (window_ == 0 || pending_.empty()) return;
  auto longs = std::make_unique<guimessage::BulkUpdateTypeAttributeMessage<std::int32_t>>(window_, reference_);
  auto doubles = std::make_unique<guimessage::BulkUpdateTypeAttributeMessage<double>>(window_, reference_);
  // A binding whose send fails (its attribute of a type its conversion
  // cannot read) stops this flush: it and those before it leave the set, the
  // values collected so far still go, and the rest wait for the next.
  const auto postBulks = [&] {
    if (!longs->empty()) guimessage::postOrQueue(std::move(longs));
    if (!doubles->empty()) guimessage::postOrQueue(std::move(doubles));
  };
  std::size_t sent = 0;
  try {
    while (sent < pending_.size())
      pending_[sent++]->send(window_, reference_, *longs, *doubles);
  } catch (...) {
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(sent));
    postBulks();
    if (!pending_.empty()) guimessage::refreshAgain();
    throw;
  }
  pending_.clear();
  postBulks();
}

void Control::markAllPending() {
  for (const std::unique_ptr<Attribute>& binding : bindings_)
    attributeChanged(*binding);
}

void Control::attributeChanged(Attribute& binding) {
  const auto at = std::lower_bound(pending_.begin(), pending_.end(), &binding, std::less<>());
  if (at != pending_.end() && *at == &binding) return;
  // The first change since the last flush wakes the refresh.
  if (pending_.empty()) guimessage::changeWaiting();
  pending_.insert(at, &binding);
}

void Control::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Gui", L"a control type's attribute was not sent",
                   [&] { sendControlAttribute(window_, reference_, attribute); });
}

}  // namespace guimodel
