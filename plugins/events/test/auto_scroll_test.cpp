// The auto-scroller on the hand-ticked events double: the moves per tick of a
// held key, restarts, the one shared timer, the direction taken, a scroll
// operation that throws, and leaving the timer.

#include "events/AutoScroll.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "zelktest/manual_events.h"

namespace autoscrolltest {

using Direction = util::AutoScroll::Direction;

// A list page that counts its moves.
class CountingList final : public util::AutoScroll {
 public:
  // Takes the fixture's events, so the timer behind the scroller moves when the test says so.
  explicit CountingList(events::Events& events) : AutoScroll(events) {}

  void start(bool up) { startScrolling(up ? Direction::up : Direction::down); }
  void stop() { stopScrolling(); }
  void key(bool up, std::int32_t value) { scrollKeyChanged(up ? Direction::up : Direction::down, value); }
  bool running() const { return scrolling(); }

  std::int32_t ups = 0;
  std::int32_t downs = 0;
  // Compared with the running total of down moves, not with the moves of one tick, so a value of 2
  // is reached once.
  std::int32_t throwFromDown = -1;  // the down move that throws (counted from 1), -1 for none

 protected:
  void scrollUp() override { ++ups; }
  void scrollDown() override {
    // Counted before the throw, so a failing move still shows up in the total.
    ++downs;
    if (downs == throwFromDown) throw std::runtime_error("list gone");
  }
};

class AutoScrollTest : public testing::Test {
 protected:
  // The moves of each of the next ticks.
  std::vector<std::int32_t> downsPerTick(CountingList& list, int ticks) {
    std::vector<std::int32_t> moves;
    for (int i = 0; i < ticks; ++i) {
      // Moves are taken as differences of the running total, which lets one test call this helper
      // several times in a row without resetting the list.
      const std::int32_t before = list.downs;
      EXPECT_TRUE(events.tick(util::AutoScroll::timerName));
      moves.push_back(list.downs - before);
    }
    return moves;
  }

  // Belongs to the fixture while the lists are locals of the test bodies, so each list is
  // destroyed while its events still exist.
  zelktest::ManualEvents events;
};

TEST_F(AutoScrollTest, AHeldKeyMovesOneThenTwoTwoThreeThreeAndStopsWhenReleased) {
  CountingList list(events.events());
  EXPECT_EQ(downsPerTick(list, 2), (std::vector<std::int32_t>{0, 0})) << "nothing moves before a start";
  list.start(false);
  EXPECT_EQ(list.downs, 0) << "a start moves nothing by itself";
  // Tick n of a repeat makes n / 2 + 1 moves in whole numbers: tick 1 gives 1, ticks 2 and 3 give
  // 2, ticks 4 and 5 give 3.
  EXPECT_EQ(downsPerTick(list, 5), (std::vector<std::int32_t>{1, 2, 2, 3, 3}));
  // Ticks 6 to 10 go on with the same repeat and add 24 moves to the 11 before them.
  EXPECT_EQ(downsPerTick(list, 5), (std::vector<std::int32_t>{4, 4, 5, 5, 6})) << "ten ticks: 35 moves";
  EXPECT_EQ(list.downs, 35);
  EXPECT_EQ(list.ups, 0);
  list.stop();
  EXPECT_FALSE(list.running());
  EXPECT_EQ(downsPerTick(list, 3), (std::vector<std::int32_t>{0, 0, 0}));
}

TEST_F(AutoScrollTest, AStartDuringARepeatCountsFromOneAgainInEitherDirection) {
  CountingList list(events.events());
  list.start(false);
  // Four ticks bring the repeat to 3 moves per tick, so a restart that kept the count would show 3
  // next instead of 1.
  downsPerTick(list, 4);
  list.start(false);
  EXPECT_EQ(downsPerTick(list, 3), (std::vector<std::int32_t>{1, 2, 2}));
  list.start(true);
  const std::int32_t downs = list.downs;
  // Running totals, not moves per tick: 1, then 1 + 2, then 3 + 2.
  for (std::int32_t expected : {1, 3, 5}) {
    events.tick(util::AutoScroll::timerName);
    EXPECT_EQ(list.ups, expected);
  }
  EXPECT_EQ(list.downs, downs) << "an up repeat does not move down";
}

TEST_F(AutoScrollTest, AKeyPressStepsAtOnceAHeldKeyRepeatsAndAnyOtherValueStops) {
  struct Case {
    bool up;
    std::int32_t value;
    std::int32_t ups;  // after the key and one tick
    std::int32_t downs;
    bool running;
  };
  // Value 1 moves once and leaves no repeat, so the tick adds nothing. Value 2 moves nothing
  // itself, but starts a repeat whose first tick moves once. Values 0 and 3 end the repeat begun
  // below, so both totals stay 0.
  for (const Case& c : {Case{true, 1, 1, 0, false}, Case{false, 1, 0, 1, false}, Case{true, 2, 1, 0, true},
                        Case{false, 2, 0, 1, true}, Case{false, 0, 0, 0, false}, Case{true, 3, 0, 0, false}}) {
    SCOPED_TRACE(testing::Message() << (c.up ? "up " : "down ") << c.value);
    CountingList list(events.events());
    if (c.value != 1 && c.value != 2) list.start(c.up);  // a release ends a running repeat
    list.key(c.up, c.value);
    EXPECT_EQ(list.ups + list.downs, c.value == 1 ? 1 : 0) << "only a press moves before the tick";
    EXPECT_EQ(list.running(), c.running);
    events.tick(util::AutoScroll::timerName);
    EXPECT_EQ(list.ups, c.ups);
    EXPECT_EQ(list.downs, c.downs);
  }
}

TEST_F(AutoScrollTest, EveryScrollerSharesOneTimerOfAHundredMilliseconds) {
  CountingList first(events.events());
  auto second = std::make_unique<CountingList>(events.events());
  EXPECT_EQ(events.events().timerEvents().size(), 1u);
  first.start(false);
  second->start(true);
  // One millisecond short of the period: neither scroller may have moved yet.
  events.advance(99);
  EXPECT_EQ(first.downs + second->ups, 0);
  events.advance(1);
  EXPECT_EQ(first.downs, 1);
  EXPECT_EQ(second->ups, 1);
  // The second tick makes two moves for each scroller, 1 + 2 = 3, so each keeps its own repeat
  // count on the shared timer.
  events.advance(100);
  EXPECT_EQ(first.downs, 3);
  EXPECT_EQ(second->ups, 3);
  // A scroller gone leaves the timer to the others.
  second.reset();
  // The scroller was destroyed in the middle of its repeat; the third tick must reach the
  // remaining one alone, 3 + 2 = 5.
  events.advance(100);
  EXPECT_EQ(first.downs, 5);
}

TEST_F(AutoScrollTest, AnExistingTimerOfThatNameIsTakenAsItIs) {
  // A period other than the scroller's own 100 ms shows which one counts: a timer replaced or
  // reset to 100 would not have ticked after 40.
  events.events().timerEvents().create(util::AutoScroll::timerName, 40);
  CountingList list(events.events());
  EXPECT_EQ(events.events().timerEvents().size(), 1u);
  list.start(false);
  events.advance(40);
  EXPECT_EQ(list.downs, 1);
}

TEST_F(AutoScrollTest, AScrollThatThrowsEndsItsTickOnlyAndTheRepeatGoesOn) {
  CountingList list(events.events());
  list.throwFromDown = 2;
  list.start(false);
  // The second tick was due two moves, but its first one is down move 2 and throws, so the tick
  // ends with one counted. The third tick makes its full two moves again.
  EXPECT_EQ(downsPerTick(list, 3), (std::vector<std::int32_t>{1, 1, 2}));
  EXPECT_TRUE(list.running());
}

}  // namespace autoscrolltest
