#pragma once

// Descriptions of exceptions for logs and crash reports: a one-line text, a
// symbolised call stack (one line per frame) and the modules loaded in the
// process. Two kinds exist: a thrown exception, whose stack is taken on the
// thread that creates the description, and a fatal signal, whose stack is
// walked from the interrupted code.
//
// A call-stack line reads
//   0x<pc> (0x<p1> 0x<p2> 0x<p3> 0x<p4> ) <module> <function> <file> Line <n> + 0x<offset>
// with the numbers in lower-case hexadecimal, zero-filled to 16 digits. The
// module is " <unknown>" when no module holds the address; the function part
// is left out when no symbol is found, and the file and line part when the
// module has no line information. The four words are the first four argument
// registers of the interrupted code for the faulting frame of a signal, and
// zero elsewhere (x86-64 passes arguments in registers, so a caller's values
// cannot be recovered once the call is made).

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <ucontext.h>

#include "platform/api.h"

namespace exceptionhandler {

// One loaded module: its file (the program's own full path for the program),
// where it is mapped and how many bytes its loadable segments span.
struct LoadedModule {
    std::wstring name;
    std::uint64_t base = 0;
    std::uint32_t size = 0;
};

// Exception codes that name a fatal error. A code missing from the name table
// is described as "<UNKNOWN> EXCEPTION".
inline constexpr std::uint32_t kAccessViolation = 0xC0000005;
inline constexpr std::uint32_t kStackOverflow = 0xC00000FD;
inline constexpr std::uint32_t kIntDivideByZero = 0xC0000094;
inline constexpr std::uint32_t kIllegalInstruction = 0xC000001D;
// The code handed to the fatal-error callback for an uncaught C++ exception,
// which has no code of its own.
inline constexpr std::uint32_t kUncaughtException = 0;

class ZELK_EXPORT ExceptionHandler {
public:
    ExceptionHandler() = default;
    // A description holds no data in this interface: there is nothing to copy.
    ExceptionHandler(const ExceptionHandler&) = default;
    ExceptionHandler& operator=(const ExceptionHandler&) = default;
    virtual ~ExceptionHandler();

    // The call-stack line at the cursor; the cursor then moves on. Both give
    // the empty string once every line has been returned, and the cursor never
    // goes back (a later first-line call does not start again).
    virtual std::wstring getFirstCallStackLine() = 0;
    virtual std::wstring getNextCallStackLine() = 0;

    // Thrown exception: "<program> caused a <type>\ndescription: <message>".
    // Fatal signal: "<program> caused a <code name> in module <module>", the
    // module holding the frame the walk stands on ("<unknown>" when none does);
    // before any line was taken, that is the faulting instruction's module.
    virtual std::wstring getDescription() const = 0;

    // The modules loaded in the process when the description was made.
    virtual const std::vector<LoadedModule>& getModules() const = 0;

    // Describes a thrown exception of the given type with the given message,
    // with the calling thread's stack taken now; the first lines name this
    // library's own capture, then the caller of create. Throws std::bad_alloc
    // when memory runs out, nothing else.
    static std::unique_ptr<ExceptionHandler> create(const std::type_info& type,
                                                    const std::wstring& message);

    // Describes a fatal signal from inside its handler, on the faulting
    // thread: the code comes from the signal and its si_code, the stack is
    // walked from the interrupted code (the first line is the faulting frame).
    // The frames are taken now; lines are symbolised as they are read.
    static std::unique_ptr<ExceptionHandler> create(int signalNumber, const siginfo_t& info,
                                                    const ucontext_t& context);
};

// The exception code a signal stands for: SIGSEGV an access violation (a stack
// overflow when the fault lies at the interrupted stack pointer), SIGFPE by its
// si_code (integer or floating divide by zero, overflow, ...), SIGILL an
// illegal or privileged instruction, SIGBUS misalignment or an in-page error,
// SIGTRAP a breakpoint or single step; any other signal gives a code outside
// the name table.
ZELK_EXPORT std::uint32_t exceptionCodeForSignal(int signalNumber, const siginfo_t& info,
                                                 const ucontext_t& context);

// The name of an exception code ("EXCEPTION_ACCESS_VIOLATION", ...), or
// "<UNKNOWN> EXCEPTION". The text is static, so a signal handler may use it.
ZELK_EXPORT const char* exceptionCodeName(std::uint32_t code);

// The modules loaded in the process now, in the loader's order.
ZELK_EXPORT std::vector<LoadedModule> loadedModules();

// Where symbol files are looked for, in the system's path form: the program's
// folder with "debuginfo" appended, then ";c:\Zelk\debuginfo". The program
// folder is the given file name without its last component (either slash).
ZELK_EXPORT std::wstring symbolSearchPath(const std::wstring& programFile);

// Receives the description of a fatal error on the failing thread; it writes
// the report and may end the process itself. exceptionCode is the signal's
// code (kStackOverflow asks for the short report only) or kUncaughtException.
using FatalErrorCallback = void (*)(std::uint32_t exceptionCode, ExceptionHandler& description);

// Catches SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP and SIGABRT on an
// alternate stack (installed for the calling thread), describes the signal and
// hands the description to the callback; when the callback returns, the
// process ends with exit code 1. Only the first fatal error of the process is
// reported: a second one on another thread waits for the first to end the
// process, one on the same thread (a fault inside the report) ends it at once
// with 1, and a report that has not finished after reportSeconds ends it with
// 1 too (the watchdog uses SIGALRM, which nothing else in the system may use).
ZELK_EXPORT void installFatalSignalHandlers(FatalErrorCallback callback,
                                            unsigned reportSeconds = 60);

// Gives the calling thread its own alternate signal stack (once; later calls
// do nothing), so that a stack overflow on it can still be reported. Every
// thread that may crash calls this when it starts; the stack is released when
// the thread ends.
ZELK_EXPORT void installAlternateSignalStack();

// Makes std::terminate describe the uncaught exception (its type and, for a
// std::exception, what() as UTF-8 text) with the stack where it was thrown,
// hand that to the callback and end the process with exit code 1; the same
// rules for a second error and for the time limit hold as for signals.
ZELK_EXPORT void installTerminateHandler(FatalErrorCallback callback,
                                         unsigned reportSeconds = 60);

}  // namespace exceptionhandler
