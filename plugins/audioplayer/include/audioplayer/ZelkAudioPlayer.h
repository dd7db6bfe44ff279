#pragma once

// The plug-in "AudioPlayer" (Ke1k, De2d and Ke3k, on a console only): plays
// one audio file, typically the demonstration recording, driven through the
// status category "AudioPlayer" (Play, PauseContinue, Stop, Volume, Mute,
// Filename, PlayDemo) and reporting Playstatus, Filestatus and Position there.
// On a PC its start fails, so the host marks it "failed to load".

#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace audioplayer {

class ZELK_EXPORT ZelkAudioPlayer : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"AudioPlayer";

 protected:
  ~ZelkAudioPlayer() override = default;
};

}  // namespace audioplayer
