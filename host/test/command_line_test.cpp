#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

struct LineCase {
    const wchar_t* args;
    std::int32_t mode;
    const wchar_t* product;
    const wchar_t* capacity;
    std::int32_t startMode;
};

TEST(CommandLine, ModesModelsAndCapacity) {
    const LineCase cases[] = {
        {L"", ModeDefault, L"", L"0", 2},
        {L"/SPLASH KE5K L2", ModeSplash, L"Ke5k", L"2", 0},
        {L"ze4v l3", ModeDefault, L"Ze4v", L"3", 2},
        {L"-selftest", ModeSelfTest, L"", L"0", 2},
        {L"/splash /pluginswindow", ModePluginsWindow, L"", L"0", 2},
        {L"  /Hibernate   ta6r  ", ModeHibernate, L"Ta6r", L"0", 1},
        {L"di6 ke1k l1 l9 /unknown ke7 xx", ModeDefault, L"Ke1k", L"1", 2},
        {L"/ splash", ModeDefault, L"", L"0", 2},
        {L"\"ke1\" l4 ke1", ModeDefault, L"Ke1", L"0", 2},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "args: " << c.args);
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.product, c.product);
        EXPECT_EQ(line.capacity, c.capacity);
        EXPECT_EQ(startModeOf(line.mode), c.startMode);
    }
}

// The words that mean nothing are kept as given, in order; the help switches
// in any of their forms ask for the usage.
TEST(CommandLine, IgnoredWordsAndHelp) {
    const struct {
        const wchar_t* args;
        std::vector<std::wstring> ignored;
        bool help;
    } cases[] = {
        {L"di6 l2 /splash", {}, false},
        {L"XYZ di6 L9 /unknown --with-core ke7", {L"XYZ", L"L9", L"/unknown", L"--with-core", L"ke7"}, false},
        {L"/help", {}, true},
        {L"ke7k --HELP", {}, true},
        {L"-h", {}, true},
        {L"/?", {}, true},
        {L"help ---help", {L"help", L"---help"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "args: " << c.args);
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.ignored, c.ignored);
        EXPECT_EQ(line.help, c.help);
    }
}

}  // namespace
}  // namespace host
