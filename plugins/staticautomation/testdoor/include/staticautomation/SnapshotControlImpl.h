#pragma once

// The snapshot control of the plug-in "StaticAutomation": the snapshots of
// the current show (SnapshotControl), the configuration recall at start and
// on resume, the show loads that "Current Show" asks for, the show saves,
// the hibernation steps and the deferred start of the consoles whose DSP core
// comes up after the desk. Everything goes through the snapshot engine
// (snapshots::Snapshots); the levels, folders and file names are those of
// ShowFolders.h. Main thread only.
//
// Status attributes it drives: "Show"\"Current Show" ("Value", "IsLoading",
// "IsReadOnly", "SaveAsClicked", "SaveInReadableFormat"), "Show"\"Copy
// Show", "Default Show", "Show Save In Progress", "Files"\"Progress",
// "Snapshot"\"Protection Enabled", "First Snapshot Applied", "Cue Global
// Controls", "Cue List", "Desk"\"Lock Desk", "System Information"\"Core"; and
// "Use Scope", "Use AutoMode from Scope", "Crossfade" and "SwitchPosition" of
// the isolation tree "Snapshot". A missing one throws zelk::NotFoundException
// out of the construction.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "messagelog/MessagePoster.h"
#include "snapshots/Snapshots.h"
#include "staticautomation/AutoBackups.h"
#include "staticautomation/ButtonWithLed.h"
#include "staticautomation/DefaultValueSets.h"
#include "staticautomation/ShowFolders.h"
#include "staticautomation/SnapshotControl.h"
#include "staticautomation/StaticAutomation.h"
#include "zelk/Attribute.h"

namespace events {
class Events;
}
namespace files {
class Files;
}
namespace q47simulation {
class Q47Simulation;
}
namespace xml {
class Xml;
}
namespace zelk {
class Plugins;
}

namespace staticautomation {

// The name for a new snapshot: "Snapshot" and 1 more than the largest number
// the names carry after their leading letters of "Snapshot", right-aligned
// in six places.
std::wstring nextSnapshotName(const std::vector<std::wstring>& names);
// The name made unique among names: a digit appended or counted up.
std::wstring makeUniqueName(std::wstring name, const std::vector<std::wstring>& names);
// The folder with "." and ".." resolved and one backslash between parts;
// false when ".." climbs above the first part.
bool normalFolder(const std::wstring& folder, std::wstring& normal);

struct SnapshotControlParts {
  SnapshotPool* pool = nullptr;
  snapshots::Snapshots* engine = nullptr;
  events::Events* events = nullptr;
  q47simulation::Q47Simulation* simulation = nullptr;
  xml::Xml* xml = nullptr;
  messagelog::MessagePoster post;  // empty: messages are dropped
};

class SnapshotControlImpl final : public SnapshotControl,
                                  public zelk::AttributeEventSink,
                                  public snapshots::SnapshotsEventSink,
                                  public ButtonWithLedEventSink {
 public:
  // Builds the default values and the automatic backups, resolves the
  // attributes, then recalls the configuration (and through it the last
  // show) and subscribes to the engine.
  SnapshotControlImpl(zelk::Plugins& host, const SnapshotControlParts& parts);
  // Unsubscribes, stores the configuration and waits for it (at most 5 s)
  // before the automatic backups go.
  ~SnapshotControlImpl();
  SnapshotControlImpl(const SnapshotControlImpl&) = delete;
  SnapshotControlImpl& operator=(const SnapshotControlImpl&) = delete;

  void setCueListControl(CueListControl* control) { cueList_ = control; }
  CueListControl* cueListControl() const { return cueList_; }

  // SnapshotControl.
  void recallSnapshot(const std::wstring& name, bool useAutoModeScope, std::int32_t switchPosition,
                      std::int32_t crossfadeTime, bool recallDesk, bool recallUA) override;
  void deleteSnapshot(const std::wstring& name) override;
  void updateSnapshot(const std::wstring& name) override;
  bool renameSnapshot(std::wstring& newName) override;
  bool uaSnapshotExists(const std::wstring& name) override;
  std::wstring copySnapshot(const std::wstring& source) override;
  std::wstring storeSnapshot() override;
  void showFolder(std::wstring& folder) override { folder = showFolder_; }
  void storeCueSnapshot() override;
  void storeCueList() override;
  bool uaStorePending() const override { return uaStorePending_; }
  void updateUaSnapshot(const std::wstring& name);
  // Readable copies of every cue snapshot into <folder>\Snapshots.
  void storeAllSnapshots(const std::wstring& folder);

  // The show side.
  void loadConfiguration(bool resuming);
  void loadShow(const std::wstring& folder);
  void saveShow(const std::wstring& folder);
  void saveShowAs(const std::wstring& folder);
  void saveCurrentShow() { saveShow(showFolder_); }
  void renameShow(const std::wstring& oldFolder, const std::wstring& newFolder);
  void forgetShow(const std::wstring& folder);
  void saveConfiguration();
  void prepareHibernate(std::int32_t phase);
  void resumeHibernate();
  void continueDeferredStart();
  bool deferredStartPending() const { return deferredStart_; }
  // The "Store Snapshot" (0) and "Undo Snapshot" (1) keys of the control
  // bay.
  void pressed(int id, std::int32_t value) override;
  std::size_t keys() const { return buttons_.size(); }

  const std::wstring& currentShowFolder() const { return showFolder_; }
  const std::vector<std::wstring>& pathsAwaited() const { return awaited_; }
  // The files the last show load asked for, in order.
  const std::vector<std::wstring>& pathsRequested() const { return requested_; }
  AutoBackups& autoBackups() { return *backups_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void read(const std::string& level, const std::wstring& path, bool isUA) override;
  void written(const std::string& level, const std::wstring& path, bool isUA) override;
  void readFailed(const std::string& level, const std::wstring& path, bool isUA) override;
  void writeFailed(const std::string& level, const std::wstring& path, bool isUA) override;

 private:
  struct Handles;

  void unsubscribe();
  void applyDefaults(const std::string& level);
  void applyLevel(const std::string& level, const std::wstring& path);
  void awaitedDone(const std::wstring& path);
  void saveFileDone(const std::string& level, const std::wstring& path);
  bool isStartSnapshot(const std::wstring& path) const;
  bool insideShows(const std::wstring& folder);
  bool readOnly() const;
  std::vector<std::wstring> cueSnapshotNames() const;
  std::wstring snapshotBase(const std::wstring& name) const;
  void storeConfigurationAndWait();
  void postError(const std::wstring& text);
  // The cue list control's call, or one trace per kind while there is none.
  template <class Call>
  void tellCueList(const char* kind, Call&& call);

  zelk::Plugins& host_;
  SnapshotPool& pool_;
  snapshots::Snapshots& engine_;
  q47simulation::Q47Simulation& simulation_;
  messagelog::MessagePoster post_;
  std::unique_ptr<DefaultValueSets> defaults_;
  std::unique_ptr<AutoBackups> backups_;
  files::Files* files_ = nullptr;
  CueListControl* cueList_ = nullptr;
  std::unique_ptr<Handles> handles_;
  std::vector<std::unique_ptr<ButtonWithLed>> buttons_;
  std::wstring productName_;
  std::wstring productFile_;
  std::wstring showsFolder_;  // the data folder's "Shows"
  std::wstring showFolder_;
  std::vector<std::wstring> awaited_;
  std::vector<std::wstring> requested_;
  std::vector<std::wstring> saveEnds_;  // the last file of each running save
  std::vector<std::string> toldMissing_;
  double progressStep_ = 0.0;
  bool requesting_ = false;  // a show load is asking for its files
  bool subscribedToCurrentShow_ = false;
  bool resuming_ = false;
  bool normalStartMode_ = false;
  bool deferredStart_ = false;
  bool uaStorePending_ = false;
  bool lookupsLoaded_ = false;
  bool lookupsMissingTold_ = false;
  bool configurationWriteFailed_ = false;
  bool engineSubscribed_ = false;
};

}  // namespace staticautomation
