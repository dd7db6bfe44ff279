#pragma once

// The plug-ins that need the touch screens' model "GraphicalUI", which comes
// with the GUI: until it exists the host reports their dependencies (or the
// plug-in they extend) missing and does not start them.

#include <set>
#include <string>

namespace systemtest {

inline bool waitsForGraphicalUI(const std::wstring& name) {
  static const std::set<std::wstring> waiting = {L"ConditionalControls", L"GuiControls", L"ScreenLogic",
                                                 L"StripAssignment", L"TactronixMapLogic"};
  return waiting.contains(name);
}

}  // namespace systemtest
