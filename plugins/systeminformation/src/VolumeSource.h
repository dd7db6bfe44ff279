#pragma once

// The machine's volumes as the drive update sees them: roots in the
// platform's order, each with its removable flag, size, label and a search of
// its root folder. MachineVolumes reads the mount table and the block devices
// (below ZELK_MACHINE_ROOT when set); tests give a table of their own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/volumes.h"

namespace systeminformation {

struct VolumeSize {
  std::uint64_t totalBytes = 0;
  std::uint64_t freeBytes = 0;  // free on the volume, not this user's share
};

class VolumeSource {
 public:
  virtual ~VolumeSource() = default;
  // Every mounted volume once, at its first mount point, ending in "/".
  virtual std::vector<std::wstring> roots() = 0;
  virtual bool isRemovable(const std::wstring& root) = 0;
  // Empty when the size cannot be read.
  virtual std::optional<VolumeSize> size(const std::wstring& root) = 0;
  // Empty when the volume has no label or it cannot be read.
  virtual std::wstring label(const std::wstring& root) = 0;
  // Whether the root folder itself (not a subfolder) holds a file matching the pattern.
  virtual bool holdsFile(const std::wstring& root, const std::wstring& pattern) = 0;
};

class MachineVolumes final : public VolumeSource {
 public:
  explicit MachineVolumes(plat::fs::MachinePaths paths = plat::fs::machinePaths());
  std::vector<std::wstring> roots() override;
  bool isRemovable(const std::wstring& root) override;
  std::optional<VolumeSize> size(const std::wstring& root) override;
  std::wstring label(const std::wstring& root) override;
  bool holdsFile(const std::wstring& root, const std::wstring& pattern) override;

 private:
  plat::fs::MachinePaths paths_;
  std::vector<std::pair<std::wstring, std::string>> devices_;  // root, "major:minor" of the last roots()
};

}  // namespace systeminformation
