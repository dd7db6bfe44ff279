#pragma once

// A fake machine whose volumes are folders: the stand-in USB stick of the
// tests (and of scripts/run --usb, whose scripts/lib/fake_volumes.py writes
// the same layout). The machine lies in a scratch folder and
// ZELK_MACHINE_ROOT points there while the object lives, so
// plat::fs::machinePaths() (and the Files plug-in made meanwhile) read it:
//
//   <root>/proc/self/mountinfo          one line per mount
//   <root>/sys/devices/<disk>/removable "1" for a stick, "0" for a fixed disk
//   <root>/sys/dev/block/<major:minor>  -> the disk's folder above
//   <root>/dev/<disk>                   the device (an empty file)
//   <root>/dev/disk/by-label/<label>    -> the device
//
// A plugged folder is mounted read-write (unless asked otherwise) at its own
// path; unplugging takes its mounts out of the table and leaves the folder.
// Not thread-safe; the mount table is replaced whole at each change, so a
// reader never sees half of it.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/volumes.h"
#include "zelktest/env_guard.h"
#include "zelktest/scratch_folder.h"

namespace zelktest {

struct FakeVolume {
  std::string label;  // none when empty
  bool removable = true;
  bool readOnly = false;
};

class FakeVolumes {
 public:
  FakeVolumes();
  FakeVolumes(const FakeVolumes&) = delete;
  FakeVolumes& operator=(const FakeVolumes&) = delete;

  // Mounts the folder (made when missing) as a new volume; its device ("8:16").
  std::string plug(const std::filesystem::path& folder, const FakeVolume& volume = {});
  // A new volume of a folder of the machine's own ("volumes/<name>"); its folder.
  std::filesystem::path plugNew(const std::string& name, const FakeVolume& volume = {});
  // Another mount of a plugged device at the folder (made when missing).
  void mountAgain(const std::string& device, const std::filesystem::path& folder, bool readOnly = false);
  // Takes every mount of the folder's device out; a folder not plugged changes nothing.
  void unplug(const std::filesystem::path& folder);

  const std::filesystem::path& root() const { return scratch_.path(); }
  plat::fs::MachinePaths paths() const;
  // The mount path as the Files service lists it (ending in "/").
  static std::wstring drivePath(const std::filesystem::path& folder);

 private:
  struct Mount {
    std::string device;
    std::filesystem::path point;
    std::filesystem::path source;
    bool readOnly;
  };
  void writeMountTable() const;

  ScratchFolder scratch_{"zelkmachine"};
  EnvGuard machineRoot_;
  std::vector<Mount> mounts_;
  int disks_ = 0;
};

}  // namespace zelktest
