/*
 * Turns XML bytes into libxml2 trees and writes such trees out again, directly or through an XSLT
 * stylesheet. A load parses into a fresh tree that replaces the document's current one, and on
 * failure an empty tree takes its place and the error is returned. A transform puts its result
 * into a new tree together with the compiled stylesheet, because a later save takes its output
 * settings from there. Saving through a stylesheet that merely copies its input skips the
 * transform and serialises the source tree itself. Documents and their nodes share one tree by
 * shared_ptr, so a node keeps its tree alive after a reload.
 */
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/text.h"
#include "tree.h"

namespace plat {

using xmldetail::ErrorCapture;
using xmldetail::Tree;

namespace {

// No network, no entity substitution, no DTD loading; libxml2's default
// limits on amplification and depth stay on (no XML_PARSE_HUGE). Blank text
// between elements is dropped, so indenting on save stays clean.
constexpr int parseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS;

// Exactly one of the two is set when parse() returns. A null tree tells the loaders to fall back
// to an empty document.
struct ParseResult {
  std::shared_ptr<Tree> tree;
  std::optional<XmlParseError> error;
};

// The bytes of a document handed to the parser piece by piece: it reads them
// as it goes, into a small window of its own, instead of copying all of them
// into a buffer first (a configuration file of a few hundred kilobytes is
// then held once).
struct PieceReader {
  // Both pointers point into the caller's string, which must stay unchanged until the parse is
  // over; next moves towards end.
  const char* next;
  const char* end;

  static int read(void* context, char* buffer, int length) {
    auto* reader = static_cast<PieceReader*>(context);
    // The last piece may be shorter, and 0 tells libxml2 that the input has ended. With 10 bytes
    // left and a length of 4, the calls return 4, 4, 2 and 0.
    const auto count = std::min<std::ptrdiff_t>(length, reader->end - reader->next);
    std::memcpy(buffer, reader->next, static_cast<std::size_t>(count));
    reader->next += count;
    return static_cast<int>(count);
  }
};

// Without a given encoding, the bytes' own declaration or mark decides it.
// No bytes at all take the plain path, which reports the empty document.
xmlDocPtr readDocument(xmlParserCtxtPtr context, const std::string& bytes, const char* encoding) {
  // The cast to int cannot overflow, because parse() has already refused anything above INT_MAX.
  if (encoding != nullptr || bytes.empty()) {
    return xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding, parseOptions);
  }
  // The reader can live on the stack because the whole document is read before xmlCtxtReadIO
  // returns. There is nothing to close, hence no close callback.
  PieceReader reader{bytes.data(), bytes.data() + bytes.size()};
  return xmlCtxtReadIO(context, &PieceReader::read, nullptr, &reader, nullptr, nullptr, parseOptions);
}

// The filter a load marks the elements for (xmldetail::FilterMark).
struct Marking {
    // All four are borrowed from the XmlContainsFilter of the load and have to outlive the parse.
    // XmlContainsFilter::passes later compares the two marks by address.
    const std::string* attribute;
    const std::string* text;
    const void* passes;
    const void* fails;
};

// libxml2's own element start, then the filter's answer on the new element,
// from the attributes as the parser hands them over (the defaulted ones
// included): the first of the name without prefix decides, as the filter
// reads them. A value with a reference in it (its "&" kept for the tree's
// own expansion) gets no mark: the filter reads that one in the tree.
void startElementMarking(void* userData, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                         int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount,
                         const xmlChar** attributes) {
    auto* context = static_cast<xmlParserCtxtPtr>(userData);
    // Remembered so that the check after the call can tell whether an element was really added: if
    // the current node is still the parent, there is nothing to mark, and marking would hit the
    // parent instead.
    const xmlNodePtr parent = context->node;
    xmlSAX2StartElementNs(userData, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount,
                          attributes);
    const xmlNodePtr element = context->node;
    if (element == nullptr || element == parent || element->type != XML_ELEMENT_NODE) {
        return;
    }
    // parse() stored the marking here before it installed this handler.
    const auto* marking = static_cast<const Marking*>(context->_private);
    // Each attribute takes five entries: local name, prefix, URI, value, end.
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar* const* attribute = attributes + 5 * i;
        if (attribute[1] != nullptr ||
            std::strcmp(reinterpret_cast<const char*>(attribute[0]), marking->attribute->c_str()) != 0) {
            continue;
        }
        // The parser's value is not NUL-terminated, so its length comes from the end pointer. For
        // the second attribute (i = 1) the five entries start at 5, with the value at 8 and its
        // end at 9.
        const std::string_view value(reinterpret_cast<const char*>(attribute[3]),
                                     static_cast<std::size_t>(attribute[4] - attribute[3]));
        if (value.find('&') == std::string_view::npos) {
            // With the text "Di6", the value "Ta2,Di6" gets the pass mark and "Ta2" the fail mark.
            element->_private = const_cast<void*>(
                value.find(*marking->text) != std::string_view::npos ? marking->passes : marking->fails);
        }
        return;
    }
    // An element without the attribute belongs to every model, so it passes.
    element->_private = const_cast<void*>(marking->passes);
}

// Bad input comes back as an error in the result; an exception is thrown only when no parser
// context can be created. A null marking leaves the elements unmarked.
ParseResult parse(const std::string& bytes, const char* encoding, const Marking* marking) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return {nullptr, XmlParseError{L"The file is too large.\n", 0, 0}};
    }
    ErrorCapture capture;
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!context) {
        throw XmlError(XmlErrorCode::invalidPointer, L"The parser could not be created.");
    }
    // The marking handler calls xmlSAX2StartElementNs itself, so it may only stand in for that
    // one. If it is not installed, the elements stay unmarked and the filter reads their
    // attributes in the tree, with the same answer.
    if (marking != nullptr && context->sax != nullptr && context->sax->startElementNs == xmlSAX2StartElementNs) {
        context->_private = const_cast<Marking*>(marking);
        context->sax->startElementNs = startElementMarking;
    }
    xmlDocPtr document = readDocument(context.get(), bytes, encoding);
    if (document != nullptr) {
        // The tree owns the document from here on, so the context can be freed without it.
        return {std::make_shared<Tree>(document), std::nullopt};
    }
    // This error belongs to the context, so its message and position are copied before the context
    // goes. Its message is preferred to the captured text; libxml2 keeps the column in int2.
    const xmlError* last = xmlCtxtGetLastError(context.get());
    XmlParseError error;
    error.reason = capture.text(L"The document could not be parsed.\n");
    if (last != nullptr && last->message != nullptr) {
        error.reason = xmldetail::wide(BAD_CAST last->message);
        error.line = last->line;
        error.column = last->int2;
    }
    return {nullptr, error};
}

// The result owns a private copy of the stylesheet document, so the caller's tree stays as it was
// and may be changed or freed afterwards.
std::shared_ptr<xsltStylesheet> compileStylesheet(xmlDocPtr stylesheet, ErrorCapture& capture) {
  // Without the default rules, xsl:import and xsl:include could read any file.
  if (xsltGetDefaultSecurityPrefs() == nullptr) {
    throw XmlError(XmlErrorCode::transformFailure, L"The transform could not be prepared.");
  }
  // xsltParseStylesheetDoc takes over the document it is given, but only on success. After a
  // failure the copy is still owned here and must be freed; xmlFreeDoc accepts null.
  xmlDocPtr copy = xmlCopyDoc(stylesheet, 1);
  xsltStylesheetPtr style = copy != nullptr ? xsltParseStylesheetDoc(copy) : nullptr;
  if (style == nullptr) {
    xmlFreeDoc(copy);
    throw XmlError(XmlErrorCode::transformFailure, capture.text(L"The stylesheet could not be compiled."));
  }
  return std::shared_ptr<xsltStylesheet>(style, xsltFreeStylesheet);
}

constexpr char kXslNamespace[] = "http://www.w3.org/1999/XSL/Transform";

// Compares the namespace URI, not the prefix, so a stylesheet that binds another prefix to the
// XSLT namespace is recognised as well.
bool named(xmlNodePtr node, const char* localName) {
    return node->type == XML_ELEMENT_NODE && node->ns != nullptr && node->ns->href != nullptr &&
           std::strcmp(reinterpret_cast<const char*>(node->ns->href), kXslNamespace) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(node->name), localName) == 0;
}

// The attributes' names are exactly the ones given (no namespace on them).
bool attributesAre(xmlNodePtr node, std::initializer_list<const char*> names) {
    // An element cannot carry the same attribute twice, so "each one is listed" plus an equal
    // count means an exact match. With {"match"}, an added mode attribute fails as unlisted and a
    // missing match fails on the count; an empty list demands no attributes.
    std::size_t count = 0;
    for (xmlAttrPtr attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
        if (attribute->ns != nullptr) return false;
        const bool listed = std::any_of(names.begin(), names.end(), [&](const char* name) {
            return std::strcmp(reinterpret_cast<const char*>(attribute->name), name) == 0;
        });
        if (!listed) return false;
        ++count;
    }
    return count == names.size();
}

// Whitespace is removed everywhere, not just at the ends: "@* | node()" becomes "@*|node()". A
// missing attribute reads as empty text.
std::string attributeText(xmlNodePtr node, const char* name) {
    xmlChar* value = xmlGetNoNsProp(node, BAD_CAST name);
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }),
               text.end());
    return text;
}

bool selectsEveryNode(xmlNodePtr node, const char* attribute) {
    const std::string value = attributeText(node, attribute);
    return value == "@*|node()" || value == "node()|@*";
}

// The element children of the node; false when anything else than
// whitespace text and comments stands beside them.
bool elementChildren(xmlNodePtr node, std::vector<xmlNodePtr>& out) {
    // CDATA sections and processing instructions count as other content and give false. The
    // children found up to that point stay in out, so it is usable only after true.
    for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            out.push_back(child);
        } else if (child->type == XML_TEXT_NODE) {
            if (!xmlIsBlankNode(child)) return false;
        } else if (child->type != XML_COMMENT_NODE) {
            return false;
        }
    }
    return true;
}

// The stylesheet copies its input unchanged: xsl:output elements (method
// xml, no CDATA sections) and one template <xsl:copy> of "@* | node()" that
// applies itself to "@* | node()".
bool isIdentityCopy(xmlDocPtr stylesheet, std::string& version) {
    // Errs towards false: whatever is not recognised, such as xsl:strip-space or a second
    // template, sends the caller to the real transform. The version is changed only by an
    // xsl:output that names one, and means something only when the result is true.
    xmlNodePtr root = xmlDocGetRootElement(stylesheet);
    std::vector<xmlNodePtr> top;
    if (root == nullptr || !(named(root, "stylesheet") || named(root, "transform")) ||
        !attributesAre(root, {"version"}) || !elementChildren(root, top)) {
        return false;
    }
    std::size_t templates = 0;
    for (xmlNodePtr each : top) {
        if (named(each, "output")) {
            // An absent method counts as xml. CDATA sections and a doctype are put in while a
            // transform builds its result, so serialising the source directly would lose them.
            const std::string method = attributeText(each, "method");
            if (!(method.empty() || method == "xml") ||
                xmlHasProp(each, BAD_CAST "cdata-section-elements") != nullptr ||
                xmlHasProp(each, BAD_CAST "doctype-system") != nullptr ||
                xmlHasProp(each, BAD_CAST "doctype-public") != nullptr) {
                return false;
            }
            // With several xsl:output elements, the last one that has a version wins.
            if (xmlHasProp(each, BAD_CAST "version") != nullptr) version = attributeText(each, "version");
            continue;
        }
        // The chain checks template, copy and apply-templates from the outside in, and each size
        // test guards the [0] after it. The apply-templates must be empty, since a sort or a
        // parameter inside it would be more than a plain copy.
        std::vector<xmlNodePtr> copy, apply, none;
        if (!named(each, "template") || !attributesAre(each, {"match"}) || !selectsEveryNode(each, "match") ||
            !elementChildren(each, copy) || copy.size() != 1 || !named(copy[0], "copy") ||
            !attributesAre(copy[0], {}) || !elementChildren(copy[0], apply) || apply.size() != 1 ||
            !named(apply[0], "apply-templates") || !attributesAre(apply[0], {"select"}) ||
            !selectsEveryNode(apply[0], "select") || !elementChildren(apply[0], none) || !none.empty()) {
            return false;
        }
        ++templates;
    }
    return templates == 1;
}

// Nothing below the node that the identity copy would write otherwise.
bool copiesUnchanged(xmlNodePtr node) {
    // Takes the node and its following siblings, then goes down into each element's children; a
    // null node is an empty list and passes. Namespaces, CDATA sections, entity references and
    // empty text give false, which merely costs the shortcut.
    for (; node != nullptr; node = node->next) {
        switch (node->type) {
            case XML_ELEMENT_NODE:
                if (node->ns != nullptr || node->nsDef != nullptr) return false;
                for (xmlAttrPtr attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
                    if (attribute->ns != nullptr) return false;
                    for (xmlNodePtr part = attribute->children; part != nullptr; part = part->next)
                        if (part->type != XML_TEXT_NODE) return false;
                }
                if (!copiesUnchanged(node->children)) return false;
                break;
            case XML_TEXT_NODE:
                if (node->content == nullptr || node->content[0] == 0) return false;
                break;
            case XML_COMMENT_NODE:
            case XML_PI_NODE: break;
            default: return false;
        }
    }
    return true;
}

// Serialises the document with the stylesheet's output settings (or plainly)
// and writes it atomically.
void writeDocument(xmlDocPtr doc, xsltStylesheetPtr style, std::wstring_view path) {
    ErrorCapture capture;
    xmlChar* buffer = nullptr;
    int size = 0;
    int status = 0;
    if (style != nullptr) {
        status = xsltSaveResultToString(&buffer, &size, doc, style);
    } else {
        // The 0 turns indenting off, so the text is written as the tree holds it. This call
        // returns no status, so a missing buffer stands for failure.
        xmlDocDumpFormatMemoryEnc(doc, &buffer, &size, "UTF-8", 0);
        status = buffer != nullptr ? 0 : -1;
    }
    std::unique_ptr<xmlChar, void (*)(void*)> owner(buffer, xmlFree);
    if (status != 0) {
        throw XmlError(XmlErrorCode::fileFailure, capture.text(L"The document could not be serialised."));
    }
    // A stylesheet's output can be empty with status 0 and no buffer; that is written as an empty
    // file.
    const std::string_view bytes(reinterpret_cast<const char*>(buffer), buffer != nullptr ? size : 0);
    const Status written = fs::writeFileAtomically(path, bytes);
    if (!written) {
        throw XmlError(XmlErrorCode::fileFailure, std::wstring(path) + L": " + written.message(), written.error());
    }
}

}  // namespace

// Even a new document has a tree, so the other methods use tree_ without a null check.
XmlDocument::XmlDocument() : tree_(xmldetail::newEmptyTree()) {}

XmlDocument::XmlDocument(std::shared_ptr<Tree> tree) : tree_(std::move(tree)) {}

std::optional<XmlParseError> XmlDocument::loadFile(std::wstring_view path) {
    return load(path, nullptr);
}

std::optional<XmlParseError> XmlDocument::loadFile(std::wstring_view path, const XmlContainsFilter& prepared) {
    return load(path, &prepared);
}

std::optional<XmlParseError> XmlDocument::load(std::wstring_view path, const XmlContainsFilter* prepared) {
    xmldetail::ensureInitialised();
    const Result<std::string> bytes = fs::readFile(path);
    ParseResult result;
    if (bytes) {
        if (prepared != nullptr) {
            // Lives on the stack for the length of the parse; the elements themselves keep only
            // the mark pointers.
            const Marking marking{&prepared->attribute_, &prepared->text_, prepared->passMark_, prepared->failMark_};
            result = parse(*bytes, nullptr, &marking);
        } else {
            result = parse(*bytes, nullptr, nullptr);
        }
    } else {
        result.error = XmlParseError{bytes.status().message() + L"\n", 0, 0};
    }
    // The previous content is gone even when the load fails. Nodes taken from it earlier still
    // hold the old tree.
    tree_ = result.tree ? result.tree : xmldetail::newEmptyTree();
    return result.error;
}

std::optional<XmlParseError> XmlDocument::loadText(std::wstring_view text) {
  // The text is converted to UTF-8 first, so that encoding is forced: a declaration in the text
  // such as encoding="UTF-16" would no longer match the bytes.
  xmldetail::ensureInitialised();
  ParseResult result = parse(toUtf8(text), "UTF-8", nullptr);
  tree_ = result.tree ? result.tree : xmldetail::newEmptyTree();
  return result.error;
}

XmlNode XmlDocument::node() const {
  // libxml2 lays out the start of a document like that of a node, so the cast gives a usable node
  // of document type.
  return XmlNode(tree_, reinterpret_cast<xmlNodePtr>(tree_->doc));
}

std::optional<XmlNode> XmlDocument::documentElement() const {
  xmlNodePtr root = xmlDocGetRootElement(tree_->doc);
  if (root == nullptr) {
    return std::nullopt;
  }
  return XmlNode(tree_, root);
}

XmlNode XmlDocument::createElement(std::wstring_view name) {
  const std::string checked = xmldetail::checkedName(name);
  xmlNodePtr element = xmlNewDocNode(tree_->doc, nullptr, BAD_CAST checked.c_str(), nullptr);
  if (element == nullptr) {
    throw XmlError(XmlErrorCode::invalidPointer, L"The element could not be created.");
  }
  // The new element has no parent yet, so the tree takes charge of it; appendChild reports it as
  // placed later.
  tree_->adopt(element);
  return XmlNode(tree_, element);
}

void XmlDocument::setDocumentElement(const XmlNode& element) {
  if (element.tree_ != tree_) {
    throw XmlError(XmlErrorCode::wrongDocument, L"The element belongs to another document.");
  }
  if (element.node_->type != XML_ELEMENT_NODE) {
    throw XmlError(XmlErrorCode::invalidArgument, L"Only an element can be the document element.");
  }
  xmlNodePtr previous = xmlDocSetRootElement(tree_->doc, element.node_);
  // The replaced root is no longer reachable from the document but may still be referred to by
  // XmlNode objects, so the tree keeps it.
  if (previous != nullptr && previous != element.node_) {
    tree_->adopt(previous);
  }
}

std::wstring XmlDocument::xml() const {
  xmlChar* buffer = nullptr;
  int size = 0;
  // Yields text without added indentation, and empty text rather than an exception when
  // serialising fails.
  xmlDocDumpFormatMemoryEnc(tree_->doc, &buffer, &size, "UTF-8", 0);
  std::wstring text = buffer != nullptr ? fromUtf8(std::string_view(reinterpret_cast<char*>(buffer), size)) : L"";
  xmlFree(buffer);
  return text;
}

void XmlDocument::save(std::wstring_view path) const {
    // The style is null unless the tree came out of transform(); without one the document is
    // written as plain UTF-8.
    writeDocument(tree_->doc, tree_->outputStyle.get(), path);
}

bool XmlDocument::savesWithoutCopy(const XmlDocument& stylesheet) const {
    // The copy is a new document of the output's version.
    std::string version = "1.0";
    const xmlDoc* doc = tree_->doc;
    // isIdentityCopy must run first, as it fills in the version compared after it. A source of
    // version 1.1 under an output of 1.0 needs the real copy, and so does one with a DTD, which
    // the identity template does not copy.
    return isIdentityCopy(stylesheet.tree_->doc, version) && doc->intSubset == nullptr && doc->extSubset == nullptr &&
           doc->version != nullptr && version == reinterpret_cast<const char*>(doc->version) &&
           copiesUnchanged(doc->children);
}

void XmlDocument::saveTransformed(const XmlDocument& stylesheet, std::wstring_view path) const {
    if (!savesWithoutCopy(stylesheet)) {
        transform(stylesheet).save(path);
        return;
    }
    ErrorCapture capture;
    // Compiled even though no template runs, because the serialiser takes its output settings from
    // it.
    std::shared_ptr<xsltStylesheet> style = compileStylesheet(stylesheet.tree_->doc, capture);
    // The copy carries the output's encoding, which decides how characters
    // beyond ASCII in attribute values are written.
    xmlDocPtr doc = tree_->doc;
    const xmlChar* own = doc->encoding;
    // Only borrowed: the string belongs to the style. It has to be put back on both ways out,
    // before the style is released, or the document would keep a dangling pointer and lose its own
    // encoding. Meanwhile the shared tree is altered, although this method is const.
    doc->encoding = style->encoding;
    try {
        writeDocument(doc, style.get(), path);
    } catch (...) {
        doc->encoding = own;
        throw;
    }
    doc->encoding = own;
}

XmlDocument XmlDocument::transform(const XmlDocument& stylesheet) const {
  ErrorCapture capture;
  const xmldetail::MarksSetAside unmarked(tree_->doc);
  std::shared_ptr<xsltStylesheet> style = compileStylesheet(stylesheet.tree_->doc, capture);
  // Declared before the context, like the style, so that both are destroyed after it: the context
  // keeps plain pointers to them.
  std::shared_ptr<xsltSecurityPrefs> prefs = xmldetail::newForbiddingSecurityPrefs();
  std::unique_ptr<xsltTransformContext, void (*)(xsltTransformContextPtr)> context(
      xsltNewTransformContext(style.get(), tree_->doc), xsltFreeTransformContext);
  if (!context || xsltSetCtxtSecurityPrefs(prefs.get(), context.get()) != 0) {
    throw XmlError(XmlErrorCode::transformFailure, L"The transform could not be prepared.");
  }
  xmlDocPtr result = xsltApplyStylesheetUser(style.get(), tree_->doc, nullptr, nullptr, nullptr, context.get());
  // A run can fail and still leave a partial result, for example when xsl:message terminates it,
  // so the state is checked as well as the pointer.
  const bool failed = context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED;
  if (result == nullptr || failed) {
    xmlFreeDoc(result);
    throw XmlError(XmlErrorCode::transformFailure, capture.text(L"The transform failed."));
  }
  auto tree = std::make_shared<Tree>(result);
  // The context still points to the style while this function returns; the new tree's reference
  // keeps it alive until then and for later saves.
  tree->outputStyle = std::move(style);
  return XmlDocument(std::move(tree));
}

}  // namespace plat
