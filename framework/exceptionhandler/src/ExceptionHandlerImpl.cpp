/*
 * Holds what both kinds of description share: the module list, taken once at construction, and the
 * text of a stack line, built as UTF-8 and widened at the end.
 */
#include "ExceptionHandlerImpl.h"

#include <cinttypes>
#include <cstdio>

#include "Modules.h"
#include "Symbols.h"
#include "platform/text.h"

namespace exceptionhandler {

ExceptionHandlerImpl::ExceptionHandlerImpl()
    : modules_(loadedModules())
{
}

std::wstring ExceptionHandlerImpl::formatLine(const WalkFrame& frame, detail::SymbolSession& symbols)
{
    // The formatted numbers take 97 characters and the terminator, so they fit.
    char numbers[128];
    std::snprintf(numbers, sizeof numbers,
                  "0x%016" PRIxPTR " (0x%016" PRIxPTR " 0x%016" PRIxPTR " 0x%016" PRIxPTR
                  " 0x%016" PRIxPTR " )",
                  frame.programCounter, frame.parameters[0], frame.parameters[1],
                  frame.parameters[2], frame.parameters[3]);
    std::string line = numbers;

    // A return address may already belong to the next line or function, so one byte less falls
    // inside the call. Zero is kept, as subtracting would wrap around.
    const std::uintptr_t lookupAddress =
        frame.interrupted || frame.programCounter == 0 ? frame.programCounter
                                                       : frame.programCounter - 1;
    const std::string module = detail::moduleImageName(lookupAddress);
    line += module.empty() ? " <unknown>" : " " + module;

    const detail::SymbolInfo symbol = symbols.lookup(lookupAddress);
    if (!symbol.function.empty()) {
        line += " " + symbol.function;
        if (!symbol.file.empty()) {
            // The offset counts from the unadjusted programCounter, matching the address printed
            // first.
            char position[64];
            std::snprintf(position, sizeof position, " Line %d + 0x%" PRIxPTR, symbol.line,
                          frame.programCounter - symbol.lineAddress);
            line += " " + symbol.file + position;
        }
    }
    return plat::fromUtf8(line);
}

}  // namespace exceptionhandler
