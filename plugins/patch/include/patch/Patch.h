#pragma once

// The door of the plug-in "Patch": the root of the patch tree and its pools.
// Other plug-ins ask the host for the plug-in (patch::findPatch) and walk the
// root: "PatchPointTypes" (PatchPoint.h) with the patch points of every
// source and destination, and "PatchPools" with the pools the console hands
// out as a unit ("Insert Pool", "InsertSend Pool", "Monitor Sources",
// "Tielines", "TielinesOutput"). Each pool entry has the attributes its entry
// type defines ("Label", "Type", "Used", "Link", "InsertNumber",
// "DeviceName", ...) and the pool points ("Send", "Return", "L", "Output",
// ...) whose item reference "PatchPoint" names a real patch point or none.
//
// Searches start with the element "Patch". Item searches reach both
// collections; attribute searches go through "PatchPools" only, as in
// "Patch\PatchPools\Tielines\PatchPoolEntries\3\Attributes\Label".
// Main thread only.

#include "patch/PatchPoint.h"
#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace patch {

class ZELK_EXPORT PatchReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  PatchReference() = default;
};
class ZELK_EXPORT PatchPoolReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  PatchPoolReference() = default;
};
class ZELK_EXPORT PatchPoolEntryReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  PatchPoolEntryReference() = default;
};

// One entry of a pool: its attributes and its pool points.
class ZELK_EXPORT PatchPoolEntry : public zelk::ItemInterface<PatchPoolEntryReference> {
 public:
  virtual const PatchPoints& patchPoints() const = 0;
  virtual PatchPoints& patchPoints() = 0;

 protected:
  ~PatchPoolEntry() = default;
};

class ZELK_EXPORT PatchPoolEntries : public zelk::CollectionInterface<PatchPoolEntry> {
 protected:
  ~PatchPoolEntries() = default;
};

class ZELK_EXPORT PatchPool : public zelk::ItemInterface<PatchPoolReference> {
 public:
  virtual const PatchPoolEntries& entries() const = 0;
  virtual PatchPoolEntries& entries() = 0;

 protected:
  ~PatchPool() = default;
};

class ZELK_EXPORT PatchPools : public zelk::CollectionInterface<PatchPool> {
 protected:
  ~PatchPools() = default;
};

// The root "Patch".
class ZELK_EXPORT Patch : public zelk::ItemInterface<PatchReference> {
 public:
  virtual const PatchPointTypes& patchPointTypes() const = 0;
  virtual PatchPointTypes& patchPointTypes() = 0;
  // Null before the root has started.
  virtual const PatchPools* patchPools() const = 0;
  virtual PatchPools* patchPools() = 0;

 protected:
  ~Patch() = default;
};

class ZELK_EXPORT ZelkPatch : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Patch";

  // The root; the plug-in's stop replaces it by a fresh, unstarted one on the
  // next call.
  virtual Patch& patch() = 0;

 protected:
  ~ZelkPatch() override = default;
};

// The root of the loaded plug-in "Patch"; null when it is not loaded.
inline Patch* findPatch(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkPatch>(host);
  return plugin != nullptr ? &plugin->patch() : nullptr;
}

}  // namespace patch
