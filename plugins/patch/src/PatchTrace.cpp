/*
 * Sends prefixed diagnostic lines to the platform's debug output and forwards exception texts and
 * UTF-8 conversions to the helpers that do the work.
 */
#include "PatchTrace.h"

#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/Exception.h"

namespace patch {

void tracePatch(const std::wstring& text) { plat::debugOutput(L"Patch: " + text + L"\n"); }

std::wstring currentFailureText() { return zelk::currentExceptionText(); }

std::string narrowText(const std::wstring& text) { return plat::toUtf8(text); }

std::wstring wideText(const std::string& text) { return plat::fromUtf8(text); }

}  // namespace patch
