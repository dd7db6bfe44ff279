#pragma once

// The typed attribute element of the touch-screen configuration files
// (GraphicalUI.xml, the screen files, the control definitions):
//   <Attribute><Name>..</Name><Type>long</Type><InitialValue>0</InitialValue></Attribute>
//   <Attribute><Name>..</Name><Type>StringArray</Type>
//     <InitialValues><InitialValue>NONE</InitialValue>...</InitialValues></Attribute>
// The type word is compared without regard to case: "long", "double",
// "string" read the required InitialValue; a word holding "array" or "list"
// ("longarray", "doublearray", "stringarray", "longlist", "doublelist",
// "stringlist") reads the InitialValues/InitialValue elements in order (none
// gives an empty array or list) and never InitialValue. Any other word
// ("itemreference" among them) adds nothing, but a single-valued one still
// requires its InitialValue. Names are not checked for duplicates.
// A missing element throws xml::NotFoundException, a value that does not
// convert xml::BadTypeException; the caller's load reports them.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/text.h"
#include "xml/Node.h"
#include "zelk/Attribute.h"

namespace graphicalui {

namespace attributeelement {

template <class Container, class Read>
Container valuesOf(const xml::Node& element, Read read) {
  Container values;
  std::unique_ptr<xml::Nodes> nodes = element.findNodes(std::string("InitialValues/InitialValue"));
  for (std::int32_t i = 0; i < nodes->getCount(); ++i)
    values.push_back(read(*nodes->getAt(i)));
  return values;
}

inline std::int32_t asLong(const xml::Node& node) { return node.getValueAsLong(); }
inline double asDouble(const xml::Node& node) { return node.getValueAsDouble(); }
inline std::wstring asString(const xml::Node& node) { return node.getValueAsString(); }

}  // namespace attributeelement

// Adds the attribute the element declares (nothing for an unknown type word).
inline void addAttributeElement(const xml::Node& element, zelk::Attributes& to) {
  using namespace attributeelement;
  const std::string name = element.findNode(std::string("Name"))->getValueAsStringNarrow();
  const std::wstring word = plat::asciiLower(element.findNode(std::string("Type"))->getValueAsString());
  const bool multiValued = word.find(L"array") != std::wstring::npos || word.find(L"list") != std::wstring::npos;
  if (!multiValued) {
    std::unique_ptr<xml::Node> value = element.findNode(std::string("InitialValue"));
    if (word == L"long") {
      to.add(name, asLong(*value));
    } else if (word == L"double") {
      to.add(name, asDouble(*value));
    } else if (word == L"string") {
      to.add(name, asString(*value));
    }
    return;
  }
  if (word == L"longarray") {
    to.add(name, valuesOf<zelk::LongArray>(element, asLong));
  } else if (word == L"doublearray") {
    to.add(name, valuesOf<zelk::DoubleArray>(element, asDouble));
  } else if (word == L"stringarray") {
    to.add(name, valuesOf<zelk::StringArray>(element, asString));
  } else if (word == L"longlist") {
    to.add(name, valuesOf<zelk::LongList>(element, asLong));
  } else if (word == L"doublelist") {
    to.add(name, valuesOf<zelk::DoubleList>(element, asDouble));
  } else if (word == L"stringlist") {
    to.add(name, valuesOf<zelk::StringList>(element, asString));
  }
}

// Adds every typed attribute element at path below parent, in document order.
inline void addAttributeElements(const xml::Node& parent, const std::string& path, zelk::Attributes& to) {
  std::unique_ptr<xml::Nodes> elements = parent.findNodes(path);
  for (std::int32_t i = 0; i < elements->getCount(); ++i)
    addAttributeElement(*elements->getAt(i), to);
}

}  // namespace graphicalui
