#pragma once

// Filling a new entry from the live mixer. Channels, effects, functions and
// parameters are copied only when copyable (a "Copy" attribute that is not
// 0); of a parameter, the attributes the definitions name for its function
// and parameter. Contributions to a bus ignore the copy marks. A copy that
// fails throws before the entry reaches the clipboard. Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ClipboardTree.h"

namespace clipboard {

class EntryCopy {
 public:
  // The function and parameter names of the values are the texts held
  // there (which outlive the copy).
  EntryCopy(const std::string& name, const ClipboardServices& services, NameTexts& texts);

  // The channel's copyable functions.
  EntryCopy& channel(const mixer::Channel& channel);
  // The effect's "Type" as "EffectType"; a "DynamicEQ"'s every copyable
  // function, another type's "Algorithm" and the functions it names.
  // zelk::NotFoundException for a copyable effect without "Type" or
  // "Algorithm".
  EntryCopy& effect(const mixer::Effect& effect);
  // What every channel of the source type gives the bus: the attributes of
  // each named parameter ("%channel%" standing for the bus's name), as values
  // of that channel. zelk::NotFoundException for a channel without "Type" and
  // for a named function or parameter that a channel of the type lacks.
  EntryCopy& sources(const mixer::Channel& bus, const mixer::Channels& channels, const std::string& sourceType,
                     const SourceParameters& parameters);

  std::unique_ptr<ClipboardEntryImpl> take() { return std::move(entry_); }

 private:
  void function(const mixer::Function& function);
  // The attributes of the parameter in the copy set of (function,
  // parameterName), as values of those names (whose parameter text keeps
  // "%channel%" in a contribution's).
  void attributes(const ValueNames& names, const ClipboardAttributeDefinitions::ParameterTable* function,
                  const std::string& parameterName, const mixer::Parameter& parameter);

  // The text of an attribute name, shared by every value of that name.
  const zelk::Attribute& attributeName(const std::string& name);

  const ClipboardAttributeDefinitions& definitions_;
  NameTexts& texts_;
  std::unique_ptr<ClipboardEntryImpl> entry_;
  std::vector<std::pair<std::string, std::shared_ptr<const zelk::Attribute>>> attributeNames_;
};

}  // namespace clipboard
