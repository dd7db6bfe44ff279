#include "NodeImpl.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ExceptionsImpl.h"
#include "ValueText.h"
#include "platform/text.h"
#include "platform/xml_product.h"

namespace xml {
namespace {

// Narrow arguments: each byte taken as a signed 8-bit value, so only ASCII
// survives unchanged. Narrow results keep the low byte of each unit.
std::wstring widened(const std::string& text) {
  return plat::widenSignedBytes(text);
}

std::string narrowed(const std::wstring& text) {
  return plat::narrowLow8(text);
}

}  // namespace

namespace detail {
namespace {

std::wstring filteredExpression(const std::wstring& path, const std::wstring* condition, const Product& product) {
  return condition != nullptr ? plat::productFilterPathWithCondition(path, *condition, product.product())
                              : plat::productFilterPath(path, product.product());
}

// At most limit nodes, in document order.
std::vector<plat::XmlNode> selectFiltered(const plat::XmlNode& context, const std::wstring& path,
                                          const std::wstring* condition, const Product& product, std::size_t limit) {
  return product.select(context, path, condition, limit);
}

}  // namespace

std::unique_ptr<Node> findFiltered(const plat::XmlNode& context, const std::wstring& path,
                                   const std::wstring* condition, const ProductRef& product, const wchar_t* who) {
  std::vector<plat::XmlNode> found = selectFiltered(context, path, condition, *product, 1);
  if (found.empty()) {
    throw NotFoundImpl(std::wstring(who) + L"::findNode() failed to find node '" +
                       filteredExpression(path, condition, *product) + L"'");
  }
  return std::make_unique<NodeImpl>(std::move(found.front()), product);
}

std::unique_ptr<Nodes> findAllFiltered(const plat::XmlNode& context, const std::wstring& path,
                                       const std::wstring* condition, const ProductRef& product) {
  return std::make_unique<NodesImpl>(selectFiltered(context, path, condition, *product, SIZE_MAX), product);
}

bool hasFiltered(const plat::XmlNode& context, const std::wstring& path, const std::wstring* condition,
                 const Product& product) {
  return !selectFiltered(context, path, condition, product, 1).empty();
}

std::optional<std::vector<plat::XmlNode>> walkNarrow(const plat::XmlNode& context, const std::string& path,
                                                     const Product& product, std::size_t limit) {
  // A byte below 0x80 widens to the same character and is its own UTF-8.
  if (!std::all_of(path.begin(), path.end(), [](char c) { return c > 0; })) {
    return std::nullopt;
  }
  return context.selectChildPath(std::string_view(path), product.elements(), limit);
}

}  // namespace detail

NodeImpl::NodeImpl(plat::XmlNode node, detail::ProductRef product) : node_(std::move(node)), product_(std::move(product)) {}

// A narrow plain path is walked as it is; any other, and one that finds
// nothing (whose exception names the path), takes the wide road.
std::unique_ptr<Node> NodeImpl::findNode(const std::string& path) const {
  if (std::optional<std::vector<plat::XmlNode>> walked = detail::walkNarrow(node_, path, *product_, 1)) {
    if (!walked->empty()) {
      return std::make_unique<NodeImpl>(std::move(walked->front()), product_);
    }
  }
  return findNode(widened(path));
}

std::unique_ptr<Node> NodeImpl::findNode(const std::wstring& path) const {
  return detail::findFiltered(node_, path, nullptr, product_, L"xml::Node");
}

std::unique_ptr<Nodes> NodeImpl::findNodes(const std::string& path) const {
  if (std::optional<std::vector<plat::XmlNode>> walked =
          detail::walkNarrow(node_, path, *product_, std::numeric_limits<std::size_t>::max())) {
    return std::make_unique<NodesImpl>(std::move(*walked), product_);
  }
  return findNodes(widened(path));
}

std::unique_ptr<Nodes> NodeImpl::findNodes(const std::wstring& path) const {
  return detail::findAllFiltered(node_, path, nullptr, product_);
}

std::unique_ptr<Node> NodeImpl::findNode(const std::string& path, const std::string& condition) const {
  return findNode(widened(path), widened(condition));
}

std::unique_ptr<Node> NodeImpl::findNode(const std::wstring& path, const std::wstring& condition) const {
  return detail::findFiltered(node_, path, &condition, product_, L"xml::Node");
}

std::unique_ptr<Nodes> NodeImpl::findNodes(const std::string& path, const std::string& condition) const {
  return findNodes(widened(path), widened(condition));
}

std::unique_ptr<Nodes> NodeImpl::findNodes(const std::wstring& path, const std::wstring& condition) const {
  return detail::findAllFiltered(node_, path, &condition, product_);
}

bool NodeImpl::hasNode(const std::string& path) const {
  if (std::optional<std::vector<plat::XmlNode>> walked = detail::walkNarrow(node_, path, *product_, 1)) {
    return !walked->empty();
  }
  return hasNode(widened(path));
}

bool NodeImpl::hasNode(const std::wstring& path) const {
  return detail::hasFiltered(node_, path, nullptr, *product_);
}

bool NodeImpl::hasNode(const std::string& path, const std::string& condition) const {
  return hasNode(widened(path), widened(condition));
}

bool NodeImpl::hasNode(const std::wstring& path, const std::wstring& condition) const {
  return detail::hasFiltered(node_, path, &condition, *product_);
}

// The children by the plain walk: readers call it for every element of
// their files.
std::unique_ptr<Nodes> NodeImpl::getChildNodes() const { return findNodes(std::string("*")); }

std::unique_ptr<Attributes> NodeImpl::getAttributes() const {
  return std::make_unique<AttributesImpl>(node_);
}

std::wstring NodeImpl::getName() const {
  return node_.name();
}

std::string NodeImpl::getNameNarrow() const {
  return narrowed(getName());
}

std::wstring NodeImpl::getText() const {
  return node_.text();
}

// ASCII text is its own narrow form; any other keeps the low byte of each
// character, through the wide text.
std::string NodeImpl::getTextNarrow() const {
  std::string text = node_.textUtf8();
  if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0; })) {
    return text;
  }
  return narrowed(plat::fromUtf8(text));
}

std::wstring NodeImpl::getValueAsString() const {
  return node_.text();
}

std::string NodeImpl::getValueAsStringNarrow() const { return getTextNarrow(); }

std::int32_t NodeImpl::getValueAsLong() const {
  const std::wstring text = node_.text();
  if (const std::optional<std::int32_t> value = detail::parseLong(text)) {
    return *value;
  }
  throw BadTypeImpl(L"Can't convert '" + text + L"' to long.");
}

double NodeImpl::getValueAsDouble() const {
  const std::wstring text = node_.text();
  if (const std::optional<double> value = detail::parseDouble(text)) {
    return *value;
  }
  throw BadTypeImpl(L"Can't convert '" + text + L"' to double.");
}

std::unique_ptr<Node> NodeImpl::appendChild(const std::string& name, const std::string& text) {
  return appendChild(widened(name), widened(text));
}

std::unique_ptr<Node> NodeImpl::appendChild(const std::string& name) {
  return appendChild(widened(name));
}

std::unique_ptr<Node> NodeImpl::appendChild(const std::wstring& name, const std::wstring& text) {
  return appendElement(name, &text);
}

std::unique_ptr<Node> NodeImpl::appendChild(const std::wstring& name) {
  return appendElement(name, nullptr);
}

std::unique_ptr<Node> NodeImpl::appendElement(const std::wstring& name, const std::wstring* text) {
  plat::XmlNode element = node_.ownerDocument().createElement(name);
  if (text != nullptr) {
    element.setText(*text);
  }
  return std::make_unique<NodeImpl>(node_.appendChild(element), product_);
}

std::unique_ptr<Attribute> NodeImpl::addAttribute(const std::string& name, const std::wstring& value) {
  return addAttribute(widened(name), value);
}

std::unique_ptr<Attribute> NodeImpl::addAttribute(const std::wstring& name, const std::wstring& value) {
  return std::make_unique<AttributeImpl>(node_.setAttribute(name, value));
}

NodesImpl::NodesImpl(std::vector<plat::XmlNode> nodes, detail::ProductRef product)
    : nodes_(std::move(nodes)), product_(std::move(product)) {}

std::unique_ptr<Node> NodesImpl::getAt(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= nodes_.size()) {
    throw OutOfRangeImpl();
  }
  return std::make_unique<NodeImpl>(nodes_[static_cast<std::size_t>(index)], product_);
}

std::int32_t NodesImpl::getCount() const {
  return static_cast<std::int32_t>(nodes_.size());
}

AttributesImpl::AttributesImpl(plat::XmlNode owner) : owner_(std::move(owner)) {}

std::unique_ptr<Attribute> AttributesImpl::find(const std::string& name) const {
  return find(widened(name));
}

std::unique_ptr<Attribute> AttributesImpl::find(const std::wstring& name) const {
  std::optional<plat::XmlNode> attribute = owner_.attribute(name);
  if (!attribute) {
    throw NotFoundImpl(L"xml::Attributes::find() failed to find attribute '" + name + L"'");
  }
  return std::make_unique<AttributeImpl>(std::move(*attribute));
}

bool AttributesImpl::has(const std::string& name) const {
  return has(widened(name));
}

bool AttributesImpl::has(const std::wstring& name) const {
  return owner_.attribute(name).has_value();
}

AttributeImpl::AttributeImpl(plat::XmlNode attribute) : attribute_(std::move(attribute)) {}

std::wstring AttributeImpl::getText() const {
  return attribute_.text();
}

std::wstring AttributeImpl::getValueAsString() const {
  return attribute_.text();
}

std::int32_t AttributeImpl::getValueAsLong() const {
  if (const std::optional<std::int32_t> value = detail::parseLong(attribute_.text())) {
    return *value;
  }
  throw BadTypeImpl(std::wstring());
}

double AttributeImpl::getValueAsDouble() const {
  if (const std::optional<double> value = detail::parseDouble(attribute_.text())) {
    return *value;
  }
  throw BadTypeImpl(std::wstring());
}

}  // namespace xml
