#include <cstdint>

#include "Registers.h"
#include "exceptionhandler/ExceptionHandler.h"

namespace exceptionhandler {

namespace {

struct CodeName {
    std::uint32_t code;
    const char* name;
};

constexpr CodeName kCodeNames[] = {
    {0x80000001, "EXCEPTION_GUARD_PAGE"},
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003, "EXCEPTION_BREAKPOINT"},
    {0x80000004, "EXCEPTION_SINGLE_STEP"},
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC0000008, "EXCEPTION_INVALID_HANDLE"},
    {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
};

// Signals without an entry of their own (SIGABRT, ...) get a code outside the
// name table that still tells them apart in a report.
constexpr std::uint32_t kUnnamedSignalBase = 0xE0000000;

constexpr std::uint32_t kDatatypeMisalignment = 0x80000002;
constexpr std::uint32_t kBreakpoint = 0x80000003;
constexpr std::uint32_t kSingleStep = 0x80000004;
constexpr std::uint32_t kInPageError = 0xC0000006;
constexpr std::uint32_t kArrayBoundsExceeded = 0xC000008C;
constexpr std::uint32_t kFltDivideByZero = 0xC000008E;
constexpr std::uint32_t kFltInexactResult = 0xC000008F;
constexpr std::uint32_t kFltInvalidOperation = 0xC0000090;
constexpr std::uint32_t kFltOverflow = 0xC0000091;
constexpr std::uint32_t kFltUnderflow = 0xC0000093;
constexpr std::uint32_t kIntOverflow = 0xC0000095;
constexpr std::uint32_t kPrivInstruction = 0xC0000096;

// A fault this close to the interrupted stack pointer hit the guard area below
// the stack: only the stack itself is mapped there, so the thread ran out of
// it. Above the pointer the window covers a large frame being filled.
constexpr std::uintptr_t kGuardBelowStackPointer = 64 * 1024;
constexpr std::uintptr_t kFrameAboveStackPointer = 1024 * 1024;

bool isStackOverflow(const siginfo_t& info, const ucontext_t& context)
{
    const auto fault = reinterpret_cast<std::uintptr_t>(info.si_addr);
    const std::uintptr_t stack = detail::interruptedRegisters(context).stackPointer;
    if (fault == 0 || stack == 0) {
        return false;
    }
    return fault + kGuardBelowStackPointer >= stack && fault < stack + kFrameAboveStackPointer;
}

std::uint32_t floatingPointCode(int code)
{
    switch (code) {
    case FPE_INTDIV: return kIntDivideByZero;
    case FPE_INTOVF: return kIntOverflow;
    case FPE_FLTDIV: return kFltDivideByZero;
    case FPE_FLTOVF: return kFltOverflow;
    case FPE_FLTUND: return kFltUnderflow;
    case FPE_FLTRES: return kFltInexactResult;
    case FPE_FLTINV: return kFltInvalidOperation;
    case FPE_FLTSUB: return kArrayBoundsExceeded;
    default: return kUnnamedSignalBase | SIGFPE;
    }
}

}  // namespace

const char* exceptionCodeName(std::uint32_t code)
{
    for (const CodeName& entry : kCodeNames) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return "<UNKNOWN> EXCEPTION";
}

std::uint32_t exceptionCodeForSignal(int signalNumber, const siginfo_t& info,
                                     const ucontext_t& context)
{
    // si_code is only a fault's detail when the kernel raised the signal for
    // the thread's own instruction; a signal sent by a process has none.
    const bool fromFault = info.si_code > 0;
    switch (signalNumber) {
    case SIGSEGV:
        return fromFault && isStackOverflow(info, context) ? kStackOverflow : kAccessViolation;
    case SIGFPE:
        return floatingPointCode(fromFault ? info.si_code : 0);
    case SIGILL:
        return fromFault && (info.si_code == ILL_PRVOPC || info.si_code == ILL_PRVREG)
                   ? kPrivInstruction
                   : kIllegalInstruction;
    case SIGBUS:
        return fromFault && info.si_code == BUS_ADRALN ? kDatatypeMisalignment : kInPageError;
    case SIGTRAP:
        return fromFault && info.si_code == TRAP_TRACE ? kSingleStep : kBreakpoint;
    default:
        return kUnnamedSignalBase | static_cast<std::uint32_t>(signalNumber);
    }
}

}  // namespace exceptionhandler
