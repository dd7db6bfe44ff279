#pragma once

// A thin DOM over libxml2 and libxslt: documents, nodes, XPath 1.0 selection
// and XSLT transforms, with text crossing as std::wstring (UTF-8 inside).
//
// Safety: nothing is ever fetched from outside the given file or text. The
// parser runs without network access, without entity substitution and without
// loading external DTDs or entities, and keeps libxml2's limits on entity
// amplification and nesting depth. Configuration files arrive on USB sticks and
// from peers, so these limits are not optional.
//
// Lifetime: a node keeps the tree it belongs to alive. Nodes stay valid after
// every XmlDocument that referred to the tree has gone, after a load replaced
// the document's content and after their subtree was taken out of the tree.
//
// Threads: a tree and the nodes into it are used on one thread at a time.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api.h"

struct _xmlNode;

namespace plat {

enum class XmlErrorCode {
  invalidArgument,    // a bad element or attribute name, a node of the wrong kind
  invalidExpression,  // an XPath expression that does not compile or evaluate
  notANode,           // an XPath result that is not a set of DOM nodes
  wrongDocument,      // a node from another tree
  invalidPointer,     // a document that could not be created
  fileFailure,        // a file that could not be read or written
  transformFailure,   // a stylesheet that does not compile or apply
};

// Every failure of this layer other than a parse error. It is deliberately not
// part of the plug-ins' exception family: callers that must survive bad
// expressions catch it themselves.
class ZELK_EXPORT XmlError : public std::runtime_error {
public:
  XmlError(XmlErrorCode code, const std::wstring& description, int systemError = 0);
  XmlErrorCode code() const { return code_; }
  const std::wstring& description() const { return description_; }
  // errno at the time of the failure (0 when the failure was not the system's).
  int systemError() const { return systemError_; }

private:
  XmlErrorCode code_;
  std::wstring description_;
  int systemError_;
};

// Why a load failed: the parser's text (ending with a line break), and the
// 1-based line and column; 0 and 0 when the file could not be read at all.
struct XmlParseError {
  std::wstring reason;
  std::int32_t line = 0;
  std::int32_t column = 0;
};

namespace xmldetail {
struct Tree;
}

class XmlDocument;

// A test of elements by one attribute without namespace: an element passes
// when it has no such attribute, or when the attribute's value contains the
// text (so an empty text passes every element). This is the XPath predicate
// [not(@name) or contains(@name, text)], evaluated without XPath. An element
// read by a load prepared for a filter of the same attribute and text
// (XmlDocument::loadFile) is answered without a look at its attributes.
class ZELK_EXPORT XmlContainsFilter {
public:
  XmlContainsFilter(std::wstring_view attribute, std::wstring_view text);
  bool passes(const _xmlNode* element) const;

private:
    friend class XmlDocument;
    std::string attribute_;
    std::string text_;
    // What a prepared load leaves on the elements the filter passes, and on
    // those it does not.
    const void* passMark_;
    const void* failMark_;
};

class ZELK_EXPORT XmlNode {
public:
  enum class Kind { element, attribute, text, cdata, comment, processingInstruction, document, other };

  Kind kind() const;
  // Qualified name (with prefix); "#text", "#comment", "#cdata-section" and
  // "#document" for the nodes that have no name.
  std::wstring name() const;
  // The text of the node and all its descendant text and CDATA, joined in
  // document order. Comments, processing instructions and entity references
  // give nothing.
  std::wstring text() const;
  // The same text as UTF-8, without a wide copy.
  std::string textUtf8() const;
  // Replaces the node's content with one text (no child for an empty text).
  // XmlError (invalidArgument) for a document node or an entity reference.
  void setText(std::wstring_view text);

  // XPath 1.0 relative to this node; the first selected node in document
  // order, or none. XmlError for a bad expression or a result that is no
  // node set.
  std::optional<XmlNode> selectSingle(std::wstring_view expression) const;
  // Every selected node in document order (possibly none); errors as above.
  std::vector<XmlNode> selectAll(std::wstring_view expression) const;

  // A plain child path: element names without prefix, or "*", joined by "/"
  // and optionally led by "/" (from the document node), such as
  // "Channels/Channel". The elements it selects when every step keeps only
  // the elements the filter passes, in document order, at most limit of them:
  // the nodes XPath selects with the filter as a predicate on every step, but
  // found by walking the tree. None when the path has any other form or this
  // node is neither an element nor the document node; the caller then
  // evaluates the XPath expression instead.
  std::optional<std::vector<XmlNode>> selectChildPath(std::wstring_view path, const XmlContainsFilter& filter,
                                                      std::size_t limit = std::numeric_limits<std::size_t>::max()) const;
  // The same for a path given as UTF-8.
  std::optional<std::vector<XmlNode>> selectChildPath(
      std::string_view utf8Path, const XmlContainsFilter& filter,
      std::size_t limit = std::numeric_limits<std::size_t>::max()) const;

  // Whether the node has an attribute map at all (only elements have one).
  bool hasAttributeMap() const;
  // The attribute of exactly this qualified name, or none. XmlError
  // (invalidArgument) for a node without an attribute map.
  std::optional<XmlNode> attribute(std::wstring_view name) const;
  // All attributes in document order (empty for a node without a map).
  std::vector<XmlNode> attributes() const;
  // Sets or replaces the attribute and returns it. XmlError for a node that is
  // no element or a name that is no XML name.
  XmlNode setAttribute(std::wstring_view name, std::wstring_view value);

  // Moves the element to the end of this element's children and returns it.
  // XmlError for a child from another tree, a child that is no element, a
  // child that contains this node, or a parent that cannot hold it.
  XmlNode appendChild(const XmlNode& child);

  // The document this node belongs to (shares the tree with it).
  XmlDocument ownerDocument() const;

  // Whether both refer to the same DOM node.
  bool isSame(const XmlNode& other) const { return node_ == other.node_; }

private:
  friend class XmlDocument;
  XmlNode(std::shared_ptr<xmldetail::Tree> tree, _xmlNode* node);

  std::shared_ptr<xmldetail::Tree> tree_;
  _xmlNode* node_;
};

class ZELK_EXPORT XmlDocument {
public:
  // An empty document (no document element).
  XmlDocument();

  // Replaces the content with the parsed file (a path in the system's form,
  // mapped by platform/fs). On failure the document is empty and the result
  // says why; nothing is thrown for a bad or missing file.
  std::optional<XmlParseError> loadFile(std::wstring_view path);
  // As loadFile, and prepared for the filter: the load notes on each element
  // it reads whether the filter (and any of the same attribute and text)
  // passes it, until the attribute is set on it. For the documents searched
  // through one filter again and again.
  std::optional<XmlParseError> loadFile(std::wstring_view path, const XmlContainsFilter& prepared);
  // As loadFile, from text (the encoding declaration is ignored: the text is
  // already decoded).
  std::optional<XmlParseError> loadText(std::wstring_view text);

  // The document node: the context for document-wide searches.
  XmlNode node() const;
  std::optional<XmlNode> documentElement() const;

  // A new element owned by this tree but in no place of it yet. XmlError for a
  // name that is no XML name.
  XmlNode createElement(std::wstring_view name);
  // Makes the element the document element; the earlier one and its subtree
  // leave the tree (nodes into them stay valid).
  void setDocumentElement(const XmlNode& element);

  // The serialised text of the whole document.
  std::wstring xml() const;
  // Writes the serialised document (with the output settings of the
  // stylesheet that produced it, if any) atomically through platform/fs, so a
  // crash never leaves half a file. XmlError (fileFailure, with errno) when
  // the file cannot be written.
  void save(std::wstring_view path) const;

  // Applies the stylesheet (an XSLT 1.0 document) to this document and
  // returns the result; this document is not changed. The stylesheet may not
  // read, write or fetch anything. XmlError (transformFailure) when it does
  // not compile or apply, an empty stylesheet included.
  XmlDocument transform(const XmlDocument& stylesheet) const;
  // transform(stylesheet).save(path), byte for byte, and its failures. When
  // the stylesheet is the plain identity copy (one template copying
  // "@* | node()", output settings only) and the document holds nothing the
  // copy would change (no DTD, entity reference, CDATA section, namespace or
  // empty text), the document is written with the stylesheet's output
  // settings without being copied first.
  void saveTransformed(const XmlDocument& stylesheet, std::wstring_view path) const;
  // Whether saveTransformed writes this document without copying it first.
  bool savesWithoutCopy(const XmlDocument& stylesheet) const;

  private:
  friend class XmlNode;
  explicit XmlDocument(std::shared_ptr<xmldetail::Tree> tree);
  std::optional<XmlParseError> load(std::wstring_view path, const XmlContainsFilter* prepared);

  std::shared_ptr<xmldetail::Tree> tree_;
};

}  // namespace plat
