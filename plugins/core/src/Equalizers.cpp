/*
 * Binds core equaliser functions to the mixer effect of the same name. A dynamic equaliser is
 * linked once at construction, while a graphic one subscribes to the effect's algorithm and links
 * anew at each change. Both reach the core side only through EqualizerFunction.
 */
#include "core/Equalizers.h"

#include "platform/text.h"

namespace core {

void writeEffectIds(mixer::Effect& effect, tables::Tables& tables) {
  const tables::Table& types = *tables.getTable("Effect Types");
  mixer::Functions& functions = effect.functions();
  for (std::int32_t i = 0; i <= types.getMaxIndex(); ++i) {
    const auto index = static_cast<std::uint32_t>(i);
    // lookup() returns null for a type this effect does not have, and such a type is skipped.
    if (mixer::Function* function = functions.lookup(types.getStringValueAt(index)))
      function->parameters().find("Effect ID").getAttributes().find("AudioValue").setValue(types.getValueAsLong(index));
  }
}

zelk::Attribute& effectInput(mixer::Effect& effect, const std::string& parameter) {
  return effect.functions().find("Effect Inputs").parameters().find(parameter).getAttributes().find("AudioValue");
}

DynamicEqualizer::DynamicEqualizer(EqualizerFunction& function, mixer::Effects& effects,
                                   const std::string& effectName)
    : function_(function), effect_(effects.find(effectName)) {
  // Only a function with exactly this name takes the effect's input; others are just linked.
  if (function_.functionName() == "DynamicEQ") function_.setEqInputSource(effectInput(effect_, "Input"));
  // Parameters and meters not named in a table keep their links, so the two calls add up.
  function_.linkToMixer(effect_.functions(), "DynamicEQ");
  function_.linkToMixer(effect_.functions(), "DynamicEQMeter");
}

GraphicEqualizer::GraphicEqualizer(EqualizerFunction& function, mixer::Effects& effects,
                                   const std::string& effectName, tables::Tables& tables)
    : function_(function), effect_(effects.find(effectName)) {
  zelk::Attribute& algorithm = effect_.getAttributes().find("Algorithm");
  writeEffectIds(effect_, tables);
  function_.setEqInputSource(effectInput(effect_, "Input"));
  algorithm.addEventSink(this);
  // Kept for telling the event's origin and for unsubscribing in the destructor.
  algorithm_ = &algorithm;
  try {
    relink(algorithm);
  } catch (...) {
    // No destructor runs for a half-built object: leave no subscription.
    algorithm.removeEventSink(this);
    throw;
  }
}

GraphicEqualizer::~GraphicEqualizer() {
  if (algorithm_ != nullptr) algorithm_->removeEventSink(this);
}

void GraphicEqualizer::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == algorithm_) relink(attribute);
}

void GraphicEqualizer::relink(const zelk::Attribute& algorithm) {
  // The algorithm's name serves directly as the name of the mapping table.
  function_.linkToMixer(effect_.functions(), plat::narrowLow8(algorithm.getValueAsString()));
}

}  // namespace core
