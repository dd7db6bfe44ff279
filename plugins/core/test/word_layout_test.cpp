// The numbering rules of the layout: tasks per processor and board, meter
// slots of I/O interfaces, the first identifiers and the partners of channels.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/PatchIds.h"
#include "core/WordLayout.h"

namespace {

TEST(WordLayout, TheSeventhProcessorOfABoardTakesTheNextTask) {
  // Two boards of twelve processors with two tasks each.
  std::vector<std::pair<std::size_t, std::int32_t>> seen;  // (board * 100 + processor, task)
  const std::int32_t end = core::allocateBoardWords(
      3, 2, [](std::size_t) { return 2; },
      [&](std::size_t b, std::int32_t word, std::int32_t taskBase) {
        return core::allocateProcessorWords(word, 12, taskBase, [&](std::size_t i, std::int32_t w, std::int32_t task) {
          seen.emplace_back(b * 100 + i, task);
          return w + 2;
        });
      });
  EXPECT_EQ(end, 3 + 2 * 12 * 2);
  ASSERT_EQ(seen.size(), 24u);
  for (const auto& [where, task] : seen) {
    const std::size_t board = where / 100, processor = where % 100;
    EXPECT_EQ(task, static_cast<std::int32_t>(2 * board + (processor < 6 ? 0 : 1))) << where;
  }
}

TEST(WordLayout, TaskBasesFollowEachBoardsTaskCount) {
  std::vector<std::int32_t> bases;
  const std::vector<std::int32_t> taskCounts{2, 1, 1, 2};
  core::allocateBoardWords(
      0, taskCounts.size(), [&](std::size_t b) { return taskCounts[b]; },
      [&](std::size_t, std::int32_t word, std::int32_t base) {
        bases.push_back(base);
        return word;
      });
  EXPECT_EQ(bases, (std::vector<std::int32_t>{0, 2, 3, 4}));
  // A board of seven processors still raises the task once, for the last one.
  EXPECT_EQ(core::processorTask(4, 5), 4);
  EXPECT_EQ(core::processorTask(4, 6), 5);
  EXPECT_EQ(core::processorTask(4, 30), 5);
}

TEST(WordLayout, IoInterfaceMetersTakeOddElementsOfTheirTask) {
  EXPECT_EQ(core::ioInterfaceMeterSlot(3, 0), (core::MeterSlot{3, 1}));
  EXPECT_EQ(core::ioInterfaceMeterSlot(3, 1), (core::MeterSlot{3, 3}));
  EXPECT_EQ(core::ioInterfaceMeterSlot(0, 7), (core::MeterSlot{0, 15}));
}

TEST(WordLayout, FirstIdentifiersOfModelsAndProcessors) {
  // A network model's first processor numbers from 132; processor 6 starts
  // 4 above where processor 5 ended.
  const std::int32_t network = core::firstCoreId(false);
  EXPECT_EQ(core::processorFirstId(0, network, false), 132);
  EXPECT_EQ(core::processorFirstId(5, 170, false), 170);
  EXPECT_EQ(core::processorFirstId(6, 170, false), 174);
  // A USB model's processor 2 numbers from 512, whatever came before.
  const std::int32_t usb = core::firstCoreId(true);
  EXPECT_EQ(usb, 0);
  EXPECT_EQ(core::processorFirstId(2, 77, true), 512);

  std::vector<std::int32_t> starts;
  core::assignProcessorIds(network, 8, false, [&](std::size_t, std::int32_t first) {
    starts.push_back(first);
    return first + 10;
  });
  EXPECT_EQ(starts, (std::vector<std::int32_t>{132, 142, 152, 162, 172, 182, 196, 206}));
}

TEST(WordLayout, PartnersPairNeighboursAndAnOddLastChannelHasNone) {
  struct Case {
    std::size_t index, count;
    std::optional<std::size_t> partner;
  };
  const std::vector<Case> cases = {{0, 4, 1}, {1, 4, 0}, {2, 4, 3}, {3, 4, 2},
                                   {4, 5, std::nullopt}, {0, 1, std::nullopt}, {3, 5, 2}};
  for (const Case& c : cases) EXPECT_EQ(core::partnerIndex(c.index, c.count), c.partner) << c.index << "/" << c.count;
}

}  // namespace
