#pragma once

// The numbering rules of the core's one-time layout: which DSP task a
// processor's meters belong to, which meter slots an I/O interface takes,
// where the patch-source identifiers of the whole core start, and which
// channel is a channel's partner. The item classes walk the tree; these
// rules say what each step gets. Pure; any thread may call them.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace core {

// The first patch-source identifier of the core: 0 on USB models, 128 on the
// network ones (processor starts add to it, see processorFirstId).
constexpr std::int32_t firstCoreId(bool usbModel) { return usbModel ? 0 : 128; }

// The task of the processor at `index` on a board whose tasks start at
// `taskBase`: the first six processors share the first task, all later ones
// the next, however many there are.
constexpr std::int32_t processorTask(std::int32_t taskBase, std::size_t index) {
  return index < 6 ? taskBase : taskBase + 1;
}

// Boards in index order: `taskCountOf(b)` gives board b's "TaskCount";
// `allocateBoard(b, word, taskBase)` lays board b out from the word and
// returns the next free word. Board b's tasks start after all tasks of the
// boards before it. Returns the next free word.
template <typename TaskCountOf, typename AllocateBoard>
std::int32_t allocateBoardWords(std::int32_t word, std::size_t boardCount, TaskCountOf taskCountOf,
                                AllocateBoard allocateBoard) {
  std::int32_t taskBase = 0;
  for (std::size_t b = 0; b < boardCount; ++b) {
    word = allocateBoard(b, word, taskBase);
    taskBase += taskCountOf(b);
  }
  return word;
}

// Processors of a board: `allocateProcessor(i, word, task)` returns the next
// free word.
template <typename AllocateProcessor>
std::int32_t allocateProcessorWords(std::int32_t word, std::size_t processorCount, std::int32_t taskBase,
                                    AllocateProcessor allocateProcessor) {
  for (std::size_t i = 0; i < processorCount; ++i) word = allocateProcessor(i, word, processorTask(taskBase, i));
  return word;
}

// The meter slot of an I/O interface's i-th meter parameter: its task as the
// block, and every second element from 1.
struct MeterSlot {
  std::int32_t block = 0;
  std::int32_t element = 0;
  friend bool operator==(const MeterSlot&, const MeterSlot&) = default;
};
constexpr MeterSlot ioInterfaceMeterSlot(std::int32_t task, std::size_t i) {
  return MeterSlot{task, 2 * static_cast<std::int32_t>(i) + 1};
}

// The other channel of the pair of the channel at `index` in a collection of
// `count` channels: index + 1 for an even index, index - 1 for an odd one.
// The last channel of an odd count has no partner.
constexpr std::optional<std::size_t> partnerIndex(std::size_t index, std::size_t count) {
  const std::size_t partner = index % 2 == 0 ? index + 1 : index - 1;
  if (partner >= count) return std::nullopt;
  return partner;
}

}  // namespace core
