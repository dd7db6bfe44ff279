/*
 * Answers questions about volumes from the kernel's mount table, the sysfs device tree and a
 * folder of label links. The places to read come in a MachinePaths, so all lookups can be pointed
 * at another tree together. volumeLabel joins the pieces: it resolves the path, picks the mount
 * that holds it, resolves that mount's source to a device and looks for the label link leading to
 * the same device. A table or folder that cannot be opened gives an empty result, not an error.
 */
#include "platform/volumes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fs.h"
#include "platform/text.h"

namespace plat::fs {

namespace {

namespace stdfs = std::filesystem;

// mountinfo writes blanks, tabs, line breaks and backslashes as octal escapes.
std::string unescapeOctal(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size()) {
      const std::string digits = text.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string::npos) {
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        // With the loop's own step this passes all four characters, so decoded text is not scanned
        // again: "\134040" becomes the text "\040", not a blank.
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// udev names labels with "\x20"-style escapes.
std::string unescapeHex(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
      // "\x20" gives a blank; a "\x" without two hex digits after it is copied as it stands.
      out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
      continue;
    }
    out += text[i];
  }
  return out;
}

// A file that cannot be opened gives an empty line, which the callers' comparison with "1" takes
// as "no".
std::string firstLine(const stdfs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

std::vector<MountEntry> parseMountInfo(const std::string& text) {
  std::vector<MountEntry> entries;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    // Splitting at blanks works because those inside a field are still escaped, so unescaping has
    // to come after it.
    for (std::string word; fields >> word;) {
      words.push_back(word);
    }
    // A varying number of optional fields starts at index 6 and ends at "-". In "29 1 8:2 / / rw
    // shared:1 - ext4 /dev/sda2 rw" the dash is at 7 and the source at 9.
    std::size_t dash = 6;
    while (dash < words.size() && words[dash] != "-") {
      ++dash;
    }
    // As dash is at least 6, this check also covers the fixed indexes 2, 4 and 5 used below.
    if (dash + 2 >= words.size()) {
      continue;
    }
    MountEntry entry;
    entry.device = words[2];
    entry.mountPoint = unescapeOctal(words[4]);
    entry.source = unescapeOctal(words[dash + 2]);
    // The added commas make "ro" match as a whole option: "rw,errors=remount-ro" does not count as
    // read-only.
    entry.readOnly = ("," + words[5] + ",").find(",ro,") != std::string::npos;
    entries.push_back(std::move(entry));
  }
  return entries;
}

MachinePaths machinePaths() {
    MachinePaths paths;
    const char* root = std::getenv("ZELK_MACHINE_ROOT");
    if (root != nullptr && *root != '\0') {
        const std::string folder(root);
        paths.mountInfo = folder + paths.mountInfo;
        paths.sysRoot = folder + paths.sysRoot;
        paths.labels = folder + paths.labels;
    }
    return paths;
}

std::vector<MountEntry> readMountTable(const MachinePaths& paths) {
  const auto text = readFile(fromUtf8(paths.mountInfo));
  return text ? parseMountInfo(*text) : std::vector<MountEntry>();
}

std::vector<std::string> blockDevices(const MachinePaths& paths) {
  std::vector<std::string> devices;
  std::error_code error;
  for (const auto& entry : stdfs::directory_iterator(stdfs::path(paths.sysRoot) / "dev" / "block", error)) {
    devices.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; this order is by text, so "8:10" comes before "8:2".
  std::sort(devices.begin(), devices.end());
  return devices;
}

bool isRemovableDevice(const std::string& device, const MachinePaths& paths) {
  std::error_code error;
  const stdfs::path node = stdfs::canonical(stdfs::path(paths.sysRoot) / "dev" / "block" / device, error);
  if (error) {
    return false;
  }
  if (stdfs::exists(node / "removable", error)) {
    return firstLine(node / "removable") == "1";
  }
  // A partition has no "removable" file of its own: its folder lies inside the disk's, which holds
  // the flag.
  return stdfs::exists(node / "partition", error) && firstLine(node.parent_path() / "removable") == "1";
}

std::wstring volumeLabel(const std::wstring& path, const MachinePaths& paths) {
  std::error_code error;
  const auto real = realPath(path);
  if (!real) {
    return {};
  }
  std::string target = stdfs::canonical(toUtf8(*real), error).string();
  if (error) {
    target = toUtf8(*real);
  }
  const MountEntry* holder = nullptr;
  const std::vector<MountEntry> mounts = readMountTable(paths);
  for (const MountEntry& mount : mounts) {
    const std::string& point = mount.mountPoint;
    // The character after the mount point must be a slash, so "/media/usb" holds "/media/usb/a"
    // but not "/media/usb2".
    const bool inside = target == point || point == "/" ||
                        (target.compare(0, point.size(), point) == 0 && target.size() > point.size() && target[point.size()] == '/');
    // The longest mount point wins, and of equal ones the later entry. The pointer refers into
    // mounts, which must stay unchanged while it is used.
    if (inside && (holder == nullptr || point.size() >= holder->mountPoint.size())) {
      holder = &mount;
    }
  }
  if (holder == nullptr) {
    return {};
  }
  const stdfs::path device = stdfs::canonical(holder->source, error);
  if (error) {
    return {};
  }
  for (const auto& label : stdfs::directory_iterator(paths.labels, error)) {
    // A dangling link gives an empty path, which cannot equal the device, so the search goes on.
    std::error_code ignored;
    if (stdfs::canonical(label.path(), ignored) == device) {
      return fromUtf8(unescapeHex(label.path().filename().string()));
    }
  }
  return {};
}

}  // namespace plat::fs
