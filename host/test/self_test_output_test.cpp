#include "self_test_output.h"

#include <gtest/gtest.h>

namespace host {
namespace {

class SelfTestOutputTest : public testing::Test {
protected:
    std::wostringstream text;
    SelfTestLogfileOutput output{text};
};

TEST_F(SelfTestOutputTest, PluginWithoutTestsAndFailedChecks) {
    output.beginPlugin(L"Quiet");
    output.endPlugin();
    output.beginPlugin(L"Xml");
    output.startTest(L"x");
    output.check(false, L"a");
    output.check(true, L"never shown");
    output.check(false, L"b");
    output.stopTest();
    output.endPlugin();
    output.writeSummary();
    EXPECT_EQ(text.str(),
              L"Testing Quiet\n no tests defined!\n\n"
              L"Testing Xml\n  Test case 'x' failed.\n    Reason: a\nb\n"
              L"  Total: 1  failed: 1  succeeded: 0\n\n"
              L"Total: 1  failed: 1  succeeded: 0");
}

TEST_F(SelfTestOutputTest, AbandonedCaseCarriesItsFailedChecksToTheNextFailure) {
    output.beginPlugin(L"P");
    output.startTest(L"first");
    output.check(false, L"lost");
    output.startTest(L"second");  // abandons "first"
    output.check(false, L"own");
    output.stopTest();
    output.startTest(L"third");
    output.check(false, L"x");
    output.startTest(L"fourth");
    output.succeeded();  // empties the carried message
    output.startTest(L"fifth");
    output.failed(L"why");
    output.endPlugin();
    output.writeSummary();
    EXPECT_EQ(text.str(),
              L"Testing P\n"
              L"  Test case 'P' failed.\n    Reason: startTest() without matching stopTest()\n"
              L"  Test case 'second' failed.\n    Reason: lost\nown\n"
              L"  Test case 'P' failed.\n    Reason: startTest() without matching stopTest()\n"
              L"  Test case 'fourth' succeeded.\n"
              L"  Test case 'fifth' failed.\n    Reason: why\n"
              L"  Total: 3  failed: 2  succeeded: 1\n\n"
              L"Total: 3  failed: 2  succeeded: 1");
}

TEST_F(SelfTestOutputTest, CloseWithoutOpenCaseChangesNoCount) {
    output.beginPlugin(L"P");
    output.stopTest();
    output.succeeded();
    output.failed(L"r");
    EXPECT_EQ(output.succeededCount(L"P"), 0);
    EXPECT_EQ(output.failedCount(L"P"), 0);
    output.endPlugin();
    output.writeSummary();
    // Lines written without counts stay out of the block: it says no tests.
    EXPECT_EQ(text.str(), L"Testing P\n no tests defined!\n\nTotal: 0  failed: 0  succeeded: 0");
    EXPECT_EQ(output.totalFailed(), 0);
}

TEST_F(SelfTestOutputTest, TotalsOverThreePlugins) {
    const int succeededCases[] = {4, 0, 1};
    for (int p = 0; p < 3; ++p) {
        output.beginPlugin(L"P" + std::to_wstring(p));
        for (int i = 0; i < succeededCases[p]; ++i) {
            output.startTest(L"s");
            output.succeeded();
        }
        if (p == 2) {
            output.startTest(L"f1");
            output.failed(L"r");
            output.startTest(L"f2");
            output.check(false, L"m");
            output.stopTest();
        }
        output.endPlugin();
    }
    output.writeSummary();
    EXPECT_EQ(output.succeededCount(L"P0"), 4);
    EXPECT_EQ(output.failedCount(L"P2"), 2);
    EXPECT_TRUE(text.str().ends_with(L"\nTotal: 7  failed: 2  succeeded: 5")) << text.str();
}

}  // namespace
}  // namespace host
