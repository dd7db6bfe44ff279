#pragma once

// The GUI model's developer trace, and the conversions of its texts.

#include <string>

namespace guimodel {

// One line "Gui: <text>" to the developer trace.
void traceGui(const std::wstring& text);
// Narrow (UTF-8) and wide forms of the model's texts.
std::string narrowText(const std::wstring& text);
std::wstring wideText(const std::string& text);

}  // namespace guimodel
