#pragma once

// The rules of the core's one-time layout: how a parameter collection packs
// into bit fields of 32-bit words (the one rule the core and the links
// share), which DSP task a processor's meters belong to, which meter slots
// an I/O interface takes, where the patch-source identifiers of the whole
// core start, and which channel is a channel's partner. The item classes
// walk the tree; these rules say what each step gets. Pure; any thread may
// call them. Last, the record of one layout (WordLayout): the core makes it
// as it lays its words out, and the links read it rather than lay the words
// out again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zelk {
class Attribute;
class GenericItem;
}

namespace core {

// One field of a parameter word. The field never crosses a word.
struct BitField {
  std::int32_t word = 0;
  std::int32_t shift = 0;  // position of the field's lowest bit, 0 to 31
  std::int32_t width = 0;  // 1 to 32
  std::uint32_t mask = 0;  // the field's bits within the word

  friend bool operator==(const BitField&, const BitField&) = default;
};

// The field's bits within its word: width 32 gives all bits, width 10 at
// shift 20 gives 0x3FF00000. A width of 0 or above 32 gives 0.
constexpr std::uint32_t fieldMask(std::int32_t shift, std::int32_t width) {
  if (width <= 0 || width > 32 || shift < 0 || shift > 31) return 0;
  return (0xFFFFFFFFu >> (32 - width)) << shift;
}

constexpr BitField makeBitField(std::int32_t word, std::int32_t shift, std::int32_t width) {
  return BitField{word, shift, width, fieldMask(shift, width)};
}

// The ways a parameter collection is packed into words. In every form an
// empty collection takes no word, as the links count the words they send:
// the word indexes of the model and of the link must agree.
enum class PackingForm {
  Plain,         // widths are not checked
  Mapping,       // a width above 32 throws
  SystemModule,  // a width above 32 throws
  Link,          // a width below 1 is taken as 1, one above 32 as 32
};

// Raised by the mapping and system-module forms for a width above 32.
class FieldTooWide : public std::runtime_error {
 public:
  FieldTooWide() : std::runtime_error("core par more than 32 bit") {}
};

// Packs `count` fields from `firstWord` in index order: a field that does not
// fit in the bits left of the current word starts the next word. `widthOf(i)`
// gives field i's width (read as unsigned, except in the link form),
// `bind(i, field)` receives its place; fields bound before a failing one keep their binding. Returns the
// next free word: the word after the last one used, or `firstWord` for none.
template <typename WidthOf, typename Bind>
std::int32_t packWords(std::int32_t firstWord, std::size_t count, PackingForm form, WidthOf widthOf, Bind bind) {
  if (count == 0) return firstWord;
  std::int32_t word = firstWord;
  std::uint32_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto width = form == PackingForm::Link
                           ? static_cast<std::uint32_t>(std::clamp(static_cast<std::int32_t>(widthOf(i)), 1, 32))
                           : static_cast<std::uint32_t>(widthOf(i));
    if (form != PackingForm::Plain && width > 32) throw FieldTooWide();
    if (used + width > 32) {
      ++word;
      used = 0;
    }
    bind(i, makeBitField(word, static_cast<std::int32_t>(used), static_cast<std::int32_t>(width)));
    used += width;
  }
  return word + 1;
}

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

// The words of one core as it laid them out: every core parameter it placed,
// with its field, in the order it placed them; the number of words; and per
// processor of the first board its words and its meters (counts: a
// processor's meters are those of its I/O interfaces, effect functions,
// channel functions and functions, in that order).
struct PlacedParameter {
  zelk::GenericItem* parameter = nullptr;  // a core parameter of the tree (not owned)
  BitField field;
  // The parameter's "CoreValue" once the core made it (null before, or when
  // its binding failed first), so that a driver need not look it up.
  zelk::Attribute* coreValue = nullptr;
};
struct ProcessorSpan {
  std::int32_t firstWord = 0;
  std::int32_t wordCount = 0;
  std::int32_t firstMeter = 0;
  std::int32_t meterCount = 0;
  friend bool operator==(const ProcessorSpan&, const ProcessorSpan&) = default;
};
struct WordLayout {
  std::int32_t wordCount = 0;
  std::vector<PlacedParameter> parameters;
  std::vector<ProcessorSpan> firstBoard;
};

}  // namespace core
