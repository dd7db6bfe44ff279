/*
 * Builds one clipboard entry from the mixer's current state, as a flat sequence of values that
 * each name the place they came from. The public steps fill the same entry and return the object,
 * so they can be chained until take() moves the entry out, after which no step may run. Values
 * keep the order of the calls and writeEntry relies on it: the item's own values must precede
 * those of its source channels, so sources() belongs last.
 */
#include "EntryCopy.h"

#include <utility>
#include <vector>

#include "platform/text.h"
#include "zelk/AttributeImpl.h"
#include "zelk/PathPlaceholders.h"

namespace clipboard {
namespace {

bool copyable(const zelk::Attributes& attributes) {
  const zelk::Attribute* copy = attributes.lookup("Copy");
  return copy != nullptr && copy->getValueAsLong() != 0;
}

std::string text(const zelk::Attribute& attribute) { return plat::toUtf8(attribute.getValueAsString()); }

// A copy set holds a handful of names, tested against every attribute of a
// parameter: comparing each name, lengths first, beats walking the tree.
bool named(const ClipboardAttributeDefinitions::AttributeNames& names, const std::string& name) {
  for (const std::string& held : names)
    if (held == name) return true;
  return false;
}

}  // namespace

EntryCopy::EntryCopy(const std::string& name, const ClipboardServices& services, NameTexts& texts)
    : definitions_(services.definitions),
      texts_(texts),
      entry_(std::make_unique<ClipboardEntryImpl>(name, &services)) {}

void EntryCopy::attributes(const ValueNames& names, const ClipboardAttributeDefinitions::ParameterTable* function,
                           const std::string& parameterName, const mixer::Parameter& parameter) {
  const zelk::Attributes& attributes = parameter.getAttributes();
  const std::size_t count = attributes.getCount();
  if (count == 0) return;
  // Asked with the parameter's real name. For a contribution this differs from the parameter text
  // in names, which still holds the placeholder.
  const ClipboardAttributeDefinitions::AttributeNames& copied = definitions_.attributesFor(function, parameterName);
  for (std::size_t i = 0; i < count; ++i) {
    const zelk::Attribute& attribute = attributes.getAt(i);
    if (named(copied, attribute.getName()))
      entry_->valueList().append(names, attributeName(attribute.getName()), attribute);
  }
}

// Converts each name once per copy. The returned reference stays valid while the list grows, since
// growth moves the shared pointers and not the texts they own.
const zelk::Attribute& EntryCopy::attributeName(const std::string& name) {
  for (const auto& [held, text] : attributeNames_)
    if (held == name) return *text;
  return *attributeNames_.emplace_back(name, zelk::detail::valueForSharing(plat::fromUtf8(name))).second;
}

void EntryCopy::function(const mixer::Function& function) {
  if (!copyable(function.getAttributes())) return;
  // The empty parameter is a filler that withParameter replaces below, while the function's text
  // stays shared.
  const ValueNames functionNames(texts_.text(function.getName()), texts_.text({}));
  const ClipboardAttributeDefinitions::ParameterTable* definitions = definitions_.functionTable(function.getName());
  const mixer::Parameters& parameters = function.parameters();
  for (std::size_t i = 0; i < parameters.getCount(); ++i) {
    const mixer::Parameter& parameter = parameters.getAt(i);
    if (copyable(parameter.getAttributes()))
      attributes(functionNames.withParameter(texts_.text(parameter.getName())), definitions, parameter.getName(),
                 parameter);
  }
}

EntryCopy& EntryCopy::channel(const mixer::Channel& channel) {
  if (!copyable(channel.getAttributes())) return *this;
  const mixer::Functions& functions = channel.functions();
  for (std::size_t i = 0; i < functions.getCount(); ++i)
    function(functions.getAt(i));
  return *this;
}

EntryCopy& EntryCopy::effect(const mixer::Effect& effect) {
  if (!copyable(effect.getAttributes())) return *this;
  const zelk::Attribute& type = effect.getAttributes().find("Type");
  entry_->getAttributes().add("EffectType", type);
  const mixer::Functions& functions = effect.functions();
  // Returns before the "Algorithm" lookup, so an effect of this type needs no such attribute and
  // gets no value for it.
  if (type.getValueAsString() == L"DynamicEQ") {
    for (std::size_t i = 0; i < functions.getCount(); ++i)
      function(functions.getAt(i));
    return *this;
  }
  const zelk::Attribute& algorithm = effect.getAttributes().find("Algorithm");
  // Has neither function nor parameter. As the entry's first value it is written directly under
  // the entry's "Attributes"; after a function's values, writeEntry opens a "Function" with an
  // empty name for it, which reads back under the same empty names.
  entry_->valueList().append(std::nullopt, {}, {}, L"Algorithm", algorithm);
  const std::string named = text(algorithm);
  // When no function has that name, the entry keeps just the algorithm value.
  for (std::size_t i = 0; i < functions.getCount(); ++i)
    if (functions.getAt(i).getName() == named) function(functions.getAt(i));
  return *this;
}

EntryCopy& EntryCopy::sources(const mixer::Channel& bus, const mixer::Channels& channels, const std::string& sourceType,
                              const SourceParameters& parameters) {
  // Parallel to parameters: wide[k] holds the converted names of parameters[k], so the conversion
  // is not repeated for each source channel.
  std::vector<std::pair<std::wstring, std::wstring>> wide;
  for (const auto& [functionName, parameterText] : parameters)
    wide.emplace_back(plat::fromUtf8(functionName), plat::fromUtf8(parameterText));
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    const mixer::Channel& source = channels.getAt(i);
    if (text(source.getAttributes().find("Type")) != sourceType) continue;
    const ValueNames channel(plat::fromUtf8(source.getName()), {}, {});
    // Reset for each source, because a function belongs to its channel. Neighbouring pairs of one
    // function share a lookup; in the order A, B, A the third pair looks A up again.
    const mixer::Function* current = nullptr;
    for (std::size_t k = 0; k < parameters.size(); ++k) {
      const auto& [functionName, parameterText] = parameters[k];
      if (current == nullptr || current->getName() != functionName) current = &source.functions().find(functionName);
      // For a bus "Aux 1", "Send %channel%" finds the parameter "Send Aux 1", while the stored
      // value keeps "Send %channel%" and so is not tied to this bus.
      std::string parameterName = parameterText;
      zelk::replacePlaceholder(parameterName, bus.getName(), zelk::kPlaceholderChannel);
      attributes(channel.withFunction(wide[k].first, wide[k].second), definitions_.functionTable(functionName),
                 parameterName, current->parameters().find(parameterName));
    }
  }
  return *this;
}

}  // namespace clipboard
