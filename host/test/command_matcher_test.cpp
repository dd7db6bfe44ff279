#include "command_matcher.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace host
