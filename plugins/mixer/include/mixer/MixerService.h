#pragma once

// The mixer tree without a host, for programs that link the plug-in's code
// (target zelk_code_Mixer): benchmarks, tools and other modules' tests that
// need a mixer tree of their own. What these functions make belongs to the
// calling thread, which plays the main thread.

#include <memory>

#include "mixer/Mixer.h"

namespace mixer {

// Deletes a tree made by createMixerTree, releases a plug-in object made by
// createMixerPlugin.
struct ServiceDeleter {
  void operator()(Mixer* root) const;
  void operator()(ZelkMixer* plugin) const { plugin->release(); }
};

using OwnedMixer = std::unique_ptr<Mixer, ServiceDeleter>;
using OwnedZelkMixer = std::unique_ptr<ZelkMixer, ServiceDeleter>;

// An empty mixer tree, as the plug-in holds one.
OwnedMixer createMixerTree();

// A plug-in object "Mixer" of the caller's own (not the library's one that
// GetPlugin hands out) with an empty tree, answering searches as the loaded
// plug-in does.
OwnedZelkMixer createMixerPlugin();

}  // namespace mixer
