// The crash path: fatal signals and std::terminate describe the failure and
// hand it to the host's callback, which writes the report.
//
// What runs inside a signal handler here is not all async-signal-safe: the
// description allocates memory, walks the stack with the unwinder and reads
// symbol files. That is accepted because the process is ending anyway and a
// report is worth the risk; the risk is a failure that struck inside malloc or
// the loader while holding their locks, where the report would hang. The
// watchdog below turns such a hang into exit code 1 after a time limit, and a
// second fault while reporting ends the process at once. What is prepared in
// advance (the alternate stack, the program path, the unwinder's library, the
// callback) is set up when the handlers are installed, not in the handler.

#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>
#include <memory>

#include <cxxabi.h>
#include <execinfo.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "CppExceptionHandlerImpl.h"
#include "Modules.h"
#include "Symbols.h"
#include "exceptionhandler/ExceptionHandler.h"
#include "platform/text.h"

namespace exceptionhandler {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};

// Room for symbolising a deep stack with libdw, also in sanitizer builds whose
// frames are several times larger.
constexpr std::size_t kAlternateStackSize = 1024 * 1024;

std::atomic<FatalErrorCallback> gSignalCallback{nullptr};
std::atomic<FatalErrorCallback> gTerminateCallback{nullptr};
std::atomic<unsigned> gReportSeconds{60};
// The kernel thread id of the thread that is reporting, 0 while none is.
std::atomic<pid_t> gReportingThread{0};

void writeStandardError(const char* text)
{
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    static_cast<void>(ignored);
}

[[noreturn]] void waitForEnd()
{
    for (;;) {
        ::pause();
    }
}

void onReportTimeout(int)
{
    writeStandardError("fatal error report did not finish in time\n");
    ::_exit(1);
}

// Lets the first fatal error of the process report. A second one on the same
// thread is a fault in the report itself; one on another thread waits while
// the first ends the process.
void claimReport()
{
    const auto self = static_cast<pid_t>(::syscall(SYS_gettid));
    pid_t expected = 0;
    if (gReportingThread.compare_exchange_strong(expected, self)) {
        struct sigaction timeout{};
        timeout.sa_handler = &onReportTimeout;
        ::sigemptyset(&timeout.sa_mask);
        ::sigaction(SIGALRM, &timeout, nullptr);
        ::alarm(gReportSeconds.load());
        return;
    }
    if (expected == self) {
        writeStandardError("fatal error while reporting a fatal error\n");
        ::_exit(1);
    }
    waitForEnd();
}

[[noreturn]] void report(FatalErrorCallback callback, std::uint32_t code,
                         std::unique_ptr<ExceptionHandler> description)
{
    if (callback != nullptr && description) {
        callback(code, *description);
    }
    ::_exit(1);
}

void onFatalSignal(int signalNumber, siginfo_t* info, void* context)
{
    claimReport();
    const auto& interrupted = *static_cast<const ucontext_t*>(context);
    try {
        const std::uint32_t code = exceptionCodeForSignal(signalNumber, *info, interrupted);
        report(gSignalCallback.load(), code, ExceptionHandler::create(signalNumber, *info, interrupted));
    } catch (...) {
        writeStandardError("fatal error could not be described\n");
    }
    ::_exit(1);
}

// The type and message of the exception std::terminate was called for; a
// std::exception's what() is taken as UTF-8.
std::unique_ptr<ExceptionHandler> describeUncaughtException()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) {
        return std::make_unique<CppExceptionHandlerImpl>(
            L"std::terminate", L"terminate called without an active exception");
    }
    std::wstring message;
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& error) {
        message = plat::fromUtf8(error.what());
    } catch (...) {
    }
    return std::make_unique<CppExceptionHandlerImpl>(plat::fromUtf8(detail::demangle(type->name())),
                                                     message);
}

void onTerminate()
{
    claimReport();
    try {
        report(gTerminateCallback.load(), kUncaughtException, describeUncaughtException());
    } catch (...) {
        writeStandardError("uncaught exception could not be described\n");
    }
    ::_exit(1);
}

// The first backtrace loads the unwinder's library and allocates; doing it
// here keeps that out of the signal handler. The program path is read once
// for the same reason.
void prepareCrashPath()
{
    void* frame[1];
    ::backtrace(frame, 1);
    detail::programPath();
}

// One thread's alternate signal stack, released when the thread ends.
class AlternateStack {
public:
    AlternateStack()
    {
        memory_ = ::mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory_ == MAP_FAILED) {
            memory_ = nullptr;
            return;
        }
        stack_t stack{};
        stack.ss_sp = memory_;
        stack.ss_size = kAlternateStackSize;
        if (::sigaltstack(&stack, nullptr) != 0) {
            ::munmap(memory_, kAlternateStackSize);
            memory_ = nullptr;
        }
    }

    ~AlternateStack()
    {
        if (memory_ == nullptr) {
            return;
        }
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == memory_) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        }
        ::munmap(memory_, kAlternateStackSize);
    }

    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;

private:
    void* memory_ = nullptr;
};

thread_local std::unique_ptr<AlternateStack> tAlternateStack;

}  // namespace

void installAlternateSignalStack()
{
    if (!tAlternateStack) {
        tAlternateStack = std::make_unique<AlternateStack>();
    }
}

void installFatalSignalHandlers(FatalErrorCallback callback, unsigned reportSeconds)
{
    prepareCrashPath();
    installAlternateSignalStack();
    gReportSeconds.store(reportSeconds);
    gSignalCallback.store(callback);
    struct sigaction action{};
    action.sa_sigaction = &onFatalSignal;
    // SA_NODEFER lets a fault inside the report reach claimReport, which ends
    // the process with 1, instead of the kernel killing it with the signal.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    ::sigemptyset(&action.sa_mask);
    for (const int signalNumber : kFatalSignals) {
        ::sigaction(signalNumber, &action, nullptr);
    }
}

void installTerminateHandler(FatalErrorCallback callback, unsigned reportSeconds)
{
    prepareCrashPath();
    gReportSeconds.store(reportSeconds);
    gTerminateCallback.store(callback);
    std::set_terminate(&onTerminate);
}

}  // namespace exceptionhandler
