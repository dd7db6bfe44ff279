// The mouse of the bay windows published into "Gui" / "MouseEvent" of the
// real status tree, with long-press timers the test runs by hand.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "guiview/StatusMouseEventPublisher.h"
#include "status/Status.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace guitest {
namespace {

// Timers that expire when the test says; a removed timer never expires.
class HandTimers final : public guiview::LongPressTimers {
 public:
  // The publisher takes ownership of the timers object, so its state lives apart in the fixture,
  // where a test can read it and run the expiries.
  struct State {
    std::map<Id, std::function<void()>> pending;
    // Removing or expiring a timer leaves its entry here, so the list tells how many timers were
    // started in all.
    std::vector<std::uint32_t> dues;
    Id next = 1;
  };
  explicit HandTimers(State& state) : state_(state) {}
  Id start(std::function<void()> expiry, std::uint32_t dueMs) override {
    state_.dues.push_back(dueMs);
    state_.pending[state_.next] = std::move(expiry);
    return state_.next++;
  }
  // Erasing an unknown id does nothing, so a release may remove a timer that has already expired.
  void remove(Id id) override { state_.pending.erase(id); }

 private:
  State& state_;
};

// Every value an attribute took, in order ("x|y" for the position).
class Values final : public zelk::AttributeEventSink {
 public:
  std::vector<std::string> seen;
  // Both kinds of value become strings so that one list can hold either; an array must have at
  // least two elements.
  void attributeChanged(zelk::Attribute& a, const zelk::Attribute&) override {
    if (a.getType() == zelk::kTypeLongArray) {
      const zelk::LongArray& p = a.getValueAsLongArray();
      seen.push_back(std::to_string(p.at(0)) + "|" + std::to_string(p.at(1)));
    } else {
      seen.push_back(std::to_string(a.getValueAsLong()));
    }
  }
};

class MouseEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    host.mainDirectory = program.mainDirectory();
    host.startTestPlugins();
    status = status::findStatus(host);
    ASSERT_NE(status, nullptr);
    for (const char* name : {"LeftButton", "RightButton", "Position", "Shift", "Ctrl", "Wheel", "Wheel Changed"}) {
      // The tree keeps the sink's address. A std::map never moves its elements when others are
      // added, so the address stays good while the loop fills the map.
      attribute(name).addEventSink(&values[name]);
      // Start from values no event writes, so that every write is seen.
      if (attribute(name).getType() == zelk::kTypeLong) attribute(name).setValue(std::int32_t{-9});
      // Setting -9 notifies the sink as well; clearing drops that entry before the publisher
      // exists.
      values[name].seen.clear();
    }
    publisher = std::make_unique<guiview::StatusMouseEventPublisher>(*status, std::make_unique<HandTimers>(timers));
  }
  // With the publisher gone, pumping lets its outstanding asynchronous sets land while the sinks
  // are still attached. The sinks are then detached before the host lets go of the tree.
  void TearDown() override {
    publisher.reset();
    zelktest::pumpFor(std::chrono::milliseconds(1));
    for (auto& [name, sink] : values)
      attribute(name.c_str()).removeEventSink(&sink);
    host.releaseAll();
  }
  zelk::Attribute& attribute(const char* name) {
    return status->categories().find("Gui").parameters().find("MouseEvent").getAttributes().find(name);
  }
  // The asynchronous sets reach the tree on this (the main) thread.
  std::vector<std::string>& seen(const char* name) {
    // Without this pumping the list would lack the sets still on their way.
    zelktest::pumpFor(std::chrono::milliseconds(5));
    return values[name].seen;
  }
  void expire() {
    // The map is moved out first, so an expiry that starts or removes a timer does not alter the
    // map being walked.
    auto pending = std::move(timers.pending);
    for (auto& [id, expiry] : pending)
      expiry();
  }

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  status::Status* status = nullptr;
  HandTimers::State timers;
  std::map<std::string, Values> values;
  std::unique_ptr<guiview::StatusMouseEventPublisher> publisher;
};

TEST_F(MouseEventsTest, AShortAndALongPressOfEachButton) {
  struct Case {
    bool right;
    bool held;
    std::vector<std::string> values;
  };
  // A short press writes 1, then 0 at the release. A held one writes 1, then 2 when the timer
  // expires, and -1 instead of 0 at the release.
  const Case cases[] = {
      {false, false, {"1", "0"}},
      {false, true, {"1", "2", "-1"}},
      {true, false, {"1", "0"}},
      {true, true, {"1", "2", "-1"}},
  };
  for (const Case& c : cases) {
    const char* button = c.right ? "RightButton" : "LeftButton";
    values[button].seen.clear();
    // An earlier case leaves the button at 0 or -1. Going back to -9 gives each case the same
    // start, and the clear after it drops the notification this causes.
    attribute(button).setValue(std::int32_t{-9});
    values[button].seen.clear();
    if (c.right)
      publisher->rightButtonDown({10, 20}, false, false);
    else
      publisher->leftButtonDown({10, 20}, false, false);
    if (c.held) expire();
    if (c.right)
      publisher->rightButtonUp({11, 21}, false, false);
    else
      publisher->leftButtonUp({11, 21}, false, false);
    EXPECT_EQ(seen(button), c.values) << button << (c.held ? " held" : " short");
    EXPECT_TRUE(timers.pending.empty()) << "the release ends the timer";
  }
  // Each of the four presses starts exactly one timer of 500 ms, the short ones included.
  EXPECT_EQ(timers.dues, (std::vector<std::uint32_t>{500, 500, 500, 500}));
  // The release at (11, 21) moves the position on from the press at (10, 20).
  EXPECT_EQ(seen("Position").back(), "11|21");
}

TEST_F(MouseEventsTest, APressAfterALongPressStartsWithoutTheLongPressMark) {
  publisher->leftButtonDown({0, 0}, false, false);
  expire();
  publisher->leftButtonUp({0, 0}, false, false);
  // No timer expires during this second press, so its release must write 0; a mark left over from
  // the first press would turn it into -1.
  publisher->leftButtonDown({0, 0}, false, false);
  publisher->leftButtonUp({0, 0}, false, false);
  EXPECT_EQ(seen("LeftButton"), (std::vector<std::string>{"1", "2", "-1", "1", "0"}));
}

TEST_F(MouseEventsTest, TwoNotchesTwiceEachPulseAndShiftHeldThroughARightClick) {
  // Both turns write 2 to "Wheel", and an unchanged value does not notify. The pulse of 1 and 0 on
  // "Wheel Changed" is what tells a listener about the second turn.
  publisher->wheelTurned({5, 6}, false, true, 2);
  publisher->wheelTurned({5, 6}, false, true, 2);
  EXPECT_EQ(seen("Wheel"), (std::vector<std::string>{"2"})) << "the same value notifies once";
  EXPECT_EQ(seen("Wheel Changed"), (std::vector<std::string>{"1", "0", "1", "0"}));
  EXPECT_EQ(seen("Ctrl"), (std::vector<std::string>{"1"}));

  values["Shift"].seen.clear();
  publisher->rightButtonDown({7, 8}, true, false);
  // This must come before any call of seen(), whose pumping would let the set reach the tree. The
  // 0 comes from the wheel turns, made without Shift.
  EXPECT_EQ(attribute("Shift").getValueAsLong(), 0) << "asynchronous: not yet";
  EXPECT_EQ(seen("Shift"), (std::vector<std::string>{"1"}));
  publisher->rightButtonUp({7, 8}, true, false);
  EXPECT_EQ(seen("RightButton"), (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(attribute("Shift").getValueAsLong(), 1);
  // The 1 is from the wheel turns; the click without Ctrl added the 0.
  EXPECT_EQ(seen("Ctrl"), (std::vector<std::string>{"1", "0"}));

  publisher->mouseMoved({300, 400}, false, false);
  EXPECT_EQ(seen("Position").back(), "300|400");
  EXPECT_EQ(publisher->lastPosition(), (plat::draw::Point{300, 400}));
}

TEST(MouseEventTimers, AQueueTimerRemovedBeforeItsTimeNeverRuns) {
  auto timers = guiview::makeLongPressTimers();
  std::atomic<int> ran{0};
  // The two expiries add 1 and 10, so the sum tells which of them ran: exactly 1 means the early
  // one alone.
  const auto early = timers->start([&] { ++ran; }, 1);
  const auto late = timers->start([&] { ran += 10; }, 60000);
  ASSERT_NE(early, 0u);
  ASSERT_NE(late, 0u);
  timers->remove(late);
  EXPECT_TRUE(zelktest::pumpUntil([&] { return ran.load() == 1; }));
  timers->remove(early);  // already run: nothing to end
  EXPECT_EQ(ran.load(), 1);
}

}  // namespace
}  // namespace guitest
