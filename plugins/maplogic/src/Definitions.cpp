#include "Definitions.h"

#include <memory>

#include "platform/debug_output.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/ZelkXml.h"

namespace maplogic {

namespace definitionreading {

struct DefinitionList {
  const char* path;
  ControlKind kind;
  MapEntry (*read)(const xml::Node&);
};

// The lists of a "StripDefinition", in reading order.
constexpr DefinitionList kLists[] = {
    {"FaderDefinitions/FaderDefinition", ControlKind::Fader, &MapEntryReader::withTable},
    {"ButtonDefinitions/ButtonDefinition", ControlKind::Button, &MapEntryReader::plain},
    {"KnobDefinitions/KnobDefinition", ControlKind::Knob, &MapEntryReader::knob},
    {"LedDefinitions/LedDefinition", ControlKind::Led, &MapEntryReader::plain},
    {"LedRingDefinitions/LedRingDefinition", ControlKind::LedRing, &MapEntryReader::withTable},
    {"TouchDefinitions/TouchDefinition", ControlKind::Touch, &MapEntryReader::plain},
    {"MotorDefinitions/MotorDefinition", ControlKind::Motor, &MapEntryReader::withTable},
    {"FaderHaloDefinitions/FaderHaloDefinition", ControlKind::FaderHalo, &MapEntryReader::faderHalo},
};

}  // namespace definitionreading

MappingDefinitions::MappingDefinitions(xml::Xml& xml, const std::wstring& programFolder) {
  read(xml, programFolder + L"\\system\\maplogic\\definitions.xml");
}

void MappingDefinitions::read(xml::Xml& xml, const std::wstring& file) {
  std::unique_ptr<xml::Document> document = xml.createDocument();
  try {
    document->load(file);
  } catch (const xml::OpenFailedException& error) {
    // No definitions: the dynamic links find nothing.
    fault_ = error.getMessage();
    return;
  }
  try {
    std::unique_ptr<xml::Node> root = document->findNode(std::wstring(L"StripDefinitions"));
    std::unique_ptr<xml::Nodes> definitions = root->findNodes(std::string("StripDefinition"));
    for (std::int32_t d = 0; d < definitions->getCount(); ++d) {
      std::unique_ptr<xml::Node> definition = definitions->getAt(d);
      const std::string type = definition->findNode(std::string("Type"))->getTextNarrow();
      sets_[type];
      for (const definitionreading::DefinitionList& list : definitionreading::kLists) {
        std::unique_ptr<xml::Nodes> nodes = definition->findNodes(std::string(list.path));
        for (std::int32_t n = 0; n < nodes->getCount(); ++n)
          insert(list.kind, type, list.read(*nodes->getAt(n)));
      }
    }
  } catch (const xml::NotFoundException& error) {
    // A missing root, "Type" or required element ends the reading here.
    fault_ = file + L": " + error.getMessage() + L": the reading stopped there";
  } catch (const xml::BadTypeException& error) {
    // So does a fader halo's value that is no number.
    fault_ = file + L": " + error.getMessage() + L": the reading stopped there";
  }
}

void MappingDefinitions::insert(ControlKind kind, const std::string& type, MapEntry entry) {
  std::map<std::string, MapEntry>& entries = sets_[type][static_cast<std::size_t>(kind)];
  const std::string name = entry.name;
  entries.try_emplace(name, std::move(entry));
}

const MapEntry* MappingDefinitions::find(ControlKind kind, const std::string& type, const std::string& name) const {
  const auto set = sets_.find(type);
  if (set == sets_.end()) return nullptr;
  const std::map<std::string, MapEntry>& entries = set->second[static_cast<std::size_t>(kind)];
  if (const auto exact = entries.find(name); exact != entries.end()) return &exact->second;
  for (const auto& [stored, entry] : entries) {
    if (!entry.wildcard) continue;
    const std::size_t at = name.find(stored);
    if (at != std::string::npos && at + stored.size() == name.size()) return &entry;
  }
  return nullptr;
}

void MappingDefinitions::add(ControlKind kind, const std::string& type, const std::string& name, const char* linkType,
                             const std::string& function, const std::string& parameter, const std::string& attribute,
                             const std::string* table) {
  MapEntry entry;
  entry.name = name;
  entry.linkType = linkType;
  entry.function = function;
  entry.parameter = parameter;
  entry.attribute = attribute;
  entry.hasMixerParameter = true;
  if (table != nullptr) entry.table = *table;
  insert(kind, type, std::move(entry));
}

void MappingDefinitions::remove(ControlKind kind, const std::string& type, const std::string& name) {
  const auto set = sets_.find(type);
  if (set != sets_.end()) set->second[static_cast<std::size_t>(kind)].erase(name);
}

void MappingDefinitions::addFader(const std::string& type, const std::string& name, const std::string& function,
                                  const std::string& parameter, const std::string& attribute,
                                  const std::string& table) {
  add(ControlKind::Fader, type, name, "Fader", function, parameter, attribute, &table);
}
void MappingDefinitions::removeFader(const std::string& type, const std::string& name) {
  remove(ControlKind::Fader, type, name);
}
void MappingDefinitions::addButton(const std::string& type, const std::string& name, const std::string& function,
                                   const std::string& parameter, const std::string& attribute) {
  add(ControlKind::Button, type, name, "Button", function, parameter, attribute, nullptr);
}
void MappingDefinitions::removeButton(const std::string& type, const std::string& name) {
  remove(ControlKind::Button, type, name);
}
void MappingDefinitions::addLed(const std::string& type, const std::string& name, const std::string& function,
                                const std::string& parameter, const std::string& attribute) {
  add(ControlKind::Led, type, name, "Led", function, parameter, attribute, nullptr);
}
void MappingDefinitions::removeLed(const std::string& type, const std::string& name) {
  remove(ControlKind::Led, type, name);
}
void MappingDefinitions::addKnob(const std::string& type, const std::string& name, const std::string& function,
                                 const std::string& parameter, const std::string& attribute, const std::string& table) {
  add(ControlKind::Knob, type, name, "Knob", function, parameter, attribute, &table);
}
void MappingDefinitions::removeKnob(const std::string& type, const std::string& name) {
  remove(ControlKind::Knob, type, name);
}
void MappingDefinitions::addTouch(const std::string& type, const std::string& name, const std::string& function,
                                  const std::string& parameter, const std::string& attribute) {
  add(ControlKind::Touch, type, name, "Touch", function, parameter, attribute, nullptr);
}
void MappingDefinitions::removeTouch(const std::string& type, const std::string& name) {
  remove(ControlKind::Touch, type, name);
}
void MappingDefinitions::addMotor(const std::string& type, const std::string& name, const std::string& function,
                                  const std::string& parameter, const std::string& attribute,
                                  const std::string& table) {
  add(ControlKind::Motor, type, name, "Motor", function, parameter, attribute, &table);
}
void MappingDefinitions::removeMotor(const std::string& type, const std::string& name) {
  remove(ControlKind::Motor, type, name);
}
void MappingDefinitions::addLedRing(const std::string& type, const std::string& name, const std::string& function,
                                    const std::string& parameter, const std::string& attribute,
                                    const std::string& table) {
  add(ControlKind::LedRing, type, name, "LedRing", function, parameter, attribute, &table);
}
void MappingDefinitions::removeLedRing(const std::string& type, const std::string& name) {
  remove(ControlKind::LedRing, type, name);
}

}  // namespace maplogic
