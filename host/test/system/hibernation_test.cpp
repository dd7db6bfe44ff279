// The hibernation manager over the test status tree, a stand-in events
// plug-in and a scripted machine: the timer's decisions, the two preparation
// phases, the hibernation with its drives and devices, the resume, the
// failures on the way, and requests that arrive as messages.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "events/ZelkEvents.h"
#include "host_status.h"
#include "in_process_host.h"
#include "main_loop.h"
#include "platform/registry.h"
#include "platform/request_listener.h"
#include "platform/window.h"
#include "power_window.h"
#include "revo_mgr.h"
#include "scripted_console.h"
#include "zelk/Attribute.h"
#include "zelk_test_env.h"
#include "zelktest/scratch_folder.h"

namespace host {
namespace {

using Lines = std::vector<std::string>;

class HibernationTest : public testing::Test {
protected:
    void start(const std::wstring& product) {
        setenv("HOST_TEST_LOG", log().c_str(), 1);
        setenv("ZELK_DRIVE_D", (scratch.path() / "d").c_str(), 1);
        std::filesystem::create_directories(scratch.path() / "d");
        host = hosttest::startedHost(product, {L"ZelkTestEvents.so_"});
        RevoServices services;
        services.console = &machine;
        services.broadcast = [this](std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
            broadcasts.push_back(message == plat::WM_POWERBROADCAST ? L"power " + std::to_wstring(wParam)
                                 : message == plat::registeredWindowMessage(kPrepareHibernateMessage)
                                     ? L"prepare"
                                     : L"start");
        };
        services.trace = [this](const std::wstring& line) { traces.push_back(line); };
        services.wait = [this](std::uint32_t ms) { waited += ms; };
        services.tickMs = [this] { return tick += 7; };
        manager = std::make_unique<RevoMgr>(*host, services);
        std::filesystem::remove(log());
    }
    void TearDown() override {
        manager.reset();
        if (host) {
            host->stopAll({});
        }
        unsetenv("HOST_TEST_LOG");
        unsetenv("ZELK_DRIVE_D");
    }

    zelk::Attribute& status(const char* category, const char* parameter, const char* attribute) {
        zelk::Attribute* found = host->getAttribute(statusPath(category, parameter, attribute));
        EXPECT_NE(found, nullptr);
        return *found;
    }
    void tickTimer() {
        auto* events = dynamic_cast<events::ZelkEvents*>(host->getPlugin(L"Events"));
        events->events().timerEvents().find("2500ms").fire();
    }
    // One tick and the request it made, carried out as the main loop would.
    std::wstring tickAndRun() {
        broadcasts.clear();
        tickTimer();
        if (broadcasts == std::vector<std::wstring>{L"prepare"}) {
            manager->prepare();
        } else if (broadcasts == std::vector<std::wstring>{L"start"}) {
            manager->start();
        }
        return broadcasts.empty() ? L"" : broadcasts.front();
    }
    bool traced(const std::wstring& line) const {
        return std::find(traces.begin(), traces.end(), line) != traces.end();
    }
    Lines logLines() const { return hosttest::readLines(log()); }
    std::filesystem::path log() const { return scratch.path() / "calls.log"; }

    zelktest::ScratchFolder scratch{"host-hibernation"};
    hosttest::ScriptedConsole machine;
    std::unique_ptr<Plugins> host;
    std::unique_ptr<RevoMgr> manager;
    std::vector<std::wstring> broadcasts;
    std::vector<std::wstring> traces;
    std::uint32_t waited = 0;
    std::uint32_t tick = 0;
};

TEST_F(HibernationTest, FirstTickAsksForPhaseOneOnlyWhenTheConsoleIsReady) {
    struct Case {
        const wchar_t* product;
        std::int32_t firstSnapshot, isLoading, coreStatus;
        bool asks;
    };
    const Case cases[] = {
        {L"Di6", 1, 0, -1, true},    // no core-status wait outside the USB-core group
        {L"Ke1k", 1, 0, -1, false},  // the USB core must report 1
        {L"Ke1k", 1, 0, 1, true},   {L"Ke1", 1, 0, 0, false},
        {L"Di6", -1, 0, 1, false},  // the first snapshot is not applied yet
        {L"Di6", 1, 1, 1, false},   // a show is loading
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::toUtf8(c.product) + " " + std::to_string(c.firstSnapshot) + std::to_string(c.isLoading) +
                     std::to_string(c.coreStatus));
        TearDown();
        start(c.product);
        status("Snapshot", "First Snapshot Applied", "Value").setValue(c.firstSnapshot);
        status("Show", "Current Show", "IsLoading").setValue(c.isLoading);
        status("System Information", "Core", "Status").setValue(c.coreStatus);
        manager->initialize();
        broadcasts.clear();
        tickTimer();
        EXPECT_EQ(broadcasts, c.asks ? std::vector<std::wstring>{L"prepare"} : std::vector<std::wstring>{});
    }
}

TEST_F(HibernationTest, StatusWalksThroughBothPhasesHibernationAndResume) {
    start(L"Di6");
    std::ofstream(scratch.path() / "d" / "RevoUpdateInProgress.exists").close();
    setenv("ZELK_REGISTRY_ROOT", (scratch.path() / "registry").c_str(), 1);
    const wchar_t* timeZone = L"SYSTEM\\CurrentControlSet\\Control\\TimeZoneInformation";
    ASSERT_TRUE(plat::registry::createKey(timeZone).ok());
    manager->initialize();
    EXPECT_EQ(status("Hibernate", "Enabled", "Value").getValueAsLong(), 1);
    EXPECT_EQ(tickAndRun(), L"prepare");
    EXPECT_EQ(tickAndRun(), L"prepare");
    EXPECT_EQ(status("Snapshot", "First Snapshot Applied", "Value").getValueAsLong(), -1);
    EXPECT_EQ(status("System Information", "6 Stagebox", "Status").getValueAsLong(), -1);
    EXPECT_EQ(status("Core", "Parameter Communication", "SendQ47mCommand").getValueAsLong(), -1);
    EXPECT_EQ(status("Show", "Current Show", "HideShowname").getValueAsLong(), 1);
    EXPECT_EQ(tickAndRun(), L"start");
    EXPECT_EQ(broadcasts.back(), L"power 18");
    manager->powerEvent(kPowerResumeAutomatic);
    EXPECT_EQ(tickAndRun(), L"");  // resumed: no more requests

    const Lines expected{"hibernate Initialized",
                         "hibernate Preparing Phase 1...",
                         "prepare 1 Alpha",
                         "prepare 1 Beta",
                         "prepare 1 Gamma",
                         "prepare 1 Status",
                         "hibernate Prepared Phase 1",
                         "hibernate Preparing Phase 2...",
                         "prepare 2 Alpha",
                         "prepare 2 Beta",
                         "prepare 2 Gamma",
                         "prepare 2 Status",
                         "hibernate Prepared Phase 2",
                         "hibernate Hibernating...",
                         "hibernate Resuming...",
                         "resume Alpha",
                         "resume Beta",
                         "resume Gamma",
                         "resume Status",
                         "hibernate Resumed"};
    EXPECT_EQ(logLines(), expected);
    EXPECT_EQ(machine.calls,
              (std::vector<std::wstring>{L"unmount D:", L"hibernate", L"mount \\Device\\HarddiskVolume2 D:"}));
    EXPECT_EQ(status("Show", "Current Show", "HideShowname").getValueAsLong(), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "d" / "RevoUpdateInProgress.exists"));
    EXPECT_TRUE(traced(L"Deleted file d:\\RevoUpdateInProgress.exists"));
    EXPECT_TRUE(traced(L"------------ RESUME FROM HIBERNATE-----------"));
    EXPECT_EQ(waited, 4 * 300U + 1000U);
    EXPECT_EQ(plat::registry::readNumber(timeZone, L"DaylightBias").valueOr(9), 0U);
    EXPECT_EQ(plat::registry::readNumber(timeZone, L"DynamicDaylightTimeDisabled").valueOr(9), 1U);
    unsetenv("ZELK_REGISTRY_ROOT");
    const RevoMgr::State& state = manager->state();
    EXPECT_TRUE(state.resumed);
    EXPECT_FALSE(state.phase1Prepared || state.phase2Prepared || state.startRequested);
}

TEST_F(HibernationTest, PhaseTwoWaitsForTheDefaultShowAndAThirdPrepareOnlyTraces) {
    start(L"Di6");
    manager->initialize();
    status("Show", "Current Show", "Value").setValue(std::wstring(L"D:\\Shows\\Other"));
    EXPECT_EQ(tickAndRun(), L"prepare");
    EXPECT_EQ(tickAndRun(), L"");
    EXPECT_EQ(tickAndRun(), L"");
    status("Show", "Current Show", "Value").setValue(std::wstring(L"D:\\Shows\\Default"));
    EXPECT_EQ(tickAndRun(), L"prepare");
    EXPECT_TRUE(manager->state().phase2Prepared);
    manager->prepare();
    EXPECT_TRUE(traced(L"REVO: Prepared phase 1 & 2"));
    manager->powerEvent(4);  // a suspend broadcast, not a resume
    EXPECT_FALSE(manager->state().resumed);
    manager->powerEvent(kPowerResumeAutomatic);  // no marker file: nothing deleted
    EXPECT_TRUE(manager->state().resumed);
    EXPECT_FALSE(std::any_of(traces.begin(), traces.end(),
                             [](const std::wstring& line) { return line.starts_with(L"Deleted file"); }));
}

TEST_F(HibernationTest, FailedStartsLeaveThePreparationAndAskAgainAtMostTenTimes) {
    start(L"Di6");
    manager->start();
    EXPECT_TRUE(traced(L"Start Hibernate failed, prepare application first !"));
    manager->initialize();
    tickAndRun();
    tickAndRun();
    machine.allowed = false;
    for (int i = 0; i < 12; ++i) {
        tickAndRun();
    }
    EXPECT_EQ(manager->state().startRequestCount, 10);
    EXPECT_TRUE(manager->state().phase2Prepared);
    EXPECT_FALSE(manager->state().startRequested);
    EXPECT_EQ(status("Hibernate", "Status", "Value").getValueAsString(), kRevoStartFailed);
    EXPECT_TRUE(machine.calls.empty());
}

TEST_F(HibernationTest, DetachedDrivesComeBackWhenTheHibernationFails) {
    struct Case {
        bool unmounts, hibernates;
        std::vector<std::wstring> calls;
    };
    const Case cases[] = {
        {false, true, {L"unmount D:", L"unmount E:"}},  // E: went with D: still there
        {true, false,
         {L"unmount D:", L"unmount E:", L"devices off", L"midi stop", L"hibernate",
          L"mount \\Device\\HarddiskVolume2 D:", L"mount \\Device\\HarddiskVolume4 E:", L"rescan", L"devices on",
          L"midi start"}},
    };
    for (const Case& c : cases) {
        TearDown();
        machine = hosttest::ScriptedConsole{};
        machine.unmounts = c.unmounts;
        machine.hibernates = c.hibernates;
        start(L"Ke1k");
        manager->initialize();
        manager->prepare();
        manager->prepare();
        manager->start();
        EXPECT_EQ(machine.calls, c.calls);
        EXPECT_EQ(status("Hibernate", "Status", "Value").getValueAsString(), kRevoStartFailed);
        EXPECT_FALSE(manager->state().resumed);
        // a data drive that did not go is still there; one that went is back
        EXPECT_TRUE(machine.attached.count(L"D:") == 1 && (c.unmounts == false || machine.attached.count(L"E:")));
    }
}

TEST_F(HibernationTest, ConsoleWithDeviceRestartResumesDrivesAndDevicesInOrder) {
    start(L"Ke1k");
    status("System Information", "OS Information", "OS Version").setValue(std::wstring(L"WES7Sp1"));
    manager->prepare();
    manager->prepare();
    manager->start();
    EXPECT_EQ(machine.calls,
              (std::vector<std::wstring>{L"unmount D:", L"unmount E:", L"devices off", L"midi stop", L"hibernate",
                                         L"mount \\Device\\HarddiskVolume3 D:",
                                         L"mount \\Device\\HarddiskVolume4 E:", L"rescan", L"devices on",
                                         L"midi start"}));
    EXPECT_TRUE(traced(L"BaseBoardProduct is 'SKYBAY'"));
    EXPECT_TRUE(traced(L"REVO: Rizeduzuvu disabled within 7 msec"));
    EXPECT_TRUE(traced(L"\nMounted  \\Device\\HarddiskVolume4 to drive 'e:'\n"));
}

TEST(BoardCheck, KnownBoardsAndTheirLeadingBlanks) {
    const std::pair<const wchar_t*, std::optional<bool>> cases[] = {
        {L"SKYBAY", true},          {L"Board C6B-SLH rev 2", true}, {L"SOM-5897", true},
        {L"CXB-6S SKYBAY", false},  {L"CXB-6S", false},            {L"", std::nullopt},
        {L"Generic board", std::nullopt},
    };
    for (const auto& [board, restart] : cases) {
        EXPECT_EQ(deviceRestartOfBoard(board), restart) << plat::toUtf8(board);
    }
}

TEST_F(HibernationTest, BoardTextLosesItsLeadingBlanks) {
    start(L"Ke1k");
    for (const auto& [board, expected] : std::vector<std::pair<std::wstring, bool>>{
             {L"  SKYBAY", true}, {L" ", false}, {L"CXB-6S SKYBAY", false}}) {
        machine.board = board;
        EXPECT_EQ(manager->boardNeedsDeviceRestart(), expected) << plat::toUtf8(board);
    }
    EXPECT_TRUE(traced(L"BaseBoardProduct is 'SKYBAY'"));
    EXPECT_TRUE(traced(L"BaseBoardProduct is ''"));
    EXPECT_TRUE(traced(L"BaseBoardProduct is unknown"));
}

TEST_F(HibernationTest, MountingIsForAConsoleAndSkipsAnAttachedDrive) {
    start(L"Di6");
    EXPECT_TRUE(manager->mountDataDrive());  // D: is attached: no walk
    machine.attached.clear();
    machine.console = false;
    EXPECT_FALSE(manager->mountDataDrive());
    machine.console = true;
    EXPECT_TRUE(manager->mountSecondDrive());
    EXPECT_EQ(machine.calls, (std::vector<std::wstring>{L"mount \\Device\\HarddiskVolume4 E:"}));
}

// Requests from the power window and from another program's socket reach
// the manager through the main loop.
TEST_F(HibernationTest, RequestsArriveThroughThePowerWindowAndTheRequestSocket) {
    setenv("XDG_RUNTIME_DIR", scratch.path().c_str(), 1);
    start(L"Di6");
    LoopServices services;
    services.hibernation = manager.get();
    MainLoop loop(*host, services);
    PowerWindow window(plat::currentThreadId());
    const auto listener = listenForHibernationRequests(plat::currentThreadId());
    ASSERT_NE(listener, nullptr);
    const auto pump = [&loop] {
        plat::Msg message;
        while (plat::peekMessage(message, plat::PM_REMOVE)) {
            loop.handle(message, 0);
            plat::dispatchMessage(message);
        }
    };
    window.post(plat::registerWindowMessage(kPrepareHibernateMessage), 0, 0);
    pump();
    pump();
    EXPECT_TRUE(manager->state().phase1Prepared);
    EXPECT_EQ(listener->path(), hibernationSocketPath());
    const std::string tool = zelktest::declared("HOST_HIBERNATE_TOOL");
    EXPECT_EQ(WEXITSTATUS(std::system((tool + " prepare").c_str())), 0);
    pump();
    EXPECT_TRUE(manager->state().phase2Prepared);
    EXPECT_FALSE(plat::sendRequest(listener->path(), L"SomethingElse"));
    EXPECT_EQ(WEXITSTATUS(std::system((tool + " hibernate-now").c_str())), 2);
    window.post(plat::WM_POWERBROADCAST, kPowerResumeAutomatic, 0);
    pump();
    pump();
    EXPECT_TRUE(manager->state().resumed);
    unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace host
