#include "FolderOperations.h"

#include <algorithm>
#include <ctime>

#include "FileExceptionImpl.h"
#include "Progress.h"
#include "platform/fs.h"

namespace fileops {
namespace {

[[noreturn]] void fail(const std::wstring& message) { throw files::FileExceptionImpl(message); }

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Windows takes both separators in a path to create; our own paths mix them
// (a Linux main folder followed by "\system\...").
void splitAtSeparators(const std::wstring& path, std::vector<std::wstring>& parts) {
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = start;
    while (end < path.size() && !isSeparator(path[end])) {
      ++end;
    }
    if (end > start) {
      parts.push_back(path.substr(start, end - start));
    }
    start = end + 1;
  }
}

// The entries a filter selects: a pattern lists only its matches, "!pattern"
// lists everything but them. A listing that finds nothing fails as the
// system's folder search did, which also saw "." and ".." in every folder: an
// empty folder listed with "*" is fine, a pattern that matches nothing is not.
std::vector<plat::fs::DirectoryEntry> selectedEntries(const std::wstring& folder, const std::wstring& filter) {
  const bool excluding = !filter.empty() && filter.front() == L'!';
  const std::wstring pattern = filter.empty() || excluding ? L"*" : filter;
  auto listing = plat::fs::listDirectory(folder, pattern);
  if (!listing || (listing->empty() && !plat::fs::matchesPattern(L".", pattern))) {
    fail(folder + L"\\" + pattern + L" contains no directories or files.\n");
  }
  std::vector<plat::fs::DirectoryEntry> entries = std::move(*listing);
  if (excluding) {
    const std::wstring excluded = filter.substr(1);
    std::erase_if(entries, [&](const plat::fs::DirectoryEntry& entry) {
      return plat::fs::matchesPattern(entry.name, excluded);
    });
  }
  return entries;
}

std::uint64_t sizeOf(const std::wstring& path) {
  const auto info = plat::fs::fileInfo(path);
  if (!info) {
    fail(L"Cannot get file attributes " + path + L"\n");
  }
  return info->size;
}

std::vector<std::wstring> extensionList(const std::wstring& extensions) {
  std::vector<std::wstring> list;
  std::size_t start = 0;
  while (start <= extensions.size()) {
    const std::size_t bar = extensions.find(L'|', start);
    const std::size_t end = bar == std::wstring::npos ? extensions.size() : bar;
    if (end > start) {
      list.push_back(extensions.substr(start, end - start));
    }
    start = end + 1;
  }
  return list;
}

void copyOneFile(const std::wstring& source, const std::wstring& target, bool removeReadOnlyOfCopy,
                 CopyProgress& progress) {
  const plat::Status copied =
      plat::fs::copyFile(source, target, true, [&progress](std::uint64_t bytes) { progress.chunkCopied(bytes); });
  progress.nextFile();
  if (!copied) {
    fail(L"Cannot copy file " + source + L" Error : " + std::to_wstring(copied.error()) + L"\n");
  }
  if (removeReadOnlyOfCopy) {
    removeReadOnly(target);
  }
}

void deleteLink(const std::wstring& path) {
  if (!plat::fs::deleteFile(path)) {
    fail(L"Cannot delete file " + path + L"\n");
  }
}

}  // namespace

std::uint64_t directorySize(const std::wstring& folder) {
  std::uint64_t total = 0;
  for (const auto& entry : selectedEntries(folder, L"")) {
    const std::wstring path = folder + L"\\" + entry.name;
    if (entry.isLink) {
      continue;
    }
    total += entry.isFolder ? directorySize(path) : sizeOf(path);
  }
  return total;
}

void createDirectory(const std::wstring& path) {
  std::vector<std::wstring> parts;
  splitAtSeparators(path, parts);
  // A path that starts at the root keeps its leading separator on the first level.
  std::wstring level = !path.empty() && isSeparator(path.front()) ? std::wstring(1, path.front()) : std::wstring();
  for (std::size_t index = 0; index < parts.size(); ++index) {
    level += (index == 0 ? L"" : L"\\") + parts[index];
    if (plat::fs::exists(level)) {
      continue;
    }
    if (!plat::fs::createFolder(level)) {
      fail(L"Cannot create directory " + level + L"\n");
    }
    removeReadOnly(level);
  }
}

void copyDirectory(const std::wstring& source, const std::wstring& destination, const std::wstring& extensions,
                   const std::wstring& filter, bool removeReadOnlyOfCopies, CopyProgress& progress) {
  const std::vector<std::wstring> wanted = extensionList(extensions);
  for (const auto& entry : selectedEntries(source, filter)) {
    const std::wstring from = source + L"\\" + entry.name;
    const std::wstring to = destination + L"\\" + entry.name;
    if (entry.isLink) {
      continue;
    }
    if (entry.isFolder) {
      createDirectory(to);
      copyDirectory(from, to, extensions, filter, removeReadOnlyOfCopies, progress);
      continue;
    }
    const std::wstring extension = extensionOf(from);
    for (const auto& candidate : wanted) {
      if (candidate == L"*" || candidate == extension) {
        copyOneFile(from, to, removeReadOnlyOfCopies, progress);
      }
    }
  }
}

void clearDirectory(const std::wstring& folder, const std::wstring& filter, DeleteProgress& progress) {
  for (const auto& entry : selectedEntries(folder, filter)) {
    const std::wstring path = folder + L"\\" + entry.name;
    if (entry.isLink) {
      deleteLink(path);
    } else if (entry.isFolder) {
      deleteDirectory(path, progress);
    } else {
      deleteFile(path, &progress);
    }
  }
}

void deleteDirectory(const std::wstring& folder, DeleteProgress& progress) {
  if (plat::fs::isSymbolicLink(folder)) {
    deleteLink(folder);
    return;
  }
  // Write permission first: on this platform a folder without it keeps its entries.
  removeReadOnly(folder);
  clearDirectory(folder, L"", progress);
  if (!plat::fs::deleteFolder(folder)) {
    fail(L"Cannot delete directory " + folder + L"\n");
  }
}

void deleteFile(const std::wstring& path, DeleteProgress* progress) {
  removeReadOnly(path);
  if (progress != nullptr) {
    progress->fileDeleted(sizeOf(path));
  }
  if (!plat::fs::deleteFile(path)) {
    fail(L"Cannot delete file " + path + L"\n");
  }
}

void copyFile(const std::wstring& source, const std::wstring& destination, bool removeReadOnlyOfCopy) {
  if (!plat::fs::copyFile(source, destination, true)) {
    fail(L"Cannot copy file " + source + L"\n");
  }
  if (removeReadOnlyOfCopy) {
    removeReadOnly(destination);
  }
}

void createFile(const std::wstring& path) {
  if (!plat::fs::createFile(path, true)) {
    fail(L"Cannot create file " + path);
  }
}

void renameFile(const std::wstring& oldPath, const std::wstring& newPath) {
  if (!plat::fs::rename(oldPath, newPath)) {
    fail(L"Cannot rename \"" + oldPath + L"\" to \"" + newPath + L"\"");
  }
}

void removeReadOnly(const std::wstring& path) {
  if (!plat::fs::exists(path) || plat::fs::isSymbolicLink(path) || !plat::fs::isReadOnly(path)) {
    return;
  }
  if (!plat::fs::setReadOnly(path, false)) {
    fail(L"Cannot remove READ ONLY PROPERTY from file " + path + L"\n");
  }
}

void splitPath(const std::wstring& path, std::vector<std::wstring>& parts) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find(L'\\', start), path.size());
    if (end > start) {
      parts.push_back(path.substr(start, end - start));
    }
    start = end + 1;
  }
}

std::wstring extensionOf(const std::wstring& path) {
  const std::size_t dot = path.rfind(L'.');
  return dot == std::wstring::npos ? path : path.substr(dot + 1);
}

bool modificationTime(const std::wstring& path, std::wstring& text) {
  const auto info = plat::fs::fileInfo(path);
  if (!info) {
    return false;
  }
  const std::time_t seconds = std::chrono::system_clock::to_time_t(info->modified);
  std::tm local{};
  localtime_r(&seconds, &local);
  wchar_t buffer[64];
  std::swprintf(buffer, std::size(buffer), L"%02d/%d/%d %d:%d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  text = buffer;
  return true;
}

}  // namespace fileops
