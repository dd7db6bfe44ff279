/*
 * Keeps two alternating generations of backup files, ".bk1" and ".bk2", for the configuration and
 * the current show, and picks the newest complete one when a file is to be read. A timer event
 * makes the generation whose turn it is ask the snapshot engine to write its levels, then passes
 * the turn on. Engine reports drive the rest: a read level becomes eligible for backup, and a
 * written file loses the marker that labels it incomplete. The configuration and show folders must
 * be set first, since an empty folder skips its levels.
 */
#include "staticautomation/AutoBackups.h"

#include <algorithm>
#include <array>
#include <cwchar>

#include "events/Events.h"
#include "events/TimerEvent.h"
#include "platform/debug_output.h"
#include "platform/fs.h"
#include "status/Status.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace staticautomation {

namespace {

constexpr char kConfig[] = "Config";
// "Config" stays out of this list because it lives in another folder and remains eligible when the
// show levels are forgotten.
constexpr std::array<const char*, 5> kShowLevels = {"Show", "Product", "Snapshot", "CueList", "GlobalFilter"};
// Longest first: ".snp" is part of the other two.
constexpr std::array<const wchar_t*, 3> kLevelExtensions = {L".snp_v4_8", L".snp_v3", L".snp"};
// Appended to the whole backup path, as in "Show.bk1BackupInProgress", so each generation of each
// level has its own marker.
constexpr wchar_t kMarker[] = L"BackupInProgress";
constexpr char kTimer[] = "AutoBackup";

std::wstring marker(const std::wstring& path) { return path + kMarker; }

zelk::Attribute& snapshotStatus(zelk::Plugins& host, const char* parameter, const char* attribute) {
  status::Status* status = status::findStatus(host);
  if (status == nullptr) throw NotFoundExceptionImpl("the automatic backup needs the status tree");
  return status->categories().find("Snapshot").parameters().find(parameter).getAttributes().find(attribute);
}

// Each step tolerates a missing node, unlike snapshotStatus, which throws without the status tree;
// a null result only makes setShowDirectory skip the reset.
zelk::Attribute* hideShowName(zelk::Plugins& host) {
  status::Status* status = status::findStatus(host);
  status::Category* show = status != nullptr ? status->categories().lookup("Show") : nullptr;
  status::Parameter* current = show != nullptr ? show->parameters().lookup("Current Show") : nullptr;
  return current != nullptr ? current->getAttributes().lookup("HideShowname") : nullptr;
}

// A timer that already exists is returned with its old period; AutoBackups::start sets the period
// anyway.
events::TimerEvent& backupTimer(events::Events& events, std::int32_t periodMs) {
  events::TimerEvents& timers = events.timerEvents();
  events::TimerEvent* timer = timers.lookup(kTimer);
  return timer != nullptr ? *timer : *timers.create(kTimer, periodMs);
}

void trace(const std::wstring& text) { plat::debugOutput(L"StaticAutomation: " + text + L"\n"); }

}  // namespace

AutoBackup::AutoBackup(snapshots::Snapshots& engine, zelk::Attribute* hideShowName, std::wstring productFile,
                       std::wstring extension, bool turn)
    : engine_(engine),
      hideShowName_(hideShowName),
      productFile_(std::move(productFile)),
      extension_(std::move(extension)),
      turn_(turn) {
  // Levels count as read only from here on, so one the engine read earlier is not backed up until
  // it is read again.
  engine_.addEventSink(this);
}

AutoBackup::~AutoBackup() { engine_.removeEventSink(this); }

void AutoBackup::setShowDirectory(const std::wstring& folder, bool forgetShowLevels) {
  if (forgetShowLevels) {
    std::erase_if(levelsRead_, [](const std::string& level) {
      return std::find(kShowLevels.begin(), kShowLevels.end(), level) != kShowLevels.end();
    });
  }
  // Must precede the folder change: the paths to delete are built from the old showFolder_.
  deleteShowBackups();
  showFolder_ = folder;
  if (hideShowName_ != nullptr) hideShowName_->setValue(std::int32_t{0});
}

void AutoBackup::backupNow() {
  if (!configFolder_.empty()) startBackup(kConfig, configFolder_ + L"\\Config" + extension_);
  if (showFolder_.empty()) return;
  for (const char* level : kShowLevels)
    startBackup(level, showFile(level));
}

void AutoBackup::deleteConfigurationBackup() {
  if (!configFolder_.empty()) deleteBackup(kConfig, configFolder_ + L"\\Config" + extension_);
}

void AutoBackup::deleteShowBackups() {
  if (showFolder_.empty()) return;
  for (const char* level : kShowLevels)
    deleteBackup(level, showFile(level));
}

// With ".bk1", "Show.snp_v3" becomes "Show.bk1"; trying ".snp" first would give "Show.bk1_v3". A
// path with none of the extensions comes back unchanged.
std::wstring AutoBackup::backupFileName(const std::wstring& path) const {
  for (const wchar_t* extension : kLevelExtensions) {
    const std::size_t at = path.find(extension);
    if (at != std::wstring::npos) return path.substr(0, at) + extension_ + path.substr(at + std::wcslen(extension));
  }
  return path;
}

bool AutoBackup::hasValidBackup(const std::wstring& path) const {
  const std::wstring backup = backupFileName(path);
  return plat::fs::exists(backup) && !plat::fs::exists(marker(backup));
}

std::wstring AutoBackup::validBackupName(const std::wstring& path) const {
  return hasValidBackup(path) ? backupFileName(path) : path;
}

// Empty when the file is missing or its marker is still there, so a half-written backup does not
// compete in backupFor.
std::optional<std::chrono::system_clock::time_point> AutoBackup::validBackupTime(const std::wstring& path) const {
  const std::wstring backup = backupFileName(path);
  const plat::Result<plat::fs::FileInfo> info = plat::fs::fileInfo(backup);
  if (!info.ok() || plat::fs::exists(marker(backup))) return std::nullopt;
  return info.value().modified;
}

void AutoBackup::read(const std::string& level, const std::wstring&, bool) {
  if (std::find(levelsRead_.begin(), levelsRead_.end(), level) == levelsRead_.end()) levelsRead_.push_back(level);
}

// Reports arrive for other files as well; finishBackup ignores those that match no pending backup.
void AutoBackup::written(const std::string& level, const std::wstring& path, bool) { finishBackup(level, path); }

std::wstring AutoBackup::showFile(const std::string& level) const {
  std::wstring name;
  if (level == "Product") {
    name = productFile_;
  } else if (level == "Snapshot") {
    name = L"StartSnapshot";
  } else {
    name.assign(level.begin(), level.end());
  }
  return showFolder_ + L"\\" + name + extension_;
}

// The marker is made before the request and goes with the engine's report
// that the file was written; a backup whose write failed keeps it.
void AutoBackup::startBackup(const std::string& level, const std::wstring& path) {
  // A level the engine has not reported as read is skipped, so no backup is made from values that
  // were not loaded.
  if (std::find(levelsRead_.begin(), levelsRead_.end(), level) == levelsRead_.end()) return;
  zelk::runGuarded(L"StaticAutomation", L"a level was not backed up", [&] {
    // Without a marker an interrupted write could not be told from a complete one, so the backup
    // is not attempted.
    if (!plat::fs::createFile(marker(path), true).ok()) return;
    // Recorded before the request, so that a report arriving during make already finds its entry.
    inProgress_.emplace_back(level, path);
    engine_.make(level, path, false, false);
  });
}

void AutoBackup::finishBackup(const std::string& level, const std::wstring& path) {
  const auto found = std::find(inProgress_.begin(), inProgress_.end(), Backup{level, path});
  if (found == inProgress_.end()) return;
  (void)plat::fs::deleteFile(marker(path));
  inProgress_.erase(found);
}

void AutoBackup::deleteBackup(const std::string& level, const std::wstring& path) {
  (void)plat::fs::deleteFile(path);
  // The marker goes after the file: the other order could briefly leave an incomplete backup that
  // looks valid. Dropping the entry also makes a late report match nothing.
  finishBackup(level, path);
}

// Members initialise in declaration order, so interval_ has to be declared before timer_, and
// first_, which copies productFile, before second_, which moves it. Only the enabling switch is
// listened to here; the timer waits for start().
AutoBackups::AutoBackups(snapshots::Snapshots& engine, events::Events& events, zelk::Plugins& host,
                         std::wstring productFile)
    : first_(engine, hideShowName(host), productFile, L".bk1", true),
      second_(engine, hideShowName(host), std::move(productFile), L".bk2", false),
      interval_(snapshotStatus(host, "Auto Backup", "Timeout")),
      enabled_(snapshotStatus(host, "Auto Backup Enabled", "Value")),
      timer_(backupTimer(events, interval_.getValueAsLong())) {
  enabled_.addEventSink(this);
}

AutoBackups::~AutoBackups() {
  // Removed before stop(), so a change of the switch can no longer start the timer again.
  enabled_.removeEventSink(this);
  stop();
  for (AutoBackup* generation : {&second_, &first_}) {
    if (configurationStored_) generation->deleteConfigurationBackup();
    generation->deleteShowBackups();
  }
  if (!configurationStored_) trace(L"the configuration's backups are kept: its last store was not seen written");
}

// Does nothing when already running or switched off, so the listeners are added once per run and
// stop() can remove them in pairs.
void AutoBackups::start() {
  if (running_ || enabled_.getValueAsLong() == 0) return;
  interval_.addEventSink(this);
  timer_.setPeriod(interval_.getValueAsLong());
  timer_.addEventSink(this);
  running_ = true;
  // From now on the configuration's backups outlive a shutdown until its store is seen written
  // again.
  configurationStored_ = false;
}

void AutoBackups::stop() {
  if (!running_) return;
  interval_.removeEventSink(this);
  timer_.removeEventSink(this);
  running_ = false;
}

void AutoBackups::setConfigDirectory(const std::wstring& folder) {
  first_.setConfigDirectory(folder);
  second_.setConfigDirectory(folder);
}

void AutoBackups::setShowDirectory(const std::wstring& folder, bool forgetShowLevels) {
  first_.setShowDirectory(folder, forgetShowLevels);
  second_.setShowDirectory(folder, forgetShowLevels);
}

// Each generation's file and marker are looked up once: a name that is not
// there costs a look through its folder (the case rule).
std::wstring AutoBackups::backupFor(const std::wstring& path) const {
  if (enabled_.getValueAsLong() != 1) return path;
  const auto first = first_.validBackupTime(path);
  const auto second = second_.validBackupTime(path);
  // With .bk1 from 10:00 and .bk2 from 10:05 the second wins; if .bk2 still has its marker, the
  // older .bk1 is used. Equal times choose the first, and with neither valid the caller gets its
  // own path.
  if (second && (!first || *first < *second)) return second_.backupFileName(path);
  return first ? first_.backupFileName(path) : path;
}

void AutoBackups::deleteShowBackups() {
  first_.deleteShowBackups();
  second_.deleteShowBackups();
}

// Unlike the destructor it keeps listening to the enabling switch, so backups can start again
// afterwards.
void AutoBackups::deleteAllBackups() {
  stop();
  for (AutoBackup* generation : {&first_, &second_}) {
    if (configurationStored_) generation->deleteConfigurationBackup();
    generation->deleteShowBackups();
  }
  if (!configurationStored_) trace(L"the configuration's backups are kept: its last store was not seen written");
}

// Ticks write .bk1, .bk2, .bk1 and so on, leaving the previous generation untouched while the
// other is written. Both references are bound before the turns change, since first_.turn() decides
// them.
void AutoBackups::onEvent(events::EventSink*) {
  AutoBackup& now = first_.turn() ? first_ : second_;
  AutoBackup& next = first_.turn() ? second_ : first_;
  now.backupNow();
  now.setTurn(false);
  next.setTurn(true);
}

void AutoBackups::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"StaticAutomation", L"the automatic backup did not follow its status", [&] {
    // Attributes are told apart by address. The interval is listened to only while running,
    // whereas the switch is followed for the object's whole life.
    if (&attribute == &interval_) {
      timer_.setPeriod(interval_.getValueAsLong());
    } else if (&attribute == &enabled_) {
      if (enabled_.getValueAsLong() != 0) {
        start();
      } else {
        stop();
      }
    }
  });
}

}  // namespace staticautomation
