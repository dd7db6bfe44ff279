#pragma once

// One StripAssign node of stripassigns.xml as read, the services its bays are
// set up with, and the fault that refuses a node.

#include <cstdint>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Plugins.h"

namespace xml {
class Node;
}

namespace stripassignment {

class StripSourceInfo;

struct StripAssignConfig {
  std::string name;     // the bay kind, stem of the virtual bay names, and the strip-logic group
  std::string bayType;  // "Bay Type" of the virtual bays that count
  std::string mappingType;
  std::int32_t mappingsPerStrip = 0;
  std::string triggerPath;  // "%baytype%" allowed
  std::wstring triggerValue;
  // Attribute paths: "%baytype%" for the bay name, "%button%" for a number
  // from 1, "%strip%" for a strip number from 1.
  std::string sourceButtons;
  std::string pageKeys;
  std::string selectKey;
  std::string selectLed;
  std::string exitButton;
  std::string noneButton;
  std::vector<std::string> tabButtons;
  std::vector<std::string> pageBanks;
  std::vector<std::wstring> pageNames;
  std::vector<std::string> stripTypes;  // "%strip%" for the number
};

// Reads a StripAssign node; xml::NotFoundException when a required element
// is missing, xml::BadTypeException when "MappingsPerStrip" is no number.
StripAssignConfig readStripAssign(const xml::Node& node);

// What every bay's set-up reaches.
struct StripAssignContext {
  zelk::Plugins& host;  // searches of configured paths, status attributes
  virtualdesk::VirtualDesk& desk;
  graphicalui::GraphicalUI& screens;
  const StripSourceInfo& sources;
  std::string product;
};

// A node that cannot be set up: the text says what is missing.
struct StripAssignFault {
  std::wstring text;
};

// The first attribute the path finds through the host; null when none does
// or the path names a plug-in that is not loaded.
zelk::Attribute* firstAttribute(zelk::Plugins& host, const std::string& path);
// The text with the first occurrence of the placeholder replaced by value.
std::string replaced(std::string text, const std::string& placeholder, const std::string& value);

}  // namespace stripassignment
