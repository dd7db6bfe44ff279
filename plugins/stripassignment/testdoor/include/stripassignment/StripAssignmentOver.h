#pragma once

// The configured strip assignment set up over a host's plug-ins and a
// screens' model of the caller's own, for programs that have no plug-in
// "GraphicalUI" (benchmarks). Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "graphicalui/GraphicalUI.h"
#include "zelk/Plugins.h"

namespace stripassignment {

class StripAssignmentSet {
 public:
  virtual ~StripAssignmentSet() = default;
};

// Reads stripassigns.xml below the host's main folder as the plug-in's start
// does; null (the fault told) when it cannot be set up or a plug-in it needs
// is not loaded.
std::unique_ptr<StripAssignmentSet> stripAssignmentOver(zelk::Plugins& host, graphicalui::GraphicalUI& screens,
                                                        const std::string& product,
                                                        const std::function<void(const std::wstring&)>& fault);

}  // namespace stripassignment
