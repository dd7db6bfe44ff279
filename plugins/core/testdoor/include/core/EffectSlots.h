#pragma once

// The twelve algorithm slots of an effect engine and the choice of an
// algorithm. The algorithm's table gives, per slot, the DSP address of the
// slot's value and the conversion table it goes through; the mixer function
// of the algorithm's name gives, by position, the mixer parameter each slot
// follows. Main thread only: it runs inside the change of the mixer effect's
// "Algorithm".

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "mixer/Mixer.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"

namespace core {

inline constexpr std::size_t effectSlotCount = 12;

// One slot: its address parameter ("<i> Address") and its value parameter ("<i>").
class EffectSlot {
 public:
  // The address parameter's "AudioValue".
  virtual void setAddress(std::int32_t address) = 0;
  // The value parameter's "Table"; an empty name takes the table away.
  virtual void selectTable(const std::string& name) = 0;
  // The value parameter follows the source, converts it at once and writes
  // the table's value at the index found back into the source.
  virtual void follow(zelk::Attribute& source) = 0;
  // The value parameter follows nothing any more.
  virtual void release() = 0;

 protected:
  ~EffectSlot() = default;
};

// An algorithm whose table has more slots than an engine.
class AlgorithmTableTooLong : public std::length_error {
 public:
  explicit AlgorithmTableTooLong(const std::string& algorithm)
      : std::length_error("Algorithm table '" + algorithm + "' has more than twelve entries") {}
};

// What the engine takes over from a chosen algorithm.
struct AlgorithmChoice {
  // The "AudioValue" of the algorithm's "Tempo" parameter and that slot's
  // conversion table; null for an algorithm without tempo.
  zelk::Attribute* tempo = nullptr;
  tables::Table* tempoTable = nullptr;
  // The "Effect ID" of the algorithm's mixer function; none for an empty name.
  std::optional<std::int32_t> effectId;
};

// Binds the slots to the algorithm of that name of the mixer effect: slot i
// takes entry i of the algorithm's table and the i-th parameter of the
// effect's function of that name; the slots past the table follow nothing,
// with address 0 and no table. An empty name leaves the slots as they are.
// A table longer than the slots is refused (AlgorithmTableTooLong) before
// any slot changes; an unknown table, function or parameter raises
// zelk::NotFoundException (slots bound before it stay bound).
AlgorithmChoice chooseAlgorithm(std::span<EffectSlot* const, effectSlotCount> slots, const std::string& algorithm,
                                mixer::Effect& effect, tables::Tables& tables);

}  // namespace core
