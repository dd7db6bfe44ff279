#pragma once

// The three definition registries the IO tree builds cards from, read once
// from "IOControls.xml", "IOPorts.xml" and "IOCards.xml": prototype controls,
// prototype ports (copied whenever a card is built) and card records.
// Lookups are exact and case-sensitive; a later definition of a name
// replaces the earlier one. A reader stops quietly at a missing element and
// keeps what it completed before; a file that does not load, and a Target
// port without the control "Gain", throw (the message names the file and the
// element). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IOItems.h"

namespace xml {
class Xml;
}

namespace tables {
class Table;
}

namespace io {

class IOControlDefinitions {
 public:
  void read(xml::Xml& xml, const std::wstring& path, const std::wstring& rootName, const std::wstring& itemName);
  // A copy of the prototype of that definition, named name; null (and a
  // trace) when the definition does not exist.
  std::unique_ptr<IOControlImpl> create(const std::string& type, const std::string& name) const;
  bool empty() const { return prototypes_.empty(); }
  std::size_t size() const { return prototypes_.size(); }

 private:
  std::map<std::string, std::unique_ptr<IOControlImpl>> prototypes_;
};

class IOPortDefinitions {
 public:
  // coreGain: the table "CoreGain" every port converts its gain with (null:
  // gains are not written).
  IOPortDefinitions(const IOControlDefinitions& controls, const tables::Table* coreGain)
      : controls_(controls), coreGain_(coreGain) {}
  void read(xml::Xml& xml, const std::wstring& path, const std::wstring& rootName, const std::wstring& itemName);
  // The prototype of that definition; null when there is none.
  const IOPortImpl* prototype(const std::string& definition) const;
  std::unique_ptr<LocalPort> createLocal(const std::string& definition, const std::string& name) const;
  std::unique_ptr<RemotePort> createRemote(const std::string& definition, const std::string& name) const;
  std::size_t size() const { return prototypes_.size(); }

 private:
  const IOControlDefinitions& controls_;
  const tables::Table* coreGain_;
  std::map<std::string, std::unique_ptr<IOPortImpl>> prototypes_;
};

// One entry of a card's inputs or outputs: count channels (0: all the
// remaining ones) of the port definition name.
struct IOPortEntry {
  std::int32_t count = 0;
  std::string name;
};

struct IOCardDefinition {
  std::string typeLabel;
  std::vector<IOPortEntry> inputs;
  std::vector<IOPortEntry> outputs;
};

class IOCardDefinitions {
 public:
  void read(xml::Xml& xml, const std::wstring& path);
  // The label of the type; empty for a type without definition.
  std::string typeLabel(const std::string& type) const;
  // Null for a type without definition.
  const IOCardDefinition* find(const std::string& type) const;
  const std::map<std::string, IOCardDefinition>& all() const { return cards_; }

 private:
  std::map<std::string, IOCardDefinition> cards_;
};

// The three registries of one reading of the definition folder.
class IODefinitions {
 public:
  explicit IODefinitions(const tables::Table* coreGain) : ports(controls, coreGain) {}
  // Reads the three files of the folder (ending in a separator) in order.
  void readFolder(xml::Xml& xml, const std::wstring& folder);

  IOControlDefinitions controls;
  IOPortDefinitions ports;
  IOCardDefinitions cards;
};

}  // namespace io
