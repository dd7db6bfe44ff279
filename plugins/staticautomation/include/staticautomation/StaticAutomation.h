#pragma once

// The door of the plug-in "StaticAutomation": the show service (save, save
// as, rename and forget a show folder, the hibernation steps), the snapshot
// control of the current show (staticautomation/SnapshotControl.h) and the
// cue list control with its cues (staticautomation/CueControl.h). A show is loaded by setting the status "Show"\"Current
// Show"\"Value" to its folder; "IsLoading", "Files"\"Progress" and "Show Save
// In Progress" report loads and saves. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"
#include "staticautomation/CueControl.h"
#include "staticautomation/SnapshotControl.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace zelk {
class Attribute;
}

namespace staticautomation {

// The cue list driven from the surface. The channel scope tells it the name
// of every channel whose recall scope it changed; the snapshot control tells
// it the snapshots it stored and the engine's reports; the MIDI client and
// the GPIO triggers reach the cues through it. Positions count the cues as
// the surface shows them, from 0.
class ZELK_EXPORT CueListControl {
 public:
  // A listener is held once and told in the order listeners were added;
  // removing an unknown one does nothing.
  virtual void addEventSink(CueListControlEventSink* sink) = 0;
  virtual void removeEventSink(CueListControlEventSink* sink) = 0;
  // A cue for the snapshot of that name ("notAvailable": none) goes in after
  // the current one, or at the end; only while "Auto Create Cues" is 1.
  virtual void insertCue(const std::wstring& snapshotName, bool atEnd) = 0;
  // Every cue goes.
  virtual void clearCues() = 0;
  // Recalls the first cue whose item name in the cue list is that; none:
  // nothing.
  virtual void recallCueByName(const std::string& cueItemName) = 0;
  // The MIDI events of the cues changed: 0 the timecodes, 1 the receive
  // events, 2 the send events; other kinds change nothing.
  virtual void midiEventsChanged(std::int32_t kind) = 0;
  // The cues changed as the code says (the change codes of the status
  // arrays, 0 everything): the arrays and the listeners are told.
  virtual void cueListChanged(std::int32_t change) = 0;
  // The recall scope of the mixer channel of that name changed
  // ("notPerChannel": the scope as a whole, read again from the cue list).
  virtual void scopeChanged(const std::string& name) = 0;
  // The scope flag of the attribute's name into every selected cue, when the
  // selection holds the current cue and more.
  virtual void applyScopeAttributeToSelection(zelk::Attribute& scope) = 0;
  // The first cue of exactly that number; for 0.0 without such a cue the
  // first cue; else null.
  virtual CueControl* cueByNumber(double number) = 0;
  // Null for a position outside the list.
  virtual CueControl* cueAt(std::int32_t position) = 0;
  // The number of the first cue of that item name; 0.0 for none.
  virtual double cueNumberByName(const std::string& cueItemName) = 0;
  // Recalls made while the preview runs recall the desk snapshot alone.
  virtual void setPreview(bool preview) = 0;
  virtual void snapshotRead(const std::string& level, const std::wstring& path) = 0;
  virtual void snapshotWritten(const std::string& level, const std::wstring& path) = 0;
  virtual void snapshotReadFailed(const std::string& level, const std::wstring& path, bool isUA) = 0;
  virtual void uaSnapshotRead() = 0;
  // Two switches kept for the surface; nothing here reads them.
  virtual void setFlag2(bool value) = 0;
  virtual void setFlag1(bool value) = 0;
  // A cue whose scope holds none of the VCA flags gets all three.
  virtual void refreshCueScopes() = 0;

 protected:
  ~CueListControl() = default;
};

// The cue list as its touch screen edits it: the second side of the cue list
// control. The selection ("Snapshot"\"Cue List"\"Selected Cues", positions)
// is published after every change; in move mode the selected block moves
// with each step and is renumbered when move mode ends.
class ZELK_EXPORT ScreenControl {
 public:
  // The Lumnet venue text of every cue, in position order: the venue number
  // of an active venue, else empty.
  virtual void lumnetVenueTexts(std::vector<std::wstring>& texts) = 0;
  // 0 the current cue in or out of the selection, 1 every cue (or none when
  // every cue was selected), 2 shift selection on or off; nothing in move
  // mode.
  virtual void select(std::int32_t mode) = 0;
  // 0 the current cue one up, 1 one down (with the shift selection, or the
  // block in move mode); other directions nothing.
  virtual void step(std::int32_t direction) = 0;
  // The selected cues (or the current one) and their snapshots go.
  virtual void deleteSelectedCues() = 0;
  // Each selected cue (or the current one) gets a copy "D_<name>" after the
  // selection, with a copy of its snapshot; only while "Auto Create Cues" is 1.
  virtual void duplicateSelectedCues() = 0;
  virtual void toggleMoveMode() = 0;
  // The current cue's snapshot is stored again from the desk.
  virtual void updateSelectedSnapshot() = 0;

 protected:
  ~ScreenControl() = default;
};

class ZELK_EXPORT StaticAutomation {
 public:
  // The cue list control of the running plug-in; null before its start and
  // after its stop.
  virtual CueListControl* cueListControl() = 0;
  // Nothing for an empty folder; else its "Snapshots" and "UA_Snapshots" are
  // made, then saveShow.
  virtual void saveShowAs(const std::wstring& folder) = 0;
  // The current show follows the rename of its folder (the engine's cached
  // snapshots with it); a rename of another show does nothing here.
  virtual void renameShow(const std::wstring& oldFolder, const std::wstring& newFolder) = 0;
  // The engine's cached snapshots of the folder go.
  virtual void forgetShow(const std::wstring& folder) = 0;
  // The show's files are written into the folder ("Show Save In Progress" 1
  // until the last is written); neither the show folder nor "Current Show"
  // changes.
  virtual void saveShow(const std::wstring& folder) = 0;
  virtual void saveCurrentShow() = 0;
  virtual void resumeHibernate() = 0;
  // Phase 1: the configuration is stored and the automatic backups go.
  virtual void prepareHibernate(std::int32_t phase) = 0;
  // The snapshots of the current show (store, update, copy, rename, delete,
  // recall).
  virtual SnapshotControl& snapshotControl() = 0;

 protected:
  ~StaticAutomation() = default;
};

class ZELK_EXPORT ZelkStaticAutomation : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"StaticAutomation";

  virtual StaticAutomation& staticAutomation() = 0;

 protected:
  ~ZelkStaticAutomation() override = default;
};

// The service of the loaded plug-in "StaticAutomation"; null when it is not
// loaded.
inline StaticAutomation* findStaticAutomation(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkStaticAutomation>(host);
  return plugin != nullptr ? &plugin->staticAutomation() : nullptr;
}

// The cue list control of the loaded plug-in "StaticAutomation"; null when it
// is not loaded or has none.
inline CueListControl* findCueListControl(zelk::Plugins& host) {
  StaticAutomation* service = findStaticAutomation(host);
  return service != nullptr ? service->cueListControl() : nullptr;
}

}  // namespace staticautomation
