#pragma once

// Lookups the grouping objects share: a status attribute by category,
// parameter and name, and the trace of an error a handler swallowed.

#include <string>

#include "status/Status.h"
#include "zelk/Attribute.h"

namespace channelgrouping {

// The attribute, or null when the category, parameter or attribute is missing.
zelk::Attribute* statusAttribute(status::Status* status, const std::string& category, const std::string& parameter,
                                 const std::string& attribute);

// Traces the error being handled (inside a catch block) with what was done.
void traceHandledError(const std::wstring& what);

}  // namespace channelgrouping
