// The host object over real plug-in libraries, in-process: discovery, start
// order, getPlugin, unload and reload, load by path, search forwarding,
// settings and the keeping of ZelkRW.ini.

#include <gtest/gtest.h>

#include <sstream>

#include "host_object.h"
#include "host_test_support.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "self_test_output.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelktest/scratch_folder.h"

namespace host {
namespace {

using Lines = std::vector<std::string>;

// Runs a real Plugins object over the prepared program folder and checks it from two sides: the
// states, lists and values the host reports, and the lines the test plug-ins write to calls.log in
// a scratch folder. The log path goes out through HOST_TEST_LOG before a host exists, and single
// plug-ins are steered by HOST_TEST_START_ variables, which must be set before the host starts
// them. A host is brought up in the order initialise, loadLibraries, registerPlugins, startAll.
// Expected log positions build on the four start lines of the discovered plug-ins.
class HostObjectTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("HOST_TEST_LOG", (scratch.path() / "calls.log").c_str(), 1);
        program = plat::fromUtf8(hosttest::programFolder().string());
    }
    void TearDown() override {
        unsetenv("HOST_TEST_LOG");
        unsetenv("HOST_TEST_START_Beta");
    }

    // Without Zelk.ini the program folder reads as if it had none.
    HostEnvironment environment(bool withZelkIni = true) {
        // The environment is rooted in the scratch folder, which is why the ZelkRW.ini test finds
        // the host's data folder below it.
        HostEnvironment env = fileEnvironment(plat::fromUtf8(scratch.path().string()));
        if (!withZelkIni) {
            // The original reader is copied into the capture before env.readFile is replaced;
            // calling env.readFile inside would reach this lambda again. ZelkRW.ini does not end
            // with "Zelk.ini" and is still read.
            env.readFile = [read = env.readFile](const std::wstring& path) -> std::optional<std::string> {
                return path.ends_with(L"Zelk.ini") ? std::nullopt : read(path);
            };
        }
        return env;
    }

    std::unique_ptr<Plugins> startedHost(const wchar_t* product = L"") {
        // An empty product leaves Zelk.ini readable, so the name comes from there. With L"Ke7k"
        // the file reads as absent and the argument alone decides. The exit callback holds the
        // fixture's this, so the host must not outlive the test.
        auto host = std::make_unique<Plugins>(environment(*product == L'\0'),
                                              [this](std::int32_t code) { exitCodes.push_back(code); });
        host->initialise(program, 1, product, 2);
        host->loadLibraries(program + L"\\bin_release", L"*.so");
        host->registerPlugins();
        host->startAll();
        return host;
    }

    Lines calls() { return hosttest::readLines(scratch.path() / "calls.log"); }

    zelktest::ScratchFolder scratch{"host-object-test"};
    std::wstring program;
    std::vector<std::int32_t> exitCodes;
};

TEST_F(HostObjectTest, DiscoversAndStartsInDependencyOrder) {
    Plugins host(environment(), [](std::int32_t) {});
    host.initialise(program, 1, L"", 2);
    host.loadLibraries(program + L"\\bin_release", L"*.so");
    EXPECT_EQ(host.libraries().size(), 4U);  // the on-demand ".so_" is not discovered
    host.registerPlugins();
    EXPECT_EQ(host.getPlugin(L"Beta"), nullptr);  // registered, not started yet
    host.startAll();
    ASSERT_NE(host.getPlugin(L"Beta"), nullptr);
    EXPECT_EQ(host.getPlugin(L"Beta")->name(), L"Beta");
    EXPECT_EQ(host.getPlugin(L"Nothing"), nullptr);
    // Beta pulls its extension Gamma right after it; Alpha needed Beta.
    EXPECT_EQ(host.getLoadedPlugins(), (std::vector<std::wstring>{L"Beta", L"Gamma", L"Alpha", L"Status"}));
    EXPECT_EQ(calls(), (Lines{"start Beta", "start Gamma", "start Alpha", "start Status"}));

    const zelk::HostSystemInformation info = host.getSystemInformation();
    EXPECT_EQ(info.productName, L"Di6");  // from the program folder's Zelk.ini
    EXPECT_EQ(info.platformVersion, (std::array<std::uint32_t, 4>{2, 10, 0, 7}));
    EXPECT_EQ(info.startMode, 2);
    EXPECT_EQ(host.getValue(L"MainDirectory"), program);
    EXPECT_TRUE(host.getValue(L"DataDirectory").ends_with(L"\\Tallowmere Ke\\Di6\\"));

    host.stopAll({});
    // Stopping runs the start order backwards, with stop and release paired per plug-in, so Alpha
    // is gone before Beta, which it needs.
    EXPECT_EQ(calls(), (Lines{"start Beta", "start Gamma", "start Alpha", "start Status", "stop Status",
                              "release Status", "stop Alpha", "release Alpha", "stop Gamma", "release Gamma",
                              "stop Beta", "release Beta"}));
}

TEST_F(HostObjectTest, UnloadFreesTheLibraryAndReloadBringsItBack) {
    auto host = startedHost();
    // Alpha needs Beta and therefore has to stop first, although only Beta was named.
    host->unloadPlugin(L"Beta");
    EXPECT_EQ(host->stateOf(L"Alpha"), StateStopped);
    EXPECT_EQ(host->stateOf(L"Beta"), StateStopped);
    EXPECT_EQ(host->stateOf(L"Gamma"), StateLoaded);  // an extension stays
    // The library entry is still found under its path after the unload; only its loaded state
    // changes.
    EXPECT_FALSE(host->libraries().at(program + L"\\bin_release\\ZelkTestBeta.so").isLoaded());
    host->reloadPlugins();
    EXPECT_EQ(host->stateOf(L"Alpha"), StateLoaded);
    EXPECT_EQ(host->stateOf(L"Beta"), StateLoaded);
    const Lines log = calls();
    // The first four lines are the starts made by startedHost, so the comparison begins at the
    // fifth. Gamma is missing from it because it was neither stopped nor started again.
    EXPECT_EQ(Lines(log.begin() + 4, log.end()), (Lines{"stop Alpha", "release Alpha", "stop Beta",
                                                        "release Beta", "start Beta", "start Alpha"}));
    host->stopAll({});
}

TEST_F(HostObjectTest, LoadPluginByPathStartsOneMoreLibrary) {
    auto host = startedHost();
    // Neither a path without a library nor a library without a plug-in may throw or change the
    // list of four.
    host->loadPlugin(program + L"\\bin_release\\NoSuchLibrary.so_");
    host->loadPlugin(program + L"\\ZelkHooks.so");  // loads, but is no plug-in
    EXPECT_EQ(host->getLoadedPlugins().size(), 4U);
    host->loadPlugin(program + L"\\bin_release\\ZelkTestExtra.so_");
    EXPECT_EQ(host->stateOf(L"Extra"), StateLoaded);
    EXPECT_EQ(host->getLoadedPlugins().back(), L"Extra");
    host->stopAll({});
    EXPECT_EQ(calls()[5], "stop Extra");  // the last started is the first stopped
}

TEST_F(HostObjectTest, SearchesGoToTheLoadedPluginOfTheirFirstElement) {
    // A failing Beta gives a plug-in that is registered but not loaded, and Alpha fails with it.
    // Both names must then be refused just like the unknown one.
    setenv("HOST_TEST_START_Beta", "fail", 1);
    auto host = startedHost();
    ConstSearchImpl constSearch("Status\\Attributes\\Value");
    host->search(constSearch);
    SearchImpl search("Status\\Attributes\\Value");
    host->search(search);
    EXPECT_EQ(calls().back(), "search Status");
    for (const char* path : {"Nothing\\Attributes\\Value", "Beta\\Attributes\\Value", "Alpha"}) {
        SCOPED_TRACE(path);
        ConstSearchImpl notLoaded(path);
        try {
            host->search(notLoaded);
            // Reached only if search returned normally; the failure is recorded and the loop goes
            // on to the next path.
            ADD_FAILURE() << "no exception";
        } catch (const zelk::InvalidSearchString& error) {
            // The error names the first element: "Beta" from the path that starts with it. "Alpha"
            // has no separator, so find gives npos and substr returns the whole string.
            EXPECT_EQ(error.element, std::string(path).substr(0, std::string(path).find('\\')));
        }
    }
    host->stopAll({});
}

TEST_F(HostObjectTest, AThrowingStartFailsThatPluginAndTheRestGoesOn) {
    // A framework exception, a standard one, and a value of no exception class.
    for (const char* what : {"throw", "throw-std", "throw-int"}) {
        SCOPED_TRACE(what);
        // The scratch folder lasts for the whole test, so without this a "stop Beta" from an
        // earlier round could satisfy the check below.
        std::filesystem::remove(scratch.path() / "calls.log");
        setenv("HOST_TEST_START_Beta", what, 1);
        auto host = startedHost();
        EXPECT_EQ(host->stateOf(L"Beta"), StateFailed);
        EXPECT_EQ(host->stateOf(L"Alpha"), StateFailed);  // Beta was started on its behalf
        EXPECT_EQ(host->stateOf(L"Status"), StateLoaded);
        host->stopAll({});
        host->clearPlugins();
        const Lines log = calls();
        EXPECT_NE(std::find(log.begin(), log.end(), "stop Beta"), log.end());  // a failed start is stopped too
    }
}

// A plug-in that fails to start without having told the message log why gets
// one system error of the host's, in its own category, with the reason the
// host knows; one that told its own reason gets no second one.
TEST_F(HostObjectTest, AStartThatFailsWithoutAWordGetsTheHostsSystemError) {
    // start is the value given to HOST_TEST_START_Failing, logged the one message line that must
    // result.
    const struct {
        const char* start;
        const char* logged;
    } cases[] = {
        {"fail", "message Failing 16 Starting failed: the plug-in gave no reason"},
        {"throw", "message Failing 16 Starting failed: deliberate failure of the test plug-in"},
        {"throw-std", "message Failing 16 Starting failed: deliberate failure of the test plug-in"},
        {"fail-told", "message Failing 16 its own reason"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        std::filesystem::remove(scratch.path() / "calls.log");
        setenv("HOST_TEST_START_Failing", c.start, 1);
        Plugins host(environment(), [](std::int32_t) {});
        host.initialise(program, 1, L"", 2);
        // The message log has to be running before Failing starts, or there is nowhere for the
        // error to arrive.
        host.loadPlugin(program + L"\\bin_release\\ZelkTestMessageLog.so_");
        host.loadPlugin(program + L"\\bin_release\\ZelkTestFailing.so_");
        EXPECT_EQ(host.stateOf(L"Failing"), StateFailed);
        Lines messages;
        for (const std::string& line : calls()) {
            if (line.rfind("message ", 0) == 0) messages.push_back(line);
        }
        // Comparing the whole list also catches a second message, which matters for "fail-told".
        EXPECT_EQ(messages, Lines{c.logged});
        host.stopAll({});
        host.clearPlugins();
        unsetenv("HOST_TEST_START_Failing");
    }
}

TEST_F(HostObjectTest, SelfTestOfOneAndOfAllPlugins) {
    auto host = startedHost();
    std::wostringstream text;
    SelfTestLogfileOutput output(text);
    // A name that no plug-in has must add nothing: the total stays at the four successes of
    // testAllPlugins.
    host->testPlugin(L"Nothing", output);
    host->testAllPlugins(output);
    output.writeSummary();
    EXPECT_EQ(output.totalSucceeded(), 4);
    EXPECT_NE(text.str().find(L"Testing Alpha\n  Test case 'host object kept' succeeded.\n"),
              std::wstring::npos);
    host->stopAll({});
}

TEST_F(HostObjectTest, ExitWritesTheRwIniOnlyWithAKnownSelection) {
    struct Case {
        const char* statusStart;  // "" starts the status plug-in
        const char* expected;
    };
    const Case cases[] = {{"", "DSPConfig=64ch96kHz"},        // the tree's selection 1
                          {"fail", "DSPConfig=128ch48kHz"}};  // no status tree: the file stays
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusStart);
        setenv("HOST_TEST_START_Status", c.statusStart, 1);
        // The fixture collects the codes across rounds, so the second round would otherwise see 3
        // twice.
        exitCodes.clear();
        auto host = startedHost(L"Ke7k");
        const std::filesystem::path data = scratch.path() / "Tallowmere Ke000" / "Ke7k";
        std::filesystem::create_directories(data);
        // The temporary stream closes at the end of the statement, so the old content is on disk
        // before exit looks at the file.
        std::ofstream(data / "ZelkRW.ini") << "DSPConfig=128ch48kHz\n";
        // The code goes to the callback instead of ending the process, so the test carries on and
        // stops the plug-ins itself.
        host->exit(3);
        EXPECT_EQ(exitCodes, (std::vector<std::int32_t>{3}));
        EXPECT_EQ(hosttest::readLines(data / "ZelkRW.ini"), (Lines{c.expected}));
        host->stopAll({});
    }
    // TearDown does not clear this variable; left at "fail" it would keep Status from starting in
    // later tests of the same process.
    unsetenv("HOST_TEST_START_Status");
}

}  // namespace
}  // namespace host
