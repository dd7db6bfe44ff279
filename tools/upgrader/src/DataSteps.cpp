// The steps that install content on the console's own disks, and their
// restores after a failed run. A restore puts back only what this run
// replaced: the desk software when this run moved its folders, the data of
// the models this run backed up.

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
    showError(L"Failed to update " + entry->getName() + continueSuffix());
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
    if (entry.getInstalledVersion(model) == entry.getNewVersion()) {
      continue;
    }
    try {
      success = installFolderEntryForModel(entry, kind, model);
    } catch (const deskupdater::FileException& failure) {
      debugText(L"UpdateHandler::" + debugName + L"() FileException: " + failure.text() + L"\n");
      showError(L"Failed to update " + entry.getName() + continueSuffix());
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
  const std::wstring backup = unpack + (shows ? L"\\ShowsBackup " : L"\\ClipboardLibrariesBackup ") + model;
  files.createFolderPath(backup);
  (shows ? showsBackedUp_ : librariesBackedUp_).insert(model);

  const auto listing = files.listFolder(source, L"*", FileOperation::files | FileOperation::folders);
  if (listing.empty()) {
    showError(std::wstring(shows ? L"Update Failed: No default shows in update package for this product"
                                 : L"Update Failed: No default clibboard libraries in update package for this product") +
              continueSuffix());
    return false;
  }
  const std::wstring folder = entry.targetFolders.at(model);
  const std::wstring installed = entry.getInstalledVersion(model);
  // What the user had is kept beside the target folder too, since the unpack
  // folder goes at exit.
  const std::wstring keep = folder + L" backup " + installed;
  const std::vector<std::wstring> names = entriesOf(files, source);
  std::size_t done = 0;
  for (const std::wstring& name : names) {
    const std::wstring target = folder + L"\\" + name;
    const std::wstring kept = backup + L"\\" + name;
    if (shows && static_cast<DefaultShowsInformation&>(entry).replaceMnoWithMono) {
      const std::size_t mono = name.find(L" Mono");
      if (mono != std::wstring::npos) {
        std::wstring oldName = name;
        oldName.replace(mono, 5, L" Mno");
        const std::wstring oldPath = folder + L"\\" + oldName;
        if (files.pathExists(oldPath) && !files.pathExists(target)) {
          renameWithRetry(oldPath, target);
        }
      }
    }
    if (files.pathExists(target)) {
      files.createFolderPath(kept);
      files.copyFolder(target, kept);
      files.createFolderPath(keep + L"\\" + name);
      files.copyFolder(target, keep + L"\\" + name);
      debugText(L"UpdateHandler::" + std::wstring(shows ? L"updateDefaultShows" : L"updateDefaultClipboardLibraries") +
                L"() kept " + target + L" in " + keep + L"\\" + name + L"\n");
      if (shows) {
        files.deleteFolder(target);
        files.createFolderPath(target);
      } else {
        files.deleteMatchingFiles(target, L"_*.xml");
      }
    } else {
      files.createFolderPath(target);
    }
    files.copyFolder(source + L"\\" + name, target);
    ++done;
    setProgress(static_cast<double>(done) / static_cast<double>(names.size()));
  }
  writeVersionMarker(files, folder, entry.getNewVersion());
  return true;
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
        databaseBackedUp_.insert(model);
      } else {
        files.createFolderPath(target);
      }
      files.copyFolder(source, target);
      writeVersionMarker(files, target, entry->getNewVersion());
    } catch (const deskupdater::FileException& failure) {
      debugText(L"UpdateHandler::updateDB() FileException: " + failure.text() + L"\n");
      showError(L"Failed to update " + entry->getName() + continueSuffix());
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

void UpdateHandler::restoreFolderEntry(FolderPackageInformation* entry, const std::wstring& backupName,
                                       const std::set<std::wstring>& models, double start,
                                       const std::wstring& debugName) {
  if (entry == nullptr || entry->getState() == PackageInformation::notRun) {
    return;
  }
  const bool database = backupName == L"DBBackup";
  setProgress(start);
  showMessage(L"Restoring previous " + entry->getName());
  const FileOperation files;
  try {
    for (const std::wstring& model : models) {
      const std::wstring backup = description_.unpackFolder() + L"\\" + backupName + L" " + model;
      const std::wstring folder = entry->targetFolders.at(model);
      if (database) {
        // The backup is the whole folder as it was.
        files.deleteFolder(folder);
        files.createFolderPath(folder);
        files.copyFolder(backup, folder);
      } else {
        const std::vector<std::wstring> names = entriesOf(files, backup);
        std::size_t done = 0;
        for (const std::wstring& name : names) {
          const std::wstring target = folder + L"\\" + name;
          if (files.pathExists(target)) {
            files.deleteFolder(target);
          }
          files.createFolderPath(target);
          files.copyFolder(backup + L"\\" + name, target);
          ++done;
          setProgress(static_cast<double>(done) / static_cast<double>(names.size()));
        }
      }
      writeVersionMarker(files, folder, entry->getInstalledVersion(model));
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
    failureText = L"Failed to update " + entry->getName() + continueSuffix();
    success = false;
  }
  if (!success) {
    showError(failureText);
  }
  endStep(*entry, success);
  return success;
}
