/*
 * Prefixes trace lines with "Gui: " and converts texts between UTF-8 and wide form through the
 * platform helpers.
 */
#include "GuiTrace.h"

#include "platform/debug_output.h"
#include "platform/text.h"

namespace guimodel {

void traceGui(const std::wstring& text) { plat::debugOutput(L"Gui: " + text + L"\n"); }

std::string narrowText(const std::wstring& text) { return plat::toUtf8(text); }

std::wstring wideText(const std::string& text) { return plat::fromUtf8(text); }

}  // namespace guimodel
