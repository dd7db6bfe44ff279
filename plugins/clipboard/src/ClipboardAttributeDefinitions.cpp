/*
 * Reads an XML list of definitions into a two-level table, from function name to parameter name to
 * attribute names, and answers which set applies to a function and parameter. The constructors
 * fill the table and the lookups only read it, handing out references and pointers into the object
 * itself, so these are valid only as long as the object lives. A lookup that misses at either
 * level ends at the shared default set.
 */
#include "ClipboardAttributeDefinitions.h"

#include <cstdint>
#include <memory>

#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Node.h"

namespace clipboard {
namespace {

std::string text(const xml::Node& node, const wchar_t* child) {
  return plat::toUtf8(node.findNode(std::wstring(child))->getValueAsString());
}

}  // namespace

ClipboardAttributeDefinitions::ClipboardAttributeDefinitions() : defaults_{"Value", "AudioValue"} {}

ClipboardAttributeDefinitions::ClipboardAttributeDefinitions(const xml::Document& document)
    : ClipboardAttributeDefinitions() {
  const std::unique_ptr<xml::Node> root = document.findNode(std::wstring(L"ClipboardEntryAttributeDefinitions"));
  const std::unique_ptr<xml::Nodes> definitions = root->findNodes(std::wstring(L"ClipboardEntryAttributeDefinition"));
  for (std::int32_t i = 0; i < definitions->getCount(); ++i) {
    const std::unique_ptr<xml::Node> definition = definitions->getAt(i);
    // If the loop below adds no name, the pair is still stored, with an empty set; attributesFor
    // then returns that empty set and not the defaults.
    AttributeNames names;
    const std::unique_ptr<xml::Nodes> attributes =
        definition->findNode(std::wstring(L"Attributes"))->findNodes(std::wstring(L"Attribute"));
    for (std::int32_t k = 0; k < attributes->getCount(); ++k)
      names.insert(plat::toUtf8(attributes->getAt(k)->getValueAsString()));
    // A pair defined twice keeps its first list: emplace leaves an entry there.
    table_[text(*definition, L"Function")].emplace(text(*definition, L"Parameter"), std::move(names));
  }
}

const ClipboardAttributeDefinitions::AttributeNames& ClipboardAttributeDefinitions::attributesFor(
    const std::string& function, const std::string& parameter) const {
  return attributesFor(functionTable(function), parameter);
}

const ClipboardAttributeDefinitions::ParameterTable* ClipboardAttributeDefinitions::functionTable(
    const std::string& function) const {
  const auto byFunction = table_.find(function);
  return byFunction == table_.end() ? nullptr : &byFunction->second;
}

const ClipboardAttributeDefinitions::AttributeNames& ClipboardAttributeDefinitions::attributesFor(
    const ParameterTable* function, const std::string& parameter) const {
  // Null is what functionTable gives for a function without definitions, so it means the defaults,
  // not an error.
  if (function == nullptr) return defaults_;
  const auto byParameter = function->find(parameter);
  return byParameter == function->end() ? defaults_ : byParameter->second;
}

std::size_t ClipboardAttributeDefinitions::size() const {
  std::size_t pairs = 0;
  // Sums parameters, not functions: two functions with 3 and 2 parameters give 5, and a pair
  // defined twice counts once.
  for (const auto& [function, parameters] : table_)
    pairs += parameters.size();
  return pairs;
}

std::wstring clipboardConfigurationPath(const std::wstring& mainDirectory, const wchar_t* name) {
  return mainDirectory + L"\\system\\clipboard\\" + name;
}

}  // namespace clipboard
