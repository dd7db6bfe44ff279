#pragma once

// Following an entry of the core-to-mixer mapping into the mixer tree. A
// function, parameter or attribute the entry names that the mixer lacks is a
// zelk::NotFoundException whose message names the entry and the missing item,
// so a fault in the mapping file can be found from the message log.

#include <string>

#include "core/Core.h"

namespace core {

// The attribute `attribute` of the entry's mixer parameter in the entry's
// mixer function among `functions`. `entry` is the core item's name, `owner`
// says where the functions belong (for the message).
zelk::Attribute& linkedAttribute(mixer::Functions& functions, const std::string& entry, const MixerLink& link,
                                 const std::string& attribute, const std::string& owner);
// The same in the entry's mixer function found already (null when the mixer
// has none, which is the not-found exception as above).
zelk::Attribute& linkedAttribute(mixer::Function* function, const std::string& entry, const MixerLink& link,
                                 const std::string& attribute, const std::string& owner);
// The same below a mixer system module's parameters.
zelk::Attribute& linkedAttribute(mixer::SystemModule& module, const std::string& entry, const MixerLink& link,
                                 const std::string& attribute);

// The mapping entry of that name in the table; null without table or entry.
inline const MixerLink* entryOf(const ParameterMapping* table, const std::string& name) {
  if (table == nullptr) return nullptr;
  const auto found = table->find(name);
  return found != table->end() ? &found->second : nullptr;
}

}  // namespace core
