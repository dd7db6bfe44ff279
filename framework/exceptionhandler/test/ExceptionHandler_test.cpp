/*
 * Checks the text and call stacks of exception descriptions, the module list, the mapping of
 * signals to exception codes and the symbol search path. Thrown exceptions are described from real
 * stacks, through describeHere or a library loaded at run time. Signals are never raised here:
 * signalInfo and interruptedAt build the handler's arguments by hand, on x86-64 only since they
 * set its registers by name. Most expectations compare exact text, so a change to the wording or
 * layout of a description shows up here.
 */
#include "exceptionhandler/ExceptionHandler.h"

#include <dlfcn.h>

#include <memory>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "ModuleError.h"
#include "TestSupport.h"
#include "platform/text.h"
#include "zelk_test_env.h"

using exceptionhandler::ExceptionHandler;

namespace ehtest {

// Never thrown: its pointer type is passed as the typeid, and so the descriptions say
// "ehtest::SampleError*".
struct SampleError {};

// A description together with the source line of the create call that made it, which the
// call-stack test looks for in the caller's frame.
struct Captured {
    std::unique_ptr<ExceptionHandler> description;
    int line = 0;
};

// Kept out of line so that it has a frame of its own; inlined, its code would belong to the test
// body's frame.
[[gnu::noinline]] Captured describeHere()
{
    Captured captured;
    captured.line = __LINE__ + 1;
    captured.description = ExceptionHandler::create(typeid(SampleError*), L"disk full");
    return captured;
}

// Not called; its address serves as a made-up fault location. Its code has to be longer than four
// bytes, because the test points four bytes past its start.
[[gnu::noinline]] int faultSite(int value)
{
    return value * 3 + 1;
}

}  // namespace ehtest

namespace {

using namespace ehtest;

TEST(ThrownExceptionDescription, NamesProgramTypeAndMessage)
{
    Captured captured = describeHere();
    EXPECT_EQ(captured.description->getDescription(),
              testProgramName() + L" caused a ehtest::SampleError*\ndescription: disk full");
}

TEST(ThrownExceptionDescription, FirstLineIsTheCaptureThenTheCallerWithFileAndLine)
{
    Captured captured = describeHere();
    const std::vector<std::wstring> lines = callStack(*captured.description);
    // At least three frames are expected: the capturing constructor, ExceptionHandler::create and
    // describeHere.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find(L"CppExceptionHandlerImpl::CppExceptionHandlerImpl"), std::wstring::npos)
        << plat::toUtf8(lines[0]);

    const int caller = findLine(lines, L" ehtest::describeHere() ");
    // Index 0 is the constructor's line, so the caller has to come later. The check also stops the
    // test before a negative index is cast to size_t.
    ASSERT_GT(caller, 0);
    const std::wstring& line = lines[static_cast<std::size_t>(caller)];
    EXPECT_NE(line.find(L" " + testProgramPath() + L" ehtest::describeHere() "), std::wstring::npos)
        << plat::toUtf8(line);
    // The "+ 0x" part begins the offset into the line's code, which varies with the build, so the
    // comparison stops before its digits.
    const std::wstring position =
        L"ExceptionHandler_test.cpp Line " + std::to_wstring(captured.line) + L" + 0x";
    EXPECT_NE(line.find(position), std::wstring::npos) << plat::toUtf8(line);
    // Lines run from the innermost frame outwards: create was called by describeHere and therefore
    // has the smaller index.
    EXPECT_LT(findLine(lines, L"ExceptionHandler::create("), caller);

    // Each line holds a 16-digit address, four 16-digit values in parentheses with a space after
    // each, and then text that does not begin with a space. Frames without captured registers must
    // keep the four values too.
    const std::wregex format(LR"(0x[0-9a-f]{16} \((0x[0-9a-f]{16} ){4}\) \S.*)");
    for (const std::wstring& each : lines) {
        EXPECT_TRUE(std::regex_match(each, format)) << plat::toUtf8(each);
    }
}

TEST(ThrownExceptionDescription, CursorRunsOutAndNeverStartsAgain)
{
    Captured captured = describeHere();
    // callStack reads the description to its end, so the calls below start from a used-up cursor.
    // getFirstCallStackLine does not rewind it and returns an empty line as well.
    const std::size_t count = callStack(*captured.description).size();
    ASSERT_GT(count, 0u);
    EXPECT_EQ(captured.description->getNextCallStackLine(), L"");
    EXPECT_EQ(captured.description->getNextCallStackLine(), L"");
    EXPECT_EQ(captured.description->getFirstCallStackLine(), L"");
}

// The range is half open: base 0x1000 with size 0x200 holds 0x11ff but not 0x1200, and a module of
// size 0 holds nothing.
bool holds(const exceptionhandler::LoadedModule& module, const void* address)
{
    const auto value = reinterpret_cast<std::uint64_t>(address);
    return module.base <= value && value < module.base + module.size;
}

TEST(LoadedModules, ProgramAndLibraryWithTheirSpans)
{
    Captured captured = describeHere();
    const auto& modules = captured.description->getModules();
    ASSERT_FALSE(modules.empty());
    // dl_iterate_phdr visits the program first, and its name must be the full path although the
    // loader's own entry for it is empty.
    EXPECT_EQ(modules.front().name, testProgramPath());
    EXPECT_TRUE(holds(modules.front(), reinterpret_cast<const void*>(&describeHere)));

    const void* libraryCode = reinterpret_cast<const void*>(&exceptionhandler::loadedModules);
    // Counting the owners, rather than stopping at the first, also catches spans that overlap: the
    // library's code must lie in exactly one module.
    int owners = 0;
    for (const auto& module : modules) {
        if (holds(module, libraryCode)) {
            ++owners;
            EXPECT_NE(module.name.find(L"libZelkExceptionHandler.so"), std::wstring::npos);
        }
    }
    EXPECT_EQ(owners, 1);
}

TEST(ThrownExceptionDescription, DescriptionsOnSeveralThreadsNameTheirOwnStacks)
{
    constexpr int kThreads = 4;
    // Sized before the threads start, so the vector never reallocates under them. Each thread
    // writes just its own element and the results are read after the joins, so no lock is needed.
    std::vector<std::vector<std::wstring>> stacks(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&stacks, i] {
            // Repeating the capture makes the threads overlap in symbolising; the stack of the
            // last round is the one kept.
            for (int round = 0; round < 5; ++round) {
                Captured captured = describeHere();
                stacks[static_cast<std::size_t>(i)] = callStack(*captured.description);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& lines : stacks) {
        EXPECT_GT(findLine(lines, L" ehtest::describeHere() "), 0);
    }
}

TEST(ThrownExceptionDescription, ExceptionFromLoadedModuleShowsTypeMessageAndThrower)
{
    // Symbolise once before the module is there, so the shared symbol session
    // has to notice the new library.
    callStack(*describeHere().description);

    // Declared outside the try block, so the module stays loaded while the exception thrown by its
    // code is read and destroyed. RTLD_NOW resolves the symbols at once, which makes a missing one
    // fail here and not in the call.
    std::unique_ptr<void, LibraryCloser> library(::dlopen(zelktest::declared("ZELK_THROWER_MODULE"), RTLD_NOW));
    ASSERT_NE(library, nullptr) << ::dlerror();
    auto throwFromModule =
        reinterpret_cast<ThrowFromModule>(::dlsym(library.get(), "throwFromModule"));
    ASSERT_NE(throwFromModule, nullptr);

    try {
        throwFromModule(L"fader lost");
        FAIL() << "nothing was thrown";
    } catch (const ModuleError& error) {
        ExceptionHandler& description = error.description();
        EXPECT_EQ(description.getDescription(),
                  testProgramName() + L" caused a ehtest::ModuleErrorImpl*\ndescription: fader lost");
        const std::vector<std::wstring> lines = callStack(description);
        const int thrower = findLine(lines, L" ehtest::failInsideModule(wchar_t const*) ");
        // A negative index must end the test here, before the casts below turn it into a huge
        // position.
        ASSERT_GE(thrower, 0);
        EXPECT_NE(lines[static_cast<std::size_t>(thrower)].find(L"exceptionhandler_test_thrower.so "),
                  std::wstring::npos);
        EXPECT_NE(lines[static_cast<std::size_t>(thrower)].find(L"ThrowerModule.cpp Line "),
                  std::wstring::npos);
        // gtest puts the test's name into the class whose body this is, so the name finds the
        // frame that called into the module. As a caller, it has the larger index.
        EXPECT_GT(findLine(lines, L"ExceptionFromLoadedModuleShowsTypeMessageAndThrower"), thrower);
    }
}

TEST(ExceptionCodeNames, TableAndUnknown)
{
    // 0xC0000007 lies close to known codes and 0 is no exception at all; both must give the
    // fallback text rather than a neighbour's name.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x80000001, "EXCEPTION_GUARD_PAGE"},
        {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
        {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
        {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
        {0xC0000007, "<UNKNOWN> EXCEPTION"},
        {0, "<UNKNOWN> EXCEPTION"},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_STREQ(exceptionhandler::exceptionCodeName(code), name) << std::hex << code;
    }
}

#if defined(__x86_64__)

// The stack pointer of the made-up contexts. The overflow cases choose their fault addresses
// relative to it.
constexpr std::uintptr_t kStackPointer = 0x7ffc00100000;

// Builds the context of code stopped at programCounter. The four argument values are easy to tell
// apart, so a register read in the wrong order would show in the expected call-stack line.
ucontext_t interruptedAt(std::uintptr_t programCounter)
{
    ucontext_t context{};
    context.uc_mcontext.gregs[REG_RIP] = static_cast<greg_t>(programCounter);
    context.uc_mcontext.gregs[REG_RSP] = static_cast<greg_t>(kStackPointer);
    context.uc_mcontext.gregs[REG_RDI] = 0x1111;
    context.uc_mcontext.gregs[REG_RSI] = 0x2222;
    context.uc_mcontext.gregs[REG_RDX] = 0x3333;
    context.uc_mcontext.gregs[REG_RCX] = 0x4444;
    return context;
}

siginfo_t signalInfo(int signalNumber, int code, std::uintptr_t address)
{
    siginfo_t info{};
    info.si_signo = signalNumber;
    info.si_code = code;
    info.si_addr = reinterpret_cast<void*>(address);
    return info;
}

TEST(SignalCodes, MappedFromSignalAndItsCode)
{
    struct Case {
        int signalNumber;
        int code;
        std::uintptr_t address;
        const char* name;
    };
    // A SIGSEGV counts as a stack overflow when the kernel reports a fault near the stack pointer.
    // Here 8 bytes below (0x7ffc000ffff8) and 4096 above do, while 1 MiB below (0x7ffc00000000)
    // does not. With SI_USER the signal was sent by a process, so even the near address stays an
    // access violation.
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0x10, "EXCEPTION_ACCESS_VIOLATION"},
        {SIGSEGV, SEGV_ACCERR, 0x5000, "EXCEPTION_ACCESS_VIOLATION"},
        {SIGSEGV, SEGV_MAPERR, kStackPointer - 8, "EXCEPTION_STACK_OVERFLOW"},
        {SIGSEGV, SEGV_ACCERR, kStackPointer + 4096, "EXCEPTION_STACK_OVERFLOW"},
        {SIGSEGV, SEGV_MAPERR, kStackPointer - 1024 * 1024, "EXCEPTION_ACCESS_VIOLATION"},
        {SIGSEGV, SI_USER, kStackPointer - 8, "EXCEPTION_ACCESS_VIOLATION"},
        {SIGFPE, FPE_INTDIV, 0, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_INTOVF, 0, "EXCEPTION_INT_OVERFLOW"},
        {SIGFPE, FPE_FLTDIV, 0, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_FLTOVF, 0, "EXCEPTION_FLT_OVERFLOW"},
        {SIGFPE, FPE_FLTUND, 0, "EXCEPTION_FLT_UNDERFLOW"},
        {SIGFPE, FPE_FLTRES, 0, "EXCEPTION_FLT_INEXACT_RESULT"},
        {SIGFPE, FPE_FLTINV, 0, "EXCEPTION_FLT_INVALID_OPERATION"},
        {SIGFPE, FPE_FLTSUB, 0, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
        {SIGFPE, SI_USER, 0, "<UNKNOWN> EXCEPTION"},
        {SIGILL, ILL_ILLOPN, 0, "EXCEPTION_ILLEGAL_INSTRUCTION"},
        {SIGILL, ILL_PRVOPC, 0, "EXCEPTION_PRIV_INSTRUCTION"},
        {SIGBUS, BUS_ADRALN, 0, "EXCEPTION_DATATYPE_MISALIGNMENT"},
        {SIGBUS, BUS_ADRERR, 0, "EXCEPTION_IN_PAGE_ERROR"},
        {SIGTRAP, TRAP_BRKPT, 0, "EXCEPTION_BREAKPOINT"},
        {SIGTRAP, TRAP_TRACE, 0, "EXCEPTION_SINGLE_STEP"},
        {SIGABRT, SI_TKILL, 0, "<UNKNOWN> EXCEPTION"},
    };
    const ucontext_t context = interruptedAt(0x1000);
    for (const Case& c : cases) {
        const siginfo_t info = signalInfo(c.signalNumber, c.code, c.address);
        const std::uint32_t code = exceptionhandler::exceptionCodeForSignal(c.signalNumber, info, context);
        EXPECT_STREQ(exceptionhandler::exceptionCodeName(code), c.name)
            << "signal " << c.signalNumber << " code " << c.code << " address " << std::hex << c.address;
    }
    // Signals without a name of their own still differ in their codes.
    const siginfo_t abortInfo = signalInfo(SIGABRT, SI_TKILL, 0);
    const siginfo_t fpeInfo = signalInfo(SIGFPE, SI_USER, 0);
    EXPECT_NE(exceptionhandler::exceptionCodeForSignal(SIGABRT, abortInfo, context),
              exceptionhandler::exceptionCodeForSignal(SIGFPE, fpeInfo, context));
}

TEST(SignalDescription, FaultingFrameWithRegistersModuleAndFunction)
{
    // Four bytes in, the address is inside the function and not at its entry. An interrupted
    // address is looked up as it is, without the step back by one that return addresses get.
    const auto pc = reinterpret_cast<std::uintptr_t>(&faultSite) + 4;
    const auto description =
        ExceptionHandler::create(SIGSEGV, signalInfo(SIGSEGV, SEGV_MAPERR, 0x10), interruptedAt(pc));
    const std::wstring expected = testProgramName()
                                  + L" caused a EXCEPTION_ACCESS_VIOLATION in module "
                                  + testProgramPath();
    EXPECT_EQ(description->getDescription(), expected);

    wchar_t head[64];
    // The prefix takes 20 characters: "0x", 16 digits, a space and a parenthesis. The rfind from
    // position 0 below then tests that the line starts with it.
    std::swprintf(head, 64, L"0x%016lx (", static_cast<unsigned long>(pc));
    const std::wstring first = description->getFirstCallStackLine();
    EXPECT_EQ(first.rfind(head, 0), 0u) << plat::toUtf8(first);
    EXPECT_NE(first.find(L" (0x0000000000001111 0x0000000000002222 0x0000000000003333 "
                         L"0x0000000000004444 ) " + testProgramPath() + L" ehtest::faultSite(int) "),
              std::wstring::npos)
        << plat::toUtf8(first);
    EXPECT_NE(first.find(L"ExceptionHandler_test.cpp Line "), std::wstring::npos);
    // Described outside a handler, the interrupted frame is all there is.
    EXPECT_EQ(description->getNextCallStackLine(), L"");
    // After the single line the cursor is 1, and currentFrame picks index min(1 - 1, 1 - 1) = 0,
    // so the description still names the faulting module.
    EXPECT_EQ(description->getDescription(), expected);
    EXPECT_FALSE(description->getModules().empty());
}

TEST(SignalDescription, AddressOutsideEveryModuleIsUnknown)
{
    const auto description =
        ExceptionHandler::create(SIGABRT, signalInfo(SIGABRT, SI_TKILL, 0), interruptedAt(0x10));
    // No module is mapped at 0x10, so dladdr finds nothing, moduleImageName returns an empty
    // string and the description writes "<unknown>" in its place.
    EXPECT_EQ(description->getDescription(),
              testProgramName() + L" caused a <UNKNOWN> EXCEPTION in module <unknown>");
    // With no module there is no function, file or line either: the text ends right after
    // "<unknown>", while the registers are still shown.
    EXPECT_EQ(description->getFirstCallStackLine(),
              L"0x0000000000000010 (0x0000000000001111 0x0000000000002222 0x0000000000003333 "
              L"0x0000000000004444 ) <unknown>");
    EXPECT_EQ(description->getNextCallStackLine(), L"");
}

#endif

TEST(SymbolSearchPath, ProgramFolderThenTheFixedFolder)
{
    // The program's folder is cut at either kind of slash and kept as written, but "\debuginfo" is
    // joined with a backslash in both cases. nativeDebuginfoPath later splits the result at the
    // semicolon and maps each entry to a Linux folder.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Console\\StartZelk.exe", L"C:\\Console\\debuginfo;c:\\Zelk\\debuginfo"},
        {L"/opt/zelk/StartZelk", L"/opt/zelk\\debuginfo;c:\\Zelk\\debuginfo"},
    };
    for (const auto& [program, path] : cases) {
        EXPECT_EQ(exceptionhandler::symbolSearchPath(program), path);
    }
}

}  // namespace
