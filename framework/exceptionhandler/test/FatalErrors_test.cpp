// The crash path runs in a child process: each case installs the handlers,
// fails on purpose and writes what the callback received into a pipe.

#include "exceptionhandler/ExceptionHandler.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/text.h"

namespace ehtest {

int gReportFd = -1;

void writeText(const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(gReportFd, text.data() + written, text.size() - written);
        if (n <= 0) {
            return;
        }
        written += static_cast<std::size_t>(n);
    }
}

void writeReport(std::uint32_t code, exceptionhandler::ExceptionHandler& description)
{
    char head[32];
    std::snprintf(head, sizeof head, "code %08x\n", code);
    std::string text = head + plat::toUtf8(description.getDescription()) + "\n";
    for (const std::wstring& line : callStack(description)) {
        text += plat::toUtf8(line) + "\n";
    }
    // The walk has moved to the last frame, and the description with it.
    text += "after " + plat::toUtf8(description.getDescription()) + "\n";
    writeText(text);
}

void hangInReport(std::uint32_t, exceptionhandler::ExceptionHandler&)
{
    for (;;) {
        ::pause();
    }
}

// The sanitizer's null check would end the process before the fault does.
[[gnu::noinline, gnu::no_sanitize("undefined")]] void crashByNullWrite()
{
    volatile int* volatile target = nullptr;
    *target = 1;
}

void faultInReport(std::uint32_t, exceptionhandler::ExceptionHandler&)
{
    writeText("entered\n");
    crashByNullWrite();
}

[[gnu::noinline, gnu::no_sanitize("undefined")]] int crashByDivision(int divisor)
{
    volatile int dividend = 7;
    return dividend / divisor;
}

[[gnu::noinline]] void crashByAbort()
{
    std::abort();
}

[[gnu::noinline]] void crashByTrap()
{
    __builtin_trap();
}

// Always true; read through volatile so the recursion has a visible way out.
volatile bool gKeepRecursing = true;

[[gnu::noinline]] int recurseForever(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return gKeepRecursing ? recurseForever(depth + 1) + frame[0] : frame[0];
}

[[gnu::noinline]] void crashOnOwnThread()
{
    exceptionhandler::installAlternateSignalStack();
    crashByNullWrite();
}

struct PlainValue {
    int detail = 0;
};

[[gnu::noinline]] void throwRuntimeError()
{
    throw std::runtime_error("mixer gone");
}

[[gnu::noinline]] void throwPlainValue()
{
    throw PlainValue{};
}

}  // namespace ehtest

namespace {

using namespace ehtest;

// Set to a pipe's descriptor, it makes a run of this program crash at exit.
constexpr const char* kExitCrashVariable = "ZELK_TEST_CRASH_AT_EXIT_FD";

// Functions registered with atexit run in the reverse order of registration,
// mixed with the destructors of statics: registered before the handlers are
// installed, the crash comes after the statics they made are destroyed.
bool crashAfterStaticsAtExit()
{
    const char* fd = std::getenv(kExitCrashVariable);
    if (fd == nullptr) {
        return false;
    }
    gReportFd = std::atoi(fd);
    std::atexit([] { crashByNullWrite(); });
    exceptionhandler::installFatalSignalHandlers(&writeReport);
    std::exit(0);
}

[[maybe_unused]] const bool gCrashesAtExit = crashAfterStaticsAtExit();

struct ChildResult {
    int exitCode = -1;  // -1 when the child did not exit normally
    std::string output;
};

ChildResult runInChild(void (*body)())
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        gReportFd = pipeFds[1];
        body();
        ::_exit(77);
    }
    ::close(pipeFds[1]);
    ChildResult result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

std::string programPath()
{
    return plat::toUtf8(testProgramPath());
}

std::string programName()
{
    return plat::toUtf8(testProgramName());
}

// What a child does after installing the handlers; set before the fork.
void (*gFailure)() = nullptr;

void failWithSignalHandlers()
{
    exceptionhandler::installFatalSignalHandlers(&writeReport);
    gFailure();
}

void failWithTerminateHandler()
{
    exceptionhandler::installTerminateHandler(&writeReport);
    gFailure();
}

struct SignalCase {
    const char* what;
    void (*failure)();
    const char* code;
    const char* name;
    const char* function;     // a call-stack line names it
    bool faultsInProgram;     // the faulting frame is that function, in this program
    bool walkEndsInProgram;   // the outermost frame is the program's entry
};

TEST(FatalSignal, DescribedAndHandedToTheCallbackThenExitOne)
{
    const SignalCase cases[] = {
        {"null write", &crashByNullWrite, "c0000005", "EXCEPTION_ACCESS_VIOLATION",
         "ehtest::crashByNullWrite()", true, true},
        {"division by zero", [] { crashByDivision(0); }, "c0000094", "EXCEPTION_INT_DIVIDE_BY_ZERO",
         "ehtest::crashByDivision(int)", true, true},
        {"trap", &crashByTrap, "c000001d", "EXCEPTION_ILLEGAL_INSTRUCTION", "ehtest::crashByTrap()",
         true, true},
        {"stack overflow", [] { recurseForever(0); }, "c00000fd", "EXCEPTION_STACK_OVERFLOW",
         "ehtest::recurseForever(int)", true, true},
        {"abort", &crashByAbort, "e0000006", "<UNKNOWN> EXCEPTION", "ehtest::crashByAbort()", false,
         true},
        {"other thread", [] { std::thread(&crashOnOwnThread).join(); }, "c0000005",
         "EXCEPTION_ACCESS_VIOLATION", "ehtest::crashOnOwnThread()", true, false},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.what);
        gFailure = c.failure;
        const ChildResult result = runInChild(&failWithSignalHandlers);
        EXPECT_EQ(result.exitCode, 1);
        const std::string head = std::string("code ") + c.code + "\n" + programName()
                                 + " caused a " + c.name + " in module ";
        EXPECT_EQ(result.output.rfind(head, 0), 0u) << result.output;
        EXPECT_NE(result.output.find(std::string(" ") + c.function + " "), std::string::npos)
            << result.output;
        if (c.faultsInProgram) {
            // The description names the faulting module and the first line is
            // the faulting frame, not the handler.
            const std::size_t firstLine = result.output.find('\n', head.size()) + 1;
            EXPECT_EQ(result.output.compare(head.size(), programPath().size() + 1, programPath() + "\n"), 0)
                << result.output;
            const std::string line = result.output.substr(firstLine, result.output.find('\n', firstLine) - firstLine);
            EXPECT_NE(line.find("FatalErrors_test.cpp Line "), std::string::npos) << result.output;
        }
        const std::string after = "after " + programName() + " caused a " + c.name + " in module ";
        const std::size_t afterAt = result.output.rfind(after);
        ASSERT_NE(afterAt, std::string::npos) << result.output;
        EXPECT_EQ(result.output.substr(afterAt + after.size()) == programPath() + "\n", c.walkEndsInProgram)
            << result.output;
    }
}

// A fatal signal during program exit, after static destruction: the case
// runs in a fresh run of this program (see crashAfterStaticsAtExit), since
// this process may have made the handlers' statics long before.
TEST(FatalSignal, ReportedAfterStaticDestructionAtExit)
{
    const ChildResult result = runInChild([] {
        ::setenv(kExitCrashVariable, std::to_string(gReportFd).c_str(), 1);
        const std::string program = programPath();
        ::execl(program.c_str(), program.c_str(), "--gtest_list_tests", static_cast<char*>(nullptr));
    });
    EXPECT_EQ(result.exitCode, 1);
    const std::string head = "code c0000005\n" + programName() + " caused a EXCEPTION_ACCESS_VIOLATION in module "
                             + programPath() + "\n";
    EXPECT_EQ(result.output.rfind(head, 0), 0u) << result.output;
    EXPECT_NE(result.output.find(" ehtest::crashByNullWrite() "), std::string::npos) << result.output;
}

TEST(FatalSignal, ReportThatFaultsOrHangsStillEndsWithOne)
{
    const ChildResult faulting = runInChild([] {
        exceptionhandler::installFatalSignalHandlers(&faultInReport);
        crashByNullWrite();
    });
    EXPECT_EQ(faulting.exitCode, 1);
    EXPECT_EQ(faulting.output, "entered\n");

    const auto start = std::chrono::steady_clock::now();
    const ChildResult hanging = runInChild([] {
        exceptionhandler::installFatalSignalHandlers(&hangInReport, 1);
        crashByNullWrite();
    });
    EXPECT_EQ(hanging.exitCode, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(UncaughtException, TerminateHandsTypeMessageAndThrowerToTheCallback)
{
    struct Case {
        void (*failure)();
        const char* description;
        const char* function;
    };
    const Case cases[] = {
        {[] { std::thread(&throwRuntimeError).join(); },
         " caused a std::runtime_error\ndescription: mixer gone\n", " ehtest::throwRuntimeError() "},
        {[] { std::thread(&throwPlainValue).join(); }, " caused a ehtest::PlainValue\ndescription: \n",
         " ehtest::throwPlainValue() "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        gFailure = c.failure;
        const ChildResult result = runInChild(&failWithTerminateHandler);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output.rfind("code 00000000\n" + programName() + c.description, 0), 0u)
            << result.output;
        EXPECT_NE(result.output.find(c.function), std::string::npos) << result.output;
    }
}

}  // namespace
