#pragma once

// The shared owner of one libxml2 tree, and the helpers the document and node
// halves of the layer share.

#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/xsltInternals.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/xml.h"

namespace plat::xmldetail {

// Owns the xmlDoc and every subtree that was taken out of it, so that a node
// handed out earlier never points into freed memory. Subtrees leave the tree
// only through adopt(); they are freed together with the document.
struct Tree {
  explicit Tree(xmlDocPtr document);
  ~Tree();
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  // Takes over a node that has no parent (any more).
  void adopt(xmlNodePtr node) { detached.push_back(node); }
  // The node, taken over last, has a parent now: it goes with its tree, so
  // the list of detached nodes does not grow with every element a document
  // is built of.
  void placed(xmlNodePtr node) {
      if (!detached.empty() && detached.back() == node) detached.pop_back();
  }

  // The tree's one XPath evaluation context, made on first use. The caller
  // sets the context node; evaluations never nest.
  xmlXPathContextPtr xpathContext();
  // The expression compiled once for this tree and kept with it; null (with
  // the reason reported to libxml2's error handler) when it does not compile.
  xmlXPathCompExprPtr compiled(const std::string& expression);

  xmlDocPtr doc;
  std::vector<xmlNodePtr> detached;
  // The stylesheet whose output settings apply when the tree is saved; set
  // for the result of a transform.
  std::shared_ptr<xsltStylesheet> outputStyle;

private:
  xmlXPathContextPtr xpathContext_ = nullptr;
  // Bounded: searches built from changing values (a name in a condition)
  // must not grow it without end.
  std::unordered_map<std::string, xmlXPathCompExprPtr> compiled_;
};

// An empty tree; XmlError (invalidPointer) when none can be made.
std::shared_ptr<Tree> newEmptyTree();

// What a load prepared for a filter (XmlDocument::loadFile) found of an
// element: whether the filter of this attribute and text passes it. It lies
// in libxml2's field for the application's use, which nothing else of this
// layer touches; one mark per attribute, text and answer for the process,
// kept as long as the layer is loaded, so a mark never outlives what it
// stands for. Setting the attribute takes the mark away.
struct FilterMark {
    std::string attribute;
    std::string text;
    bool passes;
};
const FilterMark* filterMark(std::string_view attribute, std::string_view text, bool passes);
// Whether the element's mark is one of a filter of this attribute.
bool markedFor(const xmlNode* element, std::string_view attribute);

// Takes every element's mark off for as long as it lives and puts them back
// afterwards: libxslt reads the tree as libxml2 made it.
class MarksSetAside {
public:
    explicit MarksSetAside(xmlDocPtr document);
    ~MarksSetAside();
    MarksSetAside(const MarksSetAside&) = delete;
    MarksSetAside& operator=(const MarksSetAside&) = delete;

private:
    std::vector<std::pair<xmlNodePtr, void*>> marks_;
};

// Prepares libxml2 once per process: parser set-up, an external-entity loader
// that refuses whatever a document refers to, silent default error output.
void ensureInitialised();

// Rules that forbid a stylesheet every file and network access. They are
// also the process's default rules, the only ones libxslt asks when it
// compiles xsl:import and xsl:include.
std::shared_ptr<xsltSecurityPrefs> newForbiddingSecurityPrefs();

// Collects the messages libxml2 and libxslt report on this thread while it
// lives, instead of letting them reach stderr.
class ErrorCapture {
public:
  ErrorCapture();
  ~ErrorCapture();
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;
  // The collected text, or the fallback when nothing was reported.
  std::wstring text(std::wstring_view fallback) const;

private:
  std::string collected_;
  std::string* previousSink_;
  void* previousContext_;
  xmlStructuredErrorFunc previousHandler_;
};

std::string utf8(std::wstring_view text);
std::wstring wide(const xmlChar* text);
// An XML name (element or attribute) in UTF-8, or XmlError (invalidArgument).
std::string checkedName(std::wstring_view name);

}  // namespace plat::xmldetail
