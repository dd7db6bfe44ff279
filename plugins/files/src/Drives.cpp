#include "Drives.h"

#include <cerrno>
#include <set>

#include "platform/fs.h"
#include "platform/text.h"

namespace {

// The drive takes a new file: made exclusively, so a user's file of the
// same name is never touched, and removed at once.
bool takesProbeFile(const std::wstring& mountPath) {
  const std::wstring probe = mountPath + L"hjlf489pcds.dat";
  const plat::Status created = plat::fs::createFile(probe, false);
  if (created) {
    (void)plat::fs::deleteFile(probe);
    return true;
  }
  return created.error() == EEXIST;
}

}  // namespace

std::vector<std::wstring> writableRemovableDrives(const MachinePaths& paths) {
  std::vector<std::wstring> drives;
  std::set<std::string> seen;
  for (const plat::fs::MountEntry& mount : plat::fs::readMountTable(paths)) {
    // A volume counts once, at its first mount point.
    if (!seen.insert(mount.device).second || mount.readOnly || mount.mountPoint.empty() ||
        !plat::fs::isRemovableDevice(mount.device, paths)) {
      continue;
    }
    std::wstring path = plat::fromUtf8(mount.mountPoint);
    if (path.back() != L'/') {
      path += L'/';
    }
    if (takesProbeFile(path)) {
      drives.push_back(path);
    }
  }
  return drives;
}

double freeSpaceMiB(const std::wstring& path) {
  const auto space = plat::fs::volumeSpace(path);
  return space ? static_cast<double>(space->availableBytes) / 1048576.0 : 0.0;
}
