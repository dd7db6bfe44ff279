#include "PackageLocation.h"

#include "FileOperation.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {

std::wstring withoutTrailingSlash(std::wstring path) {
  while (path.size() > 1 && path.back() == L'/') {
    path.pop_back();
  }
  return path;
}

std::wstring rootOf(const std::string& mountPoint) {
  const std::wstring point = withoutTrailingSlash(plat::fromUtf8(mountPoint));
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
    const std::wstring folder = withoutTrailingSlash(plat::fs::driveFolder(letter));
    if (!folder.empty() && folder == point) {
      return std::wstring(1, letter) + L":\\";
    }
  }
  return point;
}

}  // namespace

VolumeMap buildVolumeMap(const plat::fs::MachinePaths& machine) {
  VolumeMap volumes;
  for (const plat::fs::MountEntry& mount : plat::fs::readMountTable(machine)) {
    if (!mount.mountPoint.empty()) {
      volumes[mount.device] = rootOf(mount.mountPoint);
    }
  }
  return volumes;
}

PackageLocation PackageSearch::searchRemovableVolumes(const VolumeMap& volumes, bool onlyUpgrader,
                                                      const plat::fs::MachinePaths& machine) const {
  for (const std::string& device : plat::fs::blockDevices(machine)) {
    if (!plat::fs::isRemovableDevice(device, machine)) {
      continue;
    }
    const auto root = volumes.find(device);
    if (root == volumes.end() || plat::equalsIgnoreAsciiCase(root->second, L"A:\\")) {
      continue;
    }
    PackageLocation found = searchFolder(root->second, onlyUpgrader);
    if (!found.path.empty()) {
      return found;
    }
  }
  return {};
}

PackageLocation PackageSearch::searchFolder(const std::wstring& folder, bool onlyUpgrader) const {
  // A drive root keeps its form "X:\": the listing joins names with one "\".
  const std::wstring base = folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/')
                                ? folder.substr(0, folder.size() - 1)
                                : folder;
  if (std::wstring zip = probe(base, L"*.zip", zipArchive, onlyUpgrader); !zip.empty()) {
    return {zip, zipArchive};
  }
  if (std::wstring sevenZip = probe(base, L"*.7z", sevenZipArchive, onlyUpgrader); !sevenZip.empty()) {
    return {sevenZip, sevenZipArchive};
  }
  return {};
}

std::wstring PackageSearch::probe(const std::wstring& folder, const std::wstring& pattern, int kind,
                                  bool onlyUpgrader) const {
  const FileOperation files;
  for (const std::wstring& path : files.listFolder(folder, pattern, FileOperation::files | FileOperation::folders)) {
    const auto reader = createCompressedFile(kind, zipPassword_);
    if (!reader->open(path, nullptr)) {
      continue;
    }
    const bool upgrader = reader->contains(L"ZelkUpgrader/ZelkUpgrader.exe");
    if (reader->contains(L"UpdateDescription5.xml") && upgrader == onlyUpgrader) {
      return path;
    }
  }
  return {};
}
