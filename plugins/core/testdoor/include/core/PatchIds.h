#pragma once

// Numbering of patch sources: the core identifiers the DSP core addresses its
// signal points by. Each operation takes the first free identifier and returns
// the next free one, visiting a collection's sources in index order. The
// callers hand in what to do per source: `set(k, id)` gives source k its
// identifier, `copy(k, id)` copies it into the mixer tree. Main thread.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace core {

// Identifiers a + k, one per source. Returns a + count.
template <typename Set>
std::int32_t assignConsecutiveIds(std::int32_t a, std::size_t count, Set set) {
  for (std::size_t k = 0; k < count; ++k)
    set(k, a++);
  return a;
}

// A channel's sources, or an effect's sources numbered like a channel's.
// Unpaired: a + k. Paired: a + side bit + 2k, so the two sides of a pair
// interleave from one a; the even side returns a for its partner to start
// from, the odd side the identifier after its last. Each source is set, then
// copied. An empty collection gives a + 1 (a for the even side of a pair).
template <typename Set, typename Copy>
std::int32_t assignChannelIds(std::int32_t a, std::size_t count, bool paired, std::int32_t side, Set set, Copy copy) {
  const std::int32_t sideBit = side & 1;
  std::int32_t id = a;
  for (std::size_t k = 0; k < count; ++k) {
    id = paired ? a + sideBit + 2 * static_cast<std::int32_t>(k) : a + static_cast<std::int32_t>(k);
    set(k, id);
    copy(k, id);
  }
  if (paired && sideBit == 0) return a;
  return count == 0 ? a + 1 : id + 1;
}

// A collect bus's sources: consecutive, but the collection always uses at
// least one identifier.
template <typename Set>
std::int32_t assignCollectIds(std::int32_t a, std::size_t count, Set set) {
  return count == 0 ? a + 1 : assignConsecutiveIds(a, count, set);
}

// The side bit of a dynamic equaliser effect: its name's leading number minus
// one (digits read up to the first non-digit, after blanks and a sign), or the
// given side when the name has no number or the number is 0.
std::int32_t dynamicEqSideBit(std::string_view effectName, std::int32_t side);

// Sources of a mixer effect found in the mixer tree. A dynamic equaliser
// (a name holding "DynamicEQ") numbers like a paired channel with its side
// bit; any other effect copies each identifier, then sets it.
template <typename Set, typename Copy>
std::int32_t assignEffectIds(std::string_view effectName, std::int32_t a, std::size_t count, bool paired,
                             std::int32_t side, Set set, Copy copy) {
  if (effectName.find("DynamicEQ") != std::string_view::npos)
    return assignChannelIds(a, count, paired, dynamicEqSideBit(effectName, side), set, copy);
  for (std::size_t k = 0; k < count; ++k) {
    copy(k, a);
    set(k, a++);
  }
  return a;
}

// Sources cut in `groups` equal runs in order, run j belonging to the mixer
// effect at index firstEffect + j. `copy(k, effectIndex, id)` copies source
// k's identifier into that effect, then the source is set. A group count of
// 0 or above the number of sources throws std::invalid_argument (with
// sources left over after the last full run they go to the effects after it).
template <typename Set, typename Copy>
std::int32_t assignEffectGroupIds(std::int32_t a, std::size_t count, std::int32_t firstEffect, std::int32_t groups,
                                  Set set, Copy copy) {
  if (count == 0) return a;
  if (groups <= 0 || static_cast<std::size_t>(groups) > count)
    throw std::invalid_argument("effect group count must be 1 to the number of patch sources");
  const std::size_t perEffect = count / static_cast<std::size_t>(groups);
  for (std::size_t k = 0; k < count; ++k) {
    copy(k, firstEffect + static_cast<std::int32_t>(k / perEffect), a);
    set(k, a++);
  }
  return a;
}

// A system module's sources: consecutive; a copy that fails with `NotFound`
// (a mixer item the mapping names is missing) is skipped, the source still
// gets its identifier. Other errors pass.
template <typename NotFound, typename Set, typename Copy>
std::int32_t assignSystemModuleIds(std::int32_t a, std::size_t count, Set set, Copy copy) {
  for (std::size_t k = 0; k < count; ++k) {
    try {
      copy(k, a);
    } catch (const NotFound&) {
    }
    set(k, a++);
  }
  return a;
}

// Where processor i's identifiers start: i * 256 on USB models, whatever the
// others used; on network models where the previous processor stopped, plus 4
// at every sixth processor (0, 6, 12 ...).
constexpr std::int32_t processorFirstId(std::int32_t index, std::int32_t running, bool usbModel) {
  if (usbModel) return index * 256;
  return index % 6 == 0 ? running + 4 : running;
}

// The processors in index order; `numberProcessor(i, first)` numbers
// processor i's sources from `first` and returns the next free identifier.
// Returns the last processor's result (a for no processor).
template <typename NumberProcessor>
std::int32_t assignProcessorIds(std::int32_t a, std::size_t count, bool usbModel, NumberProcessor numberProcessor) {
  for (std::size_t i = 0; i < count; ++i)
    a = numberProcessor(i, processorFirstId(static_cast<std::int32_t>(i), a, usbModel));
  return a;
}

}  // namespace core
