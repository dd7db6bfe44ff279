#pragma once

// The attributes the strip-logic tests reach on a started host by path.

#include <stdexcept>
#include <string>

#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace striplogictest {

// The attribute at an item path; std::runtime_error when there is none.
inline zelk::Attribute& attributeAt(zelk::Plugins& plugins, const std::string& path) {
  zelk::Attribute* found = plugins.getAttribute(path);
  if (found == nullptr) throw std::runtime_error("no attribute " + path);
  return *found;
}

// An attribute of the status tree.
inline zelk::Attribute& statusAt(zelk::Plugins& plugins, const std::string& category, const std::string& parameter,
                                 const std::string& attribute = "Value") {
  return attributeAt(plugins,
                     "Status\\Categories\\" + category + "\\Parameters\\" + parameter + "\\Attributes\\" + attribute);
}

}  // namespace striplogictest
