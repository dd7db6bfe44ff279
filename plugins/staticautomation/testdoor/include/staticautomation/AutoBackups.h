#pragma once

// The automatic show backup: while a show is open, every "Timeout" of the
// status "Snapshot"\"Auto Backup" the levels the engine has read are stored
// again beside their files, the configuration level in the Config folder and
// the five show levels in the show folder, into two generations that take
// turns (".bk1", then ".bk2"), so that one whole generation survives while
// the other is written. Each backup file has a marker beside it (its path
// followed by "BackupInProgress") from the request until the engine reports
// it written; a backup with its marker is never used. After an unplanned
// stop, backupFor gives the loads the newest whole backup in place of the
// file.
//
// The snapshot control owns it: it starts it once the configuration level
// was read, stops it for a configuration load and before hibernation, and
// tells it the folders. The status "Auto Backup Enabled" starts and stops it
// at any time. The backup files are written by the snapshot engine (its make,
// crash-safe); this only chooses the levels and files and listens to the
// engine's reports. Main thread only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "events/EventSinks.h"
#include "snapshots/Snapshots.h"
#include "zelk/Attribute.h"

namespace events {
class Events;
class TimerEvent;
}  // namespace events
namespace zelk {
class Plugins;
}

namespace staticautomation {

// One generation: its files, its backups in progress and the levels the
// engine has read.
class AutoBackup final : public snapshots::SnapshotsEventSink {
 public:
  // Subscribes to the engine's reports. productFile: the name of the show's
  // product file (productFileName); hideShowName: the status "Show"\"Current
  // Show"\"HideShowname", null when there is none.
  AutoBackup(snapshots::Snapshots& engine, zelk::Attribute* hideShowName, std::wstring productFile,
             std::wstring extension, bool turn);
  // Unsubscribes; the files stay (AutoBackups deletes them).
  ~AutoBackup();
  AutoBackup(const AutoBackup&) = delete;
  AutoBackup& operator=(const AutoBackup&) = delete;

  void setConfigDirectory(const std::wstring& folder) { configFolder_ = folder; }
  // With forgetShowLevels the five show levels count as not read until the
  // engine reads them again. The old show folder's backups are deleted, then
  // the folder taken and "HideShowname" set to 0.
  void setShowDirectory(const std::wstring& folder, bool forgetShowLevels);
  // Backs up the configuration level, then the show levels.
  void backupNow();
  void deleteConfigurationBackup();
  void deleteShowBackups();

  // The level file's backup: the first of ".snp_v4_8", ".snp_v3" and ".snp"
  // the path holds, its first occurrence replaced by this generation's
  // extension; a path without them is its own backup.
  std::wstring backupFileName(const std::wstring& path) const;
  // The backup exists and its marker does not.
  bool hasValidBackup(const std::wstring& path) const;
  // The valid backup, else the path itself.
  std::wstring validBackupName(const std::wstring& path) const;
  // The valid backup's last-write time; none without a valid backup.
  std::optional<std::chrono::system_clock::time_point> validBackupTime(const std::wstring& path) const;

  bool turn() const { return turn_; }
  void setTurn(bool turn) { turn_ = turn; }

  void read(const std::string& level, const std::wstring& path, bool isUA) override;
  void written(const std::string& level, const std::wstring& path, bool isUA) override;
  void readFailed(const std::string&, const std::wstring&, bool) override {}
  void writeFailed(const std::string&, const std::wstring&, bool) override {}

 private:
  using Backup = std::pair<std::string, std::wstring>;

  std::wstring showFile(const std::string& level) const;
  void startBackup(const std::string& level, const std::wstring& path);
  void finishBackup(const std::string& level, const std::wstring& path);
  void deleteBackup(const std::string& level, const std::wstring& path);

  snapshots::Snapshots& engine_;
  zelk::Attribute* hideShowName_;
  const std::wstring productFile_;
  const std::wstring extension_;
  bool turn_;
  std::wstring configFolder_;
  std::wstring showFolder_;
  std::vector<Backup> inProgress_;  // in the order started; a pair may stand twice
  std::vector<std::string> levelsRead_;
};

class AutoBackups final : public events::EventSink, public zelk::AttributeEventSink {
 public:
  // The two generations, the status "Snapshot"'s "Auto Backup"\"Timeout" and
  // "Auto Backup Enabled"\"Value" (followed from now on), and the timer
  // "AutoBackup" of the events with the current interval. Without a status
  // tree or one of the two attributes, zelk::NotFoundException.
  AutoBackups(snapshots::Snapshots& engine, events::Events& events, zelk::Plugins& host, std::wstring productFile);
  // Stops, then deletes each generation's show-level backups, and its
  // configuration backup only when the configuration was seen stored since
  // the last start (configurationStored); otherwise they stay, traced, for
  // the next start's backupFor.
  ~AutoBackups();
  AutoBackups(const AutoBackups&) = delete;
  AutoBackups& operator=(const AutoBackups&) = delete;

  // When stopped and "Auto Backup Enabled" is not 0: follows the timer and
  // the interval, and takes the interval's current value as the timer's
  // period (one recalled while stopped counts at once).
  void start();
  void stop();
  bool running() const { return running_; }

  void setConfigDirectory(const std::wstring& folder);
  void setShowDirectory(const std::wstring& folder, bool forgetShowLevels);
  // The file to load in place of the level file: when "Auto Backup Enabled"
  // is exactly 1, the newer of the two generations' valid backups (the first
  // on equal last-write times, or when one is gone meanwhile), else the one
  // valid backup, else the path itself.
  std::wstring backupFor(const std::wstring& path) const;
  void deleteShowBackups();
  // The caller saw the configuration's last store written (the engine's
  // waitForWrites, no writeFailed for it): until the next start, the
  // configuration backups may go.
  void configurationStored() { configurationStored_ = true; }
  // Stops, then deletes both generations' backups (the configuration's only
  // as the destruction does).
  void deleteAllBackups();

  // The timer's tick: the generation whose turn it is backs up, the other
  // takes the turn.
  void onEvent(events::EventSink* originator) override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void deleteConfigurationBackups();

  AutoBackup first_;
  AutoBackup second_;
  zelk::Attribute& interval_;
  zelk::Attribute& enabled_;
  events::TimerEvent& timer_;
  bool running_ = false;
  bool configurationStored_ = false;
};

}  // namespace staticautomation
