/*
 * Runs the root of the GPIO tree: init reads pins and definitions and then listens to the two
 * dynamic collections, and shutdown undoes the listening and drops the definitions. Between the
 * two, cards and virtual GPIOs are built from the definitions, given their port names and handed
 * to their collection. Removal works by name alone, so adding and removing share cardName and
 * virtualName, which need the definitions still loaded.
 */
#include "GPIOImpl.h"

#include "platform/text.h"
#include "xml/ZelkXml.h"
#include "zelk/Plugins.h"

namespace gpio {

GPIOImpl::~GPIOImpl() { shutdown(); }

bool GPIOImpl::init(zelk::Plugins& host) {
  xml::Xml* xml = xml::findXml(host);
  if (xml == nullptr) {
    traceGPIO(L"the plug-in \"Xml\" is needed: nothing is read");
    return false;
  }
  try {
    const std::wstring main = host.getValue(L"MainDirectory");
    assignables_.read(*xml, main + L"\\system\\tables\\tables.xml");
    // Filled completely before it is handed over: if one file fails, the root has no definitions
    // at all and the add methods give null.
    auto definitions = std::make_unique<GPIODefinitions>();
    definitions->readFolder(*xml, main + L"\\system\\gpio\\");
    useDefinitions(std::move(definitions), &host);
  } catch (...) {
    traceGPIO(L"cannot start: " + currentGPIOFailureText());
    return false;
  }
  // Registered after the steps whose exceptions are caught above, so a failed init leaves no sink
  // behind. The casts choose which of the two sink bases is passed; shutdown passes the same ones.
  virtuals_.addEventSink(static_cast<zelk::DynamicCollectionEventSink<GPIOVirtual>*>(this));
  cards_.addEventSink(static_cast<zelk::DynamicCollectionEventSink<GPIOCard>*>(this));
  listening_ = true;
  return true;
}

// A null host is allowed: cards can still be built, while addVirtual gives null because it has
// nothing to search. The host is not owned and must outlive its use here.
void GPIOImpl::useDefinitions(std::unique_ptr<GPIODefinitions> definitions, zelk::Plugins* host) {
  definitions_ = std::move(definitions);
  host_ = host;
}

// May run twice, as the destructor calls it again: the flag guards the sinks, and resetting an
// empty pointer does nothing. Cards and virtual GPIOs are not removed here.
void GPIOImpl::shutdown() {
  if (listening_) {
    virtuals_.removeEventSink(static_cast<zelk::DynamicCollectionEventSink<GPIOVirtual>*>(this));
    cards_.removeEventSink(static_cast<zelk::DynamicCollectionEventSink<GPIOCard>*>(this));
  }
  listening_ = false;
  definitions_.reset();
}

std::string GPIOImpl::cardName(const std::string& type, std::int32_t unit, std::int32_t slot) const {
  std::string name = definitions_ ? definitions_->cards.typeLabel(type) : std::string();
  name += unit == 0 ? ":LOC:" : ":R" + paddedNumber(static_cast<std::uint32_t>(unit)) + ":";
  // Slots count from 0 as letters, so slot 3 of unit 2 with the label "GPIO" gives "GPIO:R02:D".
  // Slot 12 would be "M" but gets "1" in the console and nothing in a remote unit.
  if (slot != 12) {
    name += static_cast<char>('A' + slot);
  } else if (unit == 0) {
    name += "1";
  }
  return name;
}

std::string GPIOImpl::virtualName(const std::string& type) const {
  return (definitions_ ? definitions_->virtuals.typeLabel(type) : std::string()) + ":" + type;
}

GPIOVirtual* GPIOImpl::addVirtual(const std::string& type) {
  const GPIOVirtualDefinition* definition = definitions_ ? definitions_->virtuals.find(type) : nullptr;
  if (definition == nullptr || host_ == nullptr) {
    traceGPIO(L"no virtual GPIO of the type '" + plat::widenBytes(type) + L"' is defined: none added");
    return nullptr;
  }
  auto made = std::make_unique<GPIOVirtualConcrete>(*host_, *definition, definitions_->ports, virtualName(type));
  // Ports are named before the add, so the sinks see a finished item. If building throws, the
  // collection is untouched.
  made->nameVirtualPorts(type);
  GPIOVirtual* added = made.release();
  virtuals_.add(added);
  return added;
}

void GPIOImpl::removeVirtual(const std::string& type) { virtuals_.remove(virtualName(type)); }

GPIOCard* GPIOImpl::addCard(const std::string& type, std::int32_t unit, std::int32_t slot, std::int32_t inputs,
                            std::int32_t outputs) {
  const GPIOCardDefinition* definition = definitions_ ? definitions_->cards.find(type) : nullptr;
  if (definition == nullptr) {
    traceGPIO(L"no GPIO card of the type '" + plat::widenBytes(type) + L"' is defined: none added");
    return nullptr;
  }
  const std::string name = cardName(type, unit, slot);
  GPIOCard* card = nullptr;
  // The unit picks the class; both are built from the same arguments and differ here in how they
  // name their ports, for which the remote card also needs the unit.
  if (unit == 0) {
    auto local = std::make_unique<GPIOLocalCard>(*definition, definitions_->ports, name, inputs, outputs);
    local->nameLocalPorts(slot);
    card = local.release();
  } else {
    auto remote = std::make_unique<GPIORemoteCard>(*definition, definitions_->ports, name, inputs, outputs);
    remote->nameRemotePorts(unit, slot);
    card = remote.release();
  }
  cards_.add(card);
  return card;
}

void GPIOImpl::removeCard(const std::string& type, std::int32_t unit, std::int32_t slot) {
  // The name holds the type's label, not the type, so types sharing a label also share names at
  // the same unit and slot.
  cards_.remove(cardName(type, unit, slot));
}

const zelk::GenericCollection& GPIOImpl::getCollection(std::size_t index) const {
  if (index != 0)
    zelk::detail::throwInvalidIndex();
  return assignables_;
}

zelk::GenericCollection& GPIOImpl::getCollection(std::size_t index) {
  if (index != 0)
    zelk::detail::throwInvalidIndex();
  return assignables_;
}

const zelk::GenericDynamicCollection& GPIOImpl::getDynamicCollection(std::size_t index) const {
  if (index > 1)
    zelk::detail::throwInvalidIndex();
  // The cast gives both branches one common base type, which the conditional operator needs. Index
  // 0 is "Virtuals", 1 is "Cards".
  return index == 0 ? static_cast<const zelk::GenericDynamicCollection&>(virtuals_) : cards_;
}

zelk::GenericDynamicCollection& GPIOImpl::getDynamicCollection(std::size_t index) {
  if (index > 1)
    zelk::detail::throwInvalidIndex();
  return index == 0 ? static_cast<zelk::GenericDynamicCollection&>(virtuals_) : cards_;
}

void GPIOImpl::searchCollections(zelk::ConstSearch& search) const {
  // Each collection is searched under its own name, pins first; the overload below keeps the same
  // order.
  assignables_.searchCollection(assignables_.getName(), search);
  virtuals_.search(virtuals_.name(), search);
  cards_.search(cards_.name(), search);
}

void GPIOImpl::searchCollections(zelk::Search& search) {
  assignables_.searchCollection(assignables_.getName(), search);
  virtuals_.search(virtuals_.name(), search);
  cards_.search(cards_.name(), search);
}

}  // namespace gpio
