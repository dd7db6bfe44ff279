#pragma once

// The node, node list and attribute objects of the service over plat::XmlNode.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/xml.h"
#include "platform/xml_product.h"
#include "xml/Node.h"

namespace xml {

namespace detail {
// The product a document and every node from it are bound to, with its
// filter prepared once.
using Product = plat::XmlProductFilter;
using ProductRef = std::shared_ptr<const Product>;
}  // namespace detail

class NodeImpl : public Node {
public:
  NodeImpl(plat::XmlNode node, detail::ProductRef product);

  std::unique_ptr<Node> findNode(const std::string& path) const override;
  std::unique_ptr<Node> findNode(const std::wstring& path) const override;
  std::unique_ptr<Nodes> findNodes(const std::string& path) const override;
  std::unique_ptr<Nodes> findNodes(const std::wstring& path) const override;
  std::unique_ptr<Node> findNode(const std::string& path, const std::string& condition) const override;
  std::unique_ptr<Node> findNode(const std::wstring& path, const std::wstring& condition) const override;
  std::unique_ptr<Nodes> findNodes(const std::string& path, const std::string& condition) const override;
  std::unique_ptr<Nodes> findNodes(const std::wstring& path, const std::wstring& condition) const override;
  bool hasNode(const std::string& path) const override;
  bool hasNode(const std::wstring& path) const override;
  bool hasNode(const std::string& path, const std::string& condition) const override;
  bool hasNode(const std::wstring& path, const std::wstring& condition) const override;
  std::unique_ptr<Nodes> getChildNodes() const override;
  std::unique_ptr<Attributes> getAttributes() const override;
  std::wstring getName() const override;
  std::string getNameNarrow() const override;
  std::wstring getText() const override;
  std::string getTextNarrow() const override;
  std::wstring getValueAsString() const override;
  std::string getValueAsStringNarrow() const override;
  std::int32_t getValueAsLong() const override;
  double getValueAsDouble() const override;
  std::unique_ptr<Node> appendChild(const std::string& name, const std::string& text) override;
  std::unique_ptr<Node> appendChild(const std::string& name) override;
  std::unique_ptr<Node> appendChild(const std::wstring& name, const std::wstring& text) override;
  std::unique_ptr<Node> appendChild(const std::wstring& name) override;
  std::unique_ptr<Attribute> addAttribute(const std::string& name, const std::wstring& value) override;
  std::unique_ptr<Attribute> addAttribute(const std::wstring& name, const std::wstring& value) override;

private:
  std::unique_ptr<Node> appendElement(const std::wstring& name, const std::wstring* text);

  plat::XmlNode node_;
  detail::ProductRef product_;
};

class NodesImpl : public Nodes {
public:
  NodesImpl(std::vector<plat::XmlNode> nodes, detail::ProductRef product);
  std::unique_ptr<Node> getAt(std::int32_t index) const override;
  std::int32_t getCount() const override;

private:
  std::vector<plat::XmlNode> nodes_;
  detail::ProductRef product_;
};

class AttributesImpl : public Attributes {
public:
  explicit AttributesImpl(plat::XmlNode owner);
  std::unique_ptr<Attribute> find(const std::string& name) const override;
  std::unique_ptr<Attribute> find(const std::wstring& name) const override;
  bool has(const std::string& name) const override;
  bool has(const std::wstring& name) const override;

private:
  plat::XmlNode owner_;
};

class AttributeImpl : public Attribute {
public:
  explicit AttributeImpl(plat::XmlNode attribute);
  std::wstring getText() const override;
  std::wstring getValueAsString() const override;
  std::int32_t getValueAsLong() const override;
  double getValueAsDouble() const override;

private:
  plat::XmlNode attribute_;
};

// The searches a document and a node share, relative to the context node.
// Without a condition every step is limited to the product; a plain child
// path is walked, any other is evaluated as the filtered XPath expression
// (platform/xml_product.h). With a condition the filtered expression is always
// evaluated. who names the class in the NotFoundException.
namespace detail {
std::unique_ptr<Node> findFiltered(const plat::XmlNode& context, const std::wstring& path,
                                   const std::wstring* condition, const ProductRef& product, const wchar_t* who);
std::unique_ptr<Nodes> findAllFiltered(const plat::XmlNode& context, const std::wstring& path,
                                       const std::wstring* condition, const ProductRef& product);
bool hasFiltered(const plat::XmlNode& context, const std::wstring& path, const std::wstring* condition,
                 const Product& product);
// The walk of a narrow path (bytes taken as signed, as the narrow calls
// widen them) without a wide copy: at most limit nodes, limited to the
// product as above; none when the path holds a byte that does not widen to
// itself or is not a plain child path, which then takes the wide road.
std::optional<std::vector<plat::XmlNode>> walkNarrow(const plat::XmlNode& context, const std::string& path,
                                                     const Product& product, std::size_t limit);
}  // namespace detail

}  // namespace xml
