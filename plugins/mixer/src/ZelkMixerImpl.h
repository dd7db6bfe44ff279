#pragma once

#include <string>

#include "MixerTree.h"
#include "mixer/Mixer.h"
#include "zelk/PluginObject.h"

// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release, together with the tree it holds. It has no logic of
// its own: start does nothing, the tree factory fills the tree. Main thread only.
class ZelkMixerImpl final : public zelk::PluginWithTree<ZelkMixerImpl, mixer::ZelkMixer, MixerImpl> {
 public:
  // The collection test, then the parameter test, each on a tree of its own.
  void selfTest(zelk::SelfTest& output, zelk::Plugins& host) override;

  mixer::Mixer& mixer() override { return root_; }
};
