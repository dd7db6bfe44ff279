#include "tree.h"

#include <libxml/parser.h>
#include <libxml/xpathInternals.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/text.h"

namespace plat {

XmlError::XmlError(XmlErrorCode code, const std::wstring& description, int systemError)
    : std::runtime_error(toUtf8(description)), code_(code), description_(description), systemError_(systemError) {}

namespace xmldetail {
namespace {

thread_local std::string* errorSink = nullptr;

void appendToSink(const char* message) {
  if (errorSink != nullptr && message != nullptr) {
    errorSink->append(message);
  }
}

void collectGeneric(void*, const char* format, ...) {
  char buffer[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  appendToSink(buffer);
}

void dropGeneric(void*, const char*, ...) {}

void collectStructured(void*, xmlErrorPtr error) {
  if (error != nullptr) {
    appendToSink(error->message);
  }
}

xmlExternalEntityLoader processLoader = nullptr;

// A reader opening a document by name arrives here before any input exists;
// that load goes on as usual. Everything a document refers to while it is
// being read (an external DTD, a parameter entity, a file or URL) is refused,
// so a file can never make the parser read another file or the network.
xmlParserInputPtr refuseReferencedResources(const char* url, const char* id, xmlParserCtxtPtr context) {
  if (context != nullptr && context->inputNr == 0 && processLoader != nullptr) {
    return processLoader(url, id, context);
  }
  return nullptr;
}

void forbidEverything(xsltSecurityPrefsPtr prefs) {
  for (xsltSecurityOption option : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                    XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK}) {
    xsltSetSecurityPrefs(prefs, option, xsltSecurityForbid);
  }
}

}  // namespace

namespace {

bool initialised = false;
// A plain pointer: freed by the destructor function below, whatever the order
// in which the library's static objects go.
xsltSecurityPrefsPtr defaultSecurity = nullptr;

// This layer is unloaded with the last plug-in that reads XML, and libxslt
// and libxml2 may go with it: their process-wide tables are freed here, or
// they would be lost (and reported as leaks) once the libraries are gone.
__attribute__((destructor)) void releaseXmlLibraries() {
  if (initialised) {
    xsltSetDefaultSecurityPrefs(nullptr);
    if (defaultSecurity != nullptr) {
      xsltFreeSecurityPrefs(defaultSecurity);
      defaultSecurity = nullptr;
    }
    xsltCleanupGlobals();
    xmlCleanupParser();
  }
}

}  // namespace

void ensureInitialised() {
  static std::once_flag once;
  std::call_once(once, [] {
    initialised = true;
    xmlInitParser();
    processLoader = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(refuseReferencedResources);
    // libxslt's generic error hook is process-wide; it writes to whichever
    // thread-local sink is active and drops the text otherwise.
    xsltSetGenericErrorFunc(nullptr, collectGeneric);
    xsltSetGenericDebugFunc(nullptr, dropGeneric);
    // A stylesheet must not pull in other files or reach the network while it
    // is compiled; a failure here leaves no default, which compiling refuses.
    defaultSecurity = xsltNewSecurityPrefs();
    if (defaultSecurity != nullptr) {
      forbidEverything(defaultSecurity);
      xsltSetDefaultSecurityPrefs(defaultSecurity);
    }
  });
}

std::shared_ptr<xsltSecurityPrefs> newForbiddingSecurityPrefs() {
  std::shared_ptr<xsltSecurityPrefs> prefs(xsltNewSecurityPrefs(), xsltFreeSecurityPrefs);
  if (!prefs) {
    throw XmlError(XmlErrorCode::transformFailure, L"The transform could not be prepared.");
  }
  forbidEverything(prefs.get());
  return prefs;
}

Tree::Tree(xmlDocPtr document) : doc(document) {}

Tree::~Tree() {
  // Only the roots of detached subtrees are freed; a node that was detached
  // and later put back has a parent again and goes with its tree. The roots
  // are all found before anything is freed.
  std::set<xmlNodePtr> roots;
  for (xmlNodePtr node : detached) {
    if (node->parent == nullptr) {
      roots.insert(node);
    }
  }
  for (xmlNodePtr node : roots) {
    xmlFreeNode(node);
  }
  for (auto& [text, expression] : compiled_) {
    xmlXPathFreeCompExpr(expression);
  }
  xmlXPathFreeContext(xpathContext_);
  xmlFreeDoc(doc);
}

xmlXPathContextPtr Tree::xpathContext() {
  if (xpathContext_ == nullptr) {
    xpathContext_ = xmlXPathNewContext(doc);
    if (xpathContext_ == nullptr) {
      throw XmlError(XmlErrorCode::invalidPointer, L"The XPath context could not be created.");
    }
  }
  return xpathContext_;
}

xmlXPathCompExprPtr Tree::compiled(const std::string& expression) {
  constexpr std::size_t kept = 256;
  const auto found = compiled_.find(expression);
  if (found != compiled_.end()) {
    return found->second;
  }
  xmlXPathCompExprPtr compiledExpression = xmlXPathCtxtCompile(xpathContext(), BAD_CAST expression.c_str());
  if (compiledExpression == nullptr) {
    return nullptr;
  }
  if (compiled_.size() >= kept) {
    for (auto& [text, earlier] : compiled_) {
      xmlXPathFreeCompExpr(earlier);
    }
    compiled_.clear();
  }
  compiled_.emplace(expression, compiledExpression);
  return compiledExpression;
}

namespace {

struct Marks {
    std::mutex mutex;
    std::vector<std::unique_ptr<FilterMark>> all;
};

// Freed with the layer, together with every tree that could hold a mark.
Marks& marks() {
    static Marks all;
    return all;
}

}  // namespace

const FilterMark* filterMark(std::string_view attribute, std::string_view text, bool passes) {
    Marks& marked = marks();
    const std::lock_guard<std::mutex> lock(marked.mutex);
    for (const auto& mark : marked.all) {
        if (mark->passes == passes && mark->attribute == attribute && mark->text == text) {
            return mark.get();
        }
    }
    marked.all.push_back(std::make_unique<FilterMark>(FilterMark{std::string(attribute), std::string(text), passes}));
    return marked.all.back().get();
}

bool markedFor(const xmlNode* element, std::string_view attribute) {
    if (element->_private == nullptr) {
        return false;
    }
    Marks& marked = marks();
    const std::lock_guard<std::mutex> lock(marked.mutex);
    for (const auto& mark : marked.all) {
        if (mark.get() == element->_private) {
            return mark->attribute == attribute;
        }
    }
    return false;
}

MarksSetAside::MarksSetAside(xmlDocPtr document) {
    // Depth first without recursion, as deep as any built tree.
    xmlNodePtr node = document->children;
    while (node != nullptr) {
        if (node->type == XML_ELEMENT_NODE) {
            if (node->_private != nullptr) {
                marks_.emplace_back(node, node->_private);
                node->_private = nullptr;
            }
            if (node->children != nullptr) {
                node = node->children;
                continue;
            }
        }
        while (node != nullptr && node->next == nullptr) {
            node = node->parent;
            if (node != nullptr && node->type == XML_DOCUMENT_NODE) {
                node = nullptr;
            }
        }
        if (node != nullptr) {
            node = node->next;
        }
    }
}

MarksSetAside::~MarksSetAside() {
    for (const auto& [node, mark] : marks_) {
        node->_private = mark;
    }
}

std::shared_ptr<Tree> newEmptyTree() {
  ensureInitialised();
  xmlDocPtr document = xmlNewDoc(BAD_CAST "1.0");
  if (document == nullptr) {
    throw XmlError(XmlErrorCode::invalidPointer, L"The document could not be created.");
  }
  return std::make_shared<Tree>(document);
}

ErrorCapture::ErrorCapture()
    : previousSink_(errorSink), previousContext_(xmlStructuredErrorContext), previousHandler_(xmlStructuredError) {
  ensureInitialised();
  errorSink = &collected_;
  xmlSetStructuredErrorFunc(nullptr, collectStructured);
}

ErrorCapture::~ErrorCapture() {
  xmlSetStructuredErrorFunc(previousContext_, previousHandler_);
  errorSink = previousSink_;
}

std::wstring ErrorCapture::text(std::wstring_view fallback) const {
  return collected_.empty() ? std::wstring(fallback) : fromUtf8(collected_);
}

std::string utf8(std::wstring_view text) {
  return toUtf8(text);
}

std::wstring wide(const xmlChar* text) {
  return text == nullptr ? std::wstring() : fromUtf8(reinterpret_cast<const char*>(text));
}

std::string checkedName(std::wstring_view name) {
  std::string bytes = toUtf8(name);
  if (bytes.empty() || bytes.find('\0') != std::string::npos || xmlValidateName(BAD_CAST bytes.c_str(), 0) != 0) {
    throw XmlError(XmlErrorCode::invalidArgument, L"'" + std::wstring(name) + L"' is not a valid XML name.");
  }
  return bytes;
}

}  // namespace xmldetail
}  // namespace plat
