#pragma once

// The mapping definitions: map entries by channel or effect type, control
// kind and name, read from "system\maplogic\definitions.xml" at start and
// changed at run time through maplogic::Definitions. The dynamic links look a
// written name up here: the exact name first, else the first wildcard entry
// (in name order) whose text ends the name.

#include <array>
#include <map>
#include <string>

#include "LinkTable.h"
#include "MapEntry.h"
#include "maplogic/MapLogic.h"

namespace xml {
class Xml;
}

namespace maplogic {

class MappingDefinitions final : public Definitions {
 public:
  MappingDefinitions() = default;
  // Reads "<programFolder>\system\maplogic\definitions.xml". A file that
  // cannot be read leaves the definitions empty; a missing "Type" or required
  // entry element ends the reading there, keeping what was read before.
  MappingDefinitions(xml::Xml& xml, const std::wstring& programFolder);

  // Why the file was not read whole (it names the file); empty when it was.
  const std::wstring& fault() const { return fault_; }

  void addFader(const std::string& type, const std::string& name, const std::string& function,
                const std::string& parameter, const std::string& attribute, const std::string& table) override;
  void removeFader(const std::string& type, const std::string& name) override;
  void addButton(const std::string& type, const std::string& name, const std::string& function,
                 const std::string& parameter, const std::string& attribute) override;
  void removeButton(const std::string& type, const std::string& name) override;
  void addLed(const std::string& type, const std::string& name, const std::string& function,
              const std::string& parameter, const std::string& attribute) override;
  void removeLed(const std::string& type, const std::string& name) override;
  void addKnob(const std::string& type, const std::string& name, const std::string& function,
               const std::string& parameter, const std::string& attribute, const std::string& table) override;
  void removeKnob(const std::string& type, const std::string& name) override;
  void addTouch(const std::string& type, const std::string& name, const std::string& function,
                const std::string& parameter, const std::string& attribute) override;
  void removeTouch(const std::string& type, const std::string& name) override;
  void addMotor(const std::string& type, const std::string& name, const std::string& function,
                const std::string& parameter, const std::string& attribute, const std::string& table) override;
  void removeMotor(const std::string& type, const std::string& name) override;
  void addLedRing(const std::string& type, const std::string& name, const std::string& function,
                  const std::string& parameter, const std::string& attribute, const std::string& table) override;
  void removeLedRing(const std::string& type, const std::string& name) override;

  // The definition of that kind for the name among the type's, or null.
  const MapEntry* find(ControlKind kind, const std::string& type, const std::string& name) const;
  // Inserts under the entry's stored name unless one is held there.
  void insert(ControlKind kind, const std::string& type, MapEntry entry);

 private:
  using DefinitionSet = std::array<std::map<std::string, MapEntry>, 10>;  // by ControlKind

  void add(ControlKind kind, const std::string& type, const std::string& name, const char* linkType,
           const std::string& function, const std::string& parameter, const std::string& attribute,
           const std::string* table);
  void remove(ControlKind kind, const std::string& type, const std::string& name);

  std::wstring fault_;
  void read(xml::Xml& xml, const std::wstring& file);

  std::map<std::string, DefinitionSet> sets_;
};

}  // namespace maplogic
