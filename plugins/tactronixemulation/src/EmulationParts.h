#pragma once

// What the emulation's pieces share: the module name of their traces and
// the status lookup that raises zelk::NotFoundException for a missing part.

#include "status/Status.h"
#include "zelk/Attribute.h"

namespace tactronixemulation {

inline constexpr wchar_t kModule[] = L"TactronixEmulation";

inline zelk::Attribute& statusAttribute(status::Status& status, const char* category, const char* parameter,
                                        const char* name) {
  return status.categories().find(category).parameters().find(parameter).getAttributes().find(name);
}

}  // namespace tactronixemulation
