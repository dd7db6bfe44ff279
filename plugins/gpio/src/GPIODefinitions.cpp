/*
 * Turns the items of the definition files into prototypes for controls and ports and into plain
 * records for cards and virtual GPIOs. Control prototypes are copied into the port prototypes
 * while the ports are read, whereas card and virtual records keep just the names of their ports,
 * to be looked up when something is built. Controls must therefore be read before ports, an order
 * readFolder keeps. The maps are keyed by the "Name" of a control or port and by the "Type" of a
 * card or virtual GPIO.
 */
#include "GPIODefinitions.h"

#include "platform/text.h"
#include "xml/DefinitionFiles.h"
#include "zelk/Attribute.h"

namespace gpio {

// The reading steps the holders share beside those of xml/DefinitionFiles.h.
struct GPIODefinitionReading {
  // The record of the key; null when the map has none.
  template <class Map>
  static const typename Map::mapped_type* lookup(const Map& map, const std::string& key) {
    // The pointer leads into the map itself. std::map does not move its elements on insertion, so
    // it stays good while other keys are added, but reading the same key again overwrites the
    // record behind it.
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
  }

  // The "Name" (and "VirtualContact", when asked) of the optional element.
  static void optional(const xml::Node& ports, const char* element, std::string& name, std::string* path) {
    // Asked for first because absence is allowed here: name and path then keep the empty strings
    // of a fresh record. Looked up directly, a missing element would end the reading of the file.
    if (!ports.hasNode(std::string(element)))
      return;
    std::unique_ptr<xml::Node> found = ports.findNode(std::string(element));
    name = xml::childText(*found, "Name");
    if (path != nullptr) *path = xml::childText(*found, "VirtualContact");
  }
};

void GPIOControlDefinitions::read(xml::Xml& xml, const std::wstring& path, const std::wstring& rootName,
                                  const std::wstring& itemName) {
  xml::readEachItem(xml, path, rootName, itemName, [&](const xml::Node& item) {
    auto prototype = std::make_unique<GPIOControlImpl>(xml::childText(item, "Name"));
    xml::addTypedAttributes(item, prototype->getAttributes());
    const std::string name = prototype->getName();
    // Stored as the last step, so an item that fails midway leaves no half-built prototype, and an
    // earlier one of the same name survives.
    prototypes_[name] = std::move(prototype);
  });
}

std::unique_ptr<GPIOControlImpl> GPIOControlDefinitions::create(const std::string& definition,
                                                                const std::string& name) const {
  const auto found = prototypes_.find(definition);
  if (found == prototypes_.end()) {
    traceGPIO(L"the control '" + plat::widenBytes(name) + L"' names the control definition '" +
              plat::widenBytes(definition) + L"', which \"GPIOControls.xml\" lacks: left out");
    return nullptr;
  }
  // The copy takes the caller's name, not the definition's: create("Long", "Port Type") gives a
  // control called "Port Type" made from the prototype "Long".
  return std::make_unique<GPIOControlImpl>(*found->second, name);
}

void GPIOPortDefinitions::read(xml::Xml& xml, const std::wstring& path, const std::wstring& rootName,
                               const std::wstring& itemName) {
  xml::readEachItem(xml, path, rootName, itemName, [&](const xml::Node& item) {
    const std::string name = xml::childText(item, "Name");
    auto prototype = std::make_unique<GPIOPortImpl>(name);
    zelk::Attributes& attributes = prototype->getAttributes();
    for (const char* element : {"Type", "TypeLabel", "Direction"}) {
      attributes.add(element, plat::widenBytes(xml::childText(item, element)));
    }
    // These two are not read from the file: a port prototype starts with an empty label and
    // contact 0, typed as a 32-bit integer to make "Contact" a long.
    attributes.add("Label", std::wstring());
    attributes.add("Contact", std::int32_t{0});
    // Added ahead of the controls the file lists, so it comes first. It relies on a control
    // definition named "Long"; without one the port is kept, lacking this control.
    if (auto portType = controls_.create("Long", "Port Type")) prototype->addControl(std::move(portType));
    // Required, unlike "Input" and "Output" of a card: a port without "Controls" ends the reading
    // before it is stored.
    std::unique_ptr<xml::Nodes> controls = item.findNode(std::string("Controls"))->findNodes(std::string("Control"));
    for (std::int32_t j = 0; j < controls->getCount(); ++j) {
      std::unique_ptr<xml::Node> control = controls->getAt(j);
      const std::string controlName = xml::childText(*control, "Name");
      if (auto made = controls_.create(xml::childText(*control, "Type"), controlName)) {
        prototype->addControl(std::move(made));
      }
    }
    prototypes_[name] = std::move(prototype);
  });
}

// Hands out the prototype itself, still owned by the map, so a caller has to copy it rather than
// keep or change it.
const GPIOPortImpl* GPIOPortDefinitions::prototype(const std::string& definition) const {
  const std::unique_ptr<GPIOPortImpl>* found = GPIODefinitionReading::lookup(prototypes_, definition);
  return found != nullptr ? found->get() : nullptr;
}

void GPIOCardDefinitions::read(xml::Xml& xml, const std::wstring& path) {
  xml::readEachItem(xml, path, L"Cards", L"Card", [&](const xml::Node& item) {
    const std::string type = xml::childText(item, "Type");
    GPIOCardDefinition definition;
    definition.typeLabel = item.findNode(std::string("TypeLabel"))->getValueAsString();
    std::unique_ptr<xml::Node> ports = item.findNode(std::string("Ports"));
    // Cards follow no attribute, hence no path. The port name is stored as read and not compared
    // with the port definitions here.
    GPIODefinitionReading::optional(*ports, "Input", definition.inputPort, nullptr);
    GPIODefinitionReading::optional(*ports, "Output", definition.outputPort, nullptr);
    cards_[type] = std::move(definition);
  });
}

std::string GPIOCardDefinitions::typeLabel(const std::string& type) const {
  const GPIOCardDefinition* definition = find(type);
  return definition != nullptr ? plat::narrowLow8(definition->typeLabel) : std::string();
}

const GPIOCardDefinition* GPIOCardDefinitions::find(const std::string& type) const {
  return GPIODefinitionReading::lookup(cards_, type);
}

void GPIOVirtualDefinitions::read(xml::Xml& xml, const std::wstring& path) {
  xml::readEachItem(xml, path, L"Virtuals", L"Virtual", [&](const xml::Node& item) {
    const std::string type = xml::childText(item, "Type");
    GPIOVirtualDefinition definition;
    definition.typeLabel = xml::childText(item, "TypeLabel");
    std::unique_ptr<xml::Node> ports = item.findNode(std::string("Ports"));
    GPIODefinitionReading::optional(*ports, "Input", definition.inputPort, &definition.inputPath);
    GPIODefinitionReading::optional(*ports, "Output", definition.outputPort, &definition.outputPath);
    virtuals_[type] = std::move(definition);
  });
}

std::string GPIOVirtualDefinitions::typeLabel(const std::string& type) const {
  // An empty result can also mean a definition with an empty label; find tells the two apart.
  const GPIOVirtualDefinition* definition = find(type);
  return definition != nullptr ? definition->typeLabel : std::string();
}

const GPIOVirtualDefinition* GPIOVirtualDefinitions::find(const std::string& type) const {
  return GPIODefinitionReading::lookup(virtuals_, type);
}

void GPIODefinitions::readFolder(xml::Xml& xml, const std::wstring& folder) {
  // Controls go first because reading a port clones them: the other way round, the ports would be
  // stored without controls, with nothing but traces to show for it.
  controls.read(xml, folder + L"GPIOControls.xml", L"Controls", L"Control");
  ports.read(xml, folder + L"GPIOPorts.xml", L"Ports", L"Port");
  virtuals.read(xml, folder + L"GPIOVirtuals.xml");
  cards.read(xml, folder + L"GPIOCards.xml");
}

}  // namespace gpio
