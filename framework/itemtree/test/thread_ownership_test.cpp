// The debug check that a listener list is used only on its owner's thread:
// the thread of its first subscription, until its last sink goes.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "AttributeTestSupport.h"
#include "TestTree.h"
#include "zelk/AttributeImpl.h"
#include "zelk/ListenerList.h"
#include "zelk/ThreadOwnership.h"

namespace {

std::vector<std::string> gFaults;

class ThreadOwnershipTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!zelk::detail::kThreadChecks) {
      GTEST_SKIP() << "a release build carries no thread check";
    }
    gFaults.clear();
    previous_ = zelk::setThreadCheckHandler([](const char* what) { gFaults.emplace_back(what); });
  }
  void TearDown() override { zelk::setThreadCheckHandler(previous_); }

  template <class F>
  static void onOtherThread(F&& work) {
    std::thread(std::forward<F>(work)).join();
  }

  zelk::ThreadCheckHandler previous_ = nullptr;
};

using Faults = std::vector<std::string>;

TEST_F(ThreadOwnershipTest, AnAttributeIsSetAndSubscribedOnlyOnTheThreadOfItsFirstSink) {
  AttributeLongImpl<1> attribute("Level", 0);
  itemtree_test::RecordingSink mine;
  itemtree_test::RecordingSink theirs;
  attribute.addEventSink(&mine);
  attribute.setValue(1);  // the owner: no fault
  EXPECT_TRUE(gFaults.empty());

  onOtherThread([&] {
    attribute.setValue(2);
    attribute.addEventSink(&theirs);
    attribute.removeEventSink(&theirs);
  });
  EXPECT_EQ(gFaults, (Faults{"notify", "subscribe", "unsubscribe"}));
  EXPECT_EQ(mine.heard.size(), 2u);  // the check reports; it does not swallow the set
}

TEST_F(ThreadOwnershipTest, OnceTheLastSinkIsGoneAnotherThreadMayOwnTheList) {
  AttributeLongImpl<1> attribute("Level", 0);
  itemtree_test::RecordingSink sink;
  attribute.addEventSink(&sink);
  attribute.removeEventSink(&sink);
  onOtherThread([&] {
    attribute.addEventSink(&sink);
    attribute.setValue(5);
    attribute.removeEventSink(&sink);
  });
  EXPECT_TRUE(gFaults.empty());
  // Without sinks a set tells nobody, so nothing is checked.
  attribute.setValue(6);
  EXPECT_TRUE(gFaults.empty());
}

TEST_F(ThreadOwnershipTest, ACollectionChangeOnAnotherThreadIsAFault) {
  demo::CuesImpl cues;
  struct Sink : zelk::GenericDynamicCollectionEventSink {
    void added(zelk::GenericItem*) override {}
    void removing(zelk::GenericItem*) override {}
    void renamed(zelk::GenericItem*) override {}
  } sink;
  cues.addEventSink(&sink);
  cues.create("A");
  EXPECT_TRUE(gFaults.empty());
  onOtherThread([&] { cues.create("B"); });
  EXPECT_EQ(gFaults, (Faults{"notify"}));
  cues.removeEventSink(&sink);
}

}  // namespace

namespace {

TEST_F(ThreadOwnershipTest, AnObjectWithAThreadRuleBelongsToTheThreadThatAdoptedIt) {
  zelk::ThreadOwner owner;  // the constructing thread's until adopted
  owner.check("built here");
  EXPECT_TRUE(gFaults.empty());

  onOtherThread([&] {
    owner.check("before the take-over");
    owner.adopt();
    owner.check("after the take-over");
  });
  owner.check("back on the first thread");
  EXPECT_EQ(gFaults, (Faults{"before the take-over", "back on the first thread"}));
}

// A list whose holder orders its threads itself (zelk::NoThreadOwner) is used
// from any thread without a fault; the same list with the owner rule reports.
TEST_F(ThreadOwnershipTest, OnlyAListWithAnOwnerThreadIsChecked) {
  int first = 1;
  int second = 2;
  zelk::detail::ListenerList<int, zelk::NoThreadOwner> shared;
  zelk::detail::ListenerList<int> owned;
  shared.add(&first);
  owned.add(&first);
  int walked = 0;
  onOtherThread([&] {
    shared.add(&second);
    shared.forEach([&walked](int* value) { walked += *value; });
    shared.remove(&first);
    owned.add(&second);
    owned.forEach([](int*) {});
    owned.remove(&first);
  });
  EXPECT_EQ(walked, 3);
  EXPECT_EQ(shared.size(), 1u);
  EXPECT_EQ(gFaults, (Faults{"subscribe", "notify", "unsubscribe"}));
}
}  // namespace
