#pragma once

// Effect engines of an effects rack. Each engine pairs with the mixer effect
// at the position of its effect number (engines count from 0 per core in
// creation order), makes its fixed and twelve algorithm parameters in the
// word pass, follows the mixer effect's "Algorithm" (the slots take the
// algorithm's table and the parameters of its mixer function) and carries
// the tap tempo. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "CoreCollection.h"
#include "ParameterImpl.h"
#include "core/Core.h"
#include "core/EffectSlots.h"
#include "core/TapTempo.h"
#include "events/Events.h"
#include "mixer/Mixer.h"
#include "tables/Tables.h"

namespace core {

// A slot's value: converted through the table its own "Table" names; a new
// name selects another table (an empty one none).
class EffectParameter final : public ParameterImpl {
 public:
  EffectParameter(const std::string& name, CoreContext& context);
  ~EffectParameter() override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  zelk::Attribute* tableName_ = nullptr;
};

// A DSP address or identifier: every change goes to "CoreValue" unchanged.
class EffectIdParameter final : public ParameterImpl {
 public:
  EffectIdParameter(const std::string& name, CoreContext& context);
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
};

class EffectEngineImpl : public TreeItemImpl<EffectEngine, EffectEngineReference, 1, ParametersImpl>,
                         public zelk::AttributeEventSink {
 public:
  EffectEngineImpl(const std::string& name, CoreContext& context);
  ~EffectEngineImpl() override;

  const Parameters& parameters() const override { return child<0>(); }
  Parameters& parameters() override { return child<0>(); }
  ParametersImpl& parameterItems() { return child<0>(); }

  std::int32_t effectNumber() const { return effectNumber_; }
  // Builds the engine's parameters from the word, ties them to the mixer
  // effect at the engine's position and selects its algorithm. Returns the
  // next free word. zelk::InvalidIndexException when the mixer has no effect
  // at that position; zelk::NotFoundException for a missing mixer item or table.
  std::int32_t allocateParameterWords(std::int32_t word, mixer::Effects& effects, events::TimerEvents& timerEvents,
                                      tables::Tables& tables);
  // Every bound parameter recomputes its core value; slots the algorithm
  // leaves empty follow nothing and are passed over.
  void updateCoreValues();

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  class Slot;
  void selectAlgorithm(const zelk::Attribute& algorithm);
  ParameterImpl& own(const std::string& name);

  CoreContext& context_;
  std::int32_t effectNumber_;
  mixer::Effect* mixerEffect_ = nullptr;
  tables::Tables* tables_ = nullptr;
  zelk::Attribute* algorithm_ = nullptr;
  std::array<std::unique_ptr<Slot>, effectSlotCount> slots_;
  std::unique_ptr<EngineTap> tap_;
};

class EffectEnginesImpl final
    : public CoreCollectionImpl<EffectEngines, EffectEngine, EffectEngineImpl, "EffectEngines"> {
 public:
  std::int32_t allocateParameterWords(std::int32_t word, mixer::Effects& effects, events::TimerEvents& timerEvents,
                                      tables::Tables& tables);
  void updateCoreValues();
};

}  // namespace core
