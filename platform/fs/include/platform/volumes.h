#pragma once

// Volumes as this machine shows them: the mount table, the block devices and
// their removable flag, and the volume labels. Where these are read from is a
// parameter, so tests give a fake mount table and device tree.

#include <string>
#include <vector>

#include "platform/api.h"

namespace plat::fs {

struct MachinePaths {
  std::string mountInfo = "/proc/self/mountinfo";
  std::string sysRoot = "/sys";
  std::string labels = "/dev/disk/by-label";
};

// The machine's own paths; with ZELK_MACHINE_ROOT set, the same paths below
// that folder (a fake machine for the host's tests).
ZELK_EXPORT MachinePaths machinePaths();

struct MountEntry {
  std::string device;      // "major:minor"
  std::string mountPoint;  // unescaped
  std::string source;      // "/dev/sdb1", or a name for virtual file systems
  bool readOnly = false;
};

// The entries of a mountinfo text; malformed lines are skipped.
ZELK_EXPORT std::vector<MountEntry> parseMountInfo(const std::string& text);

// The mount table of the machine; empty when it cannot be read.
ZELK_EXPORT std::vector<MountEntry> readMountTable(const MachinePaths& paths);

// Every block device the machine knows ("major:minor"), sorted by name.
ZELK_EXPORT std::vector<std::string> blockDevices(const MachinePaths& paths);

// Whether a block device ("major:minor") is removable: a whole disk carries
// the flag itself, a partition's flag is its disk's. False for an unknown device.
ZELK_EXPORT bool isRemovableDevice(const std::string& device, const MachinePaths& paths);

// The label of the volume that holds an existing path; empty when it has none.
ZELK_EXPORT std::wstring volumeLabel(const std::wstring& path, const MachinePaths& paths);

}  // namespace plat::fs
