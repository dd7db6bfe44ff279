// The links that keep two attributes equal both ways: the first copy, both
// directions, the lock, the further sink and the gain link's marker.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "AttributeTestSupport.h"
#include "zelk/AttributeImpl.h"
#include "zelk/BidirectionalAttributeLink.h"
#include "zelk/CollectionImpl.h"

namespace {

using itemtree_test::RecordingSink;

class BidirectionalLink : public testing::Test {
 protected:
  AttributesImpl<1> attributes_;
  zelk::Attribute& first_ = attributes_.add("First", 1.5);
  zelk::Attribute& second_ = attributes_.add("Second", 0.0);
  zelk::Attribute& lock_ = attributes_.add("AutoMode", std::int32_t{0});
};

TEST_F(BidirectionalLink, FirstCopyFollowsTheFlagAndIsNotHeardByTheLink) {
  RecordingSink further;
  {
    zelk::BidirectionalAttributeLink link(first_, second_, false, &further);
    EXPECT_EQ(second_.getValueAsDouble(), 1.5);
    EXPECT_TRUE(further.heard.empty());
  }
  second_.setValue(7.0);
  {
    zelk::BidirectionalAttributeLink link(first_, second_, true, nullptr);
    EXPECT_EQ(first_.getValueAsDouble(), 7.0);
  }
}

TEST_F(BidirectionalLink, CopiesBothWaysAndTellsTheFurtherSinkOnce) {
  RecordingSink further;
  zelk::BidirectionalAttributeLink link(first_, second_, false, &further);
  second_.setValue(3.14);
  EXPECT_EQ(first_.getValueAsDouble(), 3.14);
  first_.setValue(6.28);
  EXPECT_EQ(second_.getValueAsDouble(), 6.28);
  // Each set is heard once for the attribute set and once for its copy; the
  // copy back is an equal value and tells nobody.
  ASSERT_EQ(further.heard.size(), 4u);
  EXPECT_EQ(further.heard[0].attribute, &first_);
  EXPECT_EQ(further.heard[1].attribute, &second_);
}

TEST_F(BidirectionalLink, LockReadingOneLetsTheFirstWin) {
  zelk::BidirectionalAttributeLink link(first_, second_, &lock_, false, nullptr);
  struct LockCase {
    std::int32_t lock;
    double expectedSecond;
    double expectedFirst;
  };
  for (const LockCase c : {LockCase{1, 1.5, 1.5}, LockCase{0, 9.0, 9.0}, LockCase{2, 4.0, 4.0}}) {
    first_.setValue(1.5);
    lock_.setValue(c.lock);
    second_.setValue(c.lock == 1 ? 9.0 : c.expectedSecond);
    EXPECT_EQ(second_.getValueAsDouble(), c.expectedSecond) << "lock " << c.lock;
    EXPECT_EQ(first_.getValueAsDouble(), c.expectedFirst) << "lock " << c.lock;
  }
  // Without a lock the second always wins its own change.
  zelk::Attribute& other = attributes_.add("Other", 0.0);
  zelk::BidirectionalAttributeLink open(first_, other, false, nullptr);
  lock_.setValue(std::int32_t{1});
  other.setValue(2.5);
  EXPECT_EQ(first_.getValueAsDouble(), 2.5);
}

TEST_F(BidirectionalLink, DestroyedLinkHearsNothing) {
  auto link = std::make_unique<zelk::BidirectionalAttributeLink>(first_, second_, false, nullptr);
  link.reset();
  second_.setValue(8.0);
  EXPECT_EQ(first_.getValueAsDouble(), 1.5);
}

TEST_F(BidirectionalLink, FailingCopyIsTracedAndNeverReachesTheSetter) {
  // A lock that is no long cannot be read: the change of second stands, the
  // link copies nothing and the further sink is still told.
  zelk::Attribute& badLock = attributes_.add("Lock", std::wstring(L"1"));
  RecordingSink further;
  zelk::BidirectionalAttributeLink link(first_, second_, &badLock, false, &further);
  EXPECT_NO_THROW(second_.setValue(4.0));
  EXPECT_EQ(second_.getValueAsDouble(), 4.0);
  EXPECT_EQ(first_.getValueAsDouble(), 1.5);
  EXPECT_EQ(further.heard.size(), 1u);
  // The first copy is the creator's concern: different types throw there.
  zelk::Attribute& text = attributes_.add("Text", std::wstring(L"x"));
  EXPECT_ANY_THROW(zelk::BidirectionalAttributeLink(text, second_, false, nullptr));
}

TEST_F(BidirectionalLink, GainLinkDoesNotEchoMarkedChanges) {
  RecordingSink onFirst;
  RecordingSink onSecond;
  zelk::BidirectionalGainAttributeLink link(first_, second_, 100, &lock_, false, nullptr);
  first_.addEventSink(&onFirst);
  second_.addEventSink(&onSecond);

  // A marked change of first stays on first.
  first_.setValue(2.0, zelk::Attribute::Value(std::int32_t{100}));
  EXPECT_EQ(second_.getValueAsDouble(), 1.5);

  // A marked change of second reaches first with the marker.
  onFirst.heard.clear();
  second_.setValue(5.0, zelk::Attribute::Value(std::int32_t{100}));
  EXPECT_EQ(first_.getValueAsDouble(), 5.0);
  ASSERT_EQ(onFirst.heard.size(), 1u);
  EXPECT_EQ(onFirst.heard[0].contextType, zelk::kTypeLong);
  EXPECT_EQ(onFirst.heard[0].contextLong, 100);

  // Another context is copied as by the plain link, both ways.
  first_.setValue(6.0, zelk::Attribute::Value(std::int32_t{7}));
  EXPECT_EQ(second_.getValueAsDouble(), 6.0);
  second_.setValue(6.5);
  EXPECT_EQ(first_.getValueAsDouble(), 6.5);

  // The lock wins over the marker.
  lock_.setValue(std::int32_t{1});
  second_.setValue(9.0, zelk::Attribute::Value(std::int32_t{100}));
  EXPECT_EQ(second_.getValueAsDouble(), 6.5);
  EXPECT_EQ(first_.getValueAsDouble(), 6.5);
  first_.removeEventSink(&onFirst);
  second_.removeEventSink(&onSecond);
}

TEST_F(BidirectionalLink, GainLinkOnLongsPassesMarkedChangesWithoutTheMarker) {
  zelk::Attribute& a = attributes_.add("A", std::int32_t{1});
  zelk::Attribute& b = attributes_.add("B", std::int32_t{0});
  zelk::BidirectionalGainAttributeLink link(a, b, 100, false, nullptr);
  RecordingSink onA;
  a.addEventSink(&onA);
  b.setValue(std::int32_t{3}, zelk::Attribute::Value(std::int32_t{100}));
  EXPECT_EQ(a.getValueAsLong(), 3);
  ASSERT_EQ(onA.heard.size(), 1u);
  EXPECT_EQ(onA.heard[0].contextType, zelk::kTypeNone);
  a.removeEventSink(&onA);
}

}  // namespace
