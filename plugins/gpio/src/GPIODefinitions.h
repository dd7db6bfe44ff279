#pragma once

// The four definition holders of the GPIO tree, read once at start from
// "GPIOControls.xml", "GPIOPorts.xml", "GPIOVirtuals.xml" and
// "GPIOCards.xml": prototype controls and ports (cloned whenever a card or a
// virtual GPIO is built) and card and virtual records. Lookups are exact; a
// later definition of a name replaces the earlier one. A reader stops quietly
// at a missing element and keeps what it completed; a file that does not
// load throws. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "GPIOItems.h"

namespace gpio {

class GPIOControlDefinitions {
 public:
  void read(xml::Xml& xml, const std::wstring& path, const std::wstring& rootName, const std::wstring& itemName);
  // A clone of the definition's prototype; null (traced) when it is unknown.
  std::unique_ptr<GPIOControlImpl> create(const std::string& definition, const std::string& name) const;
  std::size_t size() const { return prototypes_.size(); }

 private:
  std::map<std::string, std::unique_ptr<GPIOControlImpl>> prototypes_;
};

class GPIOPortDefinitions {
 public:
  explicit GPIOPortDefinitions(const GPIOControlDefinitions& controls) : controls_(controls) {}
  void read(xml::Xml& xml, const std::wstring& path, const std::wstring& rootName, const std::wstring& itemName);
  // Null when the definition is unknown.
  const GPIOPortImpl* prototype(const std::string& definition) const;
  std::size_t size() const { return prototypes_.size(); }

 private:
  const GPIOControlDefinitions& controls_;
  std::map<std::string, std::unique_ptr<GPIOPortImpl>> prototypes_;
};

struct GPIOCardDefinition {
  std::wstring typeLabel;
  std::string inputPort;   // empty: no inputs
  std::string outputPort;  // empty: no outputs
};

class GPIOCardDefinitions {
 public:
  void read(xml::Xml& xml, const std::wstring& path);
  // Empty for an unknown type.
  std::string typeLabel(const std::string& type) const;
  const GPIOCardDefinition* find(const std::string& type) const;
  const std::map<std::string, GPIOCardDefinition>& all() const { return cards_; }

 private:
  std::map<std::string, GPIOCardDefinition> cards_;
};

struct GPIOVirtualDefinition {
  std::string typeLabel;
  std::string inputPort;
  std::string outputPort;
  std::string inputPath;
  std::string outputPath;
};

class GPIOVirtualDefinitions {
 public:
  void read(xml::Xml& xml, const std::wstring& path);
  // Empty for an unknown type.
  std::string typeLabel(const std::string& type) const;
  const GPIOVirtualDefinition* find(const std::string& type) const;
  const std::map<std::string, GPIOVirtualDefinition>& all() const { return virtuals_; }

 private:
  std::map<std::string, GPIOVirtualDefinition> virtuals_;
};

// The four holders of one reading of the definition folder.
class GPIODefinitions {
 public:
  GPIODefinitions() : ports(controls) {}
  // Reads the four files of the folder (ending in a separator): controls,
  // ports, virtuals, cards.
  void readFolder(xml::Xml& xml, const std::wstring& folder);

  GPIOControlDefinitions controls;
  GPIOPortDefinitions ports;
  GPIOVirtualDefinitions virtuals;
  GPIOCardDefinitions cards;
};

}  // namespace gpio
