/*
 * Answers questions about mounted volumes from the mount table and the file system. roots() has to
 * run first, because it rebuilds the list of roots and devices that isRemovable searches. The
 * size, the label and the file search need only the root.
 */
#include "VolumeSource.h"

#include <set>

#include "platform/fs.h"
#include "platform/text.h"

namespace systeminformation {

MachineVolumes::MachineVolumes(plat::fs::MachinePaths paths) : paths_(std::move(paths)) {}

std::vector<std::wstring> MachineVolumes::roots() {
  devices_.clear();
  std::vector<std::wstring> roots;
  std::set<std::string> seen;
  for (const plat::fs::MountEntry& mount : plat::fs::readMountTable(paths_)) {
    // The insert is also the test for a repeat: a device mounted at /a and later at /b is listed
    // as /a/ only.
    if (mount.mountPoint.empty() || !seen.insert(mount.device).second) {
      continue;
    }
    std::wstring root = plat::fromUtf8(mount.mountPoint);
    if (root.back() != L'/') {
      root += L'/';
    }
    roots.push_back(root);
    devices_.emplace_back(root, mount.device);
  }
  return roots;
}

bool MachineVolumes::isRemovable(const std::wstring& root) {
  for (const auto& [known, device] : devices_) {
    if (known == root) {
      return plat::fs::isRemovableDevice(device, paths_);
    }
  }
  // A root that the last roots() did not give counts as not removable.
  return false;
}

std::optional<VolumeSize> MachineVolumes::size(const std::wstring& root) {
  const auto space = plat::fs::volumeSpace(root);
  if (!space) {
    return std::nullopt;
  }
  return VolumeSize{space->totalBytes, space->freeBytes};
}

std::wstring MachineVolumes::label(const std::wstring& root) { return plat::fs::volumeLabel(root, paths_); }

bool MachineVolumes::holdsFile(const std::wstring& root, const std::wstring& pattern) {
  const auto entries = plat::fs::listDirectory(root, pattern, plat::fs::EntryKinds::files);
  return entries && !entries->empty();
}

}  // namespace systeminformation
