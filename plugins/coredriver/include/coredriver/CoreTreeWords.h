#pragma once

// The walk's view of a core tree: the parameter collections of every board
// and processor, gathered into CoreWords in the order that defines the words.

#include <cstddef>
#include <cstdint>

#include "coredriver/Words.h"

namespace core {
class Core;
}

namespace coredriver {

// The drivers' form, on the core plug-in's tree.
CoreWords coreWordsOf(core::Core& core);

namespace detail {

template <class Parameters>
ParameterGroup groupOf(Parameters& parameters, std::int32_t meters = 0) {
  ParameterGroup group;
  group.meters = meters;
  group.parameters.reserve(parameters.getCount());
  for (std::size_t i = 0; i < parameters.getCount(); ++i) group.parameters.push_back(&parameters.getAt(i));
  return group;
}

template <class Function>
ParameterGroup functionGroup(Function& function) {
  return groupOf(function.parameters(), static_cast<std::int32_t>(function.meterParameters().getCount()));
}

}  // namespace detail

// Any tree of the core tree's shape (boards, processors, their I/O
// interfaces, effects, system modules, channels, functions and buses).
template <class Core>
CoreWords collectCoreWords(Core& core) {
  using detail::functionGroup;
  using detail::groupOf;
  CoreWords words;
  auto& boards = core.boards();
  for (std::size_t b = 0; b < boards.getCount(); ++b) {
    BoardWords board;
    auto& processors = boards.getAt(b).processors();
    for (std::size_t p = 0; p < processors.getCount(); ++p) {
      auto& processor = processors.getAt(p);
      ProcessorWords out;
      auto& io = processor.ioInterfaces();
      for (std::size_t i = 0; i < io.getCount(); ++i) out.ioInterfaces.push_back(functionGroup(io.getAt(i)));
      auto& effects = processor.effects();
      for (std::size_t i = 0; i < effects.getCount(); ++i) {
        auto& effect = effects.getAt(i);
        EffectWords effectWords;
        auto& functions = effect.functions();
        for (std::size_t f = 0; f < functions.getCount(); ++f) {
          effectWords.functions.push_back(functionGroup(functions.getAt(f)));
        }
        auto& engines = effect.effectEngines();
        for (std::size_t e = 0; e < engines.getCount(); ++e) {
          effectWords.engines.push_back(groupOf(engines.getAt(e).parameters()));
        }
        out.effects.push_back(std::move(effectWords));
      }
      auto& modules = processor.systemModules();
      for (std::size_t i = 0; i < modules.getCount(); ++i) out.systemModules.push_back(groupOf(modules.getAt(i).parameters()));
      auto& channels = processor.channels();
      for (std::size_t i = 0; i < channels.getCount(); ++i) {
        ChannelWords channel;
        auto& functions = channels.getAt(i).functions();
        for (std::size_t f = 0; f < functions.getCount(); ++f) channel.functions.push_back(functionGroup(functions.getAt(f)));
        out.channels.push_back(std::move(channel));
      }
      auto& functions = processor.functions();
      for (std::size_t i = 0; i < functions.getCount(); ++i) out.functions.push_back(functionGroup(functions.getAt(i)));
      // A bus's input-field parameters come first, then its own.
      auto& buses = processor.buses();
      for (std::size_t i = 0; i < buses.getCount(); ++i) {
        auto& bus = buses.getAt(i);
        out.buses.push_back(BusWords{groupOf(bus.inputFieldParameters()), groupOf(bus.parameters())});
      }
      board.processors.push_back(std::move(out));
    }
    words.boards.push_back(std::move(board));
  }
  return words;
}

}  // namespace coredriver
