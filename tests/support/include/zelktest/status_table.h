#pragma once

// A status tree from a small table: the rows become system\status\Status.xml
// in the form the plug-in "Status" reads, so a test starts the real Status on
// just the parameters it needs.

#include <filesystem>
#include <string>
#include <vector>

namespace zelktest {

struct StatusRow {
  std::string category;
  std::string parameter;
  std::string attribute;
  std::string type;                  // a type word of Status.xml: "Long", "StringList", ...
  std::vector<std::string> initial;  // one value, or the values of an array or list
};

// The Status.xml of the rows; categories, parameters and attributes in the
// order they first appear. Names and values are written as text (escaped).
std::string statusXml(const std::vector<StatusRow>& rows);

// Writes statusXml(rows) as <programFolder>/system/status/Status.xml.
void writeStatusTable(const std::filesystem::path& programFolder, const std::vector<StatusRow>& rows);

}  // namespace zelktest
