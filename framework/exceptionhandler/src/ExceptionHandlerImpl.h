#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "exceptionhandler/ExceptionHandler.h"

namespace exceptionhandler::detail {
class SymbolSession;
}

namespace exceptionhandler {

// The deepest stack a description records.
inline constexpr int kMaxStackFrames = 128;

// One frame of a walked stack.
struct WalkFrame {
    std::uintptr_t programCounter = 0;
    std::array<std::uintptr_t, 4> parameters{};
    // The frame was interrupted at programCounter (a faulting instruction);
    // otherwise programCounter is a return address into the frame's code.
    bool interrupted = false;
};

// What both kinds of description share: the modules loaded when it was made
// and the text of one call-stack line.
class ExceptionHandlerImpl : public ExceptionHandler {
public:
    const std::vector<LoadedModule>& getModules() const override { return modules_; }

protected:
    ExceptionHandlerImpl();

    // "0x<pc> (0x<p1> .. 0x<p4> )", the module, and the function with its
    // file and line where the session knows them.
    static std::wstring formatLine(const WalkFrame& frame, detail::SymbolSession& symbols);

private:
    std::vector<LoadedModule> modules_;
};

}  // namespace exceptionhandler
