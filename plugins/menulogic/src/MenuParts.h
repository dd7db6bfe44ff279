#pragma once

// What the menu logics share: the names of the control bay and of the status
// attributes they bind, and the lookups that raise zelk::NotFoundException
// for a missing part.

#include <string>

#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace menulogic {

inline constexpr char kControlBay[] = "Rovudivado 1";
inline constexpr wchar_t kModule[] = L"MenuLogic";

// The attribute of the status parameter; zelk::NotFoundException when the
// category, the parameter or the attribute is missing.
inline zelk::Attribute& statusAttribute(status::Status& status, const char* category, const char* parameter,
                                        const char* name) {
  return status.categories().find(category).parameters().find(parameter).getAttributes().find(name);
}

// The "Value" of the button of the bay; zelk::NotFoundException when missing.
inline zelk::Attribute& buttonValue(virtualdesk::Bay& bay, const std::string& button) {
  return bay.buttons().find(button).getAttributes().find("Value");
}

}  // namespace menulogic
