#pragma once

// The door of the plug-in "ScreenLogic": which screens each area of each
// touch-screen bay shows. Its rules are the screen modes of
// system/ScreenLogic: a mode names the bay types it is for, the area it
// fills, its conditions (attributes anywhere in the system and the values
// they must hold), the screens it shows and its indications (attributes it
// sets while it is the area's mode and resets afterwards, or counters it
// raises and lowers). The plug-in creates the areas of the GraphicalUI bays
// with their "Visible Screens" and writes them; the tree below is its own
// record of the modes, reached through the plug-in object only (a path below
// "ScreenLogic" finds nothing). Main thread only.

#include <string>

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace screenlogic {

#define ZELK_SCREENLOGIC_REFERENCE(Name)                \
  class ZELK_EXPORT Name : public zelk::ItemReference { \
   public:                                              \
    using zelk::ItemReference::ItemReference;           \
    Name() = default;                                   \
  };

ZELK_SCREENLOGIC_REFERENCE(ScreenLogicReference)
ZELK_SCREENLOGIC_REFERENCE(BayReference)
ZELK_SCREENLOGIC_REFERENCE(ScreenModeReference)
ZELK_SCREENLOGIC_REFERENCE(ConditionReference)
ZELK_SCREENLOGIC_REFERENCE(IndicationReference)
ZELK_SCREENLOGIC_REFERENCE(ScreenReference)

#undef ZELK_SCREENLOGIC_REFERENCE

// A condition, "1", "2", ... in its mode.
class ZELK_EXPORT Condition : public zelk::ItemInterface<ConditionReference> {
 protected:
  ~Condition() = default;
};
class ZELK_EXPORT Conditions : public zelk::CollectionInterface<Condition> {
 protected:
  ~Conditions() = default;
};

// An indication, "1", "2", ...: the strings "Attribute" and, both or
// neither, "SetValue" and "ResetValue".
class ZELK_EXPORT Indication : public zelk::ItemInterface<IndicationReference> {
 protected:
  ~Indication() = default;
};
class ZELK_EXPORT Indications : public zelk::CollectionInterface<Indication> {
 protected:
  ~Indications() = default;
};

// A screen the mode shows, by the screen's name.
class ZELK_EXPORT Screen : public zelk::ItemInterface<ScreenReference> {
 protected:
  ~Screen() = default;
};
class ZELK_EXPORT Screens : public zelk::CollectionInterface<Screen> {
 protected:
  ~Screens() = default;
};

// A screen mode of one bay, named as in its file.
class ZELK_EXPORT ScreenMode : public zelk::ItemInterface<ScreenModeReference> {
 public:
  virtual const Conditions& conditions() const = 0;
  virtual Conditions& conditions() = 0;
  virtual const Indications& indications() const = 0;
  virtual Indications& indications() = 0;
  virtual const Screens& screens() const = 0;
  virtual Screens& screens() = 0;
  // The area the mode fills.
  virtual const std::string& area() const = 0;
  // The strip text of its last activation ("1" for the first strip; empty
  // without a selected strip or before any activation).
  virtual const std::string& stripText() const = 0;

 protected:
  ~ScreenMode() = default;
};
class ZELK_EXPORT ScreenModes : public zelk::CollectionInterface<ScreenMode> {
 protected:
  ~ScreenModes() = default;
};

// The screen modes of one GraphicalUI bay, named after it.
class ZELK_EXPORT Bay : public zelk::ItemInterface<BayReference> {
 public:
  virtual const ScreenModes& screenModes() const = 0;
  virtual ScreenModes& screenModes() = 0;
  // The mode last activated for the area; null when none.
  virtual const ScreenMode* activeMode(const std::string& area) const = 0;

 protected:
  ~Bay() = default;
};
class ZELK_EXPORT Bays : public zelk::CollectionInterface<Bay> {
 protected:
  ~Bays() = default;
};

// The root "ScreenLogic": one bay per GraphicalUI bay, in the same order.
class ZELK_EXPORT ScreenLogic : public zelk::ItemInterface<ScreenLogicReference> {
 public:
  virtual const Bays& bays() const = 0;
  virtual Bays& bays() = 0;

 protected:
  ~ScreenLogic() = default;
};

class ZELK_EXPORT ZelkScreenLogic : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"ScreenLogic";

  virtual ScreenLogic& screenLogic() = 0;

 protected:
  ~ZelkScreenLogic() override = default;
};

// The tree of the loaded plug-in "ScreenLogic"; null when it is not loaded.
inline ScreenLogic* findScreenLogic(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkScreenLogic>(host);
  return plugin != nullptr ? &plugin->screenLogic() : nullptr;
}

}  // namespace screenlogic
