#pragma once

// The attributes of a started host by their paths, for the strip
// assignment's tests on shipped trees: a missing one fails the test that
// needs it.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "zelk/Attribute.h"

namespace stripassigntest {

template <class Host>
zelk::Attribute& attributeAt(Host& host, const std::string& path) {
  zelk::Attribute* found = host.getAttribute(path);
  if (found == nullptr) throw std::runtime_error("nothing at " + path);
  return *found;
}

// A key pressed and released.
template <class Host>
void pressAt(Host& host, const std::string& path) {
  zelk::Attribute& value = attributeAt(host, path);
  value.setValue(std::int32_t{1});
  value.setValue(std::int32_t{0});
}

}  // namespace stripassigntest
