#include "zelktest/fake_volumes.h"

#include <fstream>

#include "platform/text.h"

namespace zelktest {

namespace stdfs = std::filesystem;

namespace {

// The mount table's escapes: blanks, tabs, new lines and backslashes as octal.
std::string escaped(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
      const auto value = static_cast<unsigned char>(c);
      out += '\\';
      out += static_cast<char>('0' + (value >> 6));
      out += static_cast<char>('0' + ((value >> 3) & 7));
      out += static_cast<char>('0' + (value & 7));
    } else {
      out += c;
    }
  }
  return out;
}

// A label's name below by-label: as udev writes it, blanks and slashes in hex.
std::string labelFileName(const std::string& label) {
  std::string out;
  for (char c : label) {
    if (c == ' ' || c == '/' || c == '\\') {
      static const char digits[] = "0123456789abcdef";
      const auto value = static_cast<unsigned char>(c);
      out += "\\x";
      out += digits[value >> 4];
      out += digits[value & 15];
    } else {
      out += c;
    }
  }
  return out;
}

void writeText(const stdfs::path& path, const std::string& text) {
  stdfs::create_directories(path.parent_path());
  const stdfs::path temporary = path.string() + ".new";
  std::ofstream(temporary, std::ios::binary) << text;
  stdfs::rename(temporary, path);
}

}  // namespace

FakeVolumes::FakeVolumes() : machineRoot_("ZELK_MACHINE_ROOT", scratch_.text()) {
  stdfs::create_directories(root() / "sys" / "dev" / "block");
  stdfs::create_directories(root() / "dev" / "disk" / "by-label");
  writeMountTable();
}

std::string FakeVolumes::plug(const stdfs::path& folder, const FakeVolume& volume) {
  ++disks_;
  const std::string disk = "fakedisk" + std::to_string(disks_);
  const std::string device = "8:" + std::to_string(16 * disks_);
  writeText(root() / "sys" / "devices" / disk / "removable", volume.removable ? "1\n" : "0\n");
  stdfs::create_directory_symlink(root() / "sys" / "devices" / disk, root() / "sys" / "dev" / "block" / device);
  const stdfs::path source = root() / "dev" / disk;
  writeText(source, "");
  if (!volume.label.empty()) {
    // As udev does, the label names the volume plugged last.
    const stdfs::path link = root() / "dev" / "disk" / "by-label" / labelFileName(volume.label);
    stdfs::remove(link);
    stdfs::create_symlink(source, link);
  }
  stdfs::create_directories(folder);
  mounts_.push_back({device, stdfs::absolute(folder), source, volume.readOnly});
  writeMountTable();
  return device;
}

stdfs::path FakeVolumes::plugNew(const std::string& name, const FakeVolume& volume) {
  const stdfs::path folder = root() / "volumes" / name;
  plug(folder, volume);
  return folder;
}

void FakeVolumes::mountAgain(const std::string& device, const stdfs::path& folder, bool readOnly) {
  for (const Mount& mount : mounts_) {
    if (mount.device == device) {
      stdfs::create_directories(folder);
      mounts_.push_back({device, stdfs::absolute(folder), mount.source, readOnly});
      writeMountTable();
      return;
    }
  }
}

void FakeVolumes::unplug(const stdfs::path& folder) {
  const stdfs::path point = stdfs::absolute(folder);
  std::string device;
  for (const Mount& mount : mounts_) {
    if (mount.point == point) {
      device = mount.device;
    }
  }
  if (device.empty()) {
    return;
  }
  std::erase_if(mounts_, [&](const Mount& mount) { return mount.device == device; });
  writeMountTable();
}

plat::fs::MachinePaths FakeVolumes::paths() const { return plat::fs::machinePaths(); }

std::wstring FakeVolumes::drivePath(const stdfs::path& folder) {
  return plat::fromUtf8(stdfs::absolute(folder).string()) + L"/";
}

void FakeVolumes::writeMountTable() const {
  std::string text = "20 1 0:21 / /proc rw,nosuid shared:1 - proc proc rw\n";
  int id = 30;
  for (const Mount& mount : mounts_) {
    text += std::to_string(id++) + " 1 " + mount.device + " / " + escaped(mount.point.string()) + " " +
            (mount.readOnly ? "ro" : "rw") + ",relatime shared:1 - vfat " + mount.source.string() + " rw\n";
  }
  writeText(root() / "proc" / "self" / "mountinfo", text);
}

}  // namespace zelktest
