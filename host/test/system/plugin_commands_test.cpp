// The typed commands that reach other plug-ins: those the plug-ins add (the
// macro recorder's events, the core's restart) and mirroring, with stand-ins
// for those plug-ins and without them.

#include <gtest/gtest.h>

#include <algorithm>

#include "commands.h"
#include "plugin_details.h"
#include "in_process_host.h"
#include "zelktest/scratch_folder.h"

namespace host {
namespace {

// Runs typed commands against a started host and compares the lines that the plug-ins logged. A
// test must create the host itself, after SetUp has named the log file and before it calls type,
// which clears the log and runs the commands in order. The later test does without the fixture and
// checks the dependency table before and after a plug-in is unloaded.
class PluginCommandsTest : public testing::Test {
protected:
    void SetUp() override { setenv("HOST_TEST_LOG", log().c_str(), 1); }
    void TearDown() override {
        // Stops the plug-ins while the variable is still set, so their stop lines go to the
        // scratch log. The host is used unchecked, so every test of this fixture has to assign it.
        host->stopAll({});
        unsetenv("HOST_TEST_LOG");
    }
    void type(std::initializer_list<std::wstring_view> commands) {
        // Drops the lines written while the host started, leaving only what the commands cause. If
        // they log nothing, the file is not created again.
        std::filesystem::remove(log());
        CommandContext context{*host, nullptr, false, {}, false, false};
        for (std::wstring_view command : commands) {
            runTypedCommand(std::wstring(command), context);
        }
    }
    std::filesystem::path log() const { return scratch.path() / "calls.log"; }

    // Declared before the host and therefore destroyed after it.
    zelktest::ScratchFolder scratch{"host-plugin-commands"};
    std::unique_ptr<Plugins> host;
};

TEST_F(PluginCommandsTest, CommandsReachTheMacroEventsMirroringAndTheCore) {
    host = hosttest::startedHost(L"", {L"ZelkTestEvents.so_", L"ZelkTestMirroring.so_", L"ZelkTestCore.so_"});
    type({L"MACROSTART", L"MACROSTOP", L"MACRORUN", L"STARTMIRROR", L"STOPMIRROR", L"RESTARTCORE"});
    // Six commands give seven lines, because RESTARTCORE sets its attribute to 1 and then to 0 and
    // each change is logged.
    EXPECT_EQ(hosttest::readLines(log()),
              (std::vector<std::string>{"data MacroStartRecording Default", "event MacroStopRecording",
                                        "data MacroRun Default", "mirroring on", "mirroring off", "RestartCore 1",
                                        "RestartCore 0"}));
}

TEST_F(PluginCommandsTest, WithoutThosePluginsTheCommandsDoNothing) {
    host = hosttest::startedHost(L"");
    // The test plug-ins also log prepare and resume calls, so an empty log shows that the
    // hibernation commands did not reach them either.
    type({L"MACROSTART", L"MACROSTOP", L"MACRORUN", L"STARTMIRROR", L"STOPMIRROR", L"RESTARTCORE",
          L"STARTHIBERNATE", L"PREPAREHIBERNATE", L"RESUMEHIBERNATE"});
    EXPECT_TRUE(hosttest::readLines(log()).empty());
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// Keeps the order of the rows, so the comparisons below check order as well as content.
std::vector<std::vector<std::wstring>> cellsOf(const std::vector<DetailRow>& rows) {
    std::vector<std::vector<std::wstring>> cells;
    for (const DetailRow& row : rows) {
        cells.push_back(row.cells);
    }
    return cells;
}

TEST(DependencyRows, DependenciesExtensionsAndDependantsWithTheirStates) {
    auto host = hosttest::startedHost(L"");
    using Rows = std::vector<std::vector<std::wstring>>;
    // Alpha needs Beta, which Gamma extends: Alpha depends on Gamma indirectly.
    EXPECT_EQ(cellsOf(dependencyRows(*host, L"Gamma")),
              (Rows{{L"Missing", L"not loaded", L"weak"}, {L"Alpha", L"loaded", L"indirect dependant"}}));
    // The same link is read from both ends: "strong" in Alpha's table, "direct dependant" in
    // Beta's.
    EXPECT_EQ(cellsOf(dependencyRows(*host, L"Alpha")), (Rows{{L"Beta", L"loaded", L"strong"}}));
    EXPECT_EQ(cellsOf(dependencyRows(*host, L"Beta")),
              (Rows{{L"Gamma", L"loaded", L"extension"}, {L"Alpha", L"loaded", L"direct dependant"}}));
    // Takes down Alpha too, which needs Beta, while Gamma, which extends it, stays loaded.
    host->unloadPlugin(L"Beta");
    // Stopped: no dependencies of its own; a stopped dependant's state reads "missing".
    EXPECT_EQ(cellsOf(dependencyRows(*host, L"Beta")),
              (Rows{{L"Gamma", L"loaded", L"extension"}, {L"Alpha", L"missing", L"direct dependant"}}));
    host->stopAll({});
}

}  // namespace
}  // namespace host
