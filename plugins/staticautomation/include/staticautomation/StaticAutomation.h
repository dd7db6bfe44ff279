#pragma once

// The door of the plug-in "StaticAutomation": what other plug-ins tell the
// cue list. The channel scope tells the cue-list control the name of every
// channel whose recall scope it changed; the control passes it on to the
// current cue when one is being edited. Callers rely on no result. Main
// thread only.

#include <string>

#include "platform/api.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace staticautomation {

class ZELK_EXPORT CueListControl {
 public:
  // The recall scope of the mixer channel of that name changed.
  virtual void scopeChanged(const std::string& channelName) = 0;

 protected:
  ~CueListControl() = default;
};

class ZELK_EXPORT StaticAutomation {
 public:
  virtual CueListControl& cueListControl() = 0;

 protected:
  ~StaticAutomation() = default;
};

class ZELK_EXPORT ZelkStaticAutomation : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"StaticAutomation";

  virtual StaticAutomation& staticAutomation() = 0;

 protected:
  ~ZelkStaticAutomation() override = default;
};

// The cue-list control of the loaded plug-in "StaticAutomation"; null when it
// is not loaded.
inline CueListControl* findCueListControl(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkStaticAutomation>(host);
  return plugin != nullptr ? &plugin->staticAutomation().cueListControl() : nullptr;
}

}  // namespace staticautomation
