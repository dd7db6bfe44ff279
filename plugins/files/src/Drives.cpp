#include "Drives.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/fs.h"
#include "platform/text.h"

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
      out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string firstLine(const stdfs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// A whole disk carries the flag itself; a partition's flag is its disk's.
bool isRemovable(const std::string& device, const MachinePaths& paths) {
  std::error_code error;
  const stdfs::path node = stdfs::canonical(stdfs::path(paths.sysRoot) / "dev" / "block" / device, error);
  if (error) {
    return false;
  }
  if (stdfs::exists(node / "removable", error)) {
    return firstLine(node / "removable") == "1";
  }
  return stdfs::exists(node / "partition", error) && firstLine(node.parent_path() / "removable") == "1";
}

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

std::vector<MountEntry> readMounts(const MachinePaths& paths) {
  const auto text = plat::fs::readFile(plat::fromUtf8(paths.mountInfo));
  return text ? parseMountInfo(*text) : std::vector<MountEntry>();
}

}  // namespace

std::vector<MountEntry> parseMountInfo(const std::string& text) {
  std::vector<MountEntry> entries;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) {
      words.push_back(word);
    }
    std::size_t dash = 6;
    while (dash < words.size() && words[dash] != "-") {
      ++dash;
    }
    if (dash + 2 >= words.size()) {
      continue;
    }
    MountEntry entry;
    entry.device = words[2];
    entry.mountPoint = unescapeOctal(words[4]);
    entry.source = unescapeOctal(words[dash + 2]);
    entry.readOnly = ("," + words[5] + ",").find(",ro,") != std::string::npos;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<std::wstring> writableRemovableDrives(const MachinePaths& paths) {
  std::vector<std::wstring> drives;
  std::set<std::string> seen;
  for (const MountEntry& mount : readMounts(paths)) {
    // A volume counts once, at its first mount point.
    if (!seen.insert(mount.device).second || mount.readOnly || mount.mountPoint.empty() ||
        !isRemovable(mount.device, paths)) {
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

std::wstring volumeLabel(const std::wstring& path, const MachinePaths& paths) {
  std::error_code error;
  const auto real = plat::fs::realPath(path);
  if (!real) {
    return {};
  }
  std::string target = stdfs::canonical(plat::toUtf8(*real), error).string();
  if (error) {
    target = plat::toUtf8(*real);
  }
  const MountEntry* holder = nullptr;
  const std::vector<MountEntry> mounts = readMounts(paths);
  for (const MountEntry& mount : mounts) {
    const std::string& point = mount.mountPoint;
    const bool inside = target == point || point == "/" ||
                        (target.compare(0, point.size(), point) == 0 && target.size() > point.size() && target[point.size()] == '/');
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
    std::error_code ignored;
    if (stdfs::canonical(label.path(), ignored) == device) {
      return plat::fromUtf8(unescapeHex(label.path().filename().string()));
    }
  }
  return {};
}

double freeSpaceMiB(const std::wstring& path) {
  const auto space = plat::fs::volumeSpace(path);
  return space ? static_cast<double>(space->availableBytes) / 1048576.0 : 0.0;
}
