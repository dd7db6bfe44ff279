#include "startup.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include <chrono>
#include <thread>
#include <utility>

#include "command_line.h"
#include "commands.h"
#include "console_control.h"
#include "exceptionhandler/ExceptionHandler.h"
#include "host_object.h"
#include "main_loop.h"
#include "platform/event.h"
#include "platform/fs.h"
#include "platform/library.h"
#include "platform/message_queue.h"
#include "platform/registry.h"
#include "platform/request_listener.h"
#include "platform/standard_error.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "platform/timer_queue.h"
#include "power_window.h"
#include "report_writer.h"
#include "revo_mgr.h"
#include "termination_signals.h"
#include "zelk/Exception.h"
#include "zelk/Hooks.h"

namespace host {
namespace {

bool isConsoleMachine() {
    return plat::registry::isConsoleMachine();
}

std::wstring applicationDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0') {
        return plat::fromUtf8(xdg);
    }
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? plat::fromUtf8(home) + L"/.local/share" : std::wstring();
}

HostEnvironment machineEnvironment() {
    HostEnvironment environment = fileEnvironment(std::wstring());
    environment.isConsole = isConsoleMachine;
    environment.appDataFolder = applicationDataFolder;
    return environment;
}

ReportWriter& reportWriter() {
    static ReportWriter writer = [] {
        ReportEnvironment environment = systemReportEnvironment();
        environment.isConsole = isConsoleMachine;
        environment.startTimer = [](std::function<void()> callback, std::uint32_t periodMs) {
            return plat::TimerQueue::defaultQueue().createTimer(std::move(callback), periodMs, periodMs);
        };
        environment.stopTimer = [](std::uint64_t id) { plat::TimerQueue::defaultQueue().deleteTimer(id); };
        return ReportWriter(gatherMachineInformation(isConsoleMachine()), environment);
    }();
    return writer;
}

void onFatalError(std::uint32_t code, exceptionhandler::ExceptionHandler& description) {
    if (code == exceptionhandler::kStackOverflow) {
        reportWriter().writeStackOverflowReport(code);
    } else {
        reportWriter().writeExceptionReport(description);
    }
}

std::wstring joinedArguments(int argc, char** argv) {
    std::wstring joined;
    for (int i = 1; i < argc; ++i) {
        joined += (i > 1 ? L" " : L"") + plat::fromUtf8(argv[i]);
    }
    return joined;
}

// The folder of a file's Linux path, without a trailing separator ("/" for
// a file in the root).
std::wstring folderOf(const std::wstring& file) {
    const std::size_t slash = file.find_last_of(L'/');
    if (slash == std::wstring::npos) {
        return L".";
    }
    return slash == 0 ? std::wstring(L"/") : file.substr(0, slash);
}

// The keyboard hook library of the program folder, when it is there.
class KeyboardHook {
public:
    KeyboardHook(const std::wstring& mainFolder, std::uint32_t threadId)
        : library_(plat::Library::load(mainFolder + L"\\ZelkHooks.so")) {
        if (auto install =
                reinterpret_cast<InstallKeyboardHookFunction>(library_.symbol("InstallKeyboardHook"))) {
            installed_ = install(threadId);
        }
    }
    ~KeyboardHook() {
        if (auto uninstall =
                reinterpret_cast<UninstallKeyboardHookFunction>(library_.symbol("UninstallKeyboardHook"))) {
            uninstall();
        }
    }
    KeyboardHook(const KeyboardHook&) = delete;
    KeyboardHook& operator=(const KeyboardHook&) = delete;

    // Whether typed commands reach the main loop.
    bool installed() const { return installed_; }

private:
    plat::Library library_;
    bool installed_ = false;
};

LoopServices loopServices(bool console);

void traceLine(const std::wstring& line) {
    plat::standardErrorLine(plat::toUtf8(line));
}

RevoServices revoServices(ConsoleControl& console, const PowerWindow& window) {
    RevoServices services;
    services.console = &console;
    services.broadcast = [&window](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
        window.post(message, wParam, lParam);
    };
    services.trace = traceLine;
    services.wait = [](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    services.tickMs = [] {
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    };
    return services;
}

// The main loop with the power-message window, the request socket and the
// hibernation manager around it; in hibernate mode the manager runs.
void runMainLoop(Plugins& host, std::int32_t mode, plat::Thread& windowThread, TerminationSignals& signals,
                 const ConsoleFactory& consoleControl) {
    const bool console = isConsoleMachine();
    std::unique_ptr<ConsoleControl> machine =
        consoleControl ? consoleControl(console) : makeMachineConsoleControl(console, traceLine);
    PowerWindow powerWindow(host.getMainThreadId());
    const auto listener = listenForHibernationRequests(host.getMainThreadId());
    RevoMgr hibernation(host, revoServices(*machine, powerWindow));
    if (mode == ModeHibernate) {
        hibernation.initialize();
    }
    LoopServices services = loopServices(console);
    services.hibernation = &hibernation;
    MainLoop loop(host, std::move(services));
    loop.run(windowThread, windowThread.id(), &signals);
    hibernation.shutdown();
}

LoopServices loopServices(bool console) {
    LoopServices services;
    services.reports = &reportWriter();
    services.console = console;
    services.startProgram = spawnProgram;
    services.showDependencies = showDependenciesInWindow;
    services.showSelfTest = [](const std::wstring& title, const std::wstring& text) {
        if (!showSelfTestInWindow(title, text)) {
            plat::standardErrorLine(plat::toUtf8(title) + '\n' + plat::toUtf8(text));
        }
    };
    services.keyTimers.start = [](std::function<void()> callback, std::uint32_t dueMs) {
        return plat::TimerQueue::defaultQueue().createTimer(std::move(callback), dueMs, 0);
    };
    services.keyTimers.cancel = [](std::uint64_t id) { plat::TimerQueue::defaultQueue().cancelTimer(id); };
    return services;
}

// The window thread's body; when it ends by an exception (a window that
// cannot be made, a fault in its messages), that is reported and the thread
// goes on without a window, so the plug-ins still start and the program ends
// as it would with its window.
std::uint32_t runWindowThread(Plugins& host, std::int32_t mode, const WindowThreadBody& windowThread) {
    std::string what;
    try {
        return windowThread(host, mode);
    } catch (const zelk::Exception& error) {
        what = plat::toUtf8(error.getMessage());
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
        what = "an exception of an unknown type";
    }
    plat::standardErrorLine("StartZelk: the window thread ended by an exception (" + what +
                            "); the host goes on without its window");
    plat::ensureMessageQueue();
    return releaseMainThreadAndRun();
}

// Steps after discovery: the window thread, the start of the plug-ins, the
// main loop and the orderly end. Returns the window thread's exit code.
int runPlugins(Plugins& host, std::int32_t mode, const WindowThreadBody& windowThread,
               TerminationSignals& signals, const ConsoleFactory& consoleControl) {
    auto startNow = plat::Event::create(plat::Event::Reset::automatic, false, L"StartPluginsNow");
    // The window thread gets its own spare signal stack: without one, a stack
    // overflow there could not be reported and would end the program silently.
    auto thread = plat::Thread::start(L"StartZelk", [&host, mode, &windowThread] {
        exceptionhandler::installAlternateSignalStack();
        return runWindowThread(host, mode, windowThread);
    });
    // Leaving early (a framework exception) must still end the window thread,
    // or waiting for it would never return.
    struct EndWindowThread {
        plat::Thread& thread;
        ~EndWindowThread() {
            if (!thread.hasEnded()) {
                plat::postThreadMessage(thread.id(), plat::WM_QUIT, 1, 0);
            }
        }
    } endWindowThread{*thread};
    // A window thread that ends before it signals would leave the host
    // waiting for ever: its end counts as the signal.
    plat::Waitable* handshake[] = {startNow.get(), thread.get()};
    plat::waitForMultipleObjects(handshake, plat::INFINITE);
    if (!thread->hasEnded()) {
        host.registerPlugins();
        host.startAll();
        const std::wstring mainFolder = host.getValue(L"MainDirectory");
        KeyboardHook hook(mainFolder, host.getMainThreadId());
        plat::standardErrorLine(
            plat::toUtf8(runningLine(host.settings().productName(), isConsoleMachine() || startModeOf(mode) != 2,
                                     host.getValue(L"DataDirectory"), hook.installed())));
        runMainLoop(host, mode, *thread, signals, consoleControl);
    }
    host.setEventSink(nullptr);
    host.stopAll([] {
        plat::Msg message;
        while (plat::peekMessage(message, plat::PM_REMOVE)) {
            plat::dispatchMessage(message);
        }
    });
    host.clearPlugins();
    thread->join();
    return static_cast<int>(thread->exitCode().value_or(0));
}

// Writes the exception report of a framework exception that left start-up
// or the main loop and ends the program with 1. It runs inside the handler,
// while the host object and its libraries still exist: the exception may
// come from a plug-in, and its code must stay loaded until it is described.
[[noreturn]] void endWithExceptionReport(const zelk::Exception& error) {
    std::unique_ptr<exceptionhandler::ExceptionHandler> made;
    exceptionhandler::ExceptionHandler* description = error.getExceptionHandler();
    if (description == nullptr) {
        made = exceptionhandler::ExceptionHandler::create(typeid(error), error.getMessage());
        description = made.get();
    }
    reportWriter().writeExceptionReport(*description);
    // Plug-ins may still run threads in their libraries: end here rather
    // than unwind through code that relies on them.
    std::cerr.flush();
    std::_Exit(1);
}

int startUp(int argc, char** argv, const WindowThreadBody& windowThread, TerminationSignals& signals,
            const ConsoleFactory& consoleControl) {
    plat::ensureMessageQueue();
    const CommandLine line = parseCommandLine(joinedArguments(argc, argv));
    if (line.mode == ModeHibernate && !plat::fs::exists(L"d:\\RevoUpdateInProgress.exists")) {
        (void)plat::fs::createFile(L"d:\\RevoUpdateInProgress.exists", false);
    }
    const std::wstring mainFolder = folderOf(plat::programPath());
    const std::uint32_t mainThread = plat::currentThreadId();
    Plugins host(machineEnvironment(), [mainThread](std::int32_t code) {
        plat::postThreadMessage(mainThread, plat::WM_QUIT, static_cast<std::uintptr_t>(code), 0);
    });
    try {
        host.setHostVersion(hostVersion());
        if (line.mode == ModeDefault) {
            host.setValue(L"DSPCapacityLevel", line.capacity);
        }
        host.initialise(mainFolder, mainThread, line.product, startModeOf(line.mode));
        plat::standardErrorLine(plat::toUtf8(startingLine(line, host.settings().productName())));
        reportWriter().setProductName(host.settings().productName());
        if (line.mode == ModeDefault) {
            reportWriter().setDataDirectory(host.getValue(L"DataDirectory"));
        }
        if (line.mode == ModeSelfTest) {
            return 0;
        }
        const bool binRelease = plat::fs::isFolder(mainFolder + L"\\bin_release");
        host.loadLibraries(binRelease ? mainFolder + L"\\bin_release" : mainFolder,
                           binRelease ? L"*.so" : L"*.plugin");
        return runPlugins(host, line.mode, windowThread, signals, consoleControl);
    } catch (const zelk::Exception& error) {
        endWithExceptionReport(error);
    }
}

}  // namespace

std::uint32_t headlessWindowThread(Plugins&, std::int32_t) {
    plat::ensureMessageQueue();
    return releaseMainThreadAndRun();
}

std::wstring versionText(const std::uint32_t (&productVersion)[4], const std::wstring& specialBuild) {
    return std::to_wstring(productVersion[0]) + L"." + std::to_wstring(productVersion[1]) + L"." +
           std::to_wstring(productVersion[2]) + L", " + specialBuild;
}

std::wstring startingLine(const CommandLine& line, const std::wstring& product) {
    std::wstring text = L"StartZelk: ";
    if (line.mode == ModeSelfTest) {
        text += product + L", /selftest: nothing is loaded";
    } else {
        text += L"starting " + product;
    }
    if (line.product.empty()) {
        text += product == L"Di6" ? L" (no model word named)" : L" (as Zelk.ini names it)";
    } else if (line.product != product) {
        text += L" (as Zelk.ini names it, not " + line.product + L")";
    }
    if (!line.ignored.empty()) {
        text += L"; ignored";
        for (std::size_t i = 0; i < line.ignored.size(); ++i) {
            text += (i == 0 ? L" \"" : L", \"") + line.ignored[i] + L"\"";
        }
        text += L": not a model word, a level l0..l3 or a switch (StartZelk --help lists them)";
    }
    return text;
}

std::wstring runningLine(const std::wstring& product, bool asConsole, const std::wstring& dataDirectory,
                         bool typedCommands) {
    std::wstring folder = plat::fs::mapPath(dataDirectory);
    if (!folder.empty() && folder.back() != L'/') {
        folder += L'/';
    }
    return L"StartZelk: " + product + L" runs as " + (asConsole ? L"a console" : L"the offline editor") +
           L", its data in " + folder + L"; stop it with " +
           (typedCommands ? L"EXITZELK typed here or in one of its windows, or Ctrl-C" : L"Ctrl-C");
}

int runProgram(int argc, char** argv, const WindowThreadBody& windowThread, const ConsoleFactory& consoleControl) {
    TerminationSignals signals;
    plat::setCurrentThreadName(L"ZelkMain");
    const HostVersion version = hostVersion();
    const std::uint32_t product[4] = {version.productVersion[0], version.productVersion[1],
                                      version.productVersion[2], 0};
    reportWriter().setVersion(versionText(product, version.specialBuild));
    if (parseCommandLine(joinedArguments(argc, argv)).help) {
        std::cout << plat::toUtf8(usageText()) << std::flush;
        return 0;
    }
    exceptionhandler::installAlternateSignalStack();
    exceptionhandler::installFatalSignalHandlers(onFatalError);
    exceptionhandler::installTerminateHandler(onFatalError);
    reportWriter().startSampling();
    int exitCode = 0;
    try {
        exitCode = startUp(argc, argv, windowThread, signals, consoleControl);
    } catch (const zelk::Exception& error) {
        endWithExceptionReport(error);
    }
    // The sampler's timer queue is a static of the platform that may be gone
    // before the writer's own destructor runs.
    reportWriter().stopSampling();
    return exitCode;
}

}  // namespace host
