#pragma once

// Volumes and drives as this machine shows them: the mount table, the
// removable flag of block devices and the volume labels. Where these are read
// from is a parameter, so tests give a fake mount table and device tree.

#include <string>
#include <vector>

struct MachinePaths {
  std::string mountInfo = "/proc/self/mountinfo";
  std::string sysRoot = "/sys";
  std::string labels = "/dev/disk/by-label";
};

struct MountEntry {
  std::string device;      // "major:minor"
  std::string mountPoint;  // unescaped
  std::string source;      // "/dev/sdb1", or a name for virtual file systems
  bool readOnly = false;
};

// The entries of a mountinfo text; malformed lines are skipped.
std::vector<MountEntry> parseMountInfo(const std::string& text);

// Mount points (each ending in "/") of mounted removable block devices that
// are mounted read-write and take a probe file, in mount-table order.
std::vector<std::wstring> writableRemovableDrives(const MachinePaths& paths);

// The label of the volume that holds an existing path; empty when it has none.
std::wstring volumeLabel(const std::wstring& path, const MachinePaths& paths);

// MiB free for this user on the volume of an existing path; 0 when unknown.
double freeSpaceMiB(const std::wstring& path);
