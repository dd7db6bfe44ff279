/*
 * Turns the function section of one port kind into objects that can find, read and switch a
 * console attribute. The constructor reads the XML entries into a map keyed by name. Later calls
 * come with a function value, which find translates to a name through the functions table and then
 * to the map entry; the parameter index gives the text that completes the target path. A value
 * that leads to no entry gives an empty, null or false result, or no action, instead of an
 * exception.
 */
#include "SignalingDefinition.h"

#include <algorithm>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "signaling/ZelkSignaling.h"
#include "tables/Tables.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelk/Plugins.h"

namespace signaling {

namespace {

constexpr char kParameterPlaceholder[] = "%Parameter%";

// The display text of the entry whose value is the number; empty when no
// entry holds it or it has no text.
std::string textOfValue(const tables::Table& table, std::int32_t value) {
  // The index counts only if it lies within the table and the value read back there is the one
  // asked for, so a value the table lacks gives an empty text whatever getIndex answers for it.
  const std::int32_t index = table.getIndex(value);
  if (index < table.getMinIndex() || index > table.getMaxIndex()) return {};
  try {
    if (table.getValueAsLong(static_cast<std::uint32_t>(index)) != value) return {};
    return table.getStringValueAt(static_cast<std::uint32_t>(index));
  } catch (const zelk::NotFoundException&) {
    return {};
  }
}

// Takes a table index, where textOfValue takes an entry's value; the two numbers need not agree.
// An index outside the table or without an entry gives an empty text.
std::string textAt(const tables::Table& table, std::int32_t index) {
  if (index < table.getMinIndex() || index > table.getMaxIndex()) return {};
  try {
    return table.getStringValueAt(static_cast<std::uint32_t>(index));
  } catch (const zelk::NotFoundException&) {
    return {};
  }
}

std::string childText(const xml::Node& node, const char* name) { return node.findNode(name)->getTextNarrow(); }

std::unique_ptr<SignalingFunction> readFunction(const xml::Node& node, tables::Tables& tables) {
  const std::string type = childText(node, "Type");
  // The type is checked first, so an entry of another type is turned down with null before its
  // path or parameter table is looked at.
  if (type != "Long" && type != "Double") return nullptr;
  std::string path = childText(node, "Path");
  const tables::Table& parameters = *tables.getTable(childText(node, "ParameterTable"));
  const bool hasOn = node.hasNode("OnValue");
  const bool hasOff = node.hasNode("OffValue");
  if (type == "Long") {
    // Without OnValue and OffValue a function switches between 1 and 0; each default applies on
    // its own, so an entry with only an OnValue of 5 has 5 and 0.
    return std::make_unique<SignalingFunctionLong>(std::move(path), parameters,
                                                   hasOn ? node.findNode("OnValue")->getValueAsLong() : 1,
                                                   hasOff ? node.findNode("OffValue")->getValueAsLong() : 0);
  }
  return std::make_unique<SignalingFunctionDouble>(std::move(path), parameters,
                                                   hasOn ? node.findNode("OnValue")->getValueAsDouble() : 1.0,
                                                   hasOff ? node.findNode("OffValue")->getValueAsDouble() : 0.0);
}

// The on value is a threshold, and what lies between the two values counts as off. With on 10 and
// off 0, 10 and 12 are on and 5 is off; with on 0 and off 10, 0 and -3 are on and 5 is off. Equal
// values take the second branch, on from that value downwards.
template <class V>
bool valueIsOn(V value, V on, V off) {
  return off < on ? value >= on : value <= on;
}

}  // namespace

void traceSignaling(const std::wstring& text) {
  plat::debugOutput(std::wstring(ZelkSignaling::pluginName) + L": " + text + L"\n");
}

bool SignalingFunctionLong::isOn(const zelk::Attribute& attribute) const {
  return valueIsOn(attribute.getValueAsLong(), on_, off_);
}

void SignalingFunctionLong::setState(zelk::Attribute& attribute, bool on) const { attribute.setValue(on ? on_ : off_); }

bool SignalingFunctionDouble::isOn(const zelk::Attribute& attribute) const {
  return valueIsOn(attribute.getValueAsDouble(), on_, off_);
}

void SignalingFunctionDouble::setState(zelk::Attribute& attribute, bool on) const {
  attribute.setValue(on ? on_ : off_);
}

SignalingDefinition::SignalingDefinition(const std::string& kind, const xml::Node* root, tables::Tables& tables,
                                         zelk::Plugins& host)
    : kind_(kind),
      host_(host),
      functionsTable_(tables.getTable(kind + "Functions")),
      polarityTable_(tables.getTable("GPIOPolarity")),
      edgeTable_(tables.getTable("GPIOEdge")) {
  // Without the section the object is still usable: the tables go on naming values, but find
  // returns null for each of them.
  if (root == nullptr || !root->hasNode(kind + "/Functions/Function")) return;
  const std::unique_ptr<xml::Nodes> nodes = root->findNodes(kind + "/Functions/Function");
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    // Declared outside the try block so that the trace in the handler can name the entry; it is
    // still empty there if reading the name itself failed. The try block sits inside the loop so
    // that a bad entry costs only itself.
    std::string name;
    try {
      name = childText(*node, "Name");
      std::unique_ptr<SignalingFunction> function = readFunction(*node, tables);
      if (function == nullptr) {
        traceSignaling(
            plat::widenBytes(kind + " function '" + name + "' has a type other than Long or Double; left out"));
        continue;
      }
      // The map is filled only in this constructor, so a pointer from find stays valid as long as
      // the definition lives.
      functions_[name] = std::move(function);
    } catch (const zelk::Exception& exception) {
      traceSignaling(plat::widenBytes(kind + " function '" + name + "' left out: ") + exception.getMessage());
    }
  }
}

const SignalingFunction* SignalingDefinition::find(std::int32_t function) const {
  // The name in the XML must match the table's text exactly. A function whose name the table does
  // not offer is counted by functionCount but cannot be reached by any value.
  const auto found = functions_.find(functionName(function));
  return found == functions_.end() ? nullptr : found->second.get();
}

std::string SignalingDefinition::functionName(std::int32_t function) const {
  return textOfValue(*functionsTable_, function);
}

std::string SignalingDefinition::edgeName(std::int32_t edge) const { return textOfValue(*edgeTable_, edge); }

std::string SignalingDefinition::polarityName(std::int32_t edge, std::int32_t polarity) const {
  return edge == 2 ? textOfValue(*polarityTable_, polarity) : std::string();
}

std::string SignalingDefinition::parameterName(std::int32_t function, std::int32_t parameter) const {
  const SignalingFunction* found = find(function);
  return found == nullptr ? std::string() : textAt(found->parameterTable(), parameter);
}

// With table indices 1 to 8, a parameter of 0 becomes 1 and 12 becomes 8.
std::int32_t SignalingDefinition::clampParameter(std::int32_t function, std::int32_t parameter) const {
  const SignalingFunction* found = find(function);
  if (found == nullptr) return parameter;
  const tables::Table& table = found->parameterTable();
  // A table whose highest index is below its lowest (no entries) limits to its lowest.
  return std::max(table.getMinIndex(), std::min(parameter, table.getMaxIndex()));
}

std::string SignalingDefinition::targetPath(const SignalingFunction& function, std::int32_t parameter) const {
  std::string path = function.path();
  const std::size_t at = path.find(kParameterPlaceholder);
  if (at != std::string::npos) {
    // The size of the array includes the terminating zero, hence 12 - 1 = 11 characters are
    // replaced. In a path such as "A:%Parameter%:B" the text "3" gives "A:3:B"; an index outside
    // the table puts in an empty text. A path without the placeholder is the same target for every
    // parameter.
    path.replace(at, sizeof(kParameterPlaceholder) - 1, textAt(function.parameterTable(), parameter));
  }
  return path;
}

zelk::Attribute* SignalingDefinition::resolveTarget(std::int32_t function, std::int32_t parameter) const {
  const SignalingFunction* found = find(function);
  // The path is searched anew on each call and no attribute is kept here.
  return found == nullptr ? nullptr : host_.getAttribute(targetPath(*found, parameter));
}

bool SignalingDefinition::isOn(std::int32_t function, const zelk::Attribute& attribute) const {
  const SignalingFunction* found = find(function);
  // An unknown function reads as off, which the caller cannot tell from a target that is off.
  return found != nullptr && found->isOn(attribute);
}

void SignalingDefinition::setState(std::int32_t function, zelk::Attribute& attribute, bool on) const {
  if (const SignalingFunction* found = find(function)) found->setState(attribute, on);
}

std::vector<std::wstring> SignalingDefinition::unresolvedTargets() const {
  std::vector<std::wstring> missing;
  for (std::int32_t value = functionsTable_->getMinIndex(); value <= functionsTable_->getMaxIndex(); ++value) {
    // The loop counts table indices, despite the variable's name; the function value is what the
    // entry at that index holds.
    const std::int32_t function = functionsTable_->getValueAsLong(static_cast<std::uint32_t>(value));
    const SignalingFunction* found = find(function);
    // A table entry without a function in the XML is passed over and not reported.
    if (found == nullptr) continue;
    const tables::Table& table = found->parameterTable();
    for (std::int32_t p = table.getMinIndex(); p <= table.getMaxIndex(); ++p) {
      // A path without the placeholder that does not resolve is reported once for each parameter
      // index.
      if (resolveTarget(function, p) == nullptr) {
        missing.push_back(plat::widenBytes(kind_ + " " + functionName(function) + " " + textAt(table, p) + ": " +
                                           targetPath(*found, p)));
      }
    }
  }
  return missing;
}

}  // namespace signaling
