// Gain stages and panners over the shipped pan law: the three selection
// rules, the stages' gains and switches, the width rule and its clamping.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "buses/GainStages.h"
#include "pan_table.h"
#include "zelk/AttributeImpl.h"

namespace {

using core::StageKind;

// Fixture with the stages over the shipped pan table and two attributes shared by both db()
// helpers. Each helper writes the attributes and then asks the stage, so a result depends on its
// own arguments and not on earlier calls.
struct GainStagesTest : ::testing::Test {
  coretest::PanDbTable table;
  // The stages get a function that delivers the table, not the table itself. The returned PanTable
  // points at the member above, which is declared first and so outlives the stages.
  core::GainStages stages{[this] { return core::PanTable{&table, table.getMaxIndex()}; }};
  AttributeLongImpl<1> position{"PanLR", 0};
  AttributeLongImpl<1> width{"Width", 100};

  // Asks through the one-attribute call, in which width plays no part.
  double db(StageKind kind, std::int32_t p) {
    position.setValue(p);
    return stages.stage(kind).gainDb(position);
  }
  double db(StageKind kind, std::int32_t p, std::int32_t w) {
    position.setValue(p);
    width.setValue(w);
    return stages.stage(kind).gainDb(position, width);
  }
};

TEST(PanTable, HoldsTheShippedPanLaw) {
  const auto values = coretest::panDbValues();
  // Indices 0 to 60 stand for the positions -30 to 30, with the centre at index 30. The entries
  // checked here are those the expected gains further down are built from.
  ASSERT_EQ(values.size(), 61U);
  EXPECT_DOUBLE_EQ(values[0], 3.0);
  EXPECT_DOUBLE_EQ(values[30], 0.0);
  EXPECT_DOUBLE_EQ(values[31], -0.0119119);
  EXPECT_DOUBLE_EQ(values[45], -3.0103);
  EXPECT_DOUBLE_EQ(values[50], -6.0206);
  EXPECT_DOUBLE_EQ(values[59], -25.624);
  EXPECT_DOUBLE_EQ(values[60], -200.0);
}

TEST(GainStageSelection, StereoRuleLooksOnlyAtTheSigns) {
  // Negative numbers are left, positive right and 0 the centre. The cases mix 1 with 2 and -1 with
  // -2 to show that the size makes no difference.
  struct Case {
    std::int32_t source, target;
    bool balanced;
    StageKind expected;
  };
  const Case cases[] = {
      {0, -1, true, StageKind::NoGain},
      {0, 2, false, StageKind::NoGain},
      {-1, -2, true, StageKind::LeftToLeftBalance},
      {-2, -1, false, StageKind::NoGain},
      {1, -1, true, StageKind::RightToLeftBalance},
      {1, -2, false, StageKind::NoAudio},
      {-1, 1, true, StageKind::LeftToRightBalance},
      {-1, 2, false, StageKind::NoAudio},
      {2, 1, true, StageKind::RightToRightBalance},
      {1, 1, false, StageKind::NoGain},
      {-1, 0, true, StageKind::LeftToCenterBalance},
      {-2, 0, false, StageKind::LeftToCenterBalance},
      {1, 0, true, StageKind::RightToCenterBalance},
      {2, 0, false, StageKind::RightToCenterBalance},
  };
  for (const Case& c : cases) {
    // The message prints the case, since a failure inside the loop would otherwise not say which
    // row it came from.
    EXPECT_EQ(core::stereoGainStage(c.source, c.target, c.balanced), c.expected)
        << c.source << " -> " << c.target << " balanced " << c.balanced;
  }
}

TEST(GainStageSelection, MonoAndToMonoRules) {
  // With false as the last argument, the plain panner is chosen for a centred source as well as
  // for one on the left.
  EXPECT_EQ(core::monoGainStage(-1, 1, false), StageKind::MonoPanner);
  EXPECT_EQ(core::monoGainStage(0, 1, false), StageKind::MonoPanner);
  // With true, the sign of the first argument picks the side. Only when it is 0 does the second
  // argument count: 1 gives the centre panner, 0 and 2 give no gain.
  EXPECT_EQ(core::monoGainStage(-2, 0, true), StageKind::MonoToLeftPanner);
  EXPECT_EQ(core::monoGainStage(1, 0, true), StageKind::MonoToRightPanner);
  EXPECT_EQ(core::monoGainStage(0, 1, true), StageKind::MonoToCenterPanner);
  EXPECT_EQ(core::monoGainStage(0, 0, true), StageKind::NoGain);
  EXPECT_EQ(core::monoGainStage(0, 2, true), StageKind::NoGain);
  EXPECT_EQ(core::toMonoGainStage(-1), StageKind::LeftToMonoPanner);
  // Only -1 counts as left here, while the stereo rule takes -2 as left.
  EXPECT_EQ(core::toMonoGainStage(-2), StageKind::RightToMonoPanner);
  EXPECT_EQ(core::toMonoGainStage(0), StageKind::RightToMonoPanner);
  EXPECT_EQ(core::stereoGainStage(-2, -1, true), StageKind::LeftToLeftBalance);
}

TEST_F(GainStagesTest, MonoToLeftAndRightFollowTheConstantPowerLaw) {
  // Position -30 is index 0 with 3 dB, and the panner takes 3 dB off, which leaves 0. The centre
  // gives 0 - 3 and the far end -200 - 3.
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToLeftPanner, -30), 0.0);
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToLeftPanner, 0), -3.0);
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToLeftPanner, 30), -203.0);
  // The right panner reads the table mirrored: position 30 is its index 0.
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToRightPanner, 30), 0.0);
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToRightPanner, 0), -3.0);
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToRightPanner, -30), -203.0);
  // Beyond the range the index clamps at both ends.
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToLeftPanner, 45), -203.0);
  // -45 would be index -15 and is held at 0; 45 above would be 75 and is held at 60.
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToLeftPanner, -45), 0.0);
}

TEST_F(GainStagesTest, WidthRule) {
  for (std::int32_t p : {-30, -7, 0, 12, 30}) {
    // Full width must give the same gain as the call without width. Both calls write the shared
    // position, but each does so just before its own reading, so the order in which they are
    // evaluated is of no concern.
    EXPECT_DOUBLE_EQ(db(StageKind::MonoToLeftPanner, p, 100), db(StageKind::MonoToLeftPanner, p)) << p;
    EXPECT_DOUBLE_EQ(db(StageKind::MonoToRightPanner, p, 100), db(StageKind::MonoToRightPanner, p)) << p;
  }
  // Narrowing the width pushes the centre position up the table: index 30 at width 100, 45 at 50
  // and 60 at 0.
  EXPECT_EQ(core::widthRuleIndex(0, 50, 60), 45);
  // Index 45 holds -3.0103 dB, and the panner's fixed 3 dB come off as well.
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToLeftPanner, 0, 50), -3.0103 - 3.0);
  // Integer division rounds towards zero, so the step is -1 and the index 45 - 1 = 44. Rounding
  // down would give -2 and 43.
  EXPECT_EQ(core::widthRuleIndex(-1, 50, 60), 44);  // -60/45 truncates to -1
  EXPECT_EQ(core::widthRuleIndex(0, 0, 60), 60);
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToLeftPanner, 0, 0), -203.0);
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToRightPanner, 0, 50), -3.0103 - 3.0);
}

TEST_F(GainStagesTest, WidthOutsideItsRangeIsClampedAndNeverDividesByZero) {
  // -100 would leave no room for the position (60 - 60) without the clamp.
  EXPECT_EQ(core::widthRuleIndex(10, -100, 60), core::widthRuleIndex(10, 0, 60));
  // Widths above 100 count as 100, in the same way as those below 0 count as 0.
  EXPECT_EQ(core::widthRuleIndex(10, 250, 60), core::widthRuleIndex(10, 100, 60));
  // The width is clamped to 0, so the centre lands on index 60: -200 - 3.
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToLeftPanner, 0, -100), -203.0);
  // A pan table with maximum index 0 gives the centre index for any input.
  EXPECT_EQ(core::widthRuleIndex(17, 50, 0), 0);
  EXPECT_EQ(core::widthRuleIndex(-30, -100, 0), 0);
}

TEST(GainStagesZeroTable, APanTableWithMaximumIndexZeroStillAnswers) {
  // A single entry with maximum index 0, the smallest table there can be, so every position and
  // width has to end at index 0.
  coretest::PanDbTable table({1.5}, 0);
  core::GainStages stages([&] { return core::PanTable{&table, table.getMaxIndex()}; });
  AttributeLongImpl<1> position{"PanLR", -12};
  AttributeLongImpl<1> width{"Width", -100};
  // Both attributes are away from their neutral values, yet the only entry is used: 1.5 dB less
  // the panner's 3 dB.
  EXPECT_DOUBLE_EQ(stages.stage(StageKind::MonoToLeftPanner).gainDb(position, width), 1.5 - 3.0);
  EXPECT_DOUBLE_EQ(stages.stage(StageKind::MonoToRightPanner).gainDb(position, width), 1.5 - 3.0);
}

TEST_F(GainStagesTest, CentrePannerIgnoresWidthAndSign) {
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToCenterPanner, 0), -3.0);
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToCenterPanner, 30), -203.0);
  // The distance from the centre counts, not the side: -30 and 30 both read index 60.
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToCenterPanner, -30), -203.0);
  // Position -10 with width 0 equals 10 with width 100, so one line covers the sign and the width.
  EXPECT_DOUBLE_EQ(db(StageKind::MonoToCenterPanner, -10, 0), db(StageKind::MonoToCenterPanner, 10, 100));
}

TEST_F(GainStagesTest, BalancesAndToMonoStages) {
  EXPECT_DOUBLE_EQ(db(StageKind::LeftToLeftBalance, 0), 0.0);
  // A balance takes no 3 dB off, unlike the panners: the near end gives the table's full 3 dB and
  // the centre exactly 0.
  EXPECT_DOUBLE_EQ(db(StageKind::LeftToLeftBalance, -30), 3.0);
  EXPECT_DOUBLE_EQ(db(StageKind::LeftToLeftBalance, 30), -200.0);
  EXPECT_DOUBLE_EQ(db(StageKind::RightToRightBalance, 30), 3.0);
  EXPECT_DOUBLE_EQ(db(StageKind::RightToRightBalance, -30), -200.0);
  for (StageKind k : {StageKind::LeftToMonoPanner, StageKind::RightToMonoPanner, StageKind::LeftToCenterBalance,
                      StageKind::RightToCenterBalance}) {
    // These four kinds give a fixed -3 dB here even with the position off centre at 17.
    EXPECT_DOUBLE_EQ(db(k, 17), -3.0);
    EXPECT_DOUBLE_EQ(db(k, 17, 40), 0.0);  // the panners' own two-attribute answer
  }
  for (StageKind k : {StageKind::LeftToRightBalance, StageKind::RightToLeftBalance}) {
    EXPECT_FALSE(stages.stage(k).passesAudio());
    EXPECT_FALSE(stages.stage(k).passesAudio(position));
    // The gain is 0 dB although the stage lets nothing through. A caller has to ask passesAudio()
    // too, since the gain alone does not show the silence.
    EXPECT_DOUBLE_EQ(db(k, -30), 0.0);
  }
  EXPECT_TRUE(stages.stage(StageKind::LeftToLeftBalance).passesAudio());
}

TEST_F(GainStagesTest, PlainStages) {
  AttributeDoubleImpl<1> level{"Level", -12.5};
  AttributeLongImpl<1> mute{"Mute", 0};
  for (StageKind k : {StageKind::FaderGain, StageKind::Dim}) {
    EXPECT_DOUBLE_EQ(stages.stage(k).gainDb(level), -12.5);
    // The second attribute is ignored; only the level sets the gain.
    EXPECT_DOUBLE_EQ(stages.stage(k).gainDb(level, mute), -12.5);
  }
  const core::GainStage& muteStage = stages.stage(StageKind::Mute);
  EXPECT_TRUE(muteStage.passesAudio(mute));
  mute.setValue(1);
  EXPECT_FALSE(muteStage.passesAudio(mute));
  // Any value other than 0 mutes, negative ones included, so the test is not for 1 or for a
  // positive number.
  mute.setValue(-4);
  EXPECT_FALSE(muteStage.passesAudio(mute));
  // Still muted at this point, yet the gain stays 0 dB: muting is reported through passesAudio()
  // alone.
  EXPECT_DOUBLE_EQ(muteStage.gainDb(mute), 0.0);
  // Without an attribute there is nothing that could say "muted", so the stage answers that audio
  // passes.
  EXPECT_TRUE(muteStage.passesAudio());
  EXPECT_FALSE(stages.stage(StageKind::NoAudio).passesAudio());
  EXPECT_FALSE(stages.stage(StageKind::NoAudio).passesAudio(mute));
  EXPECT_TRUE(stages.stage(StageKind::NoGain).passesAudio(mute));
  // The plain panner stays at -3 dB off centre, and a width of 0 does not alter that.
  EXPECT_DOUBLE_EQ(db(StageKind::MonoPanner, 25), -3.0);
  EXPECT_DOUBLE_EQ(db(StageKind::MonoPanner, 25, 0), -3.0);
}

TEST_F(GainStagesTest, OneInstancePerKindNamedByItsClass) {
  // Compares addresses: a second request returns the same object, so a reference to a stage can be
  // kept while the GainStages object lives.
  EXPECT_EQ(&stages.stage(StageKind::MonoToLeftPanner), &stages.stage(StageKind::MonoToLeftPanner));
  EXPECT_EQ(stages.stage(StageKind::MonoToLeftPanner).typeName(), L"MonoToLeftPanner");
  EXPECT_EQ(stages.stage(StageKind::NoGain).typeName(), L"NoGain");
  EXPECT_EQ(stages.stage(StageKind::RightToCenterBalance).typeName(), L"RightToCenterBalance");
}

TEST(GainStagesWithoutTable, APannerRequestFailsAndIsTriedAgain) {
  // Counts how often the table is asked for; the first request fails on purpose and later ones
  // succeed.
  int requests = 0;
  coretest::PanDbTable table;
  core::GainStages stages([&]() -> core::PanTable {
    if (++requests == 1) throw std::runtime_error("Table 'panDb' not found");
    return core::PanTable{&table, table.getMaxIndex()};
  });
  EXPECT_NO_THROW(stages.stage(StageKind::Mute));
  // The mute stage needs no pan table, so a missing one does no harm until a panner is wanted.
  EXPECT_EQ(requests, 0);
  EXPECT_THROW(stages.stage(StageKind::MonoToLeftPanner), std::runtime_error);
  // The failure is not remembered: the same kind asks for the table again and now gets its stage.
  EXPECT_NO_THROW(stages.stage(StageKind::MonoToLeftPanner));
  // One failed and one successful request, which shows that the second call really went back to
  // the function.
  EXPECT_EQ(requests, 2);
}

}  // namespace
