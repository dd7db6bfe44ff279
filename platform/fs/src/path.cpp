// Mapping the system's paths to Linux paths, the case-insensitive lookup of
// existing items and folder listings.

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>

#include "fs_detail.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace plat::fs {
namespace detail {

Status fail(int error) {
  errno = error;
  return Status::failure(error);
}

Status failFromErrno() { return fail(errno); }

std::string parentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string lastComponentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace detail

namespace {

std::wstring environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? fromUtf8(value) : std::wstring();
}

// $HOME, else the account's home folder (a service may start without $HOME).
std::wstring homeFolder() {
  if (auto home = environment("HOME"); !home.empty()) return home;
  passwd entry{};
  passwd* found = nullptr;
  std::string buffer(16384, '\0');
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    return fromUtf8(found->pw_dir);
  }
  return {};
}

bool isAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The components of a path after "." and ".." are applied. A rooted path (a
// drive or "/") drops a ".." at its root; a relative path keeps leading "..".
std::vector<std::wstring> lexicalComponents(std::wstring_view path, bool rooted) {
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    const std::wstring_view part = path.substr(start, end - start);
    if (part == L"..") {
      if (!parts.empty() && parts.back() != L"..") {
        parts.pop_back();
      } else if (!rooted) {
        parts.emplace_back(part);
      }
    } else if (!part.empty() && part != L".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  return parts;
}

std::wstring joinComponents(std::wstring base, const std::vector<std::wstring>& parts) {
  for (const auto& part : parts) {
    if (!base.empty() && base.back() != L'/') base += L'/';
    base += part;
  }
  return base;
}

// A Linux path without drive letters, made canonical lexically.
std::wstring mapPlain(std::wstring_view path) {
  if (path.empty()) return {};
  const bool absolute = isSeparator(path.front());
  const auto parts = lexicalComponents(path, absolute);
  if (absolute) return joinComponents(L"/", parts);
  return parts.empty() ? std::wstring(L".") : joinComponents(L"", parts);
}

bool entryExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// The name in a folder that equals the wanted one without regard to ASCII
// case; the first in byte order when several do. A folder that cannot be
// read leaves errno telling why.
std::optional<std::string> findIgnoringCase(const std::string& folder, const std::string& wanted) {
  errno = 0;
  DirHandle dir(::opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (!equalsIgnoreAsciiCase(name, wanted)) continue;
    if (!best || name < *best) best = std::string(name);
  }
  return best;
}

struct Resolution {
  std::string path;       // the existing prefix matched, the rest as given
  bool complete = false;  // every component exists
  int error = 0;          // why not, when not complete
};

Resolution resolveIgnoringCase(const std::string& mapped) {
  if (mapped.empty()) return {mapped, false, ENOENT};
  if (entryExists(mapped)) return {mapped, true, 0};
  const bool absolute = mapped.front() == '/';
  std::string current = absolute ? "/" : "";
  std::size_t start = absolute ? 1 : 0;
  // Most paths that miss name a file that is not there (a product's variant
  // of a configuration file) in a folder that is: when the folder exists as
  // written, so does every folder above it, and only the last name is looked
  // for, without a lookup of each folder on the way.
  const std::size_t lastSlash = mapped.rfind('/');
  if (lastSlash != std::string::npos && lastSlash > 0 && lastSlash + 1 < mapped.size()) {
      std::string folder = mapped.substr(0, lastSlash);
      if (entryExists(folder)) {
          current = std::move(folder);
          start = lastSlash + 1;
      }
  }
  while (start < mapped.size()) {
    std::size_t end = mapped.find('/', start);
    if (end == std::string::npos) end = mapped.size();
    const std::string part = mapped.substr(start, end - start);
    std::string next = detail::joinPath(current, part);
    if (!entryExists(next)) {
      // A folder that may not be searched or read hides what it holds: that
      // is "permission denied", not "no such file".
      const int lookupError = errno;
      const auto match = lookupError == EACCES ? std::nullopt : findIgnoringCase(current, part);
      if (!match) {
        const int listError = lookupError == EACCES ? EACCES : errno;
        const int error = listError == EACCES                       ? EACCES
                          : current.empty() || isDirectory(current) ? ENOENT
                                                                    : ENOTDIR;
        return {next + mapped.substr(end), false, error};
      }
      next = detail::joinPath(current, *match);
    }
    current = std::move(next);
    start = end + 1;
  }
  return {current, true, 0};
}

}  // namespace

std::wstring dataRoot() {
  if (auto root = environment("ZELK_DATA_ROOT"); !root.empty()) return mapPlain(root);
  if (auto xdg = environment("XDG_DATA_HOME"); !xdg.empty()) return mapPlain(xdg + L"/zelk");
  return mapPlain(homeFolder() + L"/.local/share/zelk");
}

std::wstring driveFolder(wchar_t letter) {
  if (!isAsciiLetter(letter)) return {};
  const std::wstring upper = asciiUpper(std::wstring_view(&letter, 1));
  const std::string variable = "ZELK_DRIVE_" + toUtf8(upper);
  if (auto folder = environment(variable.c_str()); !folder.empty()) return mapPlain(folder);
  return dataRoot() + L"/drives/" + asciiLower(upper);
}

std::wstring mapPath(std::wstring_view path) {
  // The Linux path ends at a NUL, so what follows one would be cut off
  // after ".." and "." were applied: "D:..\0" would name the drive's parent.
  if (path.find(L'\0') != std::wstring_view::npos) return {};
  if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == L':') {
    return joinComponents(driveFolder(path[0]), lexicalComponents(path.substr(2), true));
  }
  return mapPlain(path);
}

Result<std::wstring> realPath(std::wstring_view path) {
    auto real = detail::existingPath(path);
    if (!real) return real.status();
    return fromUtf8(*real);
}

std::wstring pathToCreate(std::wstring_view path) {
    return fromUtf8(detail::creationPath(path));
}

namespace detail {

// Every call of this layer on an existing item goes through here: the
// resolved path stays UTF-8 for the system call that follows.
Result<std::string> existingPath(std::wstring_view path) {
    if (path.find(L'\0') != std::wstring_view::npos) return fail(EINVAL);
    auto resolved = resolveIgnoringCase(toUtf8(mapPath(path)));
    if (!resolved.complete) return fail(resolved.error);
    return std::move(resolved.path);
}

std::string creationPath(std::wstring_view path) {
    return resolveIgnoringCase(toUtf8(mapPath(path))).path;
}

}  // namespace detail

bool matchesPattern(std::wstring_view name, std::wstring_view pattern) {
  // "*.*" matches names without a dot too, as the system's listings always did.
  if (pattern == L"*.*") return true;
  const auto same = [](wchar_t a, wchar_t b) {
    return equalsIgnoreAsciiCase(std::wstring_view(&a, 1), std::wstring_view(&b, 1));
  };
  std::size_t n = 0, p = 0;
  std::size_t starAt = std::wstring_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && (pattern[p] == L'?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::wstring_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

namespace {

// Kind of an entry from readdir, asking the file system only when the type is
// unknown or a link (whose target decides whether it is a folder).
void classify(const std::string& folder, const dirent& raw, DirectoryEntry& entry) {
  const std::string full = detail::joinPath(folder, raw.d_name);
  entry.isLink = raw.d_type == DT_LNK;
  entry.isFolder = raw.d_type == DT_DIR;
  if (raw.d_type == DT_UNKNOWN) {
    struct stat info {};
    if (::lstat(full.c_str(), &info) == 0) {
      entry.isLink = S_ISLNK(info.st_mode);
      entry.isFolder = S_ISDIR(info.st_mode);
    }
  }
  if (entry.isLink) entry.isFolder = isDirectory(full);
}

bool wanted(const DirectoryEntry& entry, EntryKinds kinds) {
  const int mask = static_cast<int>(kinds);
  return (mask & static_cast<int>(entry.isFolder ? EntryKinds::folders : EntryKinds::files)) != 0;
}

}  // namespace

Result<std::vector<DirectoryEntry>> listDirectory(std::wstring_view folder, std::wstring_view pattern,
                                                  EntryKinds kinds) {
  auto real = detail::existingPath(folder);
  if (!real) return real.status();
  DirHandle dir(::opendir(real->c_str()));
  if (!dir) return detail::failFromErrno();
  std::vector<std::pair<std::string, DirectoryEntry>> found;
  for (;;) {
    // readdir reports its failure only through errno; the work below may set it too.
    errno = 0;
    const dirent* raw = ::readdir(dir.get());
    if (raw == nullptr) break;
    const std::string bytes = raw->d_name;
    if (bytes == "." || bytes == "..") continue;
    DirectoryEntry entry{fromUtf8(bytes)};
    // A name that is not UTF-8 cannot be spoken as the system's text; it is
    // left out rather than handed on in a form that names another file.
    if (toUtf8(entry.name) != bytes || !matchesPattern(entry.name, pattern)) continue;
    classify(*real, *raw, entry);
    if (wanted(entry, kinds)) found.emplace_back(bytes, std::move(entry));
  }
  if (errno != 0) return detail::failFromErrno();
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<DirectoryEntry> entries;
  entries.reserve(found.size());
  for (auto& item : found) entries.push_back(std::move(item.second));
  return entries;
}

}  // namespace plat::fs
