#include "GPIODefinitions.h"

#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/Attribute.h"

namespace gpio {

// The reading steps the four holders share.
struct GPIODefinitionReading {
  // The item elements below the root element; null when there is no root.
  static std::unique_ptr<xml::Nodes> items(xml::Xml& xml, const std::wstring& path, const std::wstring& rootName,
                                           const std::wstring& itemName) {
    std::unique_ptr<xml::Document> document = xml.createDocument();
    document->load(path);
    if (!document->hasNode(rootName))
      return nullptr;
    return document->findNode(rootName)->findNodes(itemName);
  }

  static std::string text(const xml::Node& node, const char* element) {
    return node.findNode(std::string(element))->getValueAsStringNarrow();
  }

  // The record of the key; null when the map has none.
  template <class Map>
  static const typename Map::mapped_type* lookup(const Map& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
  }

  // The "Name" (and "VirtualContact", when asked) of the optional element.
  static void optional(const xml::Node& ports, const char* element, std::string& name, std::string* path) {
    if (!ports.hasNode(std::string(element)))
      return;
    std::unique_ptr<xml::Node> found = ports.findNode(std::string(element));
    name = text(*found, "Name");
    if (path != nullptr)
      *path = text(*found, "VirtualContact");
  }
};

void GPIOControlDefinitions::read(xml::Xml& xml, const std::wstring& path, const std::wstring& rootName,
                                  const std::wstring& itemName) {
  std::unique_ptr<xml::Nodes> items = GPIODefinitionReading::items(xml, path, rootName, itemName);
  if (!items)
    return;
  try {
    for (std::int32_t i = 0; i < items->getCount(); ++i) {
      std::unique_ptr<xml::Node> item = items->getAt(i);
      auto prototype = std::make_unique<GPIOControlImpl>(GPIODefinitionReading::text(*item, "Name"));
      std::unique_ptr<xml::Nodes> attributes = item->findNodes(std::string("Attributes/Attribute"));
      for (std::int32_t j = 0; j < attributes->getCount(); ++j) {
        std::unique_ptr<xml::Node> attribute = attributes->getAt(j);
        const std::string name = GPIODefinitionReading::text(*attribute, "Name");
        const std::string type = GPIODefinitionReading::text(*attribute, "Type");
        zelk::Attributes& added = prototype->getAttributes();
        // Exact words: "Long" is no "long" and gives an item reference.
        if (type == "double") {
          added.add(name, 0.0);
        } else if (type == "long") {
          added.add(name, std::int32_t{0});
        } else if (type == "string") {
          added.add(name, std::wstring());
        } else {
          added.add(name, zelk::ItemReference());
        }
      }
      const std::string name = prototype->getName();
      prototypes_[name] = std::move(prototype);
    }
  } catch (const xml::NotFoundException&) {
    // The complete definitions before the fault stay.
  }
}

std::unique_ptr<GPIOControlImpl> GPIOControlDefinitions::create(const std::string& definition,
                                                                const std::string& name) const {
  const auto found = prototypes_.find(definition);
  if (found == prototypes_.end()) {
    traceGPIO(L"the control '" + plat::widenBytes(name) + L"' names the control definition '" +
              plat::widenBytes(definition) + L"', which \"GPIOControls.xml\" lacks: left out");
    return nullptr;
  }
  return std::make_unique<GPIOControlImpl>(*found->second, name);
}

void GPIOPortDefinitions::read(xml::Xml& xml, const std::wstring& path, const std::wstring& rootName,
                               const std::wstring& itemName) {
  std::unique_ptr<xml::Nodes> items = GPIODefinitionReading::items(xml, path, rootName, itemName);
  if (!items)
    return;
  try {
    for (std::int32_t i = 0; i < items->getCount(); ++i) {
      std::unique_ptr<xml::Node> item = items->getAt(i);
      const std::string name = GPIODefinitionReading::text(*item, "Name");
      auto prototype = std::make_unique<GPIOPortImpl>(name);
      zelk::Attributes& attributes = prototype->getAttributes();
      for (const char* element : {"Type", "TypeLabel", "Direction"}) {
        attributes.add(element, plat::widenBytes(GPIODefinitionReading::text(*item, element)));
      }
      attributes.add("Label", std::wstring());
      attributes.add("Contact", std::int32_t{0});
      if (auto portType = controls_.create("Long", "Port Type"))
        prototype->addControl(std::move(portType));
      std::unique_ptr<xml::Nodes> controls = item->findNode(std::string("Controls"))->findNodes(std::string("Control"));
      for (std::int32_t j = 0; j < controls->getCount(); ++j) {
        std::unique_ptr<xml::Node> control = controls->getAt(j);
        const std::string controlName = GPIODefinitionReading::text(*control, "Name");
        if (auto made = controls_.create(GPIODefinitionReading::text(*control, "Type"), controlName)) {
          prototype->addControl(std::move(made));
        }
      }
      prototypes_[name] = std::move(prototype);
    }
  } catch (const xml::NotFoundException&) {
  }
}

const GPIOPortImpl* GPIOPortDefinitions::prototype(const std::string& definition) const {
  const std::unique_ptr<GPIOPortImpl>* found = GPIODefinitionReading::lookup(prototypes_, definition);
  return found != nullptr ? found->get() : nullptr;
}

void GPIOCardDefinitions::read(xml::Xml& xml, const std::wstring& path) {
  std::unique_ptr<xml::Nodes> items = GPIODefinitionReading::items(xml, path, L"Cards", L"Card");
  if (!items)
    return;
  try {
    for (std::int32_t i = 0; i < items->getCount(); ++i) {
      std::unique_ptr<xml::Node> item = items->getAt(i);
      const std::string type = GPIODefinitionReading::text(*item, "Type");
      GPIOCardDefinition definition;
      definition.typeLabel = item->findNode(std::string("TypeLabel"))->getValueAsString();
      std::unique_ptr<xml::Node> ports = item->findNode(std::string("Ports"));
      GPIODefinitionReading::optional(*ports, "Input", definition.inputPort, nullptr);
      GPIODefinitionReading::optional(*ports, "Output", definition.outputPort, nullptr);
      cards_[type] = std::move(definition);
    }
  } catch (const xml::NotFoundException&) {
  }
}

std::string GPIOCardDefinitions::typeLabel(const std::string& type) const {
  const GPIOCardDefinition* definition = find(type);
  return definition != nullptr ? plat::narrowLow8(definition->typeLabel) : std::string();
}

const GPIOCardDefinition* GPIOCardDefinitions::find(const std::string& type) const {
  return GPIODefinitionReading::lookup(cards_, type);
}

void GPIOVirtualDefinitions::read(xml::Xml& xml, const std::wstring& path) {
  std::unique_ptr<xml::Nodes> items = GPIODefinitionReading::items(xml, path, L"Virtuals", L"Virtual");
  if (!items)
    return;
  try {
    for (std::int32_t i = 0; i < items->getCount(); ++i) {
      std::unique_ptr<xml::Node> item = items->getAt(i);
      const std::string type = GPIODefinitionReading::text(*item, "Type");
      GPIOVirtualDefinition definition;
      definition.typeLabel = GPIODefinitionReading::text(*item, "TypeLabel");
      std::unique_ptr<xml::Node> ports = item->findNode(std::string("Ports"));
      GPIODefinitionReading::optional(*ports, "Input", definition.inputPort, &definition.inputPath);
      GPIODefinitionReading::optional(*ports, "Output", definition.outputPort, &definition.outputPath);
      virtuals_[type] = std::move(definition);
    }
  } catch (const xml::NotFoundException&) {
  }
}

std::string GPIOVirtualDefinitions::typeLabel(const std::string& type) const {
  const GPIOVirtualDefinition* definition = find(type);
  return definition != nullptr ? definition->typeLabel : std::string();
}

const GPIOVirtualDefinition* GPIOVirtualDefinitions::find(const std::string& type) const {
  return GPIODefinitionReading::lookup(virtuals_, type);
}

void GPIODefinitions::readFolder(xml::Xml& xml, const std::wstring& folder) {
  controls.read(xml, folder + L"GPIOControls.xml", L"Controls", L"Control");
  ports.read(xml, folder + L"GPIOPorts.xml", L"Ports", L"Port");
  virtuals.read(xml, folder + L"GPIOVirtuals.xml");
  cards.read(xml, folder + L"GPIOCards.xml");
}

}  // namespace gpio
