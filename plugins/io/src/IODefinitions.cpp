/*
 * Turns the three definition files into prototypes and records, from which cards are later built
 * by copying. Control prototypes come first, port prototypes take copies of them, and card records
 * refer to ports by name only. Each registry is a map keyed by name or type, and an entry is
 * stored only once it is fully read, so a reading that breaks off leaves no half-built definition
 * behind.
 */
#include "IODefinitions.h"

#include <stdexcept>

#include "platform/text.h"
#include "xml/DefinitionFiles.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"

namespace io {

struct IODefinitionReading {
  // The name of the file a path ends in, for messages.
  static std::string fileName(const std::wstring& path) {
    // Either separator counts, so "defs\io/IOPorts.xml" gives "IOPorts.xml". A path without one is
    // returned whole.
    const std::size_t cut = path.find_last_of(L"\\/");
    return plat::toUtf8(cut == std::wstring::npos ? path : path.substr(cut + 1));
  }
};

// ---- controls

void IOControlDefinitions::read(xml::Xml& xml, const std::wstring& path, const std::wstring& rootName,
                                const std::wstring& itemName) {
  xml::readEachItem(xml, path, rootName, itemName, [&](const xml::Node& item) {
    const std::string name = xml::childText(item, "Name");
    auto prototype = std::make_unique<IOControlImpl>(name);
    xml::addTypedAttributes(item, prototype->getAttributes());
    prototypes_[name] = std::move(prototype);
  });
}

// type selects the prototype and name is what the copy is called: create("Long", "Port Type")
// gives a control "Port Type" with the attributes of the definition "Long".
std::unique_ptr<IOControlImpl> IOControlDefinitions::create(const std::string& type, const std::string& name) const {
  const auto found = prototypes_.find(type);
  if (found == prototypes_.end()) {
    traceIO(L"the control '" + plat::widenBytes(name) + L"' names the control definition '" + plat::widenBytes(type) +
            L"', which \"IOControls.xml\" lacks: left out");
    return nullptr;
  }
  return std::make_unique<IOControlImpl>(*found->second, name);
}

// ---- ports

void IOPortDefinitions::read(xml::Xml& xml, const std::wstring& path, const std::wstring& rootName,
                             const std::wstring& itemName) {
  xml::readEachItem(xml, path, rootName, itemName, [&](const xml::Node& item) {
    const std::string name = xml::childText(item, "Name");
    auto prototype = std::make_unique<IOPortImpl>(name, coreGain_);
    zelk::Attributes& attributes = prototype->getAttributes();
    attributes.add("TypeName", plat::widenBytes(xml::childText(item, "Type")));
    attributes.add("TypeLabel", plat::widenBytes(xml::childText(item, "TypeLabel")));
    const std::wstring direction = plat::widenBytes(xml::childText(item, "Direction"));
    attributes.add("Direction", direction);
    attributes.add("Width", item.findNode(std::string("Width"))->getValueAsLong());
    std::unique_ptr<xml::Node> controls = item.findNode(std::string("Controls"));
    attributes.add("Label", std::wstring());
    attributes.add("Connected Label", std::wstring());
    attributes.add("Connected Type Name", std::wstring());
    attributes.add("Connected Device Name", std::wstring());
    // The braces fix the type to a 32-bit integer, and with it the type of the attribute. Copies
    // of the port start from -1 until a value arrives.
    attributes.add("AudioValue", std::int32_t{-1});
    // The comparison is exact: any text other than "Target" gives a port without these three
    // attributes.
    if (direction == L"Target") {
      attributes.add("AutoMode", std::int32_t{0});
      attributes.add("Value", zelk::ItemReference());
      attributes.add("Value61", zelk::ItemReference());
    }
    // Added before the file's own controls because "Port Type" must be first in "Controls". If the
    // definition "Long" is missing, the port is built without it.
    if (auto portType = controls_.create("Long", "Port Type")) prototype->addControl(std::move(portType));
    std::unique_ptr<xml::Nodes> entries = controls->findNodes(std::string("Control"));
    for (std::int32_t j = 0; j < entries->getCount(); ++j) {
      std::unique_ptr<xml::Node> entry = entries->getAt(j);
      const std::string controlName = xml::childText(*entry, "Name");
      const std::string type = xml::childText(*entry, "Type");
      // A control of unknown type is skipped and the others keep their order: A, unknown, B gives
      // "Port Type", A, B.
      if (auto control = controls_.create(type, controlName)) prototype->addControl(std::move(control));
    }
    try {
      // Must follow the loop, because it needs the control "Gain" of a Target port to have been
      // added.
      prototype->completePrototype();
    } catch (const zelk::NotFoundException&) {
      // Thrown as another type so that a missing "Gain" is reported with file and port, and not
      // taken for a missing element, at which a reading ends quietly.
      throw std::runtime_error(IODefinitionReading::fileName(path) + ": the Target port '" + name +
                               "' has no control 'Gain'");
    }
    prototypes_[name] = std::move(prototype);
  });
}

// The registry keeps ownership. The pointer holds until a definition of the same name is read
// again or the registry goes.
const IOPortImpl* IOPortDefinitions::prototype(const std::string& definition) const {
  const auto found = prototypes_.find(definition);
  return found == prototypes_.end() ? nullptr : found->second.get();
}

// Differs from createRemote only in the class it builds. Unlike the lookup of a control, an
// unknown definition gives null without a trace.
std::unique_ptr<LocalPort> IOPortDefinitions::createLocal(const std::string& definition,
                                                          const std::string& name) const {
  const IOPortImpl* found = prototype(definition);
  return found != nullptr ? std::make_unique<LocalPort>(*found, name) : nullptr;
}

std::unique_ptr<RemotePort> IOPortDefinitions::createRemote(const std::string& definition,
                                                            const std::string& name) const {
  const IOPortImpl* found = prototype(definition);
  return found != nullptr ? std::make_unique<RemotePort>(*found, name) : nullptr;
}

// ---- cards

void IOCardDefinitions::read(xml::Xml& xml, const std::wstring& path) {
  xml::readEachItem(xml, path, L"Cards", L"Card", [&](const xml::Node& item) {
    const std::string type = xml::childText(item, "Type");
    IOCardDefinition definition;
    definition.typeLabel = xml::childText(item, "TypeLabel");
    std::unique_ptr<xml::Node> ports = item.findNode(std::string("Ports"));
    // Inputs and outputs have the same layout, so one body fills both lists, each in file order.
    for (auto [element, list] : {std::pair{"Input", &definition.inputs}, std::pair{"Output", &definition.outputs}}) {
      std::unique_ptr<xml::Nodes> entries = ports->findNodes(std::string(element));
      for (std::int32_t j = 0; j < entries->getCount(); ++j) {
        std::unique_ptr<xml::Node> entry = entries->getAt(j);
        IOPortEntry read;
        // "Count" is optional and stays 0 without it. With 16 channels, an entry of count 8
        // followed by one without count splits them 8 and 8.
        if (entry->hasNode(std::string("Count"))) read.count = entry->findNode(std::string("Count"))->getValueAsLong();
        // The name is not looked up among the ports here, so an unknown one shows only when a card
        // is built.
        read.name = xml::childText(*entry, "Name");
        list->push_back(std::move(read));
      }
    }
    cards_[type] = std::move(definition);
  });
}

// An empty result can mean an unknown type or an empty label; find tells the two apart.
std::string IOCardDefinitions::typeLabel(const std::string& type) const {
  const IOCardDefinition* definition = find(type);
  return definition != nullptr ? definition->typeLabel : std::string();
}

// The pointer stays valid while other types are added, as map entries do not move; reading the
// same type again overwrites the record it points to.
const IOCardDefinition* IOCardDefinitions::find(const std::string& type) const {
  const auto found = cards_.find(type);
  return found == cards_.end() ? nullptr : &found->second;
}

// Controls must be read before ports, which copy them while being read. Reading the controls again
// later would not change ports already stored. An exception from one file leaves the following
// ones unread.
void IODefinitions::readFolder(xml::Xml& xml, const std::wstring& folder) {
  controls.read(xml, folder + L"IOControls.xml", L"Controls", L"Control");
  ports.read(xml, folder + L"IOPorts.xml", L"Ports", L"Port");
  cards.read(xml, folder + L"IOCards.xml");
}

}  // namespace io
