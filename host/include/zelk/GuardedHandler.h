#pragma once

// The body of a notification, timer or message handler: whatever the work
// throws stops at the handler, is written to the developer trace with where it
// happened, and never reaches whoever set the value or fired the event.

#include <exception>
#include <string>
#include <utility>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/Exception.h"

namespace zelk {

template <class Work>
void runGuarded(const wchar_t* where, Work&& work) noexcept {
    std::wstring failure;
    try {
        std::forward<Work>(work)();
        return;
    } catch (const Exception& error) {
        failure = error.getMessage();
    } catch (const std::exception& error) {
        failure = plat::fromUtf8(error.what());
    } catch (...) {
        failure = L"unknown exception";
    }
    try {
        plat::debugOutput(std::wstring(where) + L": " + failure + L"\n");
    } catch (...) {
    }
}

}  // namespace zelk
