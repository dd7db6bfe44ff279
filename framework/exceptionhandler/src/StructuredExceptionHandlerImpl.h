#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <csignal>
#include <ucontext.h>

#include "ExceptionHandlerImpl.h"

namespace exceptionhandler::detail {
class SymbolSession;
}

namespace exceptionhandler {

// The description of a fatal signal. The frames are taken in the constructor,
// inside the signal handler, because the interrupted stack is only certain to
// be there while the handler runs; each line is symbolised when it is read.
class StructuredExceptionHandlerImpl final : public ExceptionHandlerImpl {
public:
    StructuredExceptionHandlerImpl(int signalNumber, const siginfo_t& info,
                                   const ucontext_t& context);
    ~StructuredExceptionHandlerImpl() override;

    std::wstring getFirstCallStackLine() override;
    std::wstring getNextCallStackLine() override;
    std::wstring getDescription() const override;

private:
    // The frame the walk stands on: the faulting one until a second line has
    // been taken, then the one of the line last returned.
    const WalkFrame& currentFrame() const;

    std::uint32_t code_;
    std::vector<WalkFrame> frames_;
    std::size_t cursor_ = 0;
    std::unique_ptr<detail::SymbolSession> symbols_;
};

}  // namespace exceptionhandler
