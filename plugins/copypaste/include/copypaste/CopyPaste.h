#pragma once

// The door of the plug-in "CopyPaste": the copy of a channel's (or effect's)
// settings onto another, as channel grouping uses it when it links two
// channels. Main thread only.

#include "mixer/Mixer.h"
#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace copypaste {

class ZELK_EXPORT CopyPaste {
 public:
  // For each of "VCA Assign", "Mute Group Assign", "Auto Mode" and
  // "InsertedEffectName" that both collections hold, the destination takes
  // the source's value.
  virtual void copySpecialAttributes(const zelk::Attributes& source, zelk::Attributes& destination) = 0;
  // Copies the values of the copyable attributes of the source item's
  // functions to the same functions and parameters of the destination item;
  // what the destination lacks is skipped.
  virtual void copyFunctionAttributes(const mixer::Functions& source, mixer::Functions& destination) = 0;

 protected:
  ~CopyPaste() = default;
};

class ZELK_EXPORT ZelkCopyPaste : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"CopyPaste";

  virtual CopyPaste& copyPaste() = 0;

 protected:
  ~ZelkCopyPaste() override = default;
};

// The service of the loaded plug-in "CopyPaste"; null when it is not loaded.
inline CopyPaste* findCopyPaste(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkCopyPaste>(host);
  return plugin != nullptr ? &plugin->copyPaste() : nullptr;
}

}  // namespace copypaste
