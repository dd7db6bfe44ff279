#pragma once

// The main thread's loop after the plug-ins started: it dispatches the
// messages of the windows plug-ins created on the main thread, carries out
// the host's own thread messages, publishes the console keyboard's state in
// the status tree and runs the typed commands. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "command_matcher.h"
#include "commands.h"
#include "platform/handle.h"
#include "platform/messages.h"
#include "plugin_details.h"

namespace host {

inline constexpr std::uint32_t kMsgTestPlugin = 1025;  // wParam: heap std::wstring, the name
inline constexpr std::uint32_t kMsgTestAllPlugins = 1026;
inline constexpr std::uint32_t kMsgUnloadPlugin = 1027;   // wParam: heap std::wstring, the name
inline constexpr std::uint32_t kMsgReloadPlugins = 1028;  // wParam: heap std::wstring, unused
inline constexpr std::uint32_t kMsgToggleDisplayMode = 1029;
inline constexpr std::uint32_t kMsgPowerEvent = 1030;
inline constexpr std::uint32_t kMsgPrepareHibernate = 1031;
inline constexpr std::uint32_t kMsgStartHibernate = 1032;
inline constexpr std::uint32_t kMsgKeyHeld = 1033;  // wParam: key code, lParam: the hold's serial
inline constexpr std::uint32_t kMsgSystemReport = 1034;
// wParam: heap std::wstring, the name; the plug-ins window asks for the
// dependency list of a plug-in, which the main thread's table answers.
inline constexpr std::uint32_t kMsgShowDependencies = 1035;
// wParam: heap std::wstring, a library path the plug-ins window chose; the
// main thread loads it, as it owns the plug-in table.
inline constexpr std::uint32_t kMsgLoadPlugin = 1036;

// One-shot timers for the key holds; the callback runs on another thread.
struct KeyTimers {
    std::function<std::uint64_t(std::function<void()> callback, std::uint32_t dueMs)> start;
    std::function<void(std::uint64_t id)> cancel;
};

// The state of the console's external keyboard in the status tree.
class KeyboardHandler {
public:
    KeyboardHandler(Plugins& host, KeyTimers timers, std::uint32_t mainThreadId);
    ~KeyboardHandler();

    // A key message from the keyboard hook; returns the word of a typed
    // command the key completed, the host's or a plug-in's (run by the
    // caller after the key state).
    std::optional<std::wstring> onKey(std::uint32_t message, std::uint32_t virtualKey, std::intptr_t keyData);
    // The hold timer of a key fired (posted back to the main thread).
    void onKeyHeld(std::uint32_t virtualKey, std::uint64_t serial);

private:
    struct Hold {
        std::uint64_t serial = 0;
        std::uint64_t timer = 0;
        bool held = false;
    };

    void keyDown(std::uint32_t virtualKey);
    void keyUp(std::uint32_t virtualKey);
    void setKeyValue(std::uint32_t virtualKey, std::int32_t value);
    // The host's words, then the plug-ins', for the matcher.
    void readWords();

    Plugins& host_;
    KeyTimers timers_;
    std::uint32_t mainThreadId_;
    CommandMatcher matcher_;
    std::vector<std::wstring> words_;
    std::uint64_t wordsVersion_ = 0;
    std::map<std::uint32_t, Hold> holds_;
    std::set<std::uint32_t> modifiersDown_;
    std::uint64_t nextSerial_ = 1;
};

class RevoMgr;

struct LoopServices {
    ReportWriter* reports = nullptr;
    // The hibernation manager of the run, when there is one.
    RevoMgr* hibernation = nullptr;
    KeyTimers keyTimers;
    ProgramStarter startProgram;
    bool console = false;
    // Shows the text of a self-test run (the self-test window plugs in here).
    std::function<void(const std::wstring& title, const std::wstring& text)> showSelfTest;
    // Shows a plug-in's dependency rows (the plug-ins window plugs in here).
    std::function<void(const std::wstring& name, std::vector<DetailRow> rows)> showDependencies;
};

class MainLoop {
public:
    MainLoop(Plugins& host, LoopServices services);
    ~MainLoop();

    // Runs until the window thread has ended. stopRequest, when given, is a
    // handle that asks the program to end (a termination signal).
    void run(plat::Waitable& windowThread, plat::ThreadId windowThreadId, plat::Waitable* stopRequest);
    // Carries out one message taken from the queue.
    void handle(const plat::Msg& message, plat::ThreadId windowThreadId);

private:
    void runSelfTest(const std::wstring* name);
    void handlePower(std::uint32_t message, std::uintptr_t wParam);
    void toggleDisplayMode();

    Plugins& host_;
    LoopServices services_;
    CommandContext commands_;
    std::unique_ptr<KeyboardHandler> keyboard_;
};

}  // namespace host
