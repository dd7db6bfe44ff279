#pragma once

// Reading definition files of the form <Root><Item>...</Item>...</Root> (the
// I/O and GPIO definitions): each item element in turn until one lacks a
// required element, the text of an item's child elements, and the typed
// attributes an item declares.

#include <cstdint>
#include <memory>
#include <string>

#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/ItemReference.h"

namespace xml {

// Calls read(item) with each item element below the root element of the
// file, in order. A file without the root element reads nothing, and is no
// failure; an item that lacks a required element (xml::NotFoundException)
// ends the file, and the items before it stay read. What loading the file
// throws, and any other exception of read, reaches the caller.
template <class Read>
void readEachItem(Xml& xml, const std::wstring& path, const std::wstring& rootName, const std::wstring& itemName,
                  Read&& read) {
  std::unique_ptr<Document> document = xml.createDocument();
  document->load(path);
  if (!document->hasNode(rootName)) return;
  std::unique_ptr<Nodes> items = document->findNode(rootName)->findNodes(itemName);
  try {
    for (std::int32_t i = 0; i < items->getCount(); ++i) {
      read(*items->getAt(i));
    }
  } catch (const NotFoundException&) {
  }
}

// The text of the node's child element; xml::NotFoundException when it has none.
inline std::string childText(const Node& node, const char* element) {
  return node.findNode(std::string(element))->getValueAsStringNarrow();
}

// Adds one attribute per "Attributes/Attribute" element of the item, by its
// "Name" and its "Type" word. Type words are compared exactly: "double" 0.0,
// "long" 0, "string" an empty text; any other word (also "Double" or "Long")
// an item reference.
inline void addTypedAttributes(const Node& item, zelk::Attributes& attributes) {
  std::unique_ptr<Nodes> declared = item.findNodes(std::string("Attributes/Attribute"));
  for (std::int32_t i = 0; i < declared->getCount(); ++i) {
    std::unique_ptr<Node> attribute = declared->getAt(i);
    const std::string name = childText(*attribute, "Name");
    const std::string type = childText(*attribute, "Type");
    if (type == "double") {
      attributes.add(name, 0.0);
    } else if (type == "long") {
      attributes.add(name, std::int32_t{0});
    } else if (type == "string") {
      attributes.add(name, std::wstring());
    } else {
      attributes.add(name, zelk::ItemReference());
    }
  }
}

}  // namespace xml
