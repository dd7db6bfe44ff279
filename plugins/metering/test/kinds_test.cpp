// The meter link kinds on one channel, strip or effect of the test's own, the
// 40 ms tick from the hand-ticked timer and the clock the test sets.

#include <cstring>

#include "metering_fixture.h"

namespace meteringtest {
namespace {

class MeterKinds : public MeteringFixture {
 protected:
  // One input "1" with a link of that kind reading "After Fader Meter" of
  // "Fader" into the strip's meter "M" (with a peak).
  void oneLink(const std::string& type, const std::string& table, std::optional<double> decay = std::nullopt) {
    writeConfiguration(linkType("Kind", table, decay, type),
                       channelType("Input", meterLink("Link", "M", "Kind", "Fader", "After Fader Meter")));
    input = &channel("1", L"Input");
    source = &parameter(*input, "Fader", "After Fader Meter");
    strip1 = &strip("1");
    target = &meter(*strip1, "M", true);
    ASSERT_TRUE(metering->start(host));
    ASSERT_EQ(metering->boundLinks().size(), 1U);
  }

  mixer::Channel* input = nullptr;
  zelk::Attribute* source = nullptr;
  virtualdesk::Strip* strip1 = nullptr;
  zelk::Attribute* target = nullptr;
};

// A decay step of 225 ms (3 dB at 13.333333 dB/s) and the shipped hold time
// 21 x 96 ms; the 20-entry scale reaches its top entry at 18 dB. Ticked every
// 40 ms, the bar falls by the whole steps elapsed and is written only when it
// moves.
TEST_F(MeterKinds, DecayBarFallsPerStepAndThePeakHoldsForTheHoldTime) {
  oneLink("DecayMeter", "SelfTestMeter20Elements", 13.333333);
  zelk::Attribute& peak = peakOf(*strip1, "M");
  SetCounter barWrites(*target);
  source->setValue(18.0);
  EXPECT_EQ(peak.getValueAsLong(), 19) << "the peak rises with the value";
  EXPECT_EQ(target->getValueAsLong(), 0) << "the bar waits for the tick";
  tickAfter(0);
  EXPECT_EQ(target->getValueAsLong(), 19);
  source->setValue(-130.0);
  struct Expected {
    std::uint32_t at;
    std::int32_t bar;
    std::int32_t peak;
  };
  // The times of the self-test's steps, on the nearest 40 ms tick.
  const Expected expected[] = {{1000, 15, 19}, {1880, 11, 19}, {2120, 10, 0}, {3000, 6, 0}, {4000, 2, 0}};
  std::uint32_t now = 0;
  for (const Expected& step : expected) {
    while (now < step.at) {
      now += 40;
      tickAfter(40);
    }
    EXPECT_EQ(target->getValueAsLong(), step.bar) << "at " << step.at << " ms";
    EXPECT_EQ(peak.getValueAsLong(), step.peak) << "at " << step.at << " ms";
  }
  EXPECT_EQ(barWrites.count, 1 + 17) << "the rise, then one write per entry fallen";
}

TEST_F(MeterKinds, AnEqualValueNeitherMovesNorReleasesTheHeldPeak) {
  oneLink("DecayMeter", "SelfTestMeter20Elements", 25.0);
  zelk::Attribute& peak = peakOf(*strip1, "M");
  source->setValue(0.0);
  tickAfter(0);
  ASSERT_EQ(peak.getValueAsLong(), 13);
  SetCounter peakWrites(peak);
  for (int i = 0; i < 75; ++i) {
    source->setValue(-1.0);
    source->setValue(0.0);
    tickAfter(40);
  }
  EXPECT_EQ(peak.getValueAsLong(), 13) << "held while the bar shows the held value";
  EXPECT_EQ(peakWrites.count, 0);
  source->setValue(-130.0);
  for (int i = 0; i < 60; ++i)
    tickAfter(40);
  EXPECT_EQ(peak.getValueAsLong(), 0) << "released one hold time after the level fell";
}

TEST_F(MeterKinds, TheHoldTimeFollowsItsSetting) {
  oneLink("DecayMeter", "SelfTestMeter20Elements", 25.0);
  zelk::Attribute& peak = peakOf(*strip1, "M");
  status("Settings", "Meter Peak Hold Time").setValue(std::int32_t{5});  // 480 ms
  source->setValue(18.0);
  tickAfter(0);
  source->setValue(-130.0);
  tickAfter(400);
  EXPECT_EQ(peak.getValueAsLong(), 19);
  tickAfter(100);
  EXPECT_EQ(peak.getValueAsLong(), 0);
}

TEST_F(MeterKinds, AnIntervalAcrossTheClocksWrapStillCounts) {
  clock.ms = 0xFFFFFF00U;
  oneLink("DecayMeter", "SelfTestMeter20Elements", 13.333333);
  source->setValue(18.0);
  tickAfter(0);
  source->setValue(-130.0);
  tickAfter(1000);  // the clock wrapped on the way
  EXPECT_EQ(target->getValueAsLong(), 15);
}

struct ScaleCase {
  const char* kind;
  const char* table;
  double value;
  std::int32_t shown;
};

class ScaleKinds : public MeterKinds, public testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleKinds, ShowTheirScaleOfTheReading) {
  const ScaleCase& c = GetParam();
  oneLink(c.kind, c.table);
  source->setValue(c.value);
  EXPECT_EQ(target->getValueAsLong(), c.shown) << c.kind << " at " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Tables, ScaleKinds,
                         testing::Values(ScaleCase{"GrmMeter", "MeterGrm9Elems", -4.5, 4},
                                         ScaleCase{"GrmMeter", "MeterGrm9Elems", -25.0, 9},
                                         ScaleCase{"GrmMeter", "MeterGrm9Elems", 0.0, 0},
                                         ScaleCase{"DynamicEQRelMeter", "MeterDynamicEQRelMeter6Elems", -12.0, 1},
                                         ScaleCase{"DynamicEQRelMeter", "MeterDynamicEQRelMeter6Elems", 6.0, 6},
                                         ScaleCase{"DynamicEQRelMeter", "MeterDynamicEQRelMeter6Elems", -12.5, 0},
                                         ScaleCase{"DynamicEQRelMeter", "MeterDynamicEQRelMeter6Elems", -0.5, 3},
                                         ScaleCase{"DynamicEQCompExpMeter", "MeterDynamicEQOverview13Elems", 0.0, 7},
                                         ScaleCase{"DynamicEQCompExpMeter", "MeterDynamicEQOverview13Elems", 5.0, 5},
                                         ScaleCase{"DynamicEQCompExpMeter", "MeterDynamicEQOverview13Elems", -5.0, 9},
                                         ScaleCase{"SimpleMeter", "Meter19Elements6HeadRoom", -3.0, 18},
                                         ScaleCase{"SimpleMeter", "Meter19Elements6HeadRoom", -200.0, 0},
                                         ScaleCase{"SimpleMeter", "Meter19Elements6HeadRoom", 12.0, 19}));

TEST_F(MeterKinds, AGateMeterShowsTheSinglePrecisionPattern) {
  oneLink("GateMeter", "");
  source->setValue(-12.5);
  const float expected = -12.5F;
  std::int32_t bits = 0;
  std::memcpy(&bits, &expected, sizeof bits);
  EXPECT_EQ(target->getValueAsLong(), bits);
  source->setValue(0.0);
  EXPECT_EQ(target->getValueAsLong(), 0);
}

// An overload lamp of an input: dark while its oscillator is selected or no
// port feeds it, lit from 0 dB and held for the hold time otherwise.
TEST_F(MeterKinds, AnOverloadLampIgnoresItsSourceWhileTheOscillatorIsSelected) {
  writeConfiguration(linkType("OvlMeter", "MeterOvl1Elem"),
                     channelType("Input", meterLink("Ovl", "M", "OvlMeter", "Input", "Input Meter")));
  mixer::Channel& one = channel("1", L"Input");
  zelk::Attribute& level = parameter(one, "Input", "Input Meter");
  mixer::Parameters& inputParameters = one.functions().find("Input").parameters();
  inputParameters.add("Port Type").getAttributes().add("AudioValue", std::int32_t{1});
  zelk::Attribute& oscillator = inputParameters.add("Osc Select").getAttributes().add("AudioValue", std::int32_t{0});
  zelk::Attribute& lamp = meter(strip("1"), "M");
  ASSERT_TRUE(metering->start(host));
  level.setValue(3.0);
  EXPECT_EQ(lamp.getValueAsLong(), 1);
  oscillator.setValue(std::int32_t{1});
  EXPECT_EQ(lamp.getValueAsLong(), 0);
  level.setValue(6.0);
  tickAfter(5000);
  EXPECT_EQ(lamp.getValueAsLong(), 0) << "ignored while the oscillator is selected";
  oscillator.setValue(std::int32_t{0});
  level.setValue(1.0);
  EXPECT_EQ(lamp.getValueAsLong(), 1) << "follows again once it is deselected";
  level.setValue(-20.0);
  tickAfter(40);
  tickAfter(2100);
  EXPECT_EQ(lamp.getValueAsLong(), 0) << "released after the hold time";
}

// A bus pair "1 Bus" / "2 Bus" in normal mode: with width 1 the channel's own
// level shows on both sides; switching the width back shows the partner's
// level on the other side at once.
TEST_F(MeterKinds, AStereoPairShowsBothSidesAndFollowsTheWidth) {
  writeConfiguration(
      linkType("StereoSimpleMeter", "Meter19Elements6HeadRoom") + linkType("StereoGrmMeter", "MeterGrm9Elems"),
      channelType("Bus", meterLink("Desk", "Stereo Meter", "StereoSimpleMeter", "Fader", "After Fader Meter") +
                             meterLink("Grm", "Grm Meter", "StereoGrmMeter", "Compressor/Limiter", "Meter")));
  shippedBus("1 Bus");
  shippedBus("2 Bus");
  mixer::Channel& one = mixer->channels().find("1 Bus");
  mixer::Channel& two = mixer->channels().find("2 Bus");
  ASSERT_TRUE(metering->start(host));
  virtualdesk::Strip& strip1Bus = strip("1 Bus");
  zelk::Attribute& left = meter(strip1Bus, "Stereo Meter Left");
  zelk::Attribute& right = meter(strip1Bus, "Stereo Meter Right");
  zelk::Attribute& mono = meter(strip1Bus, "Mono Meter");
  parameter(two, "Fader", "After Fader Meter").setValue(-30.0);
  parameter(one, "Fader", "After Fader Meter").setValue(-3.0);
  EXPECT_EQ(left.getValueAsLong(), 18);
  EXPECT_EQ(right.getValueAsLong(), 18) << "width 1: the own level on both sides";
  EXPECT_EQ(mono.getValueAsLong(), 18);
  one.getAttributes().find("Width").setValue(std::int32_t{0});
  EXPECT_EQ(right.getValueAsLong(), 9) << "the partner's level at once";
  EXPECT_EQ(meter(strip("2 Bus"), "Stereo Meter Right").getValueAsLong(), 9) << "the partner's own side";

  zelk::Attribute& grmLeft = meter(strip1Bus, "Grm Meter Left");
  zelk::Attribute& grmRight = meter(strip1Bus, "Grm Meter Right");
  zelk::Attribute& grm = meter(strip1Bus, "Grm Meter");
  parameter(two, "Compressor/Limiter", "Meter").setValue(-8.0);
  parameter(one, "Compressor/Limiter", "Meter").setValue(-3.0);
  EXPECT_EQ(grmLeft.getValueAsLong(), 3);
  EXPECT_EQ(grmRight.getValueAsLong(), 6);
  EXPECT_EQ(grm.getValueAsLong(), 6) << "the larger side";
}

}  // namespace
}  // namespace meteringtest
