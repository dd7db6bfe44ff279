#pragma once

// The one guard around a handler that whoever sets a value, fires a timer or
// changes a collection calls: an attribute sink, a timer or message handler,
// a collection listener. What escapes the handler stops here: it is traced as
// "<module>: <what>: <the exception's text>" and the guard returns, so the set
// (or the timer, or the change) stands and the caller never sees the failure.
//
//     void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override {
//       zelk::runGuarded(L"Lights", L"a lamp change was not shown", [&] { show(attribute); });
//     }

#include <cstddef>
#include <string_view>

#include "platform/api.h"

namespace zelk {

// Inside a catch block: traces the exception being handled as
// "<module>: <what>: <text>" on the developer trace.
ZELK_EXPORT void traceEscapedFailure(std::wstring_view module, std::wstring_view what);

// Runs the handler; true when it returned, false when something escaped it
// (then traced as above).
template <class Handler>
bool runGuarded(std::wstring_view module, std::wstring_view what, Handler&& handler) noexcept {
  try {
    handler();
    return true;
  } catch (...) {
    try {
      traceEscapedFailure(module, what);
    } catch (...) {
    }
    return false;
  }
}

// The same for the usual literal texts: their lengths are taken only when
// something escaped, so the guard costs the busiest handlers (a meter's
// every reading) nothing but the call.
template <std::size_t ModuleSize, std::size_t WhatSize, class Handler>
bool runGuarded(const wchar_t (&module)[ModuleSize], const wchar_t (&what)[WhatSize], Handler&& handler) noexcept {
  try {
    handler();
    return true;
  } catch (...) {
    try {
      traceEscapedFailure(std::wstring_view(module, ModuleSize - 1), std::wstring_view(what, WhatSize - 1));
    } catch (...) {
    }
    return false;
  }
}

}  // namespace zelk
