#pragma once

// The patch points' developer trace, and the text of the failure being handled.

#include <string>

namespace patch {

// One line "Patch: <text>" to the developer trace.
void tracePatch(const std::wstring& text);
// Inside a catch block: what the current exception says.
std::wstring currentFailureText();
// Narrow (UTF-8) and wide forms of the point's texts.
std::string narrowText(const std::wstring& text);
std::wstring wideText(const std::string& text);

}  // namespace patch
