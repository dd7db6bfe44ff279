#pragma once

// The product filter of the configuration files: an element with a
// "ProductName" attribute belongs only to the models whose product name that
// attribute contains (a substring test on its whole text, so an element
// marked "Ta2,Di6" passes for Di6, and one marked "Ke1k" passes for Ke1). A
// search for a model limits every step of its path to the elements that pass,
// as the XPath predicate [not(@ProductName) or contains(@ProductName, "...")]
// on each step would. Every reader of the configuration files filters through
// this one helper: the Xml plug-in's documents, and the files the GUI's
// libraries read themselves.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api.h"
#include "platform/xml.h"

namespace plat {

// The text rewrite of a search path: every step gets the filter predicate,
// in front of each "/" but one that begins the path and at the end ("//"
// yields an invalid expression). The product name is inserted as an XPath
// literal: inside double quotes as it stands, inside single quotes when it
// holds a double quote, and as concat() of both kinds when it holds both.
ZELK_EXPORT std::wstring productFilterPath(const std::wstring& path, const std::wstring& product);
// Only the last step is limited, by the filter and the condition together.
ZELK_EXPORT std::wstring productFilterPathWithCondition(const std::wstring& path, const std::wstring& condition,
                                                        const std::wstring& product);

// Whether the product name is one or more ASCII letters and digits, the form
// every shipped model's name has; readers that take the name from outside
// refuse any other.
ZELK_EXPORT bool isPlainProductName(std::wstring_view product);

class ZELK_EXPORT XmlProductFilter {
public:
    explicit XmlProductFilter(std::wstring product);

    const std::wstring& product() const { return product_; }
    // The element test alone; a document loaded with it
    // (XmlDocument::loadFile(path, elements())) is searched faster.
    const XmlContainsFilter& elements() const { return elements_; }

    // The nodes the filtered path selects below the context, in document
    // order, at most limit of them: a plain child path is walked, any other is
    // evaluated as the rewritten XPath expression; with a condition only the
    // last step is limited, by the filter and the condition. XmlError for an
    // expression that does not compile.
    std::vector<XmlNode> select(const XmlNode& context, const std::wstring& path,
                                const std::wstring* condition = nullptr,
                                std::size_t limit = std::numeric_limits<std::size_t>::max()) const;
    // The first of them, if any.
    std::optional<XmlNode> first(const XmlNode& context, const std::wstring& path) const;

private:
    std::wstring product_;
    XmlContainsFilter elements_;
};

}  // namespace plat
