#pragma once

// A fader's way into the core's words, for the tests that follow a fader move
// to a core driver's image: the core channel that carries a mixer channel's
// fader, and where the driver's layout places a core parameter. The test
// links the Core and core-driver doors; this header adds no library.

#include <memory>
#include <string>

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
      if (&parameter->item() == &item) {
        return parameter.get();
      }
    }
    return nullptr;
  }

  coredriver::CoreParameterTable table;
};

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
