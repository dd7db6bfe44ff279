/*
 * Loads small documents for a given product and checks which nodes the product filter lets a
 * search see. The tests write their XML through documentFor, search by path with or without a
 * condition, and mostly compare the joined "n" attributes of the nodes found, so one string shows
 * both the selection and its order. A plain path is filtered at every step, a path with a separate
 * condition only at its last step, and several expectations differ for that reason alone.
 */
#include <gtest/gtest.h>

#include "service_fixture.h"
#include "xml/Exceptions.h"

namespace {

class FilteredSearch : public TempFolder {
protected:
  static constexpr const char* channels =
      "<Root>"
      "<Channels><Channel n='1'/><Channel n='2' ProductName='Ta6r'/><Channel n='3' ProductName='Ta2,Zo4'/>"
      "<Channel n='4' ProductName='Ta2,Di6,Ke7k'/><Channel n='5' ProductName=''/></Channels>"
      "<Channels ProductName='Ta2'><Channel n='6'/><Channel n='7' ProductName='Di6'/></Channels>"
      "</Root>";

  // Every node the path selects must carry "n", as looking up a missing attribute throws instead
  // of adding nothing.
  std::wstring numbers(const std::wstring& product, const std::wstring& path, const std::wstring& condition = L"") {
    auto document = documentFor(product, std::string("<?xml version='1.0'?>") + channels, *this);
    auto root = document->findNode(L"Root");
    auto nodes = condition.empty() ? root->findNodes(path) : root->findNodes(path, condition);
    std::wstring result;
    for (std::int32_t index = 0; index < nodes->getCount(); ++index) {
      result += nodes->getAt(index)->getAttributes()->find(L"n")->getText();
    }
    return result;
  }
};

TEST_F(FilteredSearch, EveryStepIsLimitedToTheProduct) {
  // Channel 4 lists Di6 and channel 1 has no ProductName. Channel 7 names Di6 too, but its parent
  // is marked Ta2 and stops the walk one step earlier.
  EXPECT_EQ(numbers(L"Di6", L"Channels/Channel"), L"14");
  EXPECT_EQ(numbers(L"Ta6", L"Channels/Channel"), L"12");  // "Ta6r" contains "Ta6"
  EXPECT_EQ(numbers(L"Ta2", L"Channels/Channel"), L"1346");
  EXPECT_EQ(numbers(L"", L"Channels/Channel"), L"1234567");
}

TEST_F(FilteredSearch, AConditionLimitsOnlyTheLastStep) {
  // The Channels step is unfiltered here, so the Ta2 group is entered and adds 6, which is
  // unmarked, and 7, which is marked Di6.
  EXPECT_EQ(numbers(L"Di6", L"Channels/Channel", L"@n > 0"), L"1467");
  EXPECT_EQ(numbers(L"Di6", L"Channels/Channel", L"@n > 3"), L"467");
}

// Walked paths, paths XPath evaluates and conditions alike.
TEST_F(FilteredSearch, ProductNamesWithQuotesSelectTheirNodes) {
  const std::string text =
      "<Root><Channels>"
      "<Channel n='1'/><Channel n='2' ProductName='Ta2,Q\"1'/><Channel n='3' ProductName=\"Q'2\"/>"
      "<Channel n='4' ProductName='Q&quot;3&apos;,Ta2'/><Channel n='5' ProductName='Ta2'/>"
      "</Channels></Root>";
  // Node 1 is unmarked and passes for each product. A lone double quote also matches nodes 2 and
  // 4, a lone single quote nodes 3 and 4. The name holding both kinds needs concat() in the
  // filter.
  const struct {
    std::wstring product;
    std::wstring expected;
  } cases[] = {{L"Q\"1", L"12"}, {L"Q'2", L"13"}, {L"Q\"3'", L"14"}, {L"\"", L"124"}, {L"'", L"134"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::toUtf8(c.product));
    auto document = documentFor(c.product, text, *this);
    const auto numbers = [](const xml::Nodes& nodes) {
      std::wstring result;
      for (std::int32_t index = 0; index < nodes.getCount(); ++index) {
        result += nodes.getAt(index)->getAttributes()->find(L"n")->getText();
      }
      return result;
    };
    EXPECT_EQ(numbers(*document->findNodes(L"Root/Channels/Channel")), c.expected);
    EXPECT_EQ(numbers(*document->findNodes(L"Root/Channels/Channel[@n]")), c.expected);
    EXPECT_EQ(numbers(*document->findNodes(L"Root/Channels/Channel", L"@n > 0")), c.expected);
    EXPECT_TRUE(document->hasNode(L"Root/Channels/Channel", L"@n = 1"));
  }
}

TEST_F(FilteredSearch, AbsolutePathsAndHasNode) {
  auto document = documentFor(L"Di6", channels, *this);
  auto channel = document->findNode(L"Root/Channels/Channel", L"@n='4'");
  EXPECT_EQ(channel->findNodes(L"/Root/Channels/Channel")->getCount(), 2);
  EXPECT_TRUE(document->hasNode(L"Root/Channels/Channel", L"@n='7'"));
  // The same test on "n" written inside the path leaves every step filtered, so the Ta2 parent
  // hides channel 7, which the separate condition above could reach.
  EXPECT_FALSE(document->hasNode(L"Root/Channels/Channel[@n='7']"));
  EXPECT_FALSE(channel->hasNode(L"/Root/Channels/Channel[@n='3']"));
}

}  // namespace
