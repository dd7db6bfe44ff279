#pragma once

// The plug-ins that need the control types "GuiControls", which come with the
// GUI: until it exists the host reports their dependencies missing and does
// not start them.

#include <set>
#include <string>

namespace systemtest {

inline bool waitsForGuiControls(const std::wstring& name) {
  static const std::set<std::wstring> waiting = {L"TactronixMapLogic"};
  return waiting.contains(name);
}

}  // namespace systemtest
