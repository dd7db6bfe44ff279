#pragma once

// Nodes, node lists and attributes of the XML service. Every object handed out
// is owned by the caller; it keeps its part of the tree alive, so it stays
// usable after the document object that produced it is gone. Each node and
// node list carries the product name of its document, and every search from
// it applies the product filter (platform/xml_product.h).
//
// Narrow overloads widen each byte as a signed 8-bit value (only 7-bit ASCII
// passes unchanged; 0xE9 becomes the unit 0xFFE9) and return the low byte of
// each UTF-16 unit; keep non-ASCII text to the wide forms.
//
// Objects are used on the thread that works with their document. Failures of
// the DOM layer not named here (a bad XPath expression, an invalid element or
// attribute name, attributes of a node that has none) throw plat::XmlError.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/api.h"

namespace xml {

class Nodes;
class Attributes;
class Attribute;

class ZELK_EXPORT Node {
public:
  virtual ~Node() = default;

  // The first filtered match relative to this node; NotFoundException (with
  // the rewritten path in its message) when there is none.
  virtual std::unique_ptr<Node> findNode(const std::string& path) const = 0;
  virtual std::unique_ptr<Node> findNode(const std::wstring& path) const = 0;
  // Every filtered match in document order; an empty list when there is none.
  virtual std::unique_ptr<Nodes> findNodes(const std::string& path) const = 0;
  virtual std::unique_ptr<Nodes> findNodes(const std::wstring& path) const = 0;
  // With a condition (an XPath predicate body such as @Name='Gain') only the
  // last step is filtered, by product and condition together.
  virtual std::unique_ptr<Node> findNode(const std::string& path, const std::string& condition) const = 0;
  virtual std::unique_ptr<Node> findNode(const std::wstring& path, const std::wstring& condition) const = 0;
  virtual std::unique_ptr<Nodes> findNodes(const std::string& path, const std::string& condition) const = 0;
  virtual std::unique_ptr<Nodes> findNodes(const std::wstring& path, const std::wstring& condition) const = 0;
  // Whether findNode would find something; never NotFoundException.
  virtual bool hasNode(const std::string& path) const = 0;
  virtual bool hasNode(const std::wstring& path) const = 0;
  virtual bool hasNode(const std::string& path, const std::string& condition) const = 0;
  virtual bool hasNode(const std::wstring& path, const std::wstring& condition) const = 0;

  // The element children that pass the product filter, in document order.
  virtual std::unique_ptr<Nodes> getChildNodes() const = 0;
  // The node's attributes, unfiltered.
  virtual std::unique_ptr<Attributes> getAttributes() const = 0;

  // Qualified name; "#text" and the like for nodes without one.
  virtual std::wstring getName() const = 0;
  virtual std::string getNameNarrow() const = 0;
  // All descendant text joined, as it stands (blanks and line breaks kept).
  virtual std::wstring getText() const = 0;
  virtual std::string getTextNarrow() const = 0;

  // The text (the files declare no data types, so this never fails in
  // practice; BadTypeException is kept for a typed value that is no text).
  virtual std::wstring getValueAsString() const = 0;
  virtual std::string getValueAsStringNarrow() const = 0;
  // The text as a number with English rules, blanks and line breaks around it
  // ignored; BadTypeException "Can't convert '<text>' to long." (or "double")
  // when it is none or a long does not fit 32 bits. A fraction rounds to the
  // nearest long, a tie to the even one.
  virtual std::int32_t getValueAsLong() const = 0;
  virtual double getValueAsDouble() const = 0;

  // Appends a new element (holding the text, when given) as the last child
  // and returns it.
  virtual std::unique_ptr<Node> appendChild(const std::string& name, const std::string& text) = 0;
  virtual std::unique_ptr<Node> appendChild(const std::string& name) = 0;
  virtual std::unique_ptr<Node> appendChild(const std::wstring& name, const std::wstring& text) = 0;
  virtual std::unique_ptr<Node> appendChild(const std::wstring& name) = 0;
  // Sets or replaces the attribute; the narrow form widens only the name.
  virtual std::unique_ptr<Attribute> addAttribute(const std::string& name, const std::wstring& value) = 0;
  virtual std::unique_ptr<Attribute> addAttribute(const std::wstring& name, const std::wstring& value) = 0;
};

class ZELK_EXPORT Nodes {
public:
  virtual ~Nodes() = default;
  // OutOfRangeException (empty message) outside 0 to getCount() - 1.
  virtual std::unique_ptr<Node> getAt(std::int32_t index) const = 0;
  virtual std::int32_t getCount() const = 0;
};

class ZELK_EXPORT Attributes {
public:
  virtual ~Attributes() = default;
  // Exact, case-sensitive name; NotFoundException
  // "xml::Attributes::find() failed to find attribute '<name>'" when absent.
  virtual std::unique_ptr<Attribute> find(const std::string& name) const = 0;
  virtual std::unique_ptr<Attribute> find(const std::wstring& name) const = 0;
  virtual bool has(const std::string& name) const = 0;
  virtual bool has(const std::wstring& name) const = 0;
};

class ZELK_EXPORT Attribute {
public:
  virtual ~Attribute() = default;
  // The attribute's text, unconverted.
  virtual std::wstring getText() const = 0;
  // The conversions of Node with English rules for both numbers;
  // BadTypeException with an empty message when the text is no such value.
  virtual std::wstring getValueAsString() const = 0;
  virtual std::int32_t getValueAsLong() const = 0;
  virtual double getValueAsDouble() const = 0;
};

}  // namespace xml
