/*
 * Runs CoreStatus against a single item that holds its attributes. The fixture initialises the
 * status before each test; the tests then set link states and flags, or write the attributes
 * directly, and read the results back from the tree. The overall "Status" is computed from the
 * other attributes, so several tests check it as a side effect of those writes.
 */
#include <gtest/gtest.h>

#include "coredriver/CoreStatus.h"
#include "zelktest/attribute_item.h"

using namespace coredriver;

namespace {

// The status attributes the core status writes, all in one item.
class StatusTree final : public zelktest::AttributeItem {
 public:
  StatusTree() : AttributeItem("Status") {
    auto& a = getAttributes();
    a.add("Count", std::int32_t{0});
    a.add("Status", std::int32_t{0});
    a.add("Card Types", zelk::StringArray{});
    a.add("Card States", zelk::StringArray{});
    a.add("Card Revisions", zelk::LongArray{});
    for (const char* name : {"SPI Communication", "Q47Int Communication", "Q47Service", "Q47BackService",
                             "Q47Ext Communication"}) {
      a.add(name, std::wstring());
    }
    a.add("Q47 Communication", zelk::LongArray{});
  }
};

class CountingSink : public zelk::AttributeEventSink {
 public:
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++count; }
  int count = 0;
};

class CoreStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The look-up ignores the first two strings and goes by the attribute's name alone, so every
    // request ends in the one item.
    status.init([this](const std::string&, const std::string&, const std::string& name) -> zelk::Attribute& {
      return tree[name];
    });
  }
  // Declared before the status, so it is destroyed after it and the attributes handed out by init
  // outlive their user.
  StatusTree tree;
  CoreStatus status;
};

}  // namespace

TEST_F(CoreStatusTest, InitWritesTheInitialValues) {
  EXPECT_EQ(tree["Count"].getValueAsLong(), 1);
  // The three card lists run in parallel: entry 0 of each describes the same card, and "Count" is
  // 1 to match.
  EXPECT_EQ(tree["Card Types"].getValueAsStringArray(), zelk::StringArray{L"DSP"});
  EXPECT_EQ(tree["Card States"].getValueAsStringArray(), zelk::StringArray{L"ok"});
  EXPECT_EQ(tree["Card Revisions"].getValueAsLongArray(), zelk::LongArray{1});
  EXPECT_EQ(tree["Q47 Communication"].getValueAsLongArray(), zelk::LongArray(7, 0));
  EXPECT_EQ(tree["SPI Communication"].getValueAsString(), L"Uninitialized");
  EXPECT_EQ(tree["Q47BackService"].getValueAsString(), L"Uninitialized");
  // The rule watches only from the end of init on.
  EXPECT_EQ(tree["Status"].getValueAsLong(), -1);
}

TEST_F(CoreStatusTest, StateTexts) {
  EXPECT_STREQ(CoreStatus::stateText(0), L"Uninitialized");
  EXPECT_STREQ(CoreStatus::stateText(1), L"Stopped");
  EXPECT_STREQ(CoreStatus::stateText(2), L"Started");
  EXPECT_STREQ(CoreStatus::stateText(3), L"Failed");
  // Numbers outside 0 to 3 get the text of 0, on either side of the range.
  EXPECT_STREQ(CoreStatus::stateText(4), L"Uninitialized");
  EXPECT_STREQ(CoreStatus::stateText(-1), L"Uninitialized");
}

TEST_F(CoreStatusTest, SameSpiStateIsWrittenOnce) {
  CountingSink sink;
  // Attached after init, so the initial write of "Uninitialized" is not counted.
  tree["SPI Communication"].addEventSink(&sink);
  status.setSpiState(CoreStatus::started);
  status.setSpiState(CoreStatus::started);
  EXPECT_EQ(sink.count, 1);
  EXPECT_EQ(status.spiState(), CoreStatus::started);
  // The sink is a local of this test while the tree lives on in the fixture, so it must be taken
  // off before it goes out of scope.
  tree["SPI Communication"].removeEventSink(&sink);
}

TEST_F(CoreStatusTest, FlagsCountOnlyWhileTheSpiLinkRuns) {
  // With the SPI link not yet started this call leaves flag 3 at 0; the same call after the start
  // sets it.
  status.setQ47Communication(3, 1);
  EXPECT_EQ(tree["Q47 Communication"].getValueAsLongArray()[3], 0);
  status.setSpiState(CoreStatus::started);
  status.setQ47Communication(3, 1);
  EXPECT_EQ(tree["Q47 Communication"].getValueAsLongArray()[3], 1);
  // The flags have the indexes 0 to 6. Both 7 and -1 lie just outside and leave the list as it
  // was.
  status.setQ47Communication(7, 1);  // no such address
  status.setQ47Communication(-1, 1);
  EXPECT_EQ(tree["Q47 Communication"].getValueAsLongArray(), (zelk::LongArray{0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(CoreStatusTest, OverallStatusFollowsTheLinks) {
  status.setSpiState(CoreStatus::started);
  // Link 0 writes three texts at once, while link 2 below writes only "Q47Ext Communication".
  status.setQ47LinkState(0, CoreStatus::started);
  EXPECT_EQ(tree["Q47Int Communication"].getValueAsString(), L"Started");
  EXPECT_EQ(tree["Q47Service"].getValueAsString(), L"Started");
  EXPECT_EQ(tree["Q47BackService"].getValueAsString(), L"Started");
  status.setQ47LinkState(2, CoreStatus::stopped);
  EXPECT_EQ(tree["Q47Ext Communication"].getValueAsString(), L"Stopped");
  EXPECT_EQ(tree["Status"].getValueAsLong(), 0);  // nothing flagged yet
  status.setQ47Communication(0, 1);
  // With one flag set the links decide: the stopped link 2 gives -1, a failed one gives 0, and 1
  // comes only once it is started as well.
  EXPECT_EQ(tree["Status"].getValueAsLong(), -1);
  status.setQ47LinkState(2, CoreStatus::failed);
  EXPECT_EQ(tree["Status"].getValueAsLong(), 0);
  status.setQ47LinkState(2, CoreStatus::started);
  EXPECT_EQ(tree["Status"].getValueAsLong(), 1);
  // Every flag at 0 gives 0 whatever the links say.
  tree["Q47 Communication"].setValue(zelk::LongArray(7, 0));
  // The flags were cleared by a direct write to the attribute, not through CoreStatus, so the drop
  // from 1 to 0 shows that the rule follows the attribute itself.
  EXPECT_EQ(tree["Status"].getValueAsLong(), 0);
}

// Writes link texts and a flag after unsubscribe. In the test above, a write to the flags alone
// was enough to change "Status"; here it has to stay at -1.
TEST_F(CoreStatusTest, UnsubscribedStatusNoLongerComputes) {
  status.unsubscribe();
  status.setSpiState(CoreStatus::started);
  tree["Q47Int Communication"].setValue(std::wstring(L"Started"));
  tree["Q47Ext Communication"].setValue(std::wstring(L"Started"));
  tree["Q47 Communication"].setValue(zelk::LongArray{1, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(tree["Status"].getValueAsLong(), -1);  // still the initial value
}
