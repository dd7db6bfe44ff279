#pragma once

// The door of the plug-in "StaticAutomation": the show service (save, save
// as, rename and forget a show folder, the hibernation steps), the snapshot
// control of the current show (staticautomation/SnapshotControl.h) and the
// cue list control with its cues (staticautomation/CueControl.h). A show is loaded by setting the status "Show"\"Current
// Show"\"Value" to its folder; "IsLoading", "Files"\"Progress" and "Show Save
// In Progress" report loads and saves. Main thread only.

#include <cstdint>
#include <string>

#include "platform/api.h"
#include "staticautomation/CueControl.h"
#include "staticautomation/SnapshotControl.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace staticautomation {

// The cue list driven from the surface. The channel scope tells it the name
// of every channel whose recall scope it changed; the snapshot control tells
// it the snapshots it stored and the engine's reports; the MIDI client and
// the GPIO triggers reach the cues through it. Positions count the cues as
// the surface shows them, from 0.
class ZELK_EXPORT CueListControl {
 public:
  // A listener is held once; removing an unknown one does nothing.
  virtual void addEventSink(CueListControlEventSink* sink) = 0;
  virtual void removeEventSink(CueListControlEventSink* sink) = 0;
  // Recalls the first cue whose item name in the cue list is that; none:
  // nothing.
  virtual void recallCueByName(const std::string& cueItemName) = 0;
  // The MIDI events of the cues changed: 0 the timecodes, 1 the receive
  // events, 2 the send events; other kinds change nothing.
  virtual void midiEventsChanged(std::int32_t kind) = 0;
  // The first cue of exactly that number; for 0.0 without such a cue the
  // first cue; else null.
  virtual CueControl* cueByNumber(double number) = 0;
  // Null for a position outside the list.
  virtual CueControl* cueAt(std::int32_t position) = 0;
  // The recall scope of the mixer channel of that name changed.
  virtual void scopeChanged(const std::string& channelName) = 0;
  // A cue for the snapshot of that name ("notAvailable": none) goes in after
  // the current one.
  virtual void insertCue(const std::wstring& snapshotName, bool moveToEnd) = 0;
  // Every cue goes.
  virtual void clearCues() = 0;
  virtual void snapshotRead(const std::string& level, const std::wstring& path) = 0;
  virtual void snapshotWritten(const std::string& level, const std::wstring& path) = 0;
  virtual void snapshotReadFailed(const std::string& level, const std::wstring& path, bool isUA) = 0;
  // The scope of the cues is read again from the cue list ("notPerChannel":
  // the scope as a whole), then every cue is shown again.
  virtual void reloadScope(const std::string& name) = 0;
  virtual void refreshCues() = 0;

 protected:
  ~CueListControl() = default;
};

class ZELK_EXPORT StaticAutomation {
 public:
  // Null while the console has no cue list control.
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
