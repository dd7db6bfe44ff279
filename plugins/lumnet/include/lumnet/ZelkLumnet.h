#pragma once

// The plug-in "Lumnet": the console's model of the Lumnet device network.
// Its root item "Lumnet" carries the long attribute "Venue": the Lumnet
// client watches it, and a change recalls that venue (as a 16-bit number) on
// the device network. Reach the root with lumnet::findLumnet(host). Main
// thread only.

#include "platform/api.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace lumnet {

class ZELK_EXPORT LumnetReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  LumnetReference() = default;
};

// The root item "Lumnet".
class ZELK_EXPORT Lumnet : public zelk::ItemInterface<LumnetReference> {};

class ZELK_EXPORT ZelkLumnet : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Lumnet";

  virtual Lumnet& lumnet() = 0;

 protected:
  ~ZelkLumnet() override = default;
};

// The root of the loaded plug-in "Lumnet"; null when it is not loaded.
inline Lumnet* findLumnet(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkLumnet>(host);
  return plugin != nullptr ? &plugin->lumnet() : nullptr;
}

}  // namespace lumnet
