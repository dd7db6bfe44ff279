// The typed commands that reach other plug-ins: the macro recorder's events,
// mirroring and the core's restart, with stand-ins for those plug-ins and
// without them.

#include <gtest/gtest.h>

#include <algorithm>

#include "commands.h"
#include "in_process_host.h"

namespace host {
namespace {

// Each test assigns host, runs command names through type() and reads the log for what arrived.
// TearDown dereferences host, so a test must set it.
class PluginCommandsTest : public testing::Test {
protected:
    void SetUp() override { setenv("HOST_TEST_LOG", log().c_str(), 1); }
    void TearDown() override {
        host->stopAll({});
        unsetenv("HOST_TEST_LOG");
    }
    void type(std::initializer_list<std::wstring_view> commands) {
        // Drops lines logged by the host's start or an earlier call, leaving only what these
        // commands cause.
        std::filesystem::remove(log());
        CommandContext context{*host, nullptr, false, {}, false, false};
        const auto& names = commandNames();
        for (std::wstring_view command : commands) {
            runCommand(static_cast<std::size_t>(std::find(names.begin(), names.end(), command) - names.begin()),
                       context);
        }
    }
    std::filesystem::path log() const { return scratch.path() / "calls.log"; }

    hosttest::ScratchFolder scratch{"host-plugin-commands"};
    // Declared after scratch, so it is destroyed before the folder is removed.
    std::unique_ptr<Plugins> host;
};

TEST_F(PluginCommandsTest, CommandsReachTheMacroEventsMirroringAndTheCore) {
    host = hosttest::startedHost(L"", {L"ZelkTestEvents.so_", L"ZelkTestMirroring.so_", L"ZelkTestCore.so_"});
    type({L"MACROSTART", L"MACROSTOP", L"MACRORUN", L"STARTMIRROR", L"STOPMIRROR", L"RESTARTCORE"});
    // Six commands give seven lines, since RESTARTCORE logs 1 and then 0; comparing whole vectors
    // checks the order too.
    EXPECT_EQ(hosttest::readLines(log()),
              (std::vector<std::string>{"data MacroStartRecording Default", "event MacroStopRecording",
                                        "data MacroRun Default", "mirroring on", "mirroring off", "RestartCore 1",
                                        "RestartCore 0"}));
}

TEST_F(PluginCommandsTest, WithoutThosePluginsTheCommandsDoNothing) {
    host = hosttest::startedHost(L"");
    type({L"MACROSTART", L"MACROSTOP", L"MACRORUN", L"STARTMIRROR", L"STOPMIRROR", L"RESTARTCORE",
          L"STARTHIBERNATE", L"PREPAREHIBERNATE", L"RESUMEHIBERNATE"});
    // readLines returns no lines for a file that does not exist, so a log never created passes.
    EXPECT_TRUE(hosttest::readLines(log()).empty());
}

}  // namespace
}  // namespace host
