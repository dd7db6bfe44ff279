#include "StructuredExceptionHandlerImpl.h"

#include <algorithm>

#include <execinfo.h>

#include "Modules.h"
#include "Registers.h"
#include "Symbols.h"
#include "platform/text.h"

namespace exceptionhandler {

namespace {

// The interrupted frame from the registers, then its callers: the unwinder
// steps through the signal frame, so the handler's own stack holds the
// faulting address followed by the return addresses of the interrupted code.
// When the faulting address is not among them (code without unwind tables, a
// jump to nowhere), the walk is that one frame.
std::vector<WalkFrame> walkFrames(const ucontext_t& context)
{
    const detail::InterruptedRegisters registers = detail::interruptedRegisters(context);
    std::vector<WalkFrame> frames;
    frames.reserve(kMaxStackFrames);
    WalkFrame faulting;
    faulting.programCounter = registers.programCounter;
    faulting.parameters = registers.arguments;
    faulting.interrupted = true;
    frames.push_back(faulting);

    void* stack[kMaxStackFrames];
    const int count = ::backtrace(stack, kMaxStackFrames);
    const auto faultingPc = reinterpret_cast<void*>(registers.programCounter);
    void** const end = stack + count;
    void** found = std::find(stack, end, faultingPc);
    if (found == end) {
        return frames;
    }
    for (void** caller = found + 1; caller != end; ++caller) {
        WalkFrame frame;
        frame.programCounter = reinterpret_cast<std::uintptr_t>(*caller);
        frames.push_back(frame);
    }
    return frames;
}

}  // namespace

StructuredExceptionHandlerImpl::StructuredExceptionHandlerImpl(int signalNumber,
                                                               const siginfo_t& info,
                                                               const ucontext_t& context)
    : code_(exceptionCodeForSignal(signalNumber, info, context))
    , frames_(walkFrames(context))
{
}

StructuredExceptionHandlerImpl::~StructuredExceptionHandlerImpl() = default;

const WalkFrame& StructuredExceptionHandlerImpl::currentFrame() const
{
    const std::size_t index = cursor_ == 0 ? 0 : std::min(cursor_ - 1, frames_.size() - 1);
    return frames_[index];
}

std::wstring StructuredExceptionHandlerImpl::getFirstCallStackLine()
{
    return getNextCallStackLine();
}

std::wstring StructuredExceptionHandlerImpl::getNextCallStackLine()
{
    if (cursor_ >= frames_.size()) {
        return {};
    }
    if (!symbols_) {
        symbols_ = std::make_unique<detail::SymbolSession>();
    }
    return formatLine(frames_[cursor_++], *symbols_);
}

std::wstring StructuredExceptionHandlerImpl::getDescription() const
{
    const WalkFrame& frame = currentFrame();
    const std::uintptr_t address = frame.interrupted ? frame.programCounter
                                                     : frame.programCounter - 1;
    const std::string module = detail::moduleImageName(address);
    return detail::programBaseName() + L" caused a " + plat::widenBytes(exceptionCodeName(code_))
           + L" in module " + (module.empty() ? std::wstring(L"<unknown>") : plat::fromUtf8(module));
}

}  // namespace exceptionhandler
