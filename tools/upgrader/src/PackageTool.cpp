#include "PackageTool.h"

#include "FileOperation.h"
#include "PackageLocation.h"
#include "PackageRun.h"
#include "UpdateDescription.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "upgrader/CompressedFile.h"
#include "upgrader/PackageWriter.h"
#include "upgrader/SystemFolders.h"

namespace {

const char* const kUsage =
    "usage: zelk-package list PKG\n"
    "       zelk-package extract PKG NAME DIR\n"
    "       zelk-package describe PKG --model M [--offline]\n"
    "       zelk-package find DIR|--volumes [--only-upgrader]\n"
    "       zelk-package make DESCRIPTION FOLDER OUT.7z|OUT.zip [--level 0-9|store]\n"
    "       zelk-package run PKG [--offline] [--model M]\n";

std::string utf8(const std::wstring& text) { return plat::toUtf8(text); }

}  // namespace

const char* packageToolUsage() { return kUsage; }

namespace {

std::unique_ptr<CompressedFile> openPackage(const std::wstring& path, const UpgraderSettings& settings, std::ostream& err) {
  auto reader = createCompressedFile(archiveKindOf(path), settings.zipPassword);
  if (!reader->open(path, nullptr)) {
    err << "Cannot open the package " << utf8(path) << "\n";
    return nullptr;
  }
  return reader;
}

void printEntry(std::ostream& out, const PackageInformation* entry, const std::string& notes = {}) {
  if (entry != nullptr) {
    out << utf8(entry->getName()) << "\tcurrent " << utf8(entry->getCurrentVersion()) << "\tnew "
        << utf8(entry->getNewVersion()) << notes << "\n";
  }
}

// The unpack folder is made afresh; a link in its place is removed, never followed.
bool prepareUnpackFolder(const std::wstring& folder, std::ostream& err) {
  const FileOperation files;
  try {
    if (plat::fs::isSymbolicLink(folder)) {
      files.deleteFile(folder);
    } else if (files.pathExists(folder)) {
      files.deleteFolder(folder);
    }
    files.createFolderPath(folder);
  } catch (const deskupdater::Exception& failure) {
    err << utf8(failure.text()) << "\n";
    return false;
  }
  return true;
}

int describe(const std::vector<std::string>& arguments, const UpgraderSettings& settings, std::ostream& out,
             std::ostream& err) {
  std::wstring model;
  bool offline = false;
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    if (arguments[i] == "--model" && i + 1 < arguments.size()) {
      model = plat::fromUtf8(arguments[++i]);
    } else if (arguments[i] == "--offline") {
      offline = true;
    } else {
      err << kUsage;
      return kPackageWrongUse;
    }
  }
  if (model.empty()) {
    err << kUsage;
    return kPackageWrongUse;
  }
  const std::wstring package = plat::fromUtf8(arguments[1]);
  const std::wstring unpack = unpackFolder(offline);
  if (!prepareUnpackFolder(unpack, err)) {
    return kPackageFailed;
  }
  int result = kPackageDone;
  try {
    const UpdateDescription description(package, archiveKindOf(package), unpack, 0, model, L"", false, settings);
    out << "Target products: " << utf8(description.targetProducts()) << " ("
        << (description.isTargetProduct() ? "includes " : "does not include ") << utf8(model) << ")\n";
    if (!description.coreAddress().empty()) {
      out << "Core address: " << utf8(description.coreAddress()) << "\n";
    }
    if (const DeskSoftwareInformation* desk = description.deskSoftware()) {
      printEntry(out, desk,
                 "\tinstalled " + utf8(desk->currentNote) + "\tpackaged " + utf8(desk->newNote) +
                     (desk->force ? "\tforced" : "") + "\ttarget " + utf8(desk->targetPath));
    }
    printEntry(out, description.defaultShows());
    printEntry(out, description.defaultClipboardLibraries());
    printEntry(out, description.database());
    if (const CoreSoftwareInformation* core = description.coreSoftware()) {
      printEntry(out, core, "\t" + std::to_string(core->actions.size()) + " actions");
    }
    printEntry(out, description.deskFirmware());
  } catch (const deskupdater::Exception& refused) {
    out << "Package refused: " << utf8(refused.text()) << "\n";
  }
  try {
    FileOperation().deleteFolder(unpack);
  } catch (const deskupdater::Exception& failure) {
    err << utf8(failure.text()) << "\n";
    result = kPackageFailed;
  }
  return result;
}

int find(const std::vector<std::string>& arguments, const UpgraderSettings& settings, std::ostream& out,
         const plat::fs::MachinePaths& machine) {
  const bool onlyUpgrader = arguments.size() == 3 && arguments[2] == "--only-upgrader";
  const PackageSearch search(settings.zipPassword);
  const PackageLocation found =
      arguments[1] == "--volumes"
          ? search.searchRemovableVolumes(buildVolumeMap(machine), onlyUpgrader, machine)
          : search.searchFolder(plat::fromUtf8(arguments[1]), onlyUpgrader);
  if (found.path.empty()) {
    out << "No package found\n";
    return kPackageFailed;
  }
  out << utf8(found.path) << "\t" << (found.archiveKind == sevenZipArchive ? "7z" : "zip") << "\n";
  return kPackageDone;
}

}  // namespace

int runPackageTool(const std::vector<std::string>& arguments, const UpgraderSettings& settings, std::ostream& out,
                   std::ostream& err, const plat::fs::MachinePaths& machine) {
  const std::string command = arguments.empty() ? std::string() : arguments[0];
  const std::size_t count = arguments.size();
  try {
    if (command == "list" && count == 2) {
      const auto reader = openPackage(plat::fromUtf8(arguments[1]), settings, err);
      if (!reader) {
        return kPackageFailed;
      }
      for (const std::wstring& name : reader->entryNames()) {
        out << utf8(name) << "\n";
      }
      return kPackageDone;
    }
    if (command == "extract" && count == 4) {
      const auto reader = openPackage(plat::fromUtf8(arguments[1]), settings, err);
      if (!reader) {
        return kPackageFailed;
      }
      reader->extractFile(plat::fromUtf8(arguments[2]), plat::fromUtf8(arguments[3]));
      return kPackageDone;
    }
    if (command == "describe" && count >= 4) {
      return describe(arguments, settings, out, err);
    }
    if (command == "find" && (count == 2 || (count == 3 && arguments[2] == "--only-upgrader"))) {
      return find(arguments, settings, out, machine);
    }
    if (command == "run" && count >= 2) {
      const int result = runPackage(arguments, settings, out, err);
      if (result != kPackageWrongUse) {
        return result;
      }
    }
    const bool store = count == 6 && arguments[4] == "--level" && arguments[5] == "store";
    const bool levelGiven = store || (count == 6 && arguments[4] == "--level" && arguments[5].size() == 1 &&
                                      arguments[5][0] >= '0' && arguments[5][0] <= '9');
    if (command == "make" && (count == 4 || levelGiven)) {
      PackageOptions options;
      options.zipPassword = settings.zipPassword;
      if (store) {
        options.store = true;
      } else if (levelGiven) {
        options.compressionLevel = arguments[5][0] - '0';
      }
      makePackage(plat::fromUtf8(arguments[1]), plat::fromUtf8(arguments[2]), plat::fromUtf8(arguments[3]), options);
      return kPackageDone;
    }
  } catch (const deskupdater::Exception& failure) {
    err << utf8(failure.text()) << "\n";
    return kPackageFailed;
  } catch (const PackageWriteError& failure) {
    err << failure.what() << "\n";
    return kPackageFailed;
  }
  err << kUsage;
  return kPackageWrongUse;
}
