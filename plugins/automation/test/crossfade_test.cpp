// Crossfades on the "40ms" ticks of a clock the test sets: level fades,
// switched values at the three positions, the clock's wrap, and the clock
// list's own rules (a deleted attribute, a throwing listener, a refused step).

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "automation/CrossfadeBehaviour.h"
#include "automation_fixture.h"
#include "events/Events.h"

namespace automationtest {
namespace {

// Every value the attribute takes.
class Changes final : public zelk::AttributeEventSink {
 public:
  // Listens from construction to destruction, so the attribute must outlive this object.
  explicit Changes(zelk::Attribute& attribute) : attribute_(attribute) { attribute_.addEventSink(this); }
  ~Changes() { attribute_.removeEventSink(this); }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    // Integer values are widened to double, which is exact for 32 bits, so one vector serves both
    // kinds of attribute.
    values.push_back(attribute.getType() == zelk::kTypeDouble ? attribute.getValueAsDouble()
                                                              : attribute.getValueAsLong());
  }
  std::vector<double> values;

 private:
  zelk::Attribute& attribute_;
};

class Crossfades : public AutomationFixture {
 protected:
  // Dereferences the context's pointer, so call it only while crossfades are started.
  automation::CrossfadeAttributeList& list() { return *context.crossfades(); }
  // Ticks every 40 ms until the clock has moved on by that much.
  void runFor(std::uint32_t milliseconds) {
    // The last tick is shortened to land exactly on the requested time: runFor(500) makes twelve
    // ticks of 40 ms and one of 20.
    for (std::uint32_t passed = 0; passed < milliseconds; passed += 40)
      tickAfter(std::min(40u, milliseconds - passed));
  }
};

TEST_F(Crossfades, ALevelMovesInAStraightLineAndEndsExactlyOnItsTarget) {
  StripImpl& strip = console.strips.create("1", true);
  auto level = make(strip, "Level", "Static", "Level");
  level->setCrossfade(1000);
  level->applyDouble(10.0);
  EXPECT_EQ(strip["Level"].getValueAsDouble(), 0.0) << "the first apply only starts the fade";
  EXPECT_TRUE(list().isRegistered(level.get()));

  runFor(500);
  // The intermediate values are computed and get a tolerance: 500 of 1000 ms gives 5.0, and 980 ms
  // gives 9.8. The end is compared exactly, since the fade must finish on the target itself.
  EXPECT_NEAR(strip["Level"].getValueAsDouble(), 5.0, 1e-9);
  runFor(480);
  EXPECT_NEAR(strip["Level"].getValueAsDouble(), 9.8, 1e-9);
  EXPECT_TRUE(list().isRegistered(level.get()));
  runFor(20);
  EXPECT_EQ(strip["Level"].getValueAsDouble(), 10.0);
  EXPECT_FALSE(list().isRegistered(level.get()));
}

TEST_F(Crossfades, ALongFadesByWholeStepsAndAnEqualTargetStartsNothing) {
  StripImpl& strip = console.strips.create("1", true);
  auto count = make(strip, "Count", "Static", "Level");
  strip["Count"].setValue(std::int32_t{4});
  count->setCrossfade(1000);
  // The value already is 4, so there is nothing to fade and no registration.
  count->applyLong(4);
  EXPECT_FALSE(list().isRegistered(count.get()));
  EXPECT_EQ(list().size(), 0u);

  count->setCrossfade(1000);
  count->applyLong(-6);
  EXPECT_TRUE(list().isRegistered(count.get()));
  runFor(250);
  // From 4 to -6 is 10 over 1000 ms, or 0.01 per ms. With 750 ms left the value is -6 + 7.5 = 1.5,
  // stored as 1.
  EXPECT_EQ(strip["Count"].getValueAsLong(), 1) << "-6 + 750 * 0.01, its integer part";
  runFor(750);
  EXPECT_EQ(strip["Count"].getValueAsLong(), -6);
  EXPECT_FALSE(list().isRegistered(count.get()));
}

TEST_F(Crossfades, ASwitchInTheMiddleChangesOnceHalfWayThrough) {
  StripImpl& strip = console.strips.create("1", true);
  auto mute = make(strip, "Mute", "Mute", "Switch");
  Changes changes(strip["Mute"]);
  mute->setSwitchPosition(1);
  mute->setCrossfade(3000);
  const std::uint32_t recalled = now;
  mute->applyLong(1);
  std::uint32_t changedAt = 0;
  // Runs 3200 ms, past the end of the 3000 ms window, so a second change at the end would show up
  // in the list of changes.
  for (int i = 0; i < 80; ++i) {
    tickAfter(40);
    if (changedAt == 0 && strip["Mute"].getValueAsLong() == 1) changedAt = now - recalled;
  }
  EXPECT_EQ(changes.values, std::vector<double>{1});
  // Half of 3000 ms is 1500. Ticks fall on 1480 and 1520, so the switch is seen at 1520, less than
  // one tick late.
  EXPECT_GE(changedAt, 1500u);
  EXPECT_LT(changedAt, 1540u);
  EXPECT_EQ(list().size(), 0u);
}

TEST_F(Crossfades, ASwitchJumpsAtTheStartAtTheEndOrWhereItsTimeStood) {
  StripImpl& strip = console.strips.create("1", true);
  auto mute = make(strip, "Mute", "Mute", "Switch");
  mute->setSwitchPosition(0);
  mute->setCrossfade(3000);
  mute->applyLong(1);
  EXPECT_EQ(strip["Mute"].getValueAsLong(), 1) << "position 0: at the recall";
  EXPECT_EQ(list().size(), 0u);

  mute->setSwitchPosition(2);
  mute->setCrossfade(3000);
  mute->applyLong(0);
  // Stops one tick short of the end to show that the switch has not happened yet.
  runFor(2960);
  EXPECT_EQ(strip["Mute"].getValueAsLong(), 1);
  runFor(40);
  EXPECT_EQ(strip["Mute"].getValueAsLong(), 0) << "position 2: at the end";

  // An unknown position keeps the switch time it had, long past now.
  mute->setSwitchPosition(7);
  mute->setCrossfade(3000);
  mute->applyLong(1);
  EXPECT_EQ(strip["Mute"].getValueAsLong(), 1);

  // A value equal to the current one with nothing waiting registers nothing.
  mute->setSwitchPosition(2);
  mute->setCrossfade(3000);
  mute->applyLong(1);
  EXPECT_EQ(list().size(), 0u);
}

TEST_F(Crossfades, AFadeAcrossTheClocksWrapEndsOnTime) {
  now = 0xFFFFFF00u;  // 256 ms before the 32-bit clock wraps
  // A tick without advancing lets the list take in the new clock reading before the fade starts.
  tickAfter(0);
  StripImpl& strip = console.strips.create("1", true);
  auto level = make(strip, "Level", "Static", "Level");
  level->setCrossfade(1000);
  level->applyDouble(10.0);
  // The clock wraps during this run and reads 244 after it. The fade ends at 744, a number far
  // below its start, so a plain comparison of the readings would take it for over.
  runFor(500);
  EXPECT_NEAR(strip["Level"].getValueAsDouble(), 5.0, 1e-9);
  runFor(460);
  EXPECT_TRUE(list().isRegistered(level.get())) << "no jump to the end at the wrap";
  runFor(40);
  EXPECT_EQ(strip["Level"].getValueAsDouble(), 10.0);
  EXPECT_FALSE(list().isRegistered(level.get())) << "no hang after it";
}

TEST_F(Crossfades, WithoutAWindowAValueIsSetAtOnceWhateverTheClockReads) {
  // An ordinary reading, one just past half the 32-bit range and one 16 ms before the wrap, where
  // a comparison against an unset time could go either way.
  for (const std::uint32_t clock : {1000u, 0x80000010u, 0xFFFFFFF0u}) {
    now = clock;
    tickAfter(0);
    StripImpl& strip = console.strips.create("1", true);
    for (const char* crossfade : {"Level", "Switch"}) {
      auto level = make(strip, "Level", "Static", crossfade);
      level->applyDouble(-3.0);
      EXPECT_EQ(strip["Level"].getValueAsDouble(), -3.0) << crossfade << " at " << clock;
      strip["Level"].setValue(0.0);
      // A window that has ended, however long ago.
      level->setCrossfade(100);
      level->applyDouble(2.0);
      runFor(200);
      // Moves the clock by more than half its range, so that the difference to the ended window
      // changes sign and could pass for a time still to come.
      now += 0x90000000u;
      tickAfter(0);
      level->applyDouble(-1.0);
      EXPECT_EQ(strip["Level"].getValueAsDouble(), -1.0) << crossfade << " at " << clock;
    }
  }
}

TEST_F(Crossfades, ARecallToWhereAFadingValueStandsEndsTheEarlierFade) {
  StripImpl& strip = console.strips.create("1", true);
  auto level = make(strip, "Level", "Static", "Level");
  level->setCrossfade(1000);
  level->applyDouble(10.0);
  runFor(400);
  const double reached = strip["Level"].getValueAsDouble();
  level->setCrossfade(1000);
  // The target equals the present value, which alone would start nothing. The earlier fade must
  // still be ended, or it would carry the level on to 10.
  level->applyDouble(reached);
  runFor(1000);
  EXPECT_EQ(strip["Level"].getValueAsDouble(), reached);
  EXPECT_EQ(list().size(), 0u);
}

TEST_F(Crossfades, ARefusedStepStaysRegisteredAndGoesOnOnceAllowed) {
  StripImpl& strip = console.strips.create("1", true);
  auto level = make(strip, "Level", "Static", "Level");
  level->setCrossfade(1000);
  level->applyDouble(10.0);
  runFor(200);
  strip["Touch"].setValue(std::int32_t{1});
  const double held = strip["Level"].getValueAsDouble();
  // The fade's end passes while "Touch" holds the level; the registration has to survive that, or
  // the target would be lost.
  runFor(1200);
  EXPECT_EQ(strip["Level"].getValueAsDouble(), held);
  EXPECT_TRUE(list().isRegistered(level.get()));
  strip["Touch"].setValue(std::int32_t{0});
  // The window is long over, so the first step allowed goes straight to the target.
  tickAfter(40);
  EXPECT_EQ(strip["Level"].getValueAsDouble(), 10.0);
  EXPECT_EQ(list().size(), 0u);
}

// A listener of the wrapped attribute that fails on one value.
class Failing final : public zelk::AttributeEventSink {
 public:
  // Counts before throwing, so that calls also includes the failed ones.
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override {
    ++calls;
    throw std::runtime_error("the listener failed");
  }
  int calls = 0;
};

TEST_F(Crossfades, AStepThatThrowsDropsOnlyItsOwnRegistration) {
  StripImpl& first = console.strips.create("1", true);
  StripImpl& second = console.strips.create("2", true);
  auto failing = make(first, "Level", "Static", "Level");
  auto going = make(second, "Level", "Static", "Level");
  for (auto* attribute : {failing.get(), going.get()}) {
    attribute->setCrossfade(1000);
    attribute->applyDouble(10.0);
  }
  // Attached after both fades have begun, so that the exception arises within a tick and not in
  // the set-up.
  Failing listener;
  first["Level"].addEventSink(&listener);
  // Three ticks: a registration kept after the failure would have called the listener three times.
  runFor(120);
  first["Level"].removeEventSink(&listener);
  EXPECT_EQ(listener.calls, 1) << "dropped after its first failure";
  EXPECT_FALSE(list().isRegistered(failing.get()));
  runFor(880);
  EXPECT_EQ(second["Level"].getValueAsDouble(), 10.0);
}

TEST_F(Crossfades, AnAttributeDeletedInMidFadeLeavesTheList) {
  StripImpl& strip = console.strips.create("1", true);
  auto level = make(strip, "Level", "Static", "Level");
  auto mute = make(strip, "Mute", "Mute", "Switch");
  level->setCrossfade(1000);
  level->applyDouble(10.0);
  mute->setSwitchPosition(2);
  mute->setCrossfade(1000);
  mute->applyLong(1);
  runFor(200);
  EXPECT_EQ(list().size(), 2u);
  level.reset();
  mute.reset();
  EXPECT_EQ(list().size(), 0u);
  // The fades would have ended within this time, so any registration left behind would be used
  // here.
  runFor(1000);  // under the address sanitizer: the ticks touch nothing freed
  EXPECT_EQ(strip["Mute"].getValueAsLong(), 0);
}

// A listener that deletes the attributes it is given (a dynamic item removed
// by whoever hears of the change).
class Remover final : public zelk::AttributeEventSink {
 public:
  explicit Remover(std::vector<std::unique_ptr<automation::AutomationAttribute>>& doomed) : doomed_(doomed) {}
  // Destroys the attributes while the list is still working through its tick. A further call finds
  // the vector empty and does nothing.
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { doomed_.clear(); }

 private:
  std::vector<std::unique_ptr<automation::AutomationAttribute>>& doomed_;
};

TEST_F(Crossfades, AnAttributeDeletedByAnEarlierStepOfTheSameTickIsSkipped) {
  // Whichever moves first deletes both, in mid-fade and at its last step.
  for (const std::int32_t duration : {1000, 30}) {
    SCOPED_TRACE(duration);
    StripImpl& first = console.strips.create("1", true);
    StripImpl& second = console.strips.create("2", true);
    std::vector<std::unique_ptr<automation::AutomationAttribute>> attributes;
    attributes.push_back(make(first, "Level", "Static", "Level"));
    attributes.push_back(make(second, "Level", "Static", "Level"));
    for (auto& attribute : attributes) {
      attribute->setCrossfade(duration);
      attribute->applyDouble(10.0);
    }
    // Attached to both strips because the order of the steps is not assumed; whichever comes first
    // removes the other's attribute before its turn.
    Remover remover(attributes);
    first["Level"].addEventSink(&remover);
    second["Level"].addEventSink(&remover);
    tickAfter(40);
    first["Level"].removeEventSink(&remover);
    second["Level"].removeEventSink(&remover);
    EXPECT_TRUE(attributes.empty());
    EXPECT_EQ(list().size(), 0u);
  }
}

TEST_F(Crossfades, TheListTakesTheTimerItFindsOrMakesItAndLeavesIt) {
  events::TimerEvent* timer = events.events().timerEvents().lookup("40ms");
  ASSERT_NE(timer, nullptr) << "made by the list";
  StripImpl& strip = console.strips.create("1", true);
  auto level = make(strip, "Level", "Static", "Level");
  level->setCrossfade(1000);
  level->applyDouble(10.0);
  context.stopCrossfades();
  // The tick still finds the timer event after the list has stopped, so stopping detaches the list
  // but leaves the timer.
  EXPECT_TRUE(events.tick("40ms"));  // nobody listens: nothing moves
  EXPECT_EQ(strip["Level"].getValueAsDouble(), 0.0);
  level->applyDouble(10.0);
  // Without a clock list there would be no ticks to finish a fade, so the recall must set the
  // value directly even though a crossfade time was given.
  EXPECT_EQ(strip["Level"].getValueAsDouble(), 10.0) << "without a clock list: at once";

  context.startCrossfades(events.events(), [this] { return now; });
  // Compares the pointer with the first lookup: restarting must reuse the existing timer and not
  // add another of the same name.
  EXPECT_EQ(events.events().timerEvents().lookup("40ms"), timer) << "the same timer event again";
}

}  // namespace
}  // namespace automationtest
