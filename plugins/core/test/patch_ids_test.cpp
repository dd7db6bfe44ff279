// Numbering of patch sources: channels single and paired, collect buses,
// effects, effect groups, system modules and processors.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/PatchIds.h"

namespace {

// What the numbering did, in order: ("set" or "copy", source, identifier).
struct Log {
  // Sized once by the constructor and indexed without a bounds check, so n must cover each source
  // index the numbering hands out.
  std::vector<std::int32_t> ids;     // per source, as set
  std::vector<std::string> events;   // "set k id" / "copy k id"
  // Identifiers start at -1, so a source that was never numbered stands out from one that got 0 or
  // more.
  explicit Log(std::size_t n) : ids(n, -1) {}
  // The returned callable holds a pointer to this Log, so the Log must outlive it and stay in
  // place.
  auto set() {
    return [this](std::size_t k, std::int32_t id) {
      ids[k] = id;
      events.push_back("set " + std::to_string(k) + " " + std::to_string(id));
    };
  }
  // Records the event but leaves ids alone, so ids shows only what was set, even when a copy went
  // wrong.
  auto copy() {
    return [this](std::size_t k, std::int32_t id) {
      events.push_back("copy " + std::to_string(k) + " " + std::to_string(id));
    };
  }
};

TEST(PatchIds, ConsecutiveAndCollect) {
  Log log(3);
  // The return value is the next free identifier: 100 + 3 = 103.
  EXPECT_EQ(core::assignConsecutiveIds(100, 3, log.set()), 103);
  EXPECT_EQ(log.ids, (std::vector<std::int32_t>{100, 101, 102}));
  Log none(0);
  EXPECT_EQ(core::assignConsecutiveIds(7, 0, none.set()), 7);
  EXPECT_EQ(core::assignCollectIds(7, 0, none.set()), 8);  // a collect bus always uses one
  Log collect(2);
  EXPECT_EQ(core::assignCollectIds(7, 2, collect.set()), 9);
  EXPECT_EQ(collect.ids, (std::vector<std::int32_t>{7, 8}));
}

TEST(PatchIds, ChannelsMonoAndPaired) {
  struct Case {
    std::size_t count;
    bool paired;
    std::int32_t side;
    std::vector<std::int32_t> ids;
    std::int32_t next;
  };
  // Single sources step by one, paired ones by two, and an odd side shifts by one: 100 + 2 * 2 + 1
  // = 105 for the last source of side 1, so 106 comes next. Side -1 counts as odd although -1 % 2
  // is -1 in C++. With no sources, one identifier is still used up, except on an even paired side,
  // which returns its start.
  const std::vector<Case> cases = {
      {3, false, 0, {100, 101, 102}, 103},
      {3, false, 1, {100, 101, 102}, 103},  // the side counts only when paired
      {3, true, 0, {100, 102, 104}, 100},   // even side: the partner starts from the same identifier
      {3, true, 1, {101, 103, 105}, 106},
      {3, true, 4, {100, 102, 104}, 100},
      {3, true, -1, {101, 103, 105}, 106},
      {0, false, 0, {}, 101},
      {0, true, 0, {}, 100},
      {0, true, 1, {}, 101},
  };
  for (const Case& c : cases) {
    Log log(c.count);
    EXPECT_EQ(core::assignChannelIds(100, c.count, c.paired, c.side, log.set(), log.copy()), c.next)
        << c.count << " paired " << c.paired << " side " << c.side;
    EXPECT_EQ(log.ids, c.ids);
  }
  // Each source is set and then copied before the next one is touched.
  Log order(2);
  core::assignChannelIds(10, 2, false, 0, order.set(), order.copy());
  EXPECT_EQ(order.events, (std::vector<std::string>{"set 0 10", "copy 0 10", "set 1 11", "copy 1 11"}));
}

TEST(PatchIds, DynamicEqualiserSideComesFromTheNameThenTheSide) {
  struct Case {
    std::string name;
    std::int32_t side, bit;
  };
  // A leading number decides first: odd gives 0, even gives 1, with or without a space after it,
  // and -2 counts as even. Without a number, or with zero, the parity of the side decides, so "0
  // DynamicEQ" on side 3 gives 1. The 21-digit number exceeds 64 bits and must still give 0
  // instead of throwing.
  for (const Case& c : {Case{"1 DynamicEQ", 1, 0}, Case{"2 DynamicEQ", 0, 1}, Case{"3DynamicEQ", 0, 0},
                        Case{"12 DynamicEQ", 0, 1}, Case{"DynamicEQ", 1, 1}, Case{"DynamicEQ", 2, 0},
                        Case{"0 DynamicEQ", 3, 1}, Case{"  2 DynamicEQ", 0, 1}, Case{"-2 DynamicEQ", 0, 1},
                        Case{"123456789012345678901 DynamicEQ", 0, 0}, Case{"00 DynamicEQ", 1, 1}}) {
    EXPECT_EQ(core::dynamicEqSideBit(c.name, c.side), c.bit) << "'" << c.name << "' side " << c.side;
  }
}

TEST(PatchIds, Effects) {
  // The name outranks the side: "2" gives bit 1 despite side 0, so the sources get 40 + 1 and 40 +
  // 3.
  Log second(2);
  EXPECT_EQ(core::assignEffectIds("2 DynamicEQ", 40, 2, true, 0, second.set(), second.copy()), 44);
  EXPECT_EQ(second.ids, (std::vector<std::int32_t>{41, 43}));
  Log first(2);
  EXPECT_EQ(core::assignEffectIds("1 DynamicEQ", 40, 2, true, 1, first.set(), first.copy()), 40);
  EXPECT_EQ(first.ids, (std::vector<std::int32_t>{40, 42}));
  // Unpaired, the number in the name has no influence and the identifiers run on by one.
  Log single(2);
  EXPECT_EQ(core::assignEffectIds("2 DynamicEQ", 40, 2, false, 0, single.set(), single.copy()), 42);
  EXPECT_EQ(single.ids, (std::vector<std::int32_t>{40, 41}));

  // Any other effect copies each identifier before it sets it.
  Log reverb(2);
  EXPECT_EQ(core::assignEffectIds("Reverb 1", 40, 2, true, 1, reverb.set(), reverb.copy()), 42);
  EXPECT_EQ(reverb.events, (std::vector<std::string>{"copy 0 40", "set 0 40", "copy 1 41", "set 1 41"}));
}

TEST(PatchIds, EffectGroupsCutTheSourcesInEqualRuns) {
  std::vector<std::pair<std::int32_t, std::int32_t>> copied;  // (effect index, identifier)
  Log log(6);
  auto copy = [&](std::size_t, std::int32_t effect, std::int32_t id) { copied.emplace_back(effect, id); };
  // Six sources in three groups make runs of two, so source k belongs to effect 4 + k / 2: source
  // 3 goes to effect 5 with identifier 23.
  EXPECT_EQ(core::assignEffectGroupIds(20, 6, 4, 3, log.set(), copy), 26);
  EXPECT_EQ(copied, (std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 20}, {4, 21}, {5, 22}, {5, 23}, {6, 24}, {6, 25}}));
  EXPECT_EQ(log.ids, (std::vector<std::int32_t>{20, 21, 22, 23, 24, 25}));

  Log none(0);
  // Zero groups are accepted when there are no sources to divide.
  EXPECT_EQ(core::assignEffectGroupIds(20, 0, 4, 0, none.set(), copy), 20);
  // Seven groups for six sources would leave runs of length zero.
  for (std::int32_t groups : {0, -1, 7}) {
    Log refused(6);
    copied.clear();
    EXPECT_THROW(core::assignEffectGroupIds(20, 6, 4, groups, refused.set(), copy), std::invalid_argument) << groups;
    // The refusal comes before the first source is touched, so nothing is left half numbered.
    EXPECT_TRUE(copied.empty());
    EXPECT_EQ(refused.ids, std::vector<std::int32_t>(6, -1));
  }
}

// The template argument of assignSystemModuleIds names the one exception type that is swallowed;
// Broken is unrelated to it and must pass through.
struct Missing {};
struct Broken {};

TEST(PatchIds, SystemModuleSkipsACopyToAMissingMixerItem) {
  Log log(3);
  std::vector<std::int32_t> copied;
  auto copy = [&](std::size_t k, std::int32_t id) {
    // Throws before recording, so 51 is set on its source but missing from the copies, and the
    // next source still gets 52.
    if (k == 1) throw Missing{};
    copied.push_back(id);
  };
  EXPECT_EQ(core::assignSystemModuleIds<Missing>(50, 3, log.set(), copy), 53);
  EXPECT_EQ(log.ids, (std::vector<std::int32_t>{50, 51, 52}));
  EXPECT_EQ(copied, (std::vector<std::int32_t>{50, 52}));

  Log other(2);
  EXPECT_THROW(core::assignSystemModuleIds<Missing>(50, 2, other.set(), [](std::size_t, std::int32_t) { throw Broken{}; }),
               Broken);
}

TEST(PatchIds, ProcessorsStartByModel) {
  // Each processor uses 10 identifiers.
  std::vector<std::int32_t> starts;
  // Returns the next free identifier, from which the following processor's start is worked out.
  auto number = [&](std::size_t, std::int32_t first) {
    starts.push_back(first);
    return first + 10;
  };
  EXPECT_EQ(core::assignProcessorIds(0, 8, false, number), 88);
  // Four identifiers are left out before the first processor and four more before the seventh: 54
  // + 10 = 64 becomes 68.
  EXPECT_EQ(starts, (std::vector<std::int32_t>{4, 14, 24, 34, 44, 54, 68, 78}));

  starts.clear();
  EXPECT_EQ(core::assignProcessorIds(0, 4, true, number), 778);
  // Here the start depends on the index alone, 256 * 3 = 768, however few identifiers the
  // processor before it used.
  EXPECT_EQ(starts, (std::vector<std::int32_t>{0, 256, 512, 768}));

  // Without processors the leading gap of four is not added either.
  EXPECT_EQ(core::assignProcessorIds(9, 0, false, number), 9);
}

}  // namespace
