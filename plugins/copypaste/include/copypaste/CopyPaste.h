#pragma once

// The door of the plug-in "CopyPaste": the copy of a channel's (or an
// effect's) settings straight onto another, without a clipboard entry, as
// channel grouping uses it when it links two channels and the copy/paste
// client when it copies one channel onto another. Main thread only.
//
// A copy takes, function by function and parameter by parameter, the
// "AudioValue" and "Value" of the source's parameters into the target's
// parameters of the same names, never into a parameter that has "Connected
// Label" (a patch point), never from the functions and parameters that must
// not travel (inputs, meters, inserts, patching, bus formats, the bus pans
// of "Assign"), and the four channel attributes "VCA Assign", "Mute Group
// Assign", "Auto Mode" and "InsertedEffectName". What the target lacks is
// skipped; nothing is reported. The copies of effects (operations 3 to 5)
// take only copyable items ("Copy" exactly 1).

#include "mixer/Mixer.h"
#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace copypaste {

class ZELK_EXPORT CopyPaste {
 public:
  // The functions, then the channel attributes; whether any value was
  // copied.
  virtual bool copyChannel(const mixer::Channel& source, mixer::Channel& target) = 0;
  // Those of the four channel attributes both collections hold.
  virtual void copyChannelAttributes(const zelk::Attributes& source, zelk::Attributes& target) = 0;
  // Every function the target has too, whatever the copy marks say.
  virtual void copyChannelFunctions(const mixer::Functions& source, mixer::Functions& target) = 0;
  // The four attributes, when the source is copyable.
  virtual void copyEffectAttributes(const zelk::Attributes& source, zelk::Attributes& target) = 0;
  // As copyChannelFunctions, of copyable functions and parameters only.
  virtual void copyEffectFunctions(const mixer::Functions& source, mixer::Functions& target) = 0;
  // False, copying nothing, when the source is not copyable; else its
  // functions, then its attributes, and whether any value was copied.
  virtual bool copyEffect(const mixer::Effect& source, mixer::Effect& target) = 0;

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
