#pragma once

// The plug-in "Q47Simulation": stands in for I/O modules that are not
// connected, from the files of system\q47simulation ("Q47Cards.xml", the
// card types' field lengths; "DefaultCardsFixed.xml" and its per-model
// variants, the default card set). It has no item tree and no thread.
// Depends on "Status", "Xml" and "Q47".

#include "platform/api.h"
#include "q47simulation/Q47Simulation.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace q47simulation {

class ZELK_EXPORT ZelkQ47Simulation : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Q47Simulation";

  // The service; it lives as long as the plug-in object and refuses its
  // operations while the plug-in is not started.
  virtual Q47Simulation& simulation() = 0;

 protected:
  ~ZelkQ47Simulation() override = default;
};

// The service of the loaded plug-in; null when it is not loaded.
inline Q47Simulation* findQ47Simulation(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkQ47Simulation>(host);
  return plugin != nullptr ? &plugin->simulation() : nullptr;
}

}  // namespace q47simulation
