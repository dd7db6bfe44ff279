#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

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

struct ParseResult {
  std::shared_ptr<Tree> tree;
  std::optional<XmlParseError> error;
};

// The bytes of a document handed to the parser piece by piece: it reads them
// as it goes, into a small window of its own, instead of copying all of them
// into a buffer first (a configuration file of a few hundred kilobytes is
// then held once).
struct PieceReader {
  const char* next;
  const char* end;

  static int read(void* context, char* buffer, int length) {
    auto* reader = static_cast<PieceReader*>(context);
    const auto count = std::min<std::ptrdiff_t>(length, reader->end - reader->next);
    std::memcpy(buffer, reader->next, static_cast<std::size_t>(count));
    reader->next += count;
    return static_cast<int>(count);
  }
};

// Without a given encoding, the bytes' own declaration or mark decides it.
// No bytes at all take the plain path, which reports the empty document.
xmlDocPtr readDocument(xmlParserCtxtPtr context, const std::string& bytes, const char* encoding) {
  if (encoding != nullptr || bytes.empty()) {
    return xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding, parseOptions);
  }
  PieceReader reader{bytes.data(), bytes.data() + bytes.size()};
  return xmlCtxtReadIO(context, &PieceReader::read, nullptr, &reader, nullptr, nullptr, parseOptions);
}

// The filter a load marks the elements for (xmldetail::FilterMark).
struct Marking {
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
    const xmlNodePtr parent = context->node;
    xmlSAX2StartElementNs(userData, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount,
                          attributes);
    const xmlNodePtr element = context->node;
    if (element == nullptr || element == parent || element->type != XML_ELEMENT_NODE) {
        return;
    }
    const auto* marking = static_cast<const Marking*>(context->_private);
    // Each attribute takes five entries: local name, prefix, URI, value, end.
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar* const* attribute = attributes + 5 * i;
        if (attribute[1] != nullptr ||
            std::strcmp(reinterpret_cast<const char*>(attribute[0]), marking->attribute->c_str()) != 0) {
            continue;
        }
        const std::string_view value(reinterpret_cast<const char*>(attribute[3]),
                                     static_cast<std::size_t>(attribute[4] - attribute[3]));
        if (value.find('&') == std::string_view::npos) {
            element->_private = const_cast<void*>(
                value.find(*marking->text) != std::string_view::npos ? marking->passes : marking->fails);
        }
        return;
    }
    element->_private = const_cast<void*>(marking->passes);
}

ParseResult parse(const std::string& bytes, const char* encoding, const Marking* marking) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return {nullptr, XmlParseError{L"The file is too large.\n", 0, 0}};
    }
    ErrorCapture capture;
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!context) {
        throw XmlError(XmlErrorCode::invalidPointer, L"The parser could not be created.");
    }
    if (marking != nullptr && context->sax != nullptr && context->sax->startElementNs == xmlSAX2StartElementNs) {
        context->_private = const_cast<Marking*>(marking);
        context->sax->startElementNs = startElementMarking;
    }
    xmlDocPtr document = readDocument(context.get(), bytes, encoding);
    if (document != nullptr) {
        return {std::make_shared<Tree>(document), std::nullopt};
    }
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

std::shared_ptr<xsltStylesheet> compileStylesheet(xmlDocPtr stylesheet, ErrorCapture& capture) {
  // Without the default rules, xsl:import and xsl:include could read any file.
  if (xsltGetDefaultSecurityPrefs() == nullptr) {
    throw XmlError(XmlErrorCode::transformFailure, L"The transform could not be prepared.");
  }
  xmlDocPtr copy = xmlCopyDoc(stylesheet, 1);
  xsltStylesheetPtr style = copy != nullptr ? xsltParseStylesheetDoc(copy) : nullptr;
  if (style == nullptr) {
    xmlFreeDoc(copy);
    throw XmlError(XmlErrorCode::transformFailure, capture.text(L"The stylesheet could not be compiled."));
  }
  return std::shared_ptr<xsltStylesheet>(style, xsltFreeStylesheet);
}

}  // namespace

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
            const Marking marking{&prepared->attribute_, &prepared->text_, prepared->passMark_, prepared->failMark_};
            result = parse(*bytes, nullptr, &marking);
        } else {
            result = parse(*bytes, nullptr, nullptr);
        }
    } else {
        result.error = XmlParseError{bytes.status().message() + L"\n", 0, 0};
    }
    tree_ = result.tree ? result.tree : xmldetail::newEmptyTree();
    return result.error;
}

std::optional<XmlParseError> XmlDocument::loadText(std::wstring_view text) {
  xmldetail::ensureInitialised();
  ParseResult result = parse(toUtf8(text), "UTF-8", nullptr);
  tree_ = result.tree ? result.tree : xmldetail::newEmptyTree();
  return result.error;
}

XmlNode XmlDocument::node() const {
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
  if (previous != nullptr && previous != element.node_) {
    tree_->adopt(previous);
  }
}

std::wstring XmlDocument::xml() const {
  xmlChar* buffer = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(tree_->doc, &buffer, &size, "UTF-8", 0);
  std::wstring text = buffer != nullptr ? fromUtf8(std::string_view(reinterpret_cast<char*>(buffer), size)) : L"";
  xmlFree(buffer);
  return text;
}

void XmlDocument::save(std::wstring_view path) const {
  ErrorCapture capture;
  xmlChar* buffer = nullptr;
  int size = 0;
  int status = 0;
  if (tree_->outputStyle) {
    status = xsltSaveResultToString(&buffer, &size, tree_->doc, tree_->outputStyle.get());
  } else {
    xmlDocDumpFormatMemoryEnc(tree_->doc, &buffer, &size, "UTF-8", 0);
    status = buffer != nullptr ? 0 : -1;
  }
  std::unique_ptr<xmlChar, void (*)(void*)> owner(buffer, xmlFree);
  if (status != 0) {
    throw XmlError(XmlErrorCode::fileFailure, capture.text(L"The document could not be serialised."));
  }
  const std::string_view bytes(reinterpret_cast<const char*>(buffer), buffer != nullptr ? size : 0);
  const Status written = fs::writeFileAtomically(path, bytes);
  if (!written) {
    throw XmlError(XmlErrorCode::fileFailure, std::wstring(path) + L": " + written.message(), written.error());
  }
}

XmlDocument XmlDocument::transform(const XmlDocument& stylesheet) const {
  ErrorCapture capture;
  const xmldetail::MarksSetAside unmarked(tree_->doc);
  std::shared_ptr<xsltStylesheet> style = compileStylesheet(stylesheet.tree_->doc, capture);
  std::shared_ptr<xsltSecurityPrefs> prefs = xmldetail::newForbiddingSecurityPrefs();
  std::unique_ptr<xsltTransformContext, void (*)(xsltTransformContextPtr)> context(
      xsltNewTransformContext(style.get(), tree_->doc), xsltFreeTransformContext);
  if (!context || xsltSetCtxtSecurityPrefs(prefs.get(), context.get()) != 0) {
    throw XmlError(XmlErrorCode::transformFailure, L"The transform could not be prepared.");
  }
  xmlDocPtr result = xsltApplyStylesheetUser(style.get(), tree_->doc, nullptr, nullptr, nullptr, context.get());
  const bool failed = context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED;
  if (result == nullptr || failed) {
    xmlFreeDoc(result);
    throw XmlError(XmlErrorCode::transformFailure, capture.text(L"The transform failed."));
  }
  auto tree = std::make_shared<Tree>(result);
  tree->outputStyle = std::move(style);
  return XmlDocument(std::move(tree));
}

}  // namespace plat
