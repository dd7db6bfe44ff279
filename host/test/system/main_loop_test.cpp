// The main loop's own messages and the keyboard state over a status tree,
// in-process: key values and holds (with the hold timer in the test's
// hands), typed status commands, the display-mode toggle, unload and self
// test requests, and path resolution through the host object.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "host_object.h"
#include "host_status.h"
#include "host_test_support.h"
#include "in_process_host.h"
#include "main_loop.h"
#include "platform/fs.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"
#include "zelk/SearchImpl.h"
#include "zelktest/scratch_folder.h"

namespace host {
namespace {

// Feeds messages straight into a MainLoop over the started test plug-ins and reads the results
// from the status tree, the plug-in states and the lists the fixture fills. Key timers are only
// recorded: a test calls the callback itself, which posts a message that runPosted must then hand
// to the loop. Requests about plug-ins carry their name or path as an owned string in wParam. The
// later tests go past the loop, calling the host, runCommand or spawnProgram directly, and the
// last two start real programs without the fixture.
constexpr std::uint32_t kKeyA = 'A', kShift = 0x10;

// The loop is built on the host object, so the host is made first and the loop is destroyed first.
// The service callbacks write into the fixture's lists.
class MainLoopTest : public testing::Test {
protected:
    void SetUp() override {
        host = hosttest::startedHost(L"");

        LoopServices services;
        services.keyTimers.start = [this](std::function<void()> callback, std::uint32_t dueMs) {
            // Every timer a test causes is checked here for the hold time of 500 ms.
            EXPECT_EQ(dueMs, 500U);
            timers.push_back(std::move(callback));
            // The id is the count after the insertion, so it starts at 1 and id 2 belongs to
            // timers[1].
            return static_cast<std::uint64_t>(timers.size());
        };
        services.keyTimers.cancel = [this](std::uint64_t id) { cancelled.push_back(id); };
        services.showSelfTest = [this](const std::wstring& title, const std::wstring& text) {
            // Title and text are joined with a bar so that one comparison can cover both.
            selfTests.push_back(title + L"|" + text);
        };
        loop = std::make_unique<MainLoop>(*host, services);
    }
    void TearDown() override {
        loop.reset();
        host->stopAll({});
    }

    // Calls the loop directly without the queue, so the message has been handled when this
    // returns.
    void post(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
        loop->handle(plat::Msg{0, message, wParam, lParam}, 0);
    }
    // In a key message's lParam the low 16 bits are the repeat count and bits 16 to 23 the scan
    // code, so 0x1E0001 means one press of scan code 0x1E. The helper sends it for every key,
    // whatever the virtual key code.
    void key(std::uint32_t message, std::uint32_t code) { post(message, code, 0x1E0001); }
    // Needs capital letters: the virtual key codes of A to Z equal their ASCII capitals. Each
    // letter is released before the next, so none turns into a hold.
    void type(const std::string& letters) {
        for (char letter : letters) {
            key(plat::WM_KEYDOWN, static_cast<std::uint32_t>(letter));
            key(plat::WM_KEYUP, static_cast<std::uint32_t>(letter));
        }
    }
    // Runs the messages the timer callbacks posted to this thread.
    void runPosted() {
        plat::Msg message;
        while (plat::peekMessage(message, plat::PM_REMOVE)) {
            loop->handle(message, 0);
        }
    }
    const zelk::Attribute& status(const char* category, const char* parameter, const char* attribute) {
        // as_const selects the const overload of getAttribute.
        const zelk::Attribute* found =
            std::as_const(*host).getAttribute(statusPath(category, parameter, attribute));
        EXPECT_NE(found, nullptr);
        return *found;
    }
    std::int32_t keyValue(std::uint32_t code) {
        // The array is indexed by virtual key code, so the value of A is element 65.
        return status("Keyboard", "ExternalKeyboard", "VirtualKeyValues").getValueAsLongArray().at(code);
    }

    std::unique_ptr<Plugins> host;
    std::unique_ptr<MainLoop> loop;
    std::vector<std::function<void()>> timers;
    std::vector<std::uint64_t> cancelled;
    std::vector<std::wstring> selfTests;
};

// The values seen here are 1 for pressed, 2 for held past the timer, -1 for released after a hold
// and 0 for released after a short press.
TEST_F(MainLoopTest, KeyValuesOfAShortPressAndOfAHold) {
    key(plat::WM_KEYDOWN, kKeyA);
    EXPECT_EQ(keyValue(kKeyA), 1);
    // The scan code comes from lParam; the second element is 1 while the key is down and 0 after
    // its release.
    EXPECT_EQ(status("Keyboard", "ExternalKeyboardScanCode", "Value").getValueAsLongArray(),
              (zelk::LongArray{0x1E, 1}));
    key(plat::WM_KEYDOWN, kKeyA);  // auto-repeat: no second timer
    ASSERT_EQ(timers.size(), 1U);
    timers[0]();
    // The callback only posts a message; the value turns to 2 when the loop handles it.
    runPosted();
    EXPECT_EQ(keyValue(kKeyA), 2);
    key(plat::WM_KEYUP, kKeyA);
    EXPECT_EQ(keyValue(kKeyA), -1);
    EXPECT_TRUE(cancelled.empty());  // a fired timer is not cancelled

    key(plat::WM_KEYDOWN, kKeyA);
    key(plat::WM_KEYUP, kKeyA);
    EXPECT_EQ(keyValue(kKeyA), 0);
    // The second press started timer 2, which was still pending at the release. Timer 1 had fired
    // and must not appear.
    EXPECT_EQ(cancelled, (std::vector<std::uint64_t>{2}));
    timers[1]();  // its message arrives after the release and changes nothing
    runPosted();
    EXPECT_EQ(keyValue(kKeyA), 0);
    EXPECT_EQ(status("Keyboard", "ExternalKeyboardScanCode", "Value").getValueAsLongArray(),
              (zelk::LongArray{0x1E, 0}));
}

TEST_F(MainLoopTest, ShiftStateAtKeyDown) {
    key(plat::WM_KEYDOWN, kShift);
    key(plat::WM_KEYDOWN, kKeyA);
    EXPECT_EQ(status("Keyboard", "ExternalKeyboard", "Shift").getValueAsLong(), 1);
    key(plat::WM_KEYUP, kKeyA);
    // Shift is released without a check of its own; the next key down of A is what must show 0.
    key(plat::WM_KEYUP, kShift);
    key(plat::WM_KEYDOWN, kKeyA);
    EXPECT_EQ(status("Keyboard", "ExternalKeyboard", "Shift").getValueAsLong(), 0);
    EXPECT_EQ(status("Keyboard", "ExternalKeyboard", "Ctrl").getValueAsLong(), 0);
}

// No closing key is sent: the last letter completes a command, and letters typed before must not
// disturb the next one.
TEST_F(MainLoopTest, TypedStatusCommands) {
    type("SHOWPRESETS");
    EXPECT_EQ(status("Clipboard Library", "ImportExport", "ExpertMode").getValueAsString(), L"true");
    type("HIDEPRESETS");
    EXPECT_EQ(status("Clipboard Library", "ImportExport", "ExpertMode").getValueAsString(), L"false");
    type("ENABLELUMNET");
    EXPECT_EQ(status("Lumnet", "Enabled", "Value").getValueAsLong(), 1);
    type("DISABLELUMNET");
    EXPECT_EQ(status("Lumnet", "Enabled", "Value").getValueAsLong(), 0);
    type("MEDIADEMO");  // no category "AudioPlayer" here: nothing happens
    // Also shows that commands are still recognised after one that found nothing to change.
    type("SHOWCURSOR");
    EXPECT_EQ(status("Gui", "CursorVisible", "Value").getValueAsLong(), 1);
}

TEST_F(MainLoopTest, DisplayModeToggle) {
    post(kMsgToggleDisplayMode);
    EXPECT_EQ(status("Gui", "DisplayMode", "EmulationEnabled").getValueAsLong(), 1);
    // Switching the emulation on makes the cursor visible as well.
    EXPECT_EQ(status("Gui", "CursorVisible", "Value").getValueAsLong(), 1);
    post(kMsgToggleDisplayMode);
    EXPECT_EQ(status("Gui", "DisplayMode", "EmulationEnabled").getValueAsLong(), 0);
}

TEST_F(MainLoopTest, UnloadReloadAndSelfTestRequestsCarryHeapNames) {
    // packOwned takes the unique_ptr and gives back a word for wParam, so the test keeps no
    // pointer to free.
    post(kMsgUnloadPlugin, plat::packOwned(std::make_unique<std::wstring>(L"Beta")));
    EXPECT_EQ(host->stateOf(L"Beta"), StateStopped);
    EXPECT_EQ(host->stateOf(L"Alpha"), StateStopped);
    // A reload concerns no single plug-in but still carries a string, here an empty one.
    post(kMsgReloadPlugins, plat::packOwned(std::make_unique<std::wstring>()));
    EXPECT_EQ(host->stateOf(L"Alpha"), StateLoaded);
    post(kMsgTestPlugin, plat::packOwned(std::make_unique<std::wstring>(L"Gamma")));
    post(kMsgTestAllPlugins);
    // Stops the test here if an entry is missing, because both are indexed below.
    ASSERT_EQ(selfTests.size(), 2U);
    EXPECT_TRUE(selfTests[0].starts_with(L"Testing Gamma|Testing Gamma\n")) << selfTests[0];
    EXPECT_TRUE(selfTests[1].ends_with(L"Total: 4  failed: 0  succeeded: 4")) << selfTests[1];
}

TEST_F(MainLoopTest, LoadRequestFromThePluginsWindowLoadsOnTheMainThread) {
    // The ".so_" ending keeps this library out of discovery, so Extra can only be loaded through
    // the request.
    const std::wstring library = plat::fromUtf8(hosttest::programFolder().string()) + L"\\bin_release\\ZelkTestExtra.so_";
    post(kMsgLoadPlugin, plat::packOwned(std::make_unique<std::wstring>(library)));
    EXPECT_EQ(host->stateOf(L"Extra"), StateLoaded);
}

TEST_F(MainLoopTest, AttributePathsAndItemSearchesThroughTheHost) {
    // A leading or doubled separator does not matter, names are compared with case ("shift" fails
    // where "Shift" resolves), and the path has to end at an attribute: a category alone gives
    // null.
    const std::pair<const char*, bool> paths[] = {
        {"Status\\Categories\\Keyboard\\Parameters\\ExternalKeyboard\\Attributes\\Shift", true},
        {"\\Status\\\\Categories\\\\Keyboard\\\\Parameters\\ExternalKeyboard\\Attributes\\\\Shift", true},
        {"Status\\Attributes\\Value", true},
        {"Status\\Categories\\Keyboard", false},
        {"Status\\Categories\\Nothing\\Parameters\\ExternalKeyboard\\Attributes\\Shift", false},
        {"Status\\Categories\\Keyboard\\Parameters\\ExternalKeyboard\\Attributes\\shift", false},
        {"Alpha\\Attributes\\Value", false},  // a plug-in without a tree
        {"Nothing\\Attributes\\Value", false},
    };
    for (const auto& [path, resolves] : paths) {
        SCOPED_TRACE(path);
        // The mutable and the const overload must agree on every path.
        EXPECT_EQ(host->getAttribute(path) != nullptr, resolves);
        EXPECT_EQ(std::as_const(*host).getAttribute(path) != nullptr, resolves);
    }
    EXPECT_EQ(host->getAttribute("Status\\Attributes\\Value")->getValueAsLong(), 5);

    ConstItemSearchImpl<zelk::GenericItem> root("Status");
    host->search(root);
    ASSERT_EQ(root.getItems().size(), 1U);
    // The search yields the plug-in's own root item, the same pointer and not a copy.
    EXPECT_EQ(root.getItems()[0], host->getPlugin(L"Status")->getRoot());
    ItemSearchImpl<zelk::GenericItem> keyboard("Status\\Categories\\Keyboard");
    host->search(keyboard);
    ASSERT_EQ(keyboard.getItems().size(), 1U);
    EXPECT_EQ(keyboard.getItems()[0]->getName(), "Keyboard");
}

TEST_F(MainLoopTest, DiagnosticPluginsLoadOncePerProcess) {
    // The context remembers which diagnostic plug-ins were already asked for, so the same one has
    // to serve every run in this test.
    CommandContext context{*host, nullptr, false, {}, false, false};
    const auto run = [&context](std::wstring_view name) {
        const auto& names = commandNames();
        // A command is identified by its position in commandNames; a name not listed would give
        // the index one past the end.
        runCommand(std::find(names.begin(), names.end(), name) - names.begin(), context);
    };
    run(L"LOADVIEWER");
    EXPECT_EQ(host->stateOf(L"Viewer"), StateLoaded);
    host->unloadPlugin(L"Viewer");
    run(L"LOADVIEWER");  // once per process, even after an unload
    EXPECT_EQ(host->stateOf(L"Viewer"), StateStopped);
    run(L"LOADTESTING");  // no such library here: nothing, and never again
    // The flag is set although the load failed, which is what rules out a second attempt.
    EXPECT_TRUE(context.testingLoaded);
    // Four discovered plug-ins plus Viewer, which still counts here although it is stopped.
    EXPECT_EQ(host->getLoadedPlugins().size(), 5U);
}

TEST_F(MainLoopTest, ToolsStartOnlyOnAConsoleByFullPathWithoutAShell) {
    zelktest::ScratchFolder drive("host-drive-c");
    // Puts the scratch folder in the place of drive C, where the commit command looks for its
    // batch file.
    setenv("ZELK_DRIVE_C", drive.path().c_str(), 1);
    std::vector<std::vector<std::string>> started;
    const ProgramStarter record = [&started](const std::string& program,
                                             const std::vector<std::string>& arguments,
                                             const std::string& folder) {
        // Each call is flattened to program, folder and then the arguments; returning true reports
        // a successful start without starting anything.
        std::vector<std::string> call{program, folder};
        call.insert(call.end(), arguments.begin(), arguments.end());
        started.push_back(call);
        return true;
    };
    const auto& names = commandNames();
    const auto index = [&names](std::wstring_view name) {
        return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    // The third field says whether this is a console. With false, none of the four tools may reach
    // the starter.
    CommandContext pc{*host, nullptr, false, record, false, false};
    for (const wchar_t* tool : {L"LOADCONSOLE", L"LOADEXPLORER", L"PROCESSEXPLORER", L"DISABLEEWF"}) {
        runCommand(index(tool), pc);
    }
    EXPECT_TRUE(started.empty());

    CommandContext console{*host, nullptr, true, record, false, false};
    runCommand(index(L"EWFCOMMIT"), console);  // no batch file: nothing
    runCommand(index(L"LOADDEBUGVIEW"), console);
    EXPECT_TRUE(started.empty());
    // The stream closes at once, so the same command that did nothing before now finds its file.
    std::ofstream(drive.path() / "commit.bat") << "true\n";
    runCommand(index(L"EWFCOMMIT"), console);
    runCommand(index(L"LOADCONSOLE"), console);
    ASSERT_EQ(started.size(), 2U);
    // The batch file is passed to /bin/sh as a single argument, not as a command line to be
    // parsed; the folder stays empty.
    EXPECT_EQ(started[0], (std::vector<std::string>{"/bin/sh", "", (drive.path() / "commit.bat").string()}));
    EXPECT_EQ(started[1], (std::vector<std::string>{"/usr/bin/x-terminal-emulator", ""}));
    unsetenv("ZELK_DRIVE_C");
}

TEST(ProgramStart, OnlyByFullPath) {
    EXPECT_TRUE(spawnProgram("/bin/true", {}, "/"));
    EXPECT_FALSE(spawnProgram("true", {}, ""));  // no search path
    // A program that cannot be executed has to be reported to the caller, not just end inside the
    // child.
    EXPECT_FALSE(spawnProgram("/no/such/program", {}, ""));
}

// A tool the host started and does not wait for must not stay behind as a
// dead child for the rest of the run: the consoles run for days.
TEST(ProgramStart, EndedProgramIsReaped) {
    const zelktest::ScratchFolder scratch;
    const std::string pidFile = (scratch.path() / "pid").string();
    // The shell writes its own process id to a temporary name and renames it, so the reader sees
    // either no file or a complete number.
    const std::string script = "echo $$ > " + pidFile + ".tmp && mv " + pidFile + ".tmp " + pidFile;
    ASSERT_TRUE(spawnProgram("/bin/sh", {"-c", script}, "/"));
    pid_t child = 0;
    // One deadline of three seconds covers both waiting loops.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (child == 0 && std::chrono::steady_clock::now() < deadline) {
        // While the file is missing the extraction fails and child stays 0, so the loop tries
        // again.
        std::ifstream(pidFile) >> child;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(child, 0);
    bool reaped = false;
    // waitid succeeds both while the child runs, because of WNOHANG, and while it is dead but
    // uncollected. Only ECHILD shows that the host has collected it.
    while (!reaped && std::chrono::steady_clock::now() < deadline) {
        siginfo_t info{};
        // WNOWAIT only looks: a dead child that nobody collected stays visible.
        reaped = ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 &&
                 errno == ECHILD;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(reaped);
    // Collects the child here on failure so that it does not linger into later tests.
    if (!reaped) {
        ::waitpid(child, nullptr, 0);
    }
}

}  // namespace
}  // namespace host
