#pragma once

// The program entry of StartZelk and its start-up sequence: command line,
// settings, discovery, the window thread, the start of the plug-ins, the
// keyboard hook, the main loop and the orderly end.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin_details.h"

namespace host {

class Plugins;
class ConsoleControl;

// The body of the window thread "StartZelk". It must create its message
// queue, open the event "StartPluginsNow" and set it (after registering its
// event sink, when it has one), run its message loop and return the code of
// the WM_QUIT that ends it. The splash and plug-ins windows replace it.
using WindowThreadBody = std::function<std::uint32_t(Plugins& host, std::int32_t mode)>;

// The window thread without a window: the host runs headless.
std::uint32_t headlessWindowThread(Plugins& host, std::int32_t mode);

// The end of every window thread body: sets "StartPluginsNow" and runs the
// thread's loop; returns the code of the WM_QUIT that ends it.
std::uint32_t releaseMainThreadAndRun();

// The window thread of the program: the plug-ins window in plug-ins-window
// mode, the splash or start window in the other modes that start plug-ins.
// The windows and the drawing layer live in lib/ZelkHostWindows.so, loaded
// here when the thread opens its first window and kept for the life of the
// process; without a screen (no DISPLAY) the splash and start windows are
// not made and the thread runs headless, so nothing of the drawing layer is
// loaded. A library that is missing or cannot be loaded ends the thread by an
// exception (the host goes on without its window).
std::uint32_t zelkWindowThread(Plugins& host, std::int32_t mode);

// Where the main loop shows a self-test text and a plug-in's dependency rows:
// the plug-ins window of this process when it exists (false otherwise).
bool showSelfTestInWindow(const std::wstring& title, const std::wstring& text);
bool showDependenciesInWindow(const std::wstring& name, std::vector<DetailRow> rows);

// The entries of lib/ZelkHostWindows.so: the window thread with its windows,
// and the posts of the two above to its plug-ins window (the rows are moved).
inline constexpr wchar_t kWindowLibraryFile[] = L"ZelkHostWindows.so";
using WindowThreadEntry = std::uint32_t(Plugins& host, std::int32_t mode);
inline constexpr char kWindowThreadEntry[] = "ZelkWindowThread";
using PostSelfTestEntry = bool(const std::wstring& title, const std::wstring& text);
inline constexpr char kPostSelfTestEntry[] = "ZelkPostSelfTestText";
using PostDependenciesEntry = bool(const std::wstring& name, std::vector<DetailRow>& rows);
inline constexpr char kPostDependenciesEntry[] = "ZelkPostDependencyRows";

// "6.4.8, special build": the product version's first three numbers and the
// special-build text.
std::wstring versionText(const std::uint32_t (&productVersion)[4], const std::wstring& specialBuild);

struct CommandLine;

// The first line of a start: the model chosen and the words ignored.
std::wstring startingLine(const CommandLine& line, const std::wstring& product);

// The last line of a start: the model, the edition, the data folder (in the
// platform's form) and how to stop it.
std::wstring runningLine(const std::wstring& product, bool asConsole, const std::wstring& dataDirectory,
                         bool typedCommands);

// The machine back end of the hibernation manager, for a console or a PC.
using ConsoleFactory = std::function<std::unique_ptr<ConsoleControl>(bool console)>;

// Runs the whole program and returns its exit code. Without a factory the
// hibernation manager works on this machine.
int runProgram(int argc, char** argv, const WindowThreadBody& windowThread = headlessWindowThread,
               const ConsoleFactory& consoleControl = {});

}  // namespace host
