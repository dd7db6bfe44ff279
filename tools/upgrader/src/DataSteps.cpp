// The steps that install content on the console's own disks, and their
// restores after a failed run. A restore puts back only what this run
// replaced: the desk software when this run moved its folders, the data of
// the models this run backed up. The user's shows and libraries are kept
// beside their folder before anything there changes, so that a run cut
// short at any point leaves them somewhere: the next run finds that backup
// and restores from it, never from the half-replaced folder.

#include <optional>
#include <utility>

#include "DeskFirmware.h"
#include "FileOperation.h"
#include "UpdateHandler.h"
#include "platform/fs.h"
#include "upgrader/UpdateRules.h"

namespace {

std::wstring nameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

bool isDotEntry(const std::wstring& path) {
  const std::wstring name = nameOf(path);
  return name == L"." || name == L"..";
}

std::vector<std::wstring> entriesOf(const FileOperation& files, const std::wstring& folder) {
  std::vector<std::wstring> entries;
  for (const std::wstring& path : files.listFolder(folder, L"*", FileOperation::files | FileOperation::folders)) {
    if (!isDotEntry(path)) {
      entries.push_back(nameOf(path));
    }
  }
  return entries;
}

void deleteVersionMarkers(const FileOperation& files, const std::wstring& folder) {
  for (const std::wstring& marker : files.listFolder(folder, L"*.version", FileOperation::files | FileOperation::folders)) {
    if (isDotEntry(marker)) continue;
    if (plat::fs::isFolder(marker)) {
      files.deleteFolder(marker);
    } else {
      files.deleteFile(marker);
    }
  }
}

void writeVersionMarker(const FileOperation& files, const std::wstring& folder, const std::wstring& version) {
  deleteVersionMarkers(files, folder);
  // A model that had no marker gets none back.
  if (!version.empty() && version != unknownVersion) {
    files.createMarkerFile(folder + L"\\" + version + L".version");
  }
}

}  // namespace

// The backups of a model's folder beside it: "<folder> backup <version>".
// While one is made it is "<folder> backup <version> (incomplete)", which
// holds nothing of value; once complete and while a run replaces the
// folder's content it is "<folder> backup <version> (update running)", the
// one place of the user's data until the run is done with the folder. A
// finished backup is never written again: a later one of the same version
// takes the next free name ("... (2)").
namespace keptbackup {

const std::wstring incompleteSuffix = L" (incomplete)";
const std::wstring inUseSuffix = L" (update running)";

std::wstring parentOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::wstring baseName(const std::wstring& folder) { return folder + L" backup "; }

// The backups beside the folder whose names end in the suffix, with the
// version their name holds.
std::vector<std::pair<std::wstring, std::wstring>> find(const FileOperation& files, const std::wstring& folder,
                                                        const std::wstring& suffix) {
  const std::wstring prefix = nameOf(baseName(folder));
  std::vector<std::pair<std::wstring, std::wstring>> found;
  for (const std::wstring& path : files.listFolder(parentOf(folder), L"*", FileOperation::folders)) {
    const std::wstring name = nameOf(path);
    if (name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      found.emplace_back(path, name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
    }
  }
  return found;
}

// The backup an interrupted run left in use, with its version.
std::optional<std::pair<std::wstring, std::wstring>> inUse(const FileOperation& files, const std::wstring& folder) {
  auto found = find(files, folder, inUseSuffix);
  if (found.empty()) return std::nullopt;
  return found.front();
}

// An empty folder for a new backup, after what unfinished ones were left.
std::wstring startBuilding(const FileOperation& files, const std::wstring& folder, const std::wstring& version) {
  for (const auto& [path, unused] : find(files, folder, incompleteSuffix)) {
    files.deleteFolder(path);
  }
  const std::wstring building = baseName(folder) + version + incompleteSuffix;
  files.createFolderPath(building);
  return building;
}

void rename(const std::wstring& from, const std::wstring& to) {
  const plat::Status renamed = plat::fs::rename(from, to);
  if (!renamed.ok()) {
    throw deskupdater::FileExceptionImpl(L"Renaming " + from + L" to " + to + L" failed. (" +
                                         std::to_wstring(renamed.error()) + L")");
  }
}

// The complete backup, marked as the one holding the user's data.
std::wstring markInUse(const std::wstring& folder, const std::wstring& building, const std::wstring& version) {
  const std::wstring marked = baseName(folder) + version + inUseSuffix;
  rename(building, marked);
  return marked;
}

// The run is done with the folder: its backup takes its lasting name, or
// goes when it holds nothing (the folder had none of the entries).
std::wstring release(const FileOperation& files, const std::wstring& folder, const std::wstring& backup,
                     const std::wstring& version) {
  if (entriesOf(files, backup).empty()) {
    files.deleteFolder(backup);
    return {};
  }
  const std::wstring base = baseName(folder) + version;
  std::wstring lasting = base;
  for (int n = 2; files.pathExists(lasting); ++n) {
    lasting = base + L" (" + std::to_wstring(n) + L")";
  }
  rename(backup, lasting);
  return lasting;
}

}  // namespace keptbackup

std::wstring UpdateHandler::fileFailureText(const std::wstring& name, const deskupdater::FileException& failure) const {
  // A full volume is named, so the user knows what to free.
  const bool full = dynamic_cast<const deskupdater::NoSpaceException*>(&failure) != nullptr;
  return L"Failed to update " + name + (full ? L": " + failure.text() : std::wstring()) + continueSuffix();
}

void UpdateHandler::stepBoundary() const {
  if (environment_.stepBoundary) environment_.stepBoundary();
}

void UpdateHandler::renameWithRetry(const std::wstring& source, const std::wstring& target) {
  if (plat::fs::rename(source, target).ok()) {
    return;
  }
  showMessage(L"Retrying file transfer");
  environment_.pause(6000);
  const plat::Status second = plat::fs::rename(source, target);
  if (!second.ok()) {
    throw deskupdater::FileExceptionImpl(L"Renaming " + source + L" to " + target + L" failed. (" +
                                         std::to_wstring(second.error()) + L")");
  }
}

bool UpdateHandler::updateDeskSoftware() {
  DeskSoftwareInformation* entry = description_.deskSoftware();
  if (entry == nullptr) {
    return true;
  }
  beginStep(*entry);
  if (entry->getCurrentVersion() == entry->getNewVersion() && !entry->force) {
    endStep(*entry, true);
    return true;
  }
  const FileOperation files;
  const std::wstring target = entry->targetPath;
  const std::wstring newer = target + L"New";
  const std::wstring old = target + L"Old";
  bool success = true;
  try {
    if (files.pathExists(newer)) {
      files.deleteFolder(newer);
    }
    deskProgress_ = DeskSoftwareProgress::newExtracted;
    archive_->extractDirectory(entry->sourcePath, newer, true);
    if (files.pathExists(old)) {
      files.deleteFolder(old);
    }
    if (files.pathExists(target)) {
      renameWithRetry(target, old);
      deskProgress_ = DeskSoftwareProgress::oldMoved;
    }
    renameWithRetry(newer, target);
    deskProgress_ = deskProgress_ == DeskSoftwareProgress::oldMoved ? DeskSoftwareProgress::replaced
                                                                     : DeskSoftwareProgress::untouched;
  } catch (const deskupdater::FileException& failure) {
    debugText(L"UpdateHandler::updateDeskSoftware() FileException: " + failure.text() + L"\n");
    showError(fileFailureText(entry->getName(), failure));
    success = false;
  } catch (const deskupdater::CompressedFileException& failure) {
    debugText(L"UpdateHandler::updateDeskSoftware() CompressedFileException: " + failure.text() + L"\n");
    showError(L"Failed to update " + entry->getName() + L". Invalid update file." + secondContinueSuffix());
    success = false;
  }
  endStep(*entry, success);
  return success;
}

void UpdateHandler::restoreDeskSoftware() {
  DeskSoftwareInformation* entry = description_.deskSoftware();
  if (entry == nullptr || entry->getState() == PackageInformation::notRun) {
    return;
  }
  setProgress(0.01);
  showMessage(L"Restoring previous " + entry->getName());
  const FileOperation files;
  const std::wstring target = entry->targetPath;
  const std::wstring newer = target + L"New";
  const std::wstring old = target + L"Old";
  try {
    switch (deskProgress_) {
      case DeskSoftwareProgress::replaced:
        files.deleteFolder(target);
        setProgress(0.5);
        renameWithRetry(old, target);
        break;
      case DeskSoftwareProgress::oldMoved:
        setProgress(0.5);
        renameWithRetry(old, target);
        if (files.pathExists(newer)) files.deleteFolder(newer);
        break;
      case DeskSoftwareProgress::newExtracted:
        if (files.pathExists(newer)) files.deleteFolder(newer);
        break;
      case DeskSoftwareProgress::untouched:
        // A first installation stays in place; a stale Old of an earlier run
        // never replaces a newer installation.
        break;
    }
    deskProgress_ = DeskSoftwareProgress::untouched;
    setProgress(1.0);
  } catch (const deskupdater::FileException& failure) {
    debugText(L"UpdateHandler::revertDeskSoftware() FileException: " + failure.text() + L"\n");
    return;
  }
  entry->setState(PackageInformation::restored);
  entry->showCurrent();
  refresh();
}

bool UpdateHandler::updateDefaultShows() {
  DefaultShowsInformation* entry = description_.defaultShows();
  return entry == nullptr || updateFolderEntry(*entry, FolderKind::shows);
}

bool UpdateHandler::updateDefaultClipboardLibraries() {
  DefaultClipboardLibrariesInformation* entry = description_.defaultClipboardLibraries();
  return entry == nullptr || updateFolderEntry(*entry, FolderKind::clipboardLibraries);
}

bool UpdateHandler::updateFolderEntry(FolderPackageInformation& entry, FolderKind kind) {
  const std::wstring debugName =
      kind == FolderKind::shows ? L"updateDefaultShows" : L"updateDefaultClipboardLibraries";
  beginStep(entry);
  bool success = true;
  for (const std::wstring& model : updaterules::modelList(description_.consoleModel(), offline_)) {
    if (entry.targetFolders.count(model) == 0) {
      debugText(L"UpdateHandler::" + debugName + L"() no target folder for " + model + L": skipped\n");
      continue;
    }
    // A folder whose backup an interrupted run still holds is done again,
    // whatever its marker says: the run may have ended inside its restore.
    if (entry.getInstalledVersion(model) == entry.getNewVersion() &&
        !keptbackup::inUse(FileOperation(), entry.targetFolders.at(model))) {
      continue;
    }
    try {
      success = installFolderEntryForModel(entry, kind, model);
    } catch (const deskupdater::FileException& failure) {
      debugText(L"UpdateHandler::" + debugName + L"() FileException: " + failure.text() + L"\n");
      showError(fileFailureText(entry.getName(), failure));
      success = false;
    } catch (const deskupdater::CompressedFileException& failure) {
      debugText(L"UpdateHandler::" + debugName + L"() CompressedFileException: " + failure.text() + L"\n");
      showError(L"Failed to update " + entry.getName() + L". Invalid update file." + secondContinueSuffix());
      success = false;
    }
    if (!success) {
      break;
    }
  }
  endStep(entry, success);
  return success;
}

bool UpdateHandler::installFolderEntryForModel(FolderPackageInformation& entry, FolderKind kind,
                                               const std::wstring& model) {
  const FileOperation files;
  const bool shows = kind == FolderKind::shows;
  const std::wstring unpack = description_.unpackFolder();
  const std::wstring source = unpack + L"\\" + entry.sourcePath + L" " + model;
  archive_->extractDirectory(entry.sourcePath + archive_->pathSeparator() + model, source, false);
  stepBoundary();
  const auto listing = files.listFolder(source, L"*", FileOperation::files | FileOperation::folders);
  if (listing.empty()) {
    showError(std::wstring(shows ? L"Update Failed: No default shows in update package for this product"
                                 : L"Update Failed: No default clibboard libraries in update package for this product") +
              continueSuffix());
    return false;
  }
  const std::wstring folder = entry.targetFolders.at(model);
  const std::vector<std::wstring> names = entriesOf(files, source);
  Backups& backups = shows ? showsBackedUp_ : librariesBackedUp_;
  backups[model] = keepUserData(entry, kind, model, names);
  std::size_t done = 0;
  for (const std::wstring& name : names) {
    const std::wstring target = folder + L"\\" + name;
    if (files.pathExists(target)) {
      if (shows) {
        files.deleteFolder(target);
        stepBoundary();
        files.createFolderPath(target);
      } else {
        files.deleteMatchingFiles(target, L"_*.xml");
      }
    } else {
      files.createFolderPath(target);
    }
    stepBoundary();
    files.copyFolder(source + L"\\" + name, target);
    stepBoundary();
    ++done;
    setProgress(static_cast<double>(done) / static_cast<double>(names.size()));
  }
  writeVersionMarker(files, folder, entry.getNewVersion());
  stepBoundary();
  Backup& backup = backups[model];
  backup.folder = keptbackup::release(files, folder, backup.folder, backup.version);
  backup.inUse = false;
  stepBoundary();
  return true;
}

UpdateHandler::Backup UpdateHandler::keepUserData(FolderPackageInformation& entry, FolderKind kind,
                                                  const std::wstring& model, const std::vector<std::wstring>& names) {
  const FileOperation files;
  const std::wstring folder = entry.targetFolders.at(model);
  const std::wstring debugName =
      kind == FolderKind::shows ? L"updateDefaultShows" : L"updateDefaultClipboardLibraries";
  // A run cut short while it replaced this folder left the user's data in
  // its backup, and the folder half replaced: that backup stays the one.
  if (auto interrupted = keptbackup::inUse(files, folder)) {
    debugText(L"UpdateHandler::" + debugName + L"() the user's data of " + folder + L" is in " + interrupted->first +
              L" since an earlier run\n");
    return Backup{interrupted->first, interrupted->second, true};
  }
  if (kind == FolderKind::shows && static_cast<DefaultShowsInformation&>(entry).replaceMnoWithMono) {
    for (const std::wstring& name : names) {
      const std::size_t mono = name.find(L" Mono");
      if (mono == std::wstring::npos) continue;
      std::wstring oldName = name;
      oldName.replace(mono, 5, L" Mno");
      const std::wstring oldPath = folder + L"\\" + oldName;
      const std::wstring target = folder + L"\\" + name;
      if (files.pathExists(oldPath) && !files.pathExists(target)) {
        renameWithRetry(oldPath, target);
        stepBoundary();
      }
    }
  }
  // What the user had is kept beside the target folder, since the unpack
  // folder goes at exit; it is made under a name of its own and marked in
  // use only once complete.
  const std::wstring version = entry.getInstalledVersion(model);
  const std::wstring building = keptbackup::startBuilding(files, folder, version);
  stepBoundary();
  for (const std::wstring& name : names) {
    const std::wstring target = folder + L"\\" + name;
    if (files.pathExists(target)) {
      files.createFolderPath(building + L"\\" + name);
      files.copyFolder(target, building + L"\\" + name);
      stepBoundary();
    }
  }
  const std::wstring kept = keptbackup::markInUse(folder, building, version);
  stepBoundary();
  debugText(L"UpdateHandler::" + debugName + L"() kept " + folder + L" in " + kept + L"\n");
  return Backup{kept, version, true};
}

bool UpdateHandler::updateDB() {
  DBInformation* entry = description_.database();
  if (entry == nullptr) {
    return true;
  }
  beginStep(*entry);
  const FileOperation files;
  bool success = true;
  for (const std::wstring& model : updaterules::modelList(description_.consoleModel(), offline_)) {
    if (entry->targetFolders.count(model) == 0) {
      debugText(L"UpdateHandler::updateDB() no target folder for " + model + L": skipped\n");
      continue;
    }
    if (entry->getInstalledVersion(model) == entry->getNewVersion()) {
      continue;
    }
    try {
      const std::wstring unpack = description_.unpackFolder();
      const std::wstring source = unpack + L"\\" + entry->sourcePath + L" " + model;
      archive_->extractDirectory(entry->sourcePath, source, true);
      const std::wstring backup = unpack + L"\\DBBackup " + model;
      const std::wstring target = entry->targetFolders.at(model);
      files.createFolderPath(backup);
      if (files.pathExists(target)) {
        files.copyFolder(target, backup);
        databaseBackedUp_[model] = Backup{backup, entry->getInstalledVersion(model), false};
      } else {
        files.createFolderPath(target);
      }
      stepBoundary();
      files.copyFolder(source, target);
      stepBoundary();
      writeVersionMarker(files, target, entry->getNewVersion());
    } catch (const deskupdater::FileException& failure) {
      debugText(L"UpdateHandler::updateDB() FileException: " + failure.text() + L"\n");
      showError(fileFailureText(entry->getName(), failure));
      success = false;
    } catch (const deskupdater::CompressedFileException& failure) {
      debugText(L"UpdateHandler::updateDB() CompressedFileException: " + failure.text() + L"\n");
      showError(L"Failed to update " + entry->getName() + L". Invalid update file." + secondContinueSuffix());
      success = false;
    }
    if (!success) {
      showError(L"Failed to update db" + continueSuffix());
      break;
    }
  }
  endStep(*entry, success);
  return success;
}

void UpdateHandler::restoreFolderEntry(FolderPackageInformation* entry, Backups& backups, double start,
                                       const std::wstring& debugName) {
  if (entry == nullptr || entry->getState() == PackageInformation::notRun) {
    return;
  }
  const bool database = entry == description_.database();
  setProgress(start);
  showMessage(L"Restoring previous " + entry->getName());
  const FileOperation files;
  try {
    for (auto& [model, backup] : backups) {
      const std::wstring folder = entry->targetFolders.at(model);
      if (database) {
        // The backup is the whole folder as it was.
        files.deleteFolder(folder);
        files.createFolderPath(folder);
        files.copyFolder(backup.folder, folder);
      } else if (!backup.folder.empty()) {
        const std::vector<std::wstring> names = entriesOf(files, backup.folder);
        std::size_t done = 0;
        for (const std::wstring& name : names) {
          const std::wstring target = folder + L"\\" + name;
          if (files.pathExists(target)) {
            files.deleteFolder(target);
          }
          files.createFolderPath(target);
          files.copyFolder(backup.folder + L"\\" + name, target);
          stepBoundary();
          ++done;
          setProgress(static_cast<double>(done) / static_cast<double>(names.size()));
        }
      }
      writeVersionMarker(files, folder, backup.version);
      stepBoundary();
      if (backup.inUse) {
        backup.folder = keptbackup::release(files, folder, backup.folder, backup.version);
        backup.inUse = false;
        stepBoundary();
      }
    }
  } catch (const deskupdater::FileException& failure) {
    debugText(L"UpdateHandler::" + debugName + L"() FileException: " + failure.text() + L"\n");
    return;
  }
  entry->setState(PackageInformation::restored);
  entry->showCurrent();
  refresh();
}

bool UpdateHandler::updateDeskFirmware() {
  DeskFirmwareInformation* entry = description_.deskFirmware();
  if (entry == nullptr) {
    return true;
  }
  beginStep(*entry);
  bool success = true;
  std::wstring failureText;
  try {
    if (entry->mainFileName.empty()) {
      // No firmware for this model in the package.
      endStep(*entry, true);
      return true;
    }
    const FileOperation files;
    const std::wstring folder = L"D:\\NewDeskFirmware";
    if (files.pathExists(folder)) {
      files.deleteFolder(folder);
    }
    files.createFolderPath(folder);
    const std::wstring unpacked = description_.unpackFolder() + L"\\" + entry->sourcePath;
    archive_->extractDirectory(entry->sourcePath, unpacked, false);
    files.copyFile(unpacked + L"\\" + entry->mainFileName, folder + L"\\" + entry->mainFileName);
    const std::int32_t version = deskfirmware::firmwareVersionFromPath(entry->mainFileName, 0);
    bool waitForMainBays = false;
    const std::vector<FirmwareBays::Bay> bays = bays_ != nullptr ? bays_->bays() : std::vector<FirmwareBays::Bay>();
    for (std::size_t i = 0; i < bays.size() && success; ++i) {
      if (bays[i].firmwareVersion != version) {
        if (bays_->clearFirmware(i) != 0) {
          failureText = L"Failed to clear desk firmware" + continueSuffix();
          success = false;
          break;
        }
        baysCleared_ = true;
        waitForMainBays = waitForMainBays || bays[i].kind == surfacebay::BayKind::ke1MainBay;
      }
      setProgress(static_cast<double>(i + 1) / static_cast<double>(bays.size()));
    }
    if (success && waitForMainBays) {
      const bool returned =
          plat::waitForSingleObject(*bayArrival_, environment_.bayReturnTimeoutMs) == plat::WAIT_OBJECT_0;
      if (!returned || entry->getNewVersion() != entry->getCurrentVersion()) {
        failureText = L"Failed to update " + entry->getName() + L". Not all desk devices on new version!" +
                      secondContinueSuffix();
        success = false;
      }
    }
  } catch (const deskupdater::CompressedFileException& failure) {
    debugText(L"UpdateHandler::updateDeskFirmware() CompressedFileException: " + failure.text() + L"\n");
    failureText = L"Failed to update " + entry->getName() + L". Invalid update file." + secondContinueSuffix();
    success = false;
  } catch (const deskupdater::FileException& failure) {
    debugText(L"UpdateHandler::updateDeskFirmware() FileException: " + failure.text() + L"\n");
    failureText = fileFailureText(entry->getName(), failure);
    success = false;
  }
  if (!success) {
    showError(failureText);
  }
  endStep(*entry, success);
  return success;
}
