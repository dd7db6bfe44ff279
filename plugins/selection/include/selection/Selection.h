#pragma once

// The door of the plug-in "Selection": the strips' select keys and the setup
// modes that borrow them. A setup mode (mute-group assignment, mute safe, VCA
// assignment, ...) registers a mediator under its name; while the mode is
// active a press of a channel's select key asks that mediator to select or
// deselect the channel, and the keys show the mediator's selected items.
// Only the door exists yet; until the plug-in comes, findSelection gives null
// and the setup modes stay inactive. Main thread only.

#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "platform/api.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace selection {

// What a setup mode does with the select keys; its operations are called by
// the selection service only, on the main thread.
class ZELK_EXPORT SelectionMediator {
 public:
  // The channels the select keys show as selected.
  virtual std::vector<mixer::Channel*> selectedItems() const = 0;
  // Clears the mode's selection; pressed is the channel whose key asked for
  // it, or null.
  virtual void clear(mixer::Channel* pressed) = 0;
  // A press that selects (deselects) the channel; false when the mode took
  // the press for something else and the key keeps its state.
  virtual bool select(mixer::Channel& channel) = 0;
  virtual bool deselect(mixer::Channel& channel) = 0;
  // The service switched to the mode of that name (possibly another one).
  virtual void modeSwitched(const std::wstring& mode) = 0;
  // Whether second may join first, the key still held, in one selection.
  virtual bool maySelect(mixer::Channel& first, mixer::Channel& second) = 0;
  // A selection by held keys begins, or is called off.
  virtual void begin() = 0;
  virtual void cancel() = 0;
  virtual bool multipleSelectionAllowed() const = 0;

 protected:
  ~SelectionMediator() = default;
};

class ZELK_EXPORT Selection {
 public:
  // Remembers the mediator of a mode; a name already registered keeps its
  // first mediator.
  virtual void registerMediator(const std::wstring& mode, SelectionMediator& mediator) = 0;
  // Withdraws the mediator of that mode, only when it is the registered one;
  // leaves the mode first when it is the active one. Every registration is
  // withdrawn before its mediator is destroyed.
  virtual void unregisterMediator(const std::wstring& mode, SelectionMediator& mediator) = 0;
  // Makes the named mode the active one and shows its selection on the keys;
  // an unknown name does nothing.
  virtual void activate(const std::wstring& mode) = 0;
  // Activates the active mode again (its selection may have changed).
  virtual void refresh() = 0;
  // Leaves the named mode only when it is the active one.
  virtual void deactivate(const std::wstring& mode) = 0;
  // Clears the keys and leaves whatever mode is active.
  virtual void leaveActiveMode() = 0;
  // As a press of the channel's select key in the active mode.
  virtual void select(mixer::Channel& channel) = 0;

 protected:
  ~Selection() = default;
};

class ZELK_EXPORT ZelkSelection : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Selection";

  virtual Selection& selection() = 0;

 protected:
  ~ZelkSelection() override = default;
};

// The service of the loaded plug-in "Selection"; null when it is not loaded.
inline Selection* findSelection(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkSelection>(host);
  return plugin != nullptr ? &plugin->selection() : nullptr;
}

}  // namespace selection
