#pragma once

// The attribute a control definition's path names for a bay and a channel:
// its placeholders filled, resolved through the host; paths into the mixer's
// channels kept per channel. Main thread only.

#include <string>

#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace guimodel {

class AttributeResolver {
 public:
  static AttributeResolver& instance();
  // The host, set by the Gui plug-in's start before anything is bound.
  void setHost(zelk::Plugins* host);

  zelk::Attribute* resolve(const std::string& path, const std::string& bay, const std::string& bayName,
                           const std::string& selectedItem, const std::string& effect);
  zelk::Attribute* resolveForChannel(const std::string& path, const std::string& channel, const std::string& strip,
                                     const std::string& bay, const std::string& bayName, const std::string& effect);
};

}  // namespace guimodel
