#pragma once

// The product filter: a purely textual rewrite of an XPath search path that
// limits the nodes a search sees to those without a ProductName attribute or
// whose ProductName contains the product name (a substring test, so a node
// marked "Ta2,Di6" passes for Di6 and one marked "Ke1k" passes for Ke1). The
// product name is inserted as an XPath literal: inside double quotes as it
// stands, inside single quotes when it holds a double quote, and as concat()
// of both kinds when it holds both. (A control character cannot stand in a
// literal at all; the Xml plug-in refuses such a name at its start.)

#include <string>

#include "platform/api.h"

namespace xml {

// Every step of the path gets the filter predicate: in front of each "/" but
// one that begins the path, and at the end. "//" yields an invalid expression.
ZELK_EXPORT std::wstring filterPath(const std::wstring& path, const std::wstring& product);

// Only the last step is limited, by the filter and the condition together.
ZELK_EXPORT std::wstring filterPathWithCondition(const std::wstring& path, const std::wstring& condition,
                                                 const std::wstring& product);

}  // namespace xml
