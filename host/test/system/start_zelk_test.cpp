// StartZelk as a child process on the test program folder: the headless
// run, its ends (typed commands, termination signals, a plug-in's exit, a
// crash) and the exit code of each.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Xlib's headers, then the private server, before the screenshot: both take
// back Xlib's macros at their end, and each reads or uses them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "zelktest/x_display.h"

#include "host_test_support.h"
#include "x_screenshot.h"
#include "zelk_test_env.h"
#include "zelktest/program_process.h"
#include "zelktest/scratch_folder.h"

namespace {

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

const Lines kStarted{"start Beta", "start Gamma", "start Alpha", "start Status"};
const Lines kStoppedInReverse{"stop Status", "release Status", "stop Alpha", "release Alpha",
                              "stop Gamma",  "release Gamma",  "stop Beta",  "release Beta"};

class StartZelkTest : public testing::Test {
protected:
    // Starts the program; with a terminal, its standard input is a pseudo
    // terminal the test types into.
    void launch(std::vector<std::string> arguments, bool terminal,
                std::vector<std::string> extraEnvironment = {},
                const std::filesystem::path& file = hosttest::programFolder() / "StartZelk") {
        const std::string program = file.string();
        std::filesystem::create_directories(scratch.path() / "c");
        std::filesystem::create_directories(scratch.path() / "d");
        std::vector<std::string> environment{
            "HOST_TEST_LOG=" + log().string(),
            "XDG_DATA_HOME=" + (scratch.path() / "data").string(),
            "ZELK_DATA_ROOT=" + (scratch.path() / "root").string(),
            "ZELK_REGISTRY_ROOT=" + (scratch.path() / "registry").string(),
            "ZELK_DRIVE_C=" + (scratch.path() / "c").string(),
            "ZELK_DRIVE_D=" + (scratch.path() / "d").string(),
            "HOME=" + scratch.path().string(),
            "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"};
        // The first entry of a name counts, so the test's own entries win over these.
        environment.insert(environment.begin(), extraEnvironment.begin(), extraEnvironment.end());
        arguments.insert(arguments.begin(), program);
        const pid_t pid = terminal ? forkpty(&terminal_, nullptr, nullptr, nullptr) : fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::vector<char*> argv, envp;
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            for (std::string& entry : environment)
                envp.push_back(entry.data());
            argv.push_back(nullptr);
            envp.push_back(nullptr);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        child_ = pid;
    }

    // Waits (reading the terminal meanwhile) until the log holds the lines;
    // a failure says what it held last.
    testing::AssertionResult waitForLog(const Lines& expected, std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto deadline = Clock::now() + limit;
        Lines held;
        while (Clock::now() < deadline) {
            held = hosttest::readLines(log());
            if (held == expected) {
                return testing::AssertionSuccess();
            }
            drainTerminal(50);
        }
        testing::AssertionResult failure = testing::AssertionFailure() << "the log held";
        for (const std::string& line : held) {
            failure << " \"" << line << "\"";
        }
        return failure;
    }

    // The exit code, or nullopt when the program did not end in time (it is killed then).
    std::optional<int> exitCode(std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(child_, &status, WNOHANG) == child_) {
                child_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            drainTerminal(50);
        }
        return std::nullopt;
    }

    void type(const std::string& keys) {
        ASSERT_EQ(write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    void drainTerminal(int waitMs) {
        if (terminal_ < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
            return;
        }
        pollfd fd{terminal_, POLLIN, 0};
        char buffer[4096];
        if (poll(&fd, 1, waitMs) > 0) {
            const ssize_t count = read(terminal_, buffer, sizeof buffer);
            if (count > 0) {
                output_.append(buffer, static_cast<std::size_t>(count));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
            }
        }
    }

    void TearDown() override {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (terminal_ >= 0) {
            close(terminal_);
        }
    }

    std::filesystem::path log() const { return scratch.path() / "calls.log"; }

    zelktest::ScratchFolder scratch{"start-zelk-test"};
    pid_t child_ = 0;
    int terminal_ = -1;
    std::string output_;
};

Lines concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(StartZelkTest, TypedCommandsEndTheProgramWithTheirCodes) {
    const std::pair<const char*, int> cases[] = {{"xexit1zelk", 0}, {"SHUTDOWN", 2}, {"loaddltest", 3}};
    for (const auto& [keys, code] : cases) {
        SCOPED_TRACE(keys);
        std::filesystem::remove(log());
        launch({}, true);
        ASSERT_TRUE(waitForLog(kStarted)) << output_;
        type(keys);
        EXPECT_EQ(exitCode(), code) << output_;
        EXPECT_EQ(hosttest::readLines(log()), concat(kStarted, kStoppedInReverse));
        close(terminal_);
        terminal_ = -1;
    }
}

TEST_F(StartZelkTest, TerminationSignalsStopThePluginsInReverseOrder) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove(log());
        launch({}, false);
        ASSERT_TRUE(waitForLog(kStarted));
        kill(child_, signal);
        EXPECT_EQ(exitCode(), 0);
        EXPECT_EQ(hosttest::readLines(log()), concat(kStarted, kStoppedInReverse));
    }
}

// The program with its input a pipe the test writes into and its output in a
// file, the fixture's environment otherwise.
class PipedStartZelkTest : public StartZelkTest {
protected:
    void launchPiped(const std::vector<std::string>& words) {
        std::vector<std::string> arguments{(hosttest::programFolder() / "StartZelk").string()};
        arguments.insert(arguments.end(), words.begin(), words.end());
        std::filesystem::create_directories(scratch.path() / "c");
        std::filesystem::create_directories(scratch.path() / "d");
        process = std::make_unique<zelktest::ChildProcess>(
            arguments,
            std::vector<std::string>{
                "HOST_TEST_LOG=" + log().string(), "XDG_DATA_HOME=" + (scratch.path() / "data").string(),
                "ZELK_DATA_ROOT=" + (scratch.path() / "root").string(),
                "ZELK_REGISTRY_ROOT=" + (scratch.path() / "registry").string(),
                "ZELK_DRIVE_C=" + (scratch.path() / "c").string(), "ZELK_DRIVE_D=" + (scratch.path() / "d").string(),
                "HOME=" + scratch.path().string(), "ASAN_OPTIONS=detect_leaks=0"},
            output(), zelktest::ChildInput::pipe);
        ASSERT_TRUE(process->started());
    }
    std::filesystem::path output() const { return scratch.path() / "output.txt"; }
    std::string outputText() const { return zelktest::fileText(output()); }
    // The program's lines that begin with "StartZelk: ".
    Lines ownLines() const {
        Lines own;
        std::istringstream text(outputText());
        for (std::string line; std::getline(text, line);) {
            if (line.starts_with("StartZelk: ")) own.push_back(line);
        }
        return own;
    }
    bool started() {
        return zelktest::eventually([&] { return outputText().find(" runs as ") != std::string::npos; },
                                    std::chrono::seconds(20));
    }

    std::unique_ptr<zelktest::ChildProcess> process;
};

TEST_F(PipedStartZelkTest, EXITZELKPipedIntoItsInputEndsTheProgramWithZero) {
    launchPiped({});
    ASSERT_TRUE(started()) << outputText();
    ASSERT_TRUE(process->type("EXITZELK\n"));
    EXPECT_EQ(process->waitForEnd(std::chrono::seconds(20)), 0) << outputText();
    EXPECT_EQ(hosttest::readLines(log()), concat(kStarted, kStoppedInReverse));
    EXPECT_EQ(outputText().find("termination requested"), std::string::npos) << outputText();
}

// An input that ends (a pipe closed, /dev/null) ends the reading of typed
// commands, not the program.
TEST_F(PipedStartZelkTest, AnInputThatEndsLeavesTheProgramRunning) {
    launchPiped({});
    ASSERT_TRUE(started()) << outputText();
    process->closeInput();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(process->running());
    EXPECT_EQ(process->end(SIGTERM, std::chrono::seconds(20)), 0);
}

// What a start says of its command line: its first line names the model it
// chose (the test folder's Zelk.ini names Di6, so a model word gives way) and
// every word it ignored; the last line of the start names the model, the
// edition, the data folder and how to stop it.
TEST_F(PipedStartZelkTest, ItsFirstLineNamesTheModelAndIgnoredWordsItsLastTheEditionDataAndStop) {
    const std::string data = (scratch.path() / "data" / "Tallowmere Ke" / "Di6").string() + "/";
    const std::string drive = (scratch.path() / "d").string() + "/";
    const std::string stop = "; stop it with EXITZELK typed here or in one of its windows, or Ctrl-C";
    const struct {
        std::vector<std::string> words;
        std::string first;
        std::string last;
    } cases[] = {
        {{},
         "StartZelk: starting Di6 (no model word named)",
         "StartZelk: Di6 runs as the offline editor, its data in " + data + stop},
        {{"ke7k", "l2"},
         "StartZelk: starting Di6 (as Zelk.ini names it, not Ke7k)",
         "StartZelk: Di6 runs as the offline editor, its data in " + data + stop},
        {{"xyz", "L9", "/bogus", "--with-core"},
         "StartZelk: starting Di6 (no model word named); ignored \"xyz\", \"L9\", \"/bogus\", \"--with-core\": "
         "not a model word, a level l0..l3 or a switch (StartZelk --help lists them)",
         "StartZelk: Di6 runs as the offline editor, its data in " + data + stop},
        {{"-SPLASH"},
         "StartZelk: starting Di6 (no model word named)",
         "StartZelk: Di6 runs as a console, its data in " + drive + stop},
        {{"/hibernate", "l1"},
         "StartZelk: starting Di6 (no model word named)",
         "StartZelk: Di6 runs as a console, its data in " + drive + stop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        std::filesystem::remove(log());
        launchPiped(c.words);
        ASSERT_TRUE(started()) << outputText();
        ASSERT_TRUE(process->type("EXITZELK\n"));
        EXPECT_EQ(process->waitForEnd(std::chrono::seconds(20)), 0) << outputText();
        const Lines own = ownLines();
        ASSERT_GE(own.size(), 2U) << outputText();
        EXPECT_EQ(own.front(), c.first);
        EXPECT_EQ(own[1], c.last);
    }
}

TEST_F(PipedStartZelkTest, HelpPrintsTheUsageAndStartsNothing) {
    for (const char* word : {"--help", "/help", "-H", "/?"}) {
        SCOPED_TRACE(word);
        launchPiped({"ke7k", word});
        EXPECT_EQ(process->waitForEnd(std::chrono::seconds(20)), 0);
        EXPECT_TRUE(outputText().starts_with("usage: StartZelk [WORD]...\n")) << outputText();
        EXPECT_FALSE(std::filesystem::exists(log()));
    }
}

// The libraries of the window and drawing layer a running program has mapped.
std::vector<std::string> drawingLibrariesOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    const std::string maps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> found;
    for (const char* library : {"ZelkHostWindows.so", "libZelkPlatformGui.so", "libcairo", "libpango", "libX11",
                                "libfontconfig", "libfreetype", "libharfbuzz", "libglib"}) {
        if (maps.find(library) != std::string::npos) {
            found.emplace_back(library);
        }
    }
    return found;
}

TEST_F(StartZelkTest, AStartWithoutAScreenMapsNoDrawingLibrary) {
    launch({}, false);
    ASSERT_TRUE(waitForLog(kStarted));
    EXPECT_EQ(drawingLibrariesOf(child_), std::vector<std::string>{});
    kill(child_, SIGTERM);
    EXPECT_EQ(exitCode(), 0);
}

TEST_F(StartZelkTest, SelfTestModeLoadsNothingAndEndsWithZero) {
    launch({"-SelfTest", "ke7k"}, false);
    EXPECT_EQ(exitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(log()));
}

TEST_F(StartZelkTest, APluginsExitCodeBecomesTheProgramsExitCode) {
    launch({}, false, {"HOST_TEST_START_Status=exit=7"});
    EXPECT_EQ(exitCode(), 7);
    EXPECT_EQ(hosttest::readLines(log()), concat(kStarted, kStoppedInReverse));
}

// The one exception report of a run, checked for its sections.
std::string onlyExceptionReport(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> reports;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            reports.push_back(entry.path());
        }
    }
    EXPECT_EQ(reports.size(), 1U);
    if (reports.size() != 1) {
        return {};
    }
    EXPECT_TRUE(reports[0].filename().string().starts_with("exception ")) << reports[0];
    std::ifstream in(reports[0]);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(text.starts_with("Di6 - ")) << text;
    for (const char* section :
         {"[System Information]", "[Modules]", "[Call Stack]", "[Memory Status]", "[System Log]"}) {
        EXPECT_NE(text.find(section), std::string::npos) << section;
    }
    return text;
}

TEST_F(StartZelkTest, ACrashWritesAnExceptionReportAndEndsWithOne) {
    launch({}, false, {"HOST_TEST_START_Alpha=crash"});
    EXPECT_EQ(exitCode(), 1);
    const std::string text =
        onlyExceptionReport(scratch.path() / "data" / "Tallowmere Ke" / "Di6" / "Exceptions");
    EXPECT_NE(text.find("ZelkTestAlpha.so"), std::string::npos);  // the faulting module is listed
}

TEST_F(StartZelkTest, AFrameworkExceptionLeavingTheHostEndsWithOneAndAReport) {
    launch({}, false, {"HOST_TEST_STOP_Gamma=throw"});
    ASSERT_TRUE(waitForLog(kStarted));
    kill(child_, SIGTERM);
    EXPECT_EQ(exitCode(), 1);
    const std::string text =
        onlyExceptionReport(scratch.path() / "data" / "Tallowmere Ke" / "Di6" / "Exceptions");
    EXPECT_NE(text.find("deliberate failure of the test plug-in's stop"), std::string::npos) << text;
}

TEST_F(StartZelkTest, AWindowThreadThatEndsBeforeTheHandshakeEndsTheProgram) {
    launch({}, false, {}, hosttest::programFolder() / "EarlyWindowZelk");
    EXPECT_EQ(exitCode(), 5);
    EXPECT_FALSE(std::filesystem::exists(log()));  // the plug-ins were found, none was started
}

TEST_F(StartZelkTest, AWindowThreadThatThrowsIsReportedAndThePluginsRunWithoutIt) {
    launch({}, true, {}, hosttest::programFolder() / "ThrowingWindowZelk");
    ASSERT_TRUE(waitForLog(kStarted)) << output_;
    kill(child_, SIGTERM);
    EXPECT_EQ(exitCode(), 0) << output_;
    EXPECT_EQ(hosttest::readLines(log()), concat(kStarted, kStoppedInReverse));
    EXPECT_NE(output_.find("the window thread ended by an exception (no window on this test's screen)"),
              std::string::npos)
        << output_;
}

// The window thread has a stack of its own: when it runs out, the report of
// the stack overflow is still written, on the thread's spare signal stack.
TEST_F(StartZelkTest, AStackOverflowOnTheWindowThreadWritesItsReportAndEndsWithOne) {
    // The sanitizer gives every thread a spare stack of its own; the program
    // as shipped has none but what it installs itself.
    launch({}, false, {"ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:use_sigaltstack=0"},
           hosttest::programFolder() / "OverflowWindowZelk");
    EXPECT_EQ(exitCode(), 1);
    const auto folder = scratch.path() / "data" / "Tallowmere Ke" / "Di6" / "Exceptions";
    std::vector<std::string> reports;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            reports.push_back(entry.path().filename().string());
        }
    }
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_TRUE(reports[0].starts_with("exception SE Exception 0xc00000fd ")) << reports[0];
}

TEST_F(StartZelkTest, HibernateModeMarksTheDataDriveAndKeepsItsFolder) {
    launch({"/hibernate"}, false);
    Lines started = kStarted;
    started.push_back("hibernate Initialized");  // the manager runs, without a timer here
    ASSERT_TRUE(waitForLog(started));
    EXPECT_TRUE(std::filesystem::exists(scratch.path() / "d" / "RevoUpdateInProgress.exists"));
    kill(child_, SIGTERM);
    EXPECT_EQ(exitCode(), 0);
}

// The whole hibernation of a console, driven by the manager's timer: both
// phases, the detach, the (scripted) hibernation, the resume broadcast. The
// test ticks the timer itself, one step at a time, through a pipe the stand-in
// Events plug-in reads.
TEST_F(StartZelkTest, HibernateModeWalksThePreparationHibernationAndResume) {
    int ticks[2] = {-1, -1};
    ASSERT_EQ(pipe(ticks), 0);
    // The program inherits the read end only.
    ASSERT_EQ(fcntl(ticks[1], F_SETFD, FD_CLOEXEC), 0);
    launch({"/hibernate"}, false, {"HOST_TEST_TICK_FD=" + std::to_string(ticks[0])},
           std::filesystem::path(zelktest::declared("HOST_HIBERNATE_PROGRAM")) / "HibernateZelk");
    close(ticks[0]);
    const Lines steps[] = {{"start Beta", "start Status", "hibernate Initialized"},
                           {"hibernate Preparing Phase 1...", "prepare 1 Beta", "prepare 1 Status",
                            "hibernate Prepared Phase 1"},
                           {"hibernate Preparing Phase 2...", "prepare 2 Beta", "prepare 2 Status",
                            "hibernate Prepared Phase 2"},
                           {"hibernate Hibernating...", "machine unmount D:", "machine hibernate",
                            "hibernate Resuming...", "machine mount \\Device\\HarddiskVolume2 D:", "resume Beta",
                            "resume Status", "hibernate Resumed"}};
    Lines expected;
    for (const Lines& step : steps) {
        if (!expected.empty()) {  // each step after the start takes one tick
            ASSERT_EQ(write(ticks[1], "t", 1), 1);
        }
        expected.insert(expected.end(), step.begin(), step.end());
        ASSERT_TRUE(waitForLog(expected)) << ::testing::PrintToString(hosttest::readLines(log()));
    }
    close(ticks[1]);
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "d" / "RevoUpdateInProgress.exists"));
    kill(child_, SIGTERM);
    EXPECT_EQ(exitCode(), 0);
}

// With a display, the plug-ins window shows its frame, and a normal start
// shows the start window while a slow plug-in starts: Alpha's start lasts
// until the test has its picture. The pictures go to host-screens/ beside
// the test program.
TEST_F(StartZelkTest, WindowsOnADisplay) {
    const std::filesystem::path xvfb = zelktest::XDisplay::findXvfb();
    if (xvfb.empty()) {
        GTEST_SKIP() << "no Xvfb";
    }
    zelktest::XDisplay server;
    const std::string display = server.start(xvfb, "1280x800x24");
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const auto screens = hosttest::programFolder().parent_path() / "host-screens";
    std::filesystem::create_directories(screens);
    const struct {
        std::vector<std::string> arguments;
        const char* title;
        const char* picture;
    } cases[] = {{{"/pluginswindow"}, "Di6 - ", "startzelk-pluginswindow.png"},
                 {{}, "Tallowmere Di6", "startzelk-start-window.png"}};
    const std::filesystem::path release = scratch.path() / "release Alpha";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::filesystem::remove(log());
        std::filesystem::remove(release);
        launch(c.arguments, false, {"DISPLAY=" + display, "HOST_TEST_START_Alpha=wait=" + release.string()});
        ASSERT_TRUE(waitForLog({"start Beta", "start Gamma", "start Alpha"}));
        // Time to paint, then the window as it is shown.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        std::optional<plat::draw::Surface> picture;
        for (int i = 0; i < 200 && !picture; ++i) {
            picture = hosttest::screenshotOfWindow(display, c.title);
            if (!picture) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::ofstream(release).put('\n');
        ASSERT_TRUE(picture.has_value());
        EXPECT_TRUE(picture->writePng(screens / c.picture));
        // The window brought the drawing layer with it.
        const std::vector<std::string> drawing = drawingLibrariesOf(child_);
        EXPECT_NE(std::find(drawing.begin(), drawing.end(), "ZelkHostWindows.so"), drawing.end());
        EXPECT_NE(std::find(drawing.begin(), drawing.end(), "libcairo"), drawing.end());
        kill(child_, SIGTERM);
        EXPECT_EQ(exitCode(), 0);
    }
}

}  // namespace
