/*
 * Fills the engine's slots for one algorithm from the table of that name and the mixer function of
 * that name. Entry i of the table belongs to slot i and to the function's parameter at position i,
 * so the orders of both must agree.
 */
#include "core/EffectSlots.h"

namespace core {

namespace {
zelk::Attribute& audioValue(mixer::Parameter& parameter) { return parameter.getAttributes().find("AudioValue"); }
}  // namespace

AlgorithmChoice chooseAlgorithm(std::span<EffectSlot* const, effectSlotCount> slots, const std::string& algorithm,
                                mixer::Effect& effect, tables::Tables& tables) {
  AlgorithmChoice choice;
  // No algorithm: the slots stay as they are, and the caller gets neither id nor tempo.
  if (algorithm.empty()) return choice;
  tables::Table& slotTable = *tables.getTable(algorithm);
  mixer::Function& function = effect.functions().find(algorithm);
  mixer::Parameters& parameters = function.parameters();
  const std::int32_t last = slotTable.getMaxIndex();
  // Thrown before any slot is touched. A last index of 2 means three used slots, 0 to 2.
  if (last >= static_cast<std::int32_t>(effectSlotCount)) throw AlgorithmTableTooLong(algorithm);
  const std::size_t used = last < 0 ? 0 : static_cast<std::size_t>(last) + 1;

  for (std::size_t i = 0; i < used; ++i) {
    const auto entry = static_cast<std::uint32_t>(i);
    EffectSlot& slot = *slots[i];
    slot.setAddress(slotTable.getValueAsLong(entry));
    const std::string& conversion = slotTable.getStringValueAt(entry);
    slot.selectTable(conversion);
    mixer::Parameter& parameter = parameters.getAt(i);
    slot.follow(audioValue(parameter));
    if (parameter.getName() == "Tempo") {
      // Should two parameters bear this name, the later one counts.
      choice.tempo = &audioValue(parameter);
      choice.tempoTable = tables.getTable(conversion);
    }
  }
  for (std::size_t i = used; i < effectSlotCount; ++i) {
    EffectSlot& slot = *slots[i];
    // Released before address and table are cleared, so the slot no longer follows a parameter of
    // the former algorithm.
    slot.release();
    slot.setAddress(0);
    slot.selectTable(std::string());
  }
  choice.effectId = audioValue(parameters.find("Effect ID")).getValueAsLong();
  return choice;
}

}  // namespace core
