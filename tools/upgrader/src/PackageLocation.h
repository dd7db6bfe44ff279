#pragma once

// Finding the update package: on a console on the removable volumes, on a PC
// beside the program. A package is a zip or 7z archive holding
// "UpdateDescription5.xml". Packages that carry a new upgrader (the entry
// "ZelkUpgrader/ZelkUpgrader.exe") are kept apart: a normal run passes them
// over and an only-upgrader run takes only them.

#include <map>
#include <string>

#include "platform/volumes.h"
#include "upgrader/CompressedFile.h"

struct PackageLocation {
  std::wstring path;  // empty: no package
  int archiveKind = zipArchive;
};

// Block device ("major:minor") -> the root it is mounted on: "X:\" when the
// mount point is the folder of drive X, else the mount point itself. A
// device mounted twice keeps its last root.
using VolumeMap = std::map<std::string, std::wstring>;
VolumeMap buildVolumeMap(const plat::fs::MachinePaths& machine);

class PackageSearch {
 public:
  explicit PackageSearch(std::wstring zipPassword) : zipPassword_(std::move(zipPassword)) {}

  // The removable volumes in device order; a volume that is not mounted or
  // is mounted as drive A is passed over; the first one with a package wins.
  PackageLocation searchRemovableVolumes(const VolumeMap& volumes, bool onlyUpgrader,
                                         const plat::fs::MachinePaths& machine) const;
  // The first qualifying "*.zip" of the folder, else the first "*.7z".
  PackageLocation searchFolder(const std::wstring& folder, bool onlyUpgrader) const;

 private:
  std::wstring probe(const std::wstring& folder, const std::wstring& pattern, int kind, bool onlyUpgrader) const;

  std::wstring zipPassword_;
};
