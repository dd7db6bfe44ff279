#pragma once

// The door of the plug-in "GraphicalUI": the model of the touch screens, one
// bay per virtual-desk bay in the same order, each with its screens by name.
// Only the door exists yet; the plug-in comes with the screens. Until then
// findGraphicalUI gives null and its users do without screens.
//
// The screen "Keyboard" carries the string attributes "Long Label", "Short
// Label" and "Keyboard Update Mode" ("Automatic", or "Manual" when the screen
// logic wants the edited texts written only on enter).
//
// Lookups by name compare exactly: find throws zelk::NotFoundException, lookup
// gives null. Main thread only.

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace graphicalui {

class ZELK_EXPORT ScreenReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  ScreenReference() = default;
};
class ZELK_EXPORT BayReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  BayReference() = default;
};
class ZELK_EXPORT GraphicalUIReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  GraphicalUIReference() = default;
};

// A screen: its values are the attributes of getAttributes().
class ZELK_EXPORT Screen : public zelk::ItemInterface<ScreenReference> {
 protected:
  ~Screen() = default;
};

class ZELK_EXPORT Screens : public zelk::CollectionInterface<Screen> {
 protected:
  ~Screens() = default;
};

class ZELK_EXPORT Bay : public zelk::ItemInterface<BayReference> {
 public:
  virtual const Screens& screens() const = 0;
  virtual Screens& screens() = 0;

 protected:
  ~Bay() = default;
};

class ZELK_EXPORT Bays : public zelk::CollectionInterface<Bay> {
 protected:
  ~Bays() = default;
};

// The root "GraphicalUI".
class ZELK_EXPORT GraphicalUI : public zelk::ItemInterface<GraphicalUIReference> {
 public:
  virtual const Bays& bays() const = 0;
  virtual Bays& bays() = 0;

 protected:
  ~GraphicalUI() = default;
};

class ZELK_EXPORT ZelkGraphicalUI : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"GraphicalUI";

  virtual GraphicalUI& graphicalUI() = 0;

 protected:
  ~ZelkGraphicalUI() override = default;
};

// The model of the loaded plug-in "GraphicalUI"; null when it is not loaded.
inline GraphicalUI* findGraphicalUI(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkGraphicalUI>(host);
  return plugin != nullptr ? &plugin->graphicalUI() : nullptr;
}

}  // namespace graphicalui
