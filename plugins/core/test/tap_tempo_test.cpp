// Tapping a tempo in, the tap timers, and the blinking tap indication driven
// by hand-fired 20 ms ticks.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TimerEventsStandIn.h"
#include "core/TapTempo.h"
#include "platform/debug_output.h"
#include "zelk/CollectionImpl.h"

namespace {

using coretest::HandTimerEvents;

TEST(TapTempo, IntervalsAverageOnceTheyBelongTogether) {
  AttributesImpl<1> attributes;
  zelk::Attribute& tempo = attributes.add("AudioValue", std::int32_t{0});
  core::TapTempo taps;
  taps.selectTempo(tempo, 5000);
  ASSERT_EQ(taps.tapTime(), 5000);

  struct Step {
    std::int32_t interval, tapTime, tempo;
  };
  // The first two are first presses (too long, then far too short for 6000);
  // from the third on the tempo follows the average of the last four.
  const std::vector<Step> steps = {{6000, 6000, 0}, {500, 500, 0},  {510, 510, 510}, {490, 500, 500},
                                   {505, 501, 501}, {495, 500, 500}, {520, 502, 502}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.interval);
    taps.tap(step.interval);
    EXPECT_EQ(taps.tapTime(), step.tapTime);
    EXPECT_EQ(tempo.getValueAsLong(), step.tempo);
  }
  EXPECT_EQ(taps.intervals(), (std::deque<std::int32_t>{490, 505, 495, 520}));
}

TEST(TapTempo, FirstPressesStartAgainAndAreTraced) {
  AttributesImpl<1> attributes;
  zelk::Attribute& tempo = attributes.add("AudioValue", std::int32_t{0});
  core::TapTempo taps;
  taps.selectTempo(tempo, 5000);

  plat::DebugOutputCapture trace;
  taps.tap(5000);  // exactly the table's maximum
  EXPECT_EQ(taps.tapTime(), 5000);
  EXPECT_TRUE(taps.intervals().empty());
  EXPECT_EQ(trace.text(), L"TapTime first press\n");
  taps.tap(3400);  // within a third below 5000
  EXPECT_EQ(tempo.getValueAsLong(), 3400);
  EXPECT_NE(trace.text().find(L"Values = [ 3400 ], TapTime = 3400\n"), std::wstring::npos);
  taps.tap(4600);  // more than a third above 3400
  EXPECT_TRUE(taps.intervals().empty());
  EXPECT_EQ(taps.tapTime(), 4600);
  EXPECT_EQ(tempo.getValueAsLong(), 3400);
}

TEST(TapTempo, WithoutTempoTapsAreIgnoredAndSelectingKeepsTheIntervals) {
  AttributesImpl<1> attributes;
  zelk::Attribute& tempo = attributes.add("AudioValue", std::int32_t{7});
  core::TapTempo taps;
  taps.tap(400);
  EXPECT_EQ(taps.tapTime(), 0);

  taps.selectTempo(tempo, 2500);
  taps.tap(400);  // first press: 400 is far below 0.67 x 2500
  taps.tap(410);
  ASSERT_EQ(tempo.getValueAsLong(), 410);
  taps.clearTempo();
  taps.tap(420);
  EXPECT_EQ(tempo.getValueAsLong(), 410);
  EXPECT_EQ(taps.tempo(), nullptr);

  // Another tempo algorithm: the tap time restarts at its table's maximum,
  // the list of intervals stays.
  taps.selectTempo(tempo, 2500);
  EXPECT_EQ(taps.tapTime(), 2500);
  EXPECT_EQ(taps.intervals().size(), 1u);
}

TEST(TapTimer, PrecisionCountsMillisecondsTruncatedAndRestarts) {
  std::int64_t counter = 1'000'000;
  core::PrecisionTapTimer timer([&counter] { return counter; }, 3'000'000);
  counter += 1'500'000;  // half a second
  EXPECT_EQ(timer.elapsed(), 500);
  counter += 2'999;  // just under a millisecond
  EXPECT_EQ(timer.elapsed(), 0);
  counter += 3'000'000;
  EXPECT_EQ(timer.elapsed(), 1000);
}

TEST(TapTimer, SimpleTimerCountsAcrossTheWrapOfItsTicks) {
  std::uint32_t ticks = 0xFFFFFF00u;
  core::SimpleTapTimer timer([&ticks] { return ticks; });
  ticks += 0x180;  // wraps past zero
  EXPECT_EQ(timer.elapsed(), 0x180);
  ticks += 20;
  EXPECT_EQ(timer.elapsed(), 20);
}

TEST(TapTimer, TheSystemTimerNeverRunsBackwards) {
  auto timer = core::createTapTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_GE(timer->elapsed(), 0);
}

struct Blink : ::testing::Test {
  HandTimerEvents timerEvents;
  AttributesImpl<1> mixer;
  zelk::Attribute& indication = mixer.add("AudioValue", std::int32_t{0});
  zelk::Attribute& tempo = mixer.add("Tempo", std::int32_t{500});

  // The indication after each of n ticks.
  std::vector<std::int32_t> run(std::size_t n) {
    std::vector<std::int32_t> seen;
    for (std::size_t i = 0; i < n; ++i) {
      timerEvents.event("20ms").fire();
      seen.push_back(indication.getValueAsLong());
    }
    return seen;
  }
  static std::vector<std::int32_t> pattern(std::size_t on, std::size_t off, std::size_t periods) {
    std::vector<std::int32_t> p;
    for (std::size_t k = 0; k < periods; ++k) {
      p.insert(p.end(), on, 1);
      p.insert(p.end(), off, 0);
    }
    return p;
  }
};

TEST_F(Blink, CreatesTheTimerEventWhenMissingAndWaitsForATempo) {
  core::TapIndication light(timerEvents, indication);
  ASSERT_TRUE(timerEvents.contains("20ms"));
  EXPECT_EQ(timerEvents.event("20ms").period, 20);
  // Nothing to blink: the ticks are not followed.
  EXPECT_EQ(timerEvents.event("20ms").sinks.size(), 0u);
  indication.setValue(std::int32_t{1});
  EXPECT_EQ(run(30), std::vector<std::int32_t>(30, 1));  // no tempo: untouched
  light.setTempo(&tempo);
  EXPECT_EQ(timerEvents.event("20ms").sinks.size(), 1u);
}

TEST_F(Blink, UsesAnExistingTimerEvent) {
  timerEvents.create("20ms", 20);
  core::TapIndication light(timerEvents, indication);
  light.setTempo(&tempo);
  EXPECT_EQ(timerEvents.getCount(), 1u);
  EXPECT_EQ(timerEvents.event("20ms").sinks.size(), 1u);
}

TEST_F(Blink, OnForFiveTicksOfEveryPeriodAtHalfASecond) {
  core::TapIndication light(timerEvents, indication);
  light.setTempo(&tempo);
  EXPECT_EQ(light.period(), 25u);
  EXPECT_EQ(run(75), pattern(5, 20, 3));
}

TEST_F(Blink, ShortPeriodsBlinkHalfTheTimeAndVeryShortOnesNotAtAll) {
  core::TapIndication light(timerEvents, indication);
  light.setTempo(&tempo);
  tempo.setValue(std::int32_t{100});  // a change restarts the period
  EXPECT_EQ(light.period(), 5u);
  EXPECT_EQ(run(10), pattern(2, 3, 2));
  for (std::int32_t ms : {39, 20, 0, -100}) {
    tempo.setValue(ms);
    EXPECT_EQ(run(6), std::vector<std::int32_t>(6, 0)) << ms;
  }
  // A tempo of no period leaves the ticks until a tempo comes again.
  EXPECT_TRUE(timerEvents.event("20ms").sinks.empty());
  tempo.setValue(std::int32_t{100});
  EXPECT_EQ(run(10), pattern(2, 3, 2));
}

TEST_F(Blink, AnotherAlgorithmStopsTheBlinkWhereItIs) {
  core::TapIndication light(timerEvents, indication);
  light.setTempo(&tempo);
  run(2);
  light.setTempo(nullptr);
  EXPECT_EQ(run(40), std::vector<std::int32_t>(40, 1));
  EXPECT_TRUE(timerEvents.event("20ms").sinks.empty());
  tempo.setValue(std::int32_t{1000});  // no longer followed
  EXPECT_EQ(light.period(), 0u);
}

TEST_F(Blink, EndingSwitchesOffAndLeavesEveryAttribute) {
  {
    core::TapIndication light(timerEvents, indication);
    light.setTempo(&tempo);
    run(1);
    ASSERT_EQ(indication.getValueAsLong(), 1);
  }
  EXPECT_EQ(indication.getValueAsLong(), 0);
  EXPECT_TRUE(timerEvents.event("20ms").sinks.empty());
  tempo.setValue(std::int32_t{300});  // would reach a deleted sink if still subscribed
  run(3);
  EXPECT_EQ(indication.getValueAsLong(), 0);
}

}  // namespace
