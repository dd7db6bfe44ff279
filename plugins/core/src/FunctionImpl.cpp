/*
 * Gives the parameters of core functions their words and ties parameters and meters to mixer
 * attributes. Linking can happen together with the word pass or later on its own, as the
 * equalisers do when an algorithm changes; the later form leaves the words alone. The collection
 * looks up each function's mapping by the function's name.
 */
#include "FunctionImpl.h"

#include "MixerLinks.h"

namespace core {

FunctionImpl::FunctionImpl(const std::string& name, CoreContext& context) : TreeItemImpl(name) {
  shareContext(*this, context);
}

std::int32_t FunctionImpl::allocateParameterWords(std::int32_t word) { return parameterItems().assignOffsets(word); }

std::int32_t FunctionImpl::allocateAndLinkParameterWords(std::int32_t word, mixer::Functions* functions,
                                                         std::int32_t task, const ParameterMapping* table,
                                                         std::int32_t channelIndex) {
  // Meters are registered with the task and pairing number but take no words; the returned word
  // comes from the parameters alone.
  meterItems().registerAndLinkMeters(functions, task, table, channelIndex);
  return parameterItems().allocateAndLinkParameterWords(word, functions, table);
}

void FunctionImpl::updateCoreValues() { parameterItems().updateCoreValues(); }

void FunctionImpl::linkToMixer(mixer::Functions* functions, const ParameterMapping* table) {
  // Nothing to link with: existing sources stay in place.
  if (table == nullptr || functions == nullptr) return;
  const std::string owner = "the mixer functions of core function '" + getName() + "'";
  ParametersImpl& parameters = parameterItems();
  for (std::size_t i = 0; i < parameters.count(); ++i) {
    ParameterImpl& parameter = parameters.item(i);
    if (const MixerLink* link = entryOf(table, parameter.getName())) {
      // A mapping entry may name another attribute of the mixer side; an empty one means
      // "AudioValue". Meters below always use "AudioValue".
      const std::string attribute = link->attribute.empty() ? "AudioValue" : link->attribute;
      parameter.setSource(linkedAttribute(*functions, parameter.getName(), *link, attribute, owner));
    }
  }
  MeterParametersImpl& meters = meterItems();
  for (std::size_t i = 0; i < meters.count(); ++i) {
    MeterParameterImpl& meter = meters.item(i);
    if (const MixerLink* link = entryOf(table, meter.getName()))
      meter.setValueAttribute(linkedAttribute(*functions, meter.getName(), *link, "AudioValue", owner));
  }
}

std::int32_t FunctionsImpl::allocateParameterWords(std::int32_t word) {
  for (std::size_t i = 0; i < count(); ++i) word = item(i).allocateParameterWords(word);
  return word;
}

std::int32_t FunctionsImpl::allocateAndLinkParameterWords(std::int32_t word, mixer::Functions* functions,
                                                          std::int32_t task, std::int32_t channelIndex) {
  const CoreToMixerMapping& mapping = context().mixerMapping;
  for (std::size_t i = 0; i < count(); ++i) {
    FunctionImpl& function = item(i);
    // Each function starts where the one before ended: if the first is given 10 and returns 12,
    // the second starts at 12.
    word = function.allocateAndLinkParameterWords(word, functions, task, mapping.parameterMapping(function.getName()),
                                                  channelIndex);
  }
  return word;
}

void FunctionsImpl::updateCoreValues() {
  for (std::size_t i = 0; i < count(); ++i) item(i).updateCoreValues();
}

void FunctionsImpl::linkToMixer(mixer::Functions* functions) {
  const CoreToMixerMapping& mapping = context().mixerMapping;
  // The table may be null for a function, which then is left as it is.
  for (std::size_t i = 0; i < count(); ++i) item(i).linkToMixer(functions, mapping.parameterMapping(item(i).getName()));
}

}  // namespace core
