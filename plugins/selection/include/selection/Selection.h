#pragma once

// The door of the plug-in "Selection": the strips' select keys and the setup
// modes that borrow them. A setup mode (mute-group assignment, mute safe, VCA
// assignment, gang set-up, ...) registers a mediator under its name; while
// the mode is active a press of a channel's select key asks that mediator to
// select or deselect the channel (and the channels linked with it), the
// keys' lamps show the mediator's selected items, and the sinks added for the
// mode hear of every channel selected or deselected. At most one mode is
// active; the status value "Desk" / "Selection Active" says whether one is.
// Main thread only.

#include <cstdint>
#include <set>
#include <string>

#include "mixer/Mixer.h"
#include "platform/api.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace selection {

// The channels a mode shows as selected, ordered by identity.
using SelectedChannels = std::set<mixer::Channel*>;

// What a setup mode does with the select keys; its operations are called by
// the selection service only, on the main thread, and may call the service
// again.
class ZELK_EXPORT SelectionMediator {
 public:
  // The mode's own set of selected channels.
  virtual const SelectedChannels& selectedItems() const = 0;
  // Empties the selection; context is the channel in whose context it
  // happens (the first channel of the mixer for a press, the held key's
  // channel for a hold).
  virtual void clear(mixer::Channel* context) = 0;
  // Adds (removes) the channel; true asks the service to set the channel's
  // lamp and tell the sinks, false when the mode took the press for
  // something else and the key keeps its state.
  virtual bool select(mixer::Channel& channel) = 0;
  virtual bool deselect(mixer::Channel& channel) = 0;
  // The service activates the mode of that name (possibly this one again);
  // called on the mediator of the mode active until then.
  virtual void modeSwitched(const std::wstring& mode) = 0;
  // Whether pressing the key of pressed while the key of held is down
  // selects (or deselects) the strips between them.
  virtual bool allowRange(mixer::Channel& pressed, mixer::Channel& held) = 0;
  // The last select key held went up.
  virtual void allReleased() = 0;
  // The mode is left while "Selection Active" was on.
  virtual void cancel() = 0;
  // Whether the mode wants select-key events of that key value (1 down,
  // 2 held down, 0 up, -1 up after a hold).
  virtual bool acceptsKeyState(std::int32_t value) const = 0;

 protected:
  ~SelectionMediator() = default;
};

// Told of the selections of the mode it was added to, after the channel's
// lamp was set; only while that mode is active.
class ZELK_EXPORT SelectionEventSink {
 public:
  virtual void selected(mixer::Channel& channel) = 0;
  virtual void deselected(mixer::Channel& channel) = 0;

 protected:
  ~SelectionEventSink() = default;
};

class ZELK_EXPORT Selection {
 public:
  // Remembers the mediator of a mode; a name already registered keeps its
  // first mediator and flag. sameTypeOnly: a press of a channel of another
  // type than the selected ones clears the selection first.
  virtual void registerMediator(const std::wstring& mode, SelectionMediator& mediator, bool sameTypeOnly) = 0;
  void registerMediator(const std::wstring& mode, SelectionMediator& mediator) {
    registerMediator(mode, mediator, false);
  }
  // Withdraws the mediator of that mode, only when it is the registered one;
  // leaves the mode first when it is the active one. Every registration is
  // withdrawn before its mediator is destroyed.
  virtual void unregisterMediator(const std::wstring& mode, SelectionMediator& mediator) = 0;
  virtual bool isRegistered(const std::wstring& mode) const = 0;
  // Makes the named mode the active one (telling the mode active until then
  // by its modeSwitched) and shows its selection on the keys; exclusive: a
  // press leaves only the pressed channel and its partners selected. A name
  // without mediator is refused.
  virtual void activate(const std::wstring& mode, bool exclusive) = 0;
  void activate(const std::wstring& mode) { activate(mode, false); }
  // Shows the active mode's selection on the keys again.
  virtual void refreshLeds() = 0;
  // The channel's "Next Attached Channel"; null when there is none.
  virtual mixer::Channel* nextAttachedChannel(mixer::Channel& channel) const = 0;
  // Activates the active mode again with its flag (its selection may have
  // changed); nothing when no mode is active.
  virtual void reactivate() = 0;
  // Leaves the named mode only when it is the active one.
  virtual void deactivate(const std::wstring& mode) = 0;
  // Turns the keys' lamps off and leaves whatever mode is active (the mode's
  // cancel when "Selection Active" was on).
  virtual void deactivate() = 0;
  // As a press of the channel's select key in the active mode.
  virtual void pressSelect(mixer::Channel& channel) = 0;
  // The selected channels of the mode's mediator; empty without mediator.
  virtual const SelectedChannels& selectedItems(const std::wstring& mode) const = 0;
  virtual bool isSelected(const std::wstring& mode, mixer::Channel& channel) const = 0;
  // A sink of a mode (it needs no mediator); each sink once, in order.
  virtual void addSelectionEventSink(const std::wstring& mode, SelectionEventSink& sink) = 0;
  virtual void removeSelectionEventSink(const std::wstring& mode, SelectionEventSink& sink) = 0;
  // The active mode's name; empty when none is active.
  virtual const std::wstring& activeMode() const = 0;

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
