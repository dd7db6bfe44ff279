#include "command_matcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "command_table.h"
#include "platform/text.h"

namespace host {
namespace {

const std::vector<std::wstring_view> kNames{L"EXITZELK",    L"SHUTDOWN",         L"SHOWPRESETS",
                                            L"HIDEPRESETS", L"PREPAREHIBERNATE", L"ZELK"};

// Feeds every key and collects the indices of the commands that ran.
std::vector<std::size_t> type(CommandMatcher& matcher, std::wstring_view keys) {
    std::vector<std::size_t> ran;
    for (wchar_t key : keys) {
        if (auto index = matcher.feed(static_cast<std::uint32_t>(key))) {
            ran.push_back(*index);
        }
    }
    return ran;
}

TEST(CommandMatcher, RunsTheFirstNameTheBufferEndsWith) {
    struct Case {
        const wchar_t* keys;
        std::vector<std::size_t> ran;
    };
    const Case cases[] = {
        {L"XEXITZELK", {0}},  // EXITZELK wins over ZELK, which is later in the table
        {L"EXITZELKK", {0}},  // one more K does not match again
        {L"EXIT1ZELK", {0}},  // digits are not letters and do not break a name
        {L"EXIT ZELK", {0}},
        {L"exitzelk", {}},  // lower-case codes are no letter keys
        {L"SHOWPRESETSHIDEPRESETS", {2, 3}},
        {L"ZELKZELK", {5, 5}},
        {L"PREPAREHIBERNATE", {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys: " << c.keys);
        CommandMatcher matcher(kNames);
        EXPECT_EQ(type(matcher, c.keys), c.ran);
    }
}

TEST(CommandMatcher, KeepsOnlyTheLongestNameOfLetters) {
    CommandMatcher matcher(kNames);
    type(matcher, L"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(matcher.buffer(), L"KLMNOPQRSTUVWXYZ");
    EXPECT_EQ(matcher.buffer().size(), 16U);
}

TEST(CommandMatcher, NewNamesMatchTheLettersTypedBefore) {
    CommandMatcher matcher({L"EXITZELK"});
    type(matcher, L"MACRO");
    matcher.setNames({L"EXITZELK", L"MACROSTART"});
    EXPECT_EQ(type(matcher, L"START"), (std::vector<std::size_t>{1}));
}

// A plug-in's words: letters only, none the host or another plug-in holds;
// taken back, a word runs nothing; what an action throws stays in the table.
TEST(CommandTable, AddsRunsAndTakesBackThePluginsWords) {
    CommandTable table({L"EXITZELK"});
    std::vector<std::string> ran;
    EXPECT_TRUE(table.addCommand(L"MACROSTART", [&] { ran.push_back("start"); }));
    const std::uint64_t added = table.version();
    for (const wchar_t* refused : {L"", L"macrostart", L"MACRO START", L"MACRO1", L"EXITZELK", L"MACROSTART"}) {
        EXPECT_FALSE(table.addCommand(refused, [&] { ran.push_back("refused"); })) << plat::toUtf8(refused);
    }
    EXPECT_FALSE(table.addCommand(L"EMPTY", nullptr));
    EXPECT_EQ(table.version(), added);
    EXPECT_TRUE(table.addCommand(L"BROKEN", [] { throw std::runtime_error("no events"); }));
    EXPECT_EQ(table.words(), (std::vector<std::wstring>{L"MACROSTART", L"BROKEN"}));
    EXPECT_TRUE(table.run(L"MACROSTART"));
    EXPECT_TRUE(table.run(L"BROKEN"));
    EXPECT_FALSE(table.run(L"EXITZELK"));
    table.removeCommand(L"MACROSTART");
    table.removeCommand(L"NOTHELD");
    EXPECT_FALSE(table.run(L"MACROSTART"));
    EXPECT_EQ(table.words(), (std::vector<std::wstring>{L"BROKEN"}));
    EXPECT_GT(table.version(), added);
    EXPECT_EQ(ran, (std::vector<std::string>{"start"}));
}

}  // namespace
}  // namespace host
