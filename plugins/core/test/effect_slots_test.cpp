// Choosing an effect algorithm: which slots are bound to which mixer
// parameters and tables, what the slots past the table get, the refusal of an
// overlong table, and the tempo handed to the tap side of the engine.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "MixerStandIn.h"
#include "TimerEventsStandIn.h"
#include "core/EffectSlots.h"
#include "core/TapTempo.h"

namespace {

// A slot that records what it was told.
struct RecordingSlot final : core::EffectSlot {
  void setAddress(std::int32_t a) override { address = a; }
  void selectTable(const std::string& name) override { table = name; }
  void follow(zelk::Attribute& s) override { source = &s; }
  void release() override { source = nullptr; }
  std::int32_t address = -7;
  std::string table = "untouched";
  zelk::Attribute* source = nullptr;
};

struct Algorithms : ::testing::Test {
  mixer::OwnedMixer mixerTree = mixer::createMixerTree();
  mixer::Mixer& mixer = *mixerTree;
  coretest::TablesStandIn tables;
  mixer::Effect& effect = mixer.effects().add("FX 1");
  std::array<RecordingSlot, core::effectSlotCount> slots;
  std::array<core::EffectSlot*, core::effectSlotCount> slotViews;

  Algorithms() {
    for (std::size_t i = 0; i < slots.size(); ++i) slotViews[i] = &slots[i];
  }
  // A mixer function of that name with n parameters (the last one may be
  // "Tempo") and "Effect ID", and its slot table of n entries.
  std::vector<zelk::Attribute*> algorithm(const std::string& name, std::size_t n, bool tempoLast, std::int32_t id) {
    std::vector<zelk::Attribute*> sources;
    std::vector<coretest::TableStandIn::Entry> entries;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string parameter = tempoLast && i + 1 == n ? "Tempo" : "P" + std::to_string(i);
      sources.push_back(&coretest::addAudioValue(effect.functions(), name, parameter, std::int32_t{0}));
      entries.push_back({static_cast<std::int32_t>(0x100 + i),
                         parameter == "Tempo" ? "DelayTempo60000_12bpm_2500" : "Conv" + std::to_string(i)});
    }
    coretest::addAudioValue(effect.functions(), name, "Effect ID", id);
    tables.put(name, entries);
    return sources;
  }
  core::AlgorithmChoice choose(const std::string& name) { return core::chooseAlgorithm(slotViews, name, effect, tables); }
};

TEST_F(Algorithms, EightEntriesBindEightSlotsAndClearTheRest) {
  const auto sources = algorithm("Hall", 8, false, 21);
  const core::AlgorithmChoice choice = choose("Hall");
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(slots[i].address, static_cast<std::int32_t>(0x100 + i)) << i;
    EXPECT_EQ(slots[i].table, "Conv" + std::to_string(i)) << i;
    EXPECT_EQ(slots[i].source, sources[i]) << i;
  }
  for (std::size_t i = 8; i < core::effectSlotCount; ++i) {
    EXPECT_EQ(slots[i].address, 0) << i;
    EXPECT_EQ(slots[i].table, "") << i;
    EXPECT_EQ(slots[i].source, nullptr) << i;
  }
  EXPECT_EQ(choice.effectId, 21);
  EXPECT_EQ(choice.tempo, nullptr);
  EXPECT_EQ(choice.tempoTable, nullptr);
}

TEST_F(Algorithms, ATempoParameterIsHandedOnWithItsTable) {
  tables.put(coretest::TableStandIn::counting("DelayTempo60000_12bpm_2500", 2501));
  const auto sources = algorithm("Delay", 3, true, 5);
  const core::AlgorithmChoice choice = choose("Delay");
  EXPECT_EQ(choice.tempo, sources[2]);
  ASSERT_NE(choice.tempoTable, nullptr);
  EXPECT_EQ(choice.tempoTable->getMaxIndex(), 2500);
}

TEST_F(Algorithms, AnEmptyNameLeavesTheSlotsAndATableOfThirteenIsRefused) {
  algorithm("Hall", 8, false, 21);
  choose("Hall");
  const core::AlgorithmChoice none = choose("");
  EXPECT_FALSE(none.effectId.has_value());
  EXPECT_EQ(slots[3].address, 0x103);

  algorithm("Huge", 13, false, 9);
  try {
    choose("Huge");
    ADD_FAILURE() << "thirteen entries were accepted";
  } catch (const core::AlgorithmTableTooLong& e) {
    EXPECT_STREQ(e.what(), "Algorithm table 'Huge' has more than twelve entries");
  }
  EXPECT_EQ(slots[3].address, 0x103);  // nothing changed
  EXPECT_EQ(slots[11].table, "");

  // Exactly twelve fills every slot.
  algorithm("Full", 12, false, 3);
  choose("Full");
  EXPECT_EQ(slots[11].address, 0x10B);
}

TEST_F(Algorithms, UnknownNamesRaiseNotFound) {
  EXPECT_THROW(choose("Nothing"), zelk::NotFoundException);  // no table
  tables.put("Orphan", {{1, "Conv"}});
  EXPECT_THROW(choose("Orphan"), zelk::NotFoundException);  // no mixer function
}

// The tap side of an engine on a mixer effect with "Tap Tempo".
struct Tap : Algorithms {
  coretest::HandTimerEvents timerEvents;
  zelk::Attribute& tap = coretest::addAudioValue(effect.functions(), "Tap Tempo", "Tap", std::int32_t{0});
  zelk::Attribute& indication =
      coretest::addAudioValue(effect.functions(), "Tap Tempo", "Tap Indication", std::int32_t{0});
  std::int64_t counter = 0;
  std::unique_ptr<core::EngineTap> engineTap = std::make_unique<core::EngineTap>(
      effect, timerEvents, std::make_unique<core::PrecisionTapTimer>([this] { return counter; }, 1000));

  void tapAfter(std::int64_t ms) {
    counter += ms;
    tap.setValue(tap.getValueAsLong() + 1);
  }
};

TEST_F(Tap, AChosenTempoBlinksFromTheFirstTickAndTapsSetIt) {
  tables.put(coretest::TableStandIn::counting("DelayTempo60000_12bpm_2500", 2501));
  const auto sources = algorithm("Delay", 2, true, 5);
  sources[1]->setValue(std::int32_t{200});
  const core::AlgorithmChoice choice = choose("Delay");
  engineTap->selectTempo(choice.tempo, choice.tempoTable);
  EXPECT_EQ(engineTap->taps().tapTime(), 2500);
  EXPECT_EQ(engineTap->indication().period(), 10u);
  timerEvents.event("20ms").fire();
  EXPECT_EQ(indication.getValueAsLong(), 1);

  tapAfter(3000);  // first press
  tapAfter(400);   // first press again: far below 3000
  tapAfter(420);
  tapAfter(380);
  EXPECT_EQ(sources[1]->getValueAsLong(), 400);
  EXPECT_EQ(engineTap->indication().period(), 20u);  // the indication follows the new tempo
}

TEST_F(Tap, WithoutTempoTapsAreIgnoredAndEndingLeavesTheTap) {
  engineTap->selectTempo(nullptr, nullptr);
  tapAfter(500);
  tapAfter(500);
  EXPECT_EQ(engineTap->taps().tapTime(), 0);
  engineTap.reset();
  EXPECT_EQ(indication.getValueAsLong(), 0);
  EXPECT_NO_THROW(tapAfter(500));  // would reach a deleted engine if still subscribed
  EXPECT_TRUE(timerEvents.event("20ms").sinks.empty());
}

}  // namespace
