#pragma once

// Which attributes of a parameter the clipboard copies, per function and
// parameter name (system\clipboard\ClipboardEntryAttributeDefinitions.xml):
// a pair the file names copies exactly its listed attributes, any other
// parameter its "Value" and "AudioValue". Read once at start; unchanged
// until stop. Names are UTF-8 and compared exactly.

#include <map>
#include <set>
#include <string>

namespace xml {
class Document;
}

namespace clipboard {

class ClipboardAttributeDefinitions {
 public:
  using AttributeNames = std::set<std::string, std::less<>>;

  // Only the default set: every parameter copies "Value" and "AudioValue".
  ClipboardAttributeDefinitions();
  // Reads every definition of the loaded document; a definition without
  // "Function", "Parameter" or "Attributes" throws the XML service's
  // xml::NotFoundException. For a pair defined twice the first list holds.
  explicit ClipboardAttributeDefinitions(const xml::Document& document);

  using ParameterTable = std::map<std::string, AttributeNames, std::less<>>;

  // The set of that exact pair, else the default set.
  const AttributeNames& attributesFor(const std::string& function, const std::string& parameter) const;
  // The same in two steps, for a copy that walks a function's parameters:
  // the function's definitions (null when it has none), then a parameter's.
  const ParameterTable* functionTable(const std::string& function) const;
  const AttributeNames& attributesFor(const ParameterTable* function, const std::string& parameter) const;

  // How many (function, parameter) pairs the file defined.
  std::size_t size() const;

 private:
  std::map<std::string, ParameterTable, std::less<>> table_;
  AttributeNames defaults_;
};

// <mainDirectory>\system\clipboard\<name>
std::wstring clipboardConfigurationPath(const std::wstring& mainDirectory, const wchar_t* name);

}  // namespace clipboard
