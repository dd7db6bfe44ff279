/*
 * Follows a mapping entry step by step from function to parameter to attribute and returns the
 * attribute found. The first step that fails throws, so callers get a usable reference without
 * checking. The overload taking a collection looks up the function and passes the result on, null
 * included, to the one taking a pointer.
 */
#include "MixerLinks.h"

#include "zelk/Attribute.h"
#include "zelk/ExceptionImpl.h"

namespace core {
namespace {

[[noreturn]] void missing(const std::string& entry, const std::string& what, const std::string& name,
                          const std::string& where) {
  throw NotFoundExceptionImpl("mapping entry '" + entry + "': " + what + " '" + name + "' not found in " + where);
}

// The attribute comes from the argument, not from link.attribute, which lets meters insist on
// "AudioValue" whatever the entry says.
zelk::Attribute& attributeOf(mixer::Parameters& parameters, const std::string& entry, const MixerLink& link,
                             const std::string& attribute, const std::string& where) {
  mixer::Parameter* parameter = parameters.lookup(link.parameter);
  if (parameter == nullptr) missing(entry, "mixer parameter", link.parameter, where + ", function '" + link.function + "'");
  zelk::Attribute* found = parameter->getAttributes().lookup(attribute);
  if (found == nullptr)
    missing(entry, "attribute", attribute, where + ", function '" + link.function + "', parameter '" + link.parameter + "'");
  return *found;
}

}  // namespace

zelk::Attribute& linkedAttribute(mixer::Functions& functions, const std::string& entry, const MixerLink& link,
                                 const std::string& attribute, const std::string& owner) {
  return linkedAttribute(functions.lookup(link.function), entry, link, attribute, owner);
}

zelk::Attribute& linkedAttribute(mixer::Function* function, const std::string& entry, const MixerLink& link,
                                 const std::string& attribute, const std::string& owner) {
  // The null check has to precede parameters(), since the other overload passes a failed look-up
  // straight through.
  if (function == nullptr) missing(entry, "mixer function", link.function, owner);
  return attributeOf(function->parameters(), entry, link, attribute, owner);
}

zelk::Attribute& linkedAttribute(mixer::SystemModule& module, const std::string& entry, const MixerLink& link,
                                 const std::string& attribute) {
  // System modules hold their parameters directly, so link.function is not used here and does not
  // appear in the message.
  mixer::Parameter* parameter = module.parameters().lookup(link.parameter);
  const std::string where = "mixer system module '" + module.getName() + "'";
  if (parameter == nullptr) missing(entry, "mixer parameter", link.parameter, where);
  zelk::Attribute* found = parameter->getAttributes().lookup(attribute);
  if (found == nullptr) missing(entry, "attribute", attribute, where + ", parameter '" + link.parameter + "'");
  return *found;
}

}  // namespace core
