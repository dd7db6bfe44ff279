// The one-way link between two attributes: the copy on creation, the two
// modes, and the end of it when the link goes.

#include <gtest/gtest.h>

#include <memory>

#include "zelk/AttributeImpl.h"
#include "zelk/UnidirectionalAttributeLink.h"

namespace {

// Change policy 1, as the mixer's attributes have.
using Long = AttributeLongImpl<1>;

struct Counter : zelk::AttributeEventSink {
  int calls = 0;
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++calls; }
};

TEST(UnidirectionalAttributeLink, CopiesTheSourceAtOnceAndOnEveryChange) {
  for (std::uint8_t mode : {0, 1}) {
    SCOPED_TRACE(int(mode));
    Long source("S", 5);
    Long target("T", 0);
    zelk::UnidirectionalAttributeLink link(source, target, mode);
    EXPECT_EQ(target.getValueAsLong(), 5);
    source.setValue(7);
    EXPECT_EQ(target.getValueAsLong(), 7);
    EXPECT_EQ(source.getValueAsLong(), 7);
  }
}

TEST(UnidirectionalAttributeLink, ModeOneUndoesAWriteToTheTargetModeZeroKeepsIt) {
  Long source("S", 3);
  Long locked("T1", 0);
  Long loose("T0", 0);
  zelk::UnidirectionalAttributeLink lock(source, locked, 1);
  zelk::UnidirectionalAttributeLink pass(source, loose, 0);
  locked.setValue(9);
  loose.setValue(9);
  EXPECT_EQ(locked.getValueAsLong(), 3);
  EXPECT_EQ(loose.getValueAsLong(), 9);
  EXPECT_EQ(source.getValueAsLong(), 3);  // never written back
  source.setValue(4);
  EXPECT_EQ(loose.getValueAsLong(), 4);
}

TEST(UnidirectionalAttributeLink, OnceDestroyedNeitherSideReachesIt) {
  Long source("S", 1);
  Long target("T", 0);
  Counter sourceSink, targetSink;
  {
    auto link = std::make_unique<zelk::UnidirectionalAttributeLink>(source, target, 1);
    source.addEventSink(&sourceSink);
    target.addEventSink(&targetSink);
  }
  source.setValue(2);
  target.setValue(8);
  EXPECT_EQ(target.getValueAsLong(), 8);  // neither copied nor undone
  EXPECT_EQ(sourceSink.calls, 1);
  EXPECT_EQ(targetSink.calls, 1);
}

// The link works on any value type both sides share.
TEST(UnidirectionalAttributeLink, FollowsADoubleSource) {
  AttributeDoubleImpl<1> source("S", -10.0);
  AttributeDoubleImpl<1> target("T", 0.0);
  zelk::UnidirectionalAttributeLink link(source, target, 1);
  source.setValue(-3.5);
  target.setValue(0.0);
  EXPECT_DOUBLE_EQ(target.getValueAsDouble(), -3.5);
}

}  // namespace
