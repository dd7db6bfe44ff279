#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "platform/text.h"
#include "tree.h"

namespace plat {

using xmldetail::ErrorCapture;

namespace {

bool isTextual(const xmlNode* node) {
  return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

// Walks the subtree without recursion (a built tree may be deeper than any
// parsed one) and joins text and CDATA. Entity references are not followed:
// their content is never expanded.
void collectText(const xmlNode* top, std::string& out) {
  const xmlNode* node = top->children;
  while (node != nullptr && node != top) {
    if (isTextual(node) && node->content != nullptr) {
      out.append(reinterpret_cast<const char*>(node->content));
    }
    if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
      node = node->children;
      continue;
    }
    while (node != top && node->next == nullptr) {
      node = node->parent;
    }
    if (node != top) {
      node = node->next;
    }
  }
}

std::string qualifiedName(const xmlNode* node) {
  std::string name = reinterpret_cast<const char*>(node->name);
  if (node->ns != nullptr && node->ns->prefix != nullptr) {
    name = reinterpret_cast<const char*>(node->ns->prefix) + (":" + name);
  }
  return name;
}

using XPathResult = std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObjectPtr)>;

// Evaluates with the tree's context and its compiled expression, and checks
// that the result is a set of real tree nodes (namespace nodes are copies
// that die with the result, so they are refused).
XPathResult evaluate(xmldetail::Tree& tree, xmlNodePtr contextNode, std::wstring_view expression) {
  ErrorCapture capture;
  XPathResult result(nullptr, xmlXPathFreeObject);
  const std::string text = toUtf8(expression);
  if (text.find('\0') == std::string::npos) {
    if (xmlXPathCompExprPtr compiled = tree.compiled(text)) {
      xmlXPathContextPtr context = tree.xpathContext();
      context->doc = tree.doc;
      context->node = contextNode;
      context->contextSize = -1;
      context->proximityPosition = -1;
      result.reset(xmlXPathCompiledEval(compiled, context));
    }
  }
  if (!result) {
    throw XmlError(XmlErrorCode::invalidExpression,
                   L"Invalid XPath expression '" + std::wstring(expression) + L"': " +
                       capture.text(L"the expression could not be evaluated."));
  }
  if (result->type != XPATH_NODESET) {
    throw XmlError(XmlErrorCode::notANode, L"Expression does not return a DOM node: " + std::wstring(expression));
  }
  const xmlNodeSet* nodes = result->nodesetval;
  for (int index = 0; nodes != nullptr && index < nodes->nodeNr; ++index) {
    if (nodes->nodeTab[index]->type == XML_NAMESPACE_DECL) {
      throw XmlError(XmlErrorCode::notANode, L"Namespace nodes cannot be selected: " + std::wstring(expression));
    }
  }
  if (nodes != nullptr && nodes->nodeNr > 1) {
    xmlXPathNodeSetSort(result->nodesetval);
  }
  return result;
}

// One step of a plain child path: an XPath NCName of the simple kind (ASCII
// letters, digits, "_", "-", "."; never one of the operator names) or "*".
bool isPlainStep(std::string_view step) {
  if (step == "*") {
    return true;
  }
  if (step.empty() || step == "and" || step == "or" || step == "div" || step == "mod") {
    return false;
  }
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(step.front())) {
    return false;
  }
  for (char c : step) {
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') {
      return false;
    }
  }
  return true;
}

// Whether the name (as libxml2 keeps it: NUL-terminated) is exactly the text;
// most names differ in their first byte, which is tested first.
bool sameName(const xmlChar* name, std::string_view text) {
  const char* own = reinterpret_cast<const char*>(name);
  if (text.empty()) {
    return own[0] == '\0';
  }
  return own[0] == text[0] && std::strncmp(own, text.data(), text.size()) == 0 && own[text.size()] == '\0';
}

// XPath's name test on the child axis: "*" takes every element, a name
// without prefix only the elements of that name in no namespace.
bool matchesStep(const xmlNode* element, std::string_view step) {
  if (step == "*") {
    return true;
  }
  return element->ns == nullptr && sameName(element->name, step);
}

// Hands each selected element to keep, depth first so they come in document
// order; stops when keep returns false.
template <class Keep>
bool walkChildPath(xmlNodePtr parent, std::span<const std::string_view> steps, std::size_t step,
                   const XmlContainsFilter& filter, Keep& keep) {
    xmlNodePtr child =
        parent->type == XML_DOCUMENT_NODE ? reinterpret_cast<xmlDocPtr>(parent)->children : parent->children;
    for (; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !matchesStep(child, steps[step]) || !filter.passes(child)) {
            continue;
        }
        if (step + 1 < steps.size() ? !walkChildPath(child, steps, step + 1, filter, keep) : !keep(child)) {
            return false;
        }
    }
    return true;
}

}  // namespace

XmlNode::XmlNode(std::shared_ptr<xmldetail::Tree> tree, _xmlNode* node) : tree_(std::move(tree)), node_(node) {}

XmlNode::Kind XmlNode::kind() const {
  switch (node_->type) {
    case XML_ELEMENT_NODE: return Kind::element;
    case XML_ATTRIBUTE_NODE: return Kind::attribute;
    case XML_TEXT_NODE: return Kind::text;
    case XML_CDATA_SECTION_NODE: return Kind::cdata;
    case XML_COMMENT_NODE: return Kind::comment;
    case XML_PI_NODE: return Kind::processingInstruction;
    case XML_DOCUMENT_NODE: return Kind::document;
    default: return Kind::other;
  }
}

std::wstring XmlNode::name() const {
  switch (node_->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: return fromUtf8(qualifiedName(node_));
    case XML_TEXT_NODE: return L"#text";
    case XML_CDATA_SECTION_NODE: return L"#cdata-section";
    case XML_COMMENT_NODE: return L"#comment";
    case XML_DOCUMENT_NODE: return L"#document";
    default: return xmldetail::wide(node_->name);
  }
}

std::wstring XmlNode::text() const {
    return fromUtf8(textUtf8());
}

std::string XmlNode::textUtf8() const {
    switch (node_->type) {
        case XML_ELEMENT_NODE:
        case XML_ATTRIBUTE_NODE:
        case XML_DOCUMENT_NODE: {
            std::string joined;
            collectText(node_, joined);
            return joined;
        }
        case XML_ENTITY_REF_NODE: return std::string();
        default:
            return node_->content == nullptr ? std::string()
                                             : std::string(reinterpret_cast<const char*>(node_->content));
    }
}

void XmlNode::setText(std::wstring_view text) {
  const std::string bytes = toUtf8(text);
  const Kind own = kind();
  if (own == Kind::text || own == Kind::cdata || own == Kind::comment || own == Kind::processingInstruction) {
    xmlNodeSetContentLen(node_, BAD_CAST bytes.data(), static_cast<int>(bytes.size()));
    return;
  }
  // Entity references share their children with the entity: never touched.
  if (own != Kind::element && own != Kind::attribute) {
    throw XmlError(XmlErrorCode::invalidArgument, L"The text of '" + name() + L"' cannot be set.");
  }
  // What a load noted of the attribute's element holds no more.
  if (own == Kind::attribute && node_->parent != nullptr &&
      xmldetail::markedFor(node_->parent, reinterpret_cast<const char*>(node_->name))) {
      node_->parent->_private = nullptr;
  }
  // The old children leave the tree but stay alive for nodes that refer to them.
  while (node_->children != nullptr) {
    xmlNodePtr child = node_->children;
    xmlUnlinkNode(child);
    tree_->adopt(child);
  }
  if (!bytes.empty()) {
    xmlNodePtr textNode = xmlNewDocTextLen(node_->doc, BAD_CAST bytes.data(), static_cast<int>(bytes.size()));
    if (textNode == nullptr || xmlAddChild(node_, textNode) == nullptr) {
      xmlFreeNode(textNode);
      throw XmlError(XmlErrorCode::invalidPointer, L"The text could not be set.");
    }
  }
}

std::optional<XmlNode> XmlNode::selectSingle(std::wstring_view expression) const {
  XPathResult result = evaluate(*tree_, node_, expression);
  const xmlNodeSet* nodes = result->nodesetval;
  if (nodes == nullptr || nodes->nodeNr == 0) {
    return std::nullopt;
  }
  return XmlNode(tree_, nodes->nodeTab[0]);
}

std::vector<XmlNode> XmlNode::selectAll(std::wstring_view expression) const {
  XPathResult result = evaluate(*tree_, node_, expression);
  const xmlNodeSet* nodes = result->nodesetval;
  std::vector<XmlNode> selected;
  if (nodes != nullptr) {
    selected.reserve(static_cast<std::size_t>(nodes->nodeNr));
    for (int index = 0; index < nodes->nodeNr; ++index) {
      selected.push_back(XmlNode(tree_, nodes->nodeTab[index]));
    }
  }
  return selected;
}

std::optional<std::vector<XmlNode>> XmlNode::selectChildPath(std::wstring_view path, const XmlContainsFilter& filter,
                                                             std::size_t limit) const {
    // The configuration readers ask for short ASCII paths many thousand times
    // in a start: those are taken as they are, without a converted copy.
    constexpr std::size_t kShortPath = 256;
    char shortText[kShortPath];
    std::string longText;
    std::string_view text;
    if (path.size() <= kShortPath &&
        std::all_of(path.begin(), path.end(), [](wchar_t c) { return c > 0 && c < 0x80; })) {
        std::transform(path.begin(), path.end(), shortText, [](wchar_t c) { return static_cast<char>(c); });
        text = std::string_view(shortText, path.size());
    } else {
        longText = toUtf8(path);
        text = longText;
    }
    return selectChildPath(text, filter, limit);
}

std::optional<std::vector<XmlNode>> XmlNode::selectChildPath(std::string_view utf8Path, const XmlContainsFilter& filter,
                                                             std::size_t limit) const {
    if (node_->type != XML_ELEMENT_NODE && node_->type != XML_DOCUMENT_NODE) {
        return std::nullopt;
    }
    std::string_view rest = utf8Path;
    xmlNodePtr start = node_;
    if (!rest.empty() && rest.front() == '/') {
        start = reinterpret_cast<xmlNodePtr>(tree_->doc);
        rest.remove_prefix(1);
    }
    // Room for the steps of every path the readers use; a longer one spills
    // into the heap.
    constexpr std::size_t kInlineSteps = 12;
    std::array<std::string_view, kInlineSteps> inlineSteps;
    std::vector<std::string_view> moreSteps;
    std::size_t count = 0;
    for (;;) {
        const std::size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        if (!isPlainStep(step)) {
            return std::nullopt;
        }
        if (count < kInlineSteps) {
            inlineSteps[count] = step;
        } else {
            if (moreSteps.empty()) {
                moreSteps.assign(inlineSteps.begin(), inlineSteps.end());
            }
            moreSteps.push_back(step);
        }
        ++count;
        if (slash == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(slash + 1);
    }
    const std::span<const std::string_view> steps =
        count <= kInlineSteps ? std::span<const std::string_view>(inlineSteps.data(), count) : moreSteps;
    std::vector<XmlNode> selected;
    if (limit == 0) {
        return selected;
    }
    auto keep = [&](xmlNodePtr element) {
        selected.push_back(XmlNode(tree_, element));
        return selected.size() < limit;
    };
    walkChildPath(start, steps, 0, filter, keep);
    return selected;
}

XmlContainsFilter::XmlContainsFilter(std::wstring_view attribute, std::wstring_view text)
    : attribute_(toUtf8(attribute)),
      text_(toUtf8(text)),
      passMark_(xmldetail::filterMark(attribute_, text_, true)),
      failMark_(xmldetail::filterMark(attribute_, text_, false)) {}

// As XPath reads it: the attribute axis with a name test without prefix, and
// the attribute's string value (its text, entity references expanded). The
// mark of a prepared load lies in the element's first bytes, which the walk
// read for its name.
bool XmlContainsFilter::passes(const _xmlNode* element) const {
    if (element->_private == passMark_) {
        return true;
    }
    if (element->_private == failMark_) {
        return false;
    }
  for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
    if (!sameName(attribute->name, attribute_) || (attribute->ns != nullptr && attribute->ns->prefix != nullptr)) {
      continue;
    }
    const auto contains = [this](const xmlChar* value) {
      return std::string_view(value != nullptr ? reinterpret_cast<const char*>(value) : "").find(text_) !=
             std::string_view::npos;
    };
    const xmlNode* only = attribute->children;
    if (only != nullptr && only->next == nullptr && isTextual(only)) {
      return contains(only->content);
    }
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attribute));
    const bool passes = contains(value);
    xmlFree(value);
    return passes;
  }
  return true;
}

bool XmlNode::hasAttributeMap() const {
  return node_->type == XML_ELEMENT_NODE;
}

std::optional<XmlNode> XmlNode::attribute(std::wstring_view name) const {
  if (!hasAttributeMap()) {
    throw XmlError(XmlErrorCode::invalidArgument, L"The node '" + this->name() + L"' has no attributes.");
  }
  const std::string wanted = toUtf8(name);
  for (xmlAttrPtr attribute = node_->properties; attribute != nullptr; attribute = attribute->next) {
    xmlNodePtr asNode = reinterpret_cast<xmlNodePtr>(attribute);
    if (qualifiedName(asNode) == wanted) {
      return XmlNode(tree_, asNode);
    }
  }
  return std::nullopt;
}

std::vector<XmlNode> XmlNode::attributes() const {
  std::vector<XmlNode> all;
  if (hasAttributeMap()) {
    for (xmlAttrPtr attribute = node_->properties; attribute != nullptr; attribute = attribute->next) {
      all.push_back(XmlNode(tree_, reinterpret_cast<xmlNodePtr>(attribute)));
    }
  }
  return all;
}

XmlNode XmlNode::setAttribute(std::wstring_view name, std::wstring_view value) {
  if (!hasAttributeMap()) {
    throw XmlError(XmlErrorCode::invalidArgument, L"The node '" + this->name() + L"' has no attributes.");
  }
  const std::string checked = xmldetail::checkedName(name);
  const std::string bytes = toUtf8(value);
  // What a load noted of the element's attribute holds no more.
  if (xmldetail::markedFor(node_, checked)) {
      node_->_private = nullptr;
  }
  xmlAttrPtr attribute = xmlSetProp(node_, BAD_CAST checked.c_str(), BAD_CAST bytes.c_str());
  if (attribute == nullptr) {
    throw XmlError(XmlErrorCode::invalidArgument, L"The attribute '" + std::wstring(name) + L"' could not be set.");
  }
  return XmlNode(tree_, reinterpret_cast<xmlNodePtr>(attribute));
}

XmlNode XmlNode::appendChild(const XmlNode& child) {
  if (child.tree_ != tree_) {
    throw XmlError(XmlErrorCode::wrongDocument, L"The child belongs to another document.");
  }
  if (child.node_->type != XML_ELEMENT_NODE) {
    throw XmlError(XmlErrorCode::invalidArgument, L"Only elements can be appended.");
  }
  if (node_->type != XML_ELEMENT_NODE && !(node_->type == XML_DOCUMENT_NODE && xmlDocGetRootElement(tree_->doc) == nullptr)) {
    throw XmlError(XmlErrorCode::invalidArgument, L"The node '" + name() + L"' cannot take this child.");
  }
  for (const xmlNode* ancestor = node_; ancestor != nullptr; ancestor = ancestor->parent) {
    if (ancestor == child.node_) {
      throw XmlError(XmlErrorCode::invalidArgument, L"A node cannot be appended below itself.");
    }
  }
  xmlUnlinkNode(child.node_);
  xmlAddChild(node_, child.node_);
  tree_->placed(child.node_);
  return child;
}

XmlDocument XmlNode::ownerDocument() const {
  return XmlDocument(tree_);
}

}  // namespace plat
