#pragma once

// The plug-in "Events": reach its root with events::findEvents(host).

#include "events/Events.h"
#include "platform/api.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace events {

class ZELK_EXPORT ZelkEvents : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Events";

  virtual Events& events() = 0;

 protected:
  ~ZelkEvents() override = default;
};

// The events of the loaded plug-in "Events"; null when it is not loaded.
inline Events* findEvents(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkEvents>(host);
  return plugin != nullptr ? &plugin->events() : nullptr;
}

}  // namespace events
