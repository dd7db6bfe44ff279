#pragma once

// A fader's way into the core's words, for the tests that follow a fader move
// to a core driver's image: the core channel that carries a mixer channel's
// fader, and where the driver's layout places a core parameter. The test
// links the Core and core-driver doors; this header adds no library.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Core.h"
#include "coredriver/Words.h"

namespace zelktest {

// The first core channel of board 0 that carries a mixer channel with a
// "Fader" function; with a name, the one carrying that mixer channel. Null
// when there is none.
inline core::Channel* coreFaderChannel(core::Core& core, const std::string& mixerChannel = {}) {
  auto& processors = core.boards().getAt(0).processors();
  for (std::size_t p = 0; p < processors.getCount(); ++p) {
    auto& channels = processors.getAt(p).channels();
    for (std::size_t c = 0; c < channels.getCount(); ++c) {
      core::Channel& candidate = channels.getAt(c);
      if (candidate.assignedMixerChannel() != nullptr && candidate.functions().lookup("Fader") != nullptr &&
          (mixerChannel.empty() || candidate.assignedMixerChannel()->getName() == mixerChannel)) {
        return &candidate;
      }
    }
  }
  return nullptr;
}

// The driver's table over the core's layout of its words.
struct CoreWordLayout {
  CoreWordLayout(core::Core& core, coredriver::CoreParameterTable::Ranges ranges) : table(core.wordLayout(), ranges) {}
  CoreWordLayout(const CoreWordLayout&) = delete;
  CoreWordLayout& operator=(const CoreWordLayout&) = delete;

  // Where the layout put the parameter item; null when it did not.
  const coredriver::Parameter* placed(const zelk::GenericItem& item) const {
    for (const auto& parameter : table.parameters()) {
      if (&parameter.item() == &item) {
        return &parameter;
      }
    }
    return nullptr;
  }

  coredriver::CoreParameterTable table;
};

// A core channel's fader level, the mixer's fader value that drives it and
// where a layout places the level's word.
struct PlacedFader {
  core::Channel* channel = nullptr;               // null when no core channel carries the fader
  core::Parameter* level = nullptr;               // the channel's "Fader" "Level"
  zelk::Attribute* mixerLevel = nullptr;          // the mixer channel's "Fader" "Level" "AudioValue"
  const coredriver::Parameter* placed = nullptr;  // null when the layout does not place the level
};

// The fader of the core channel coreFaderChannel finds (with a name, the one
// carrying that mixer channel) and where the layout places its level.
inline PlacedFader placedFader(core::Core& core, const CoreWordLayout& layout, const std::string& mixerChannel = {}) {
  PlacedFader found;
  found.channel = coreFaderChannel(core, mixerChannel);
  if (found.channel == nullptr) return found;
  found.level = &found.channel->functions().find("Fader").parameters().find("Level");
  if (mixer::Function* fader = found.channel->assignedMixerChannel()->functions().lookup("Fader")) {
    if (mixer::Parameter* level = fader->parameters().lookup("Level")) {
      found.mixerLevel = level->getAttributes().lookup("AudioValue");
    }
  }
  found.placed = layout.placed(*found.level);
  return found;
}

// The bits of a word that a placed parameter holds.
inline std::uint32_t fieldOf(std::uint32_t word, const coredriver::Parameter& placed) {
  return (word & placed.mask()) >> placed.shift();
}

// The bits of a word image that a placed parameter holds; ~0 when its word
// lies beyond the image.
inline std::uint32_t fieldOf(const std::vector<std::uint32_t>& image, const coredriver::Parameter& placed) {
  const auto word = static_cast<std::size_t>(placed.word());
  return word < image.size() ? fieldOf(image[word], placed) : ~0U;
}

// The part of a core value that a placed parameter's field keeps.
inline std::uint32_t fieldValue(std::uint32_t coreValue, const coredriver::Parameter& placed) {
  return coreValue & (placed.mask() >> placed.shift());
}

// Where a USB core holds a placed parameter's word: the DSP (from 1) whose
// image has it and its index there; DSP 0 when the layout's recorded ranges
// hold it nowhere (a table built with Ranges::record).
struct DspWord {
  int dsp = 0;
  std::size_t index = 0;
};

inline DspWord dspWordOf(const CoreWordLayout& layout, const coredriver::Parameter& placed) {
  DspWord where;
  for (const auto& range : layout.table.dspRanges()) {
    const std::int32_t first = range.firstParameterByte / 4;
    if (placed.word() >= first && placed.word() < first + range.parameterBytes / 4) {
      where.dsp = range.dsp + 1;
      where.index = static_cast<std::size_t>(placed.word() - first);
    }
  }
  return where;
}

}  // namespace zelktest
