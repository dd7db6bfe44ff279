#include "FileOperation.h"

#include <ctime>
#include <fstream>

#include "DiskSpace.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {

[[noreturn]] void fail(const std::wstring& text) { throw deskupdater::FileExceptionImpl(text); }

std::wstring join(const std::wstring& folder, const std::wstring& name) { return folder + L"\\" + name; }

// A listing of every entry, or the failure text of the operation named.
std::vector<plat::fs::DirectoryEntry> listOrFail(const std::wstring& folder, const wchar_t* operation) {
  auto entries = plat::fs::listDirectory(folder);
  if (!entries) {
    const std::wstring pattern = join(folder, L"*.*");
    fail(std::wstring(operation) + L" - " + pattern + L" FindFirstFile returned with error " +
         std::to_wstring(entries.error()));
  }
  return std::move(entries).value();
}

}  // namespace

bool FileOperation::pathExists(const std::wstring& path) const { return plat::fs::exists(path); }

void FileOperation::removeReadOnly(const std::wstring& path) const {
  // A link's target is not ours to change.
  if (!plat::fs::exists(path) || plat::fs::isSymbolicLink(path) || !plat::fs::isReadOnly(path)) {
    return;
  }
  if (!plat::fs::setReadOnly(path, false)) {
    fail(L"Cannot remove READ ONLY PROPERTY from file " + path);
  }
}

void FileOperation::createFolderPath(const std::wstring& folderPath) const {
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  while (start <= folderPath.size()) {
    std::size_t end = folderPath.find_first_of(L"\\/", start);
    if (end == std::wstring::npos) {
      end = folderPath.size();
    }
    if (end > start) {
      parts.push_back(folderPath.substr(start, end - start));
    }
    start = end + 1;
  }
  // A Linux path keeps its leading "/".
  std::wstring path = !folderPath.empty() && folderPath[0] == L'/' ? L"/" : L"";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    path += (i == 0 ? L"" : L"\\") + parts[i];
    if (plat::fs::exists(path)) {
      continue;
    }
    // The first part is a drive or the top of the tree: made with whatever it lacks.
    const plat::Status made = i == 0 ? plat::fs::createFolders(path) : plat::fs::createFolder(path);
    if (!made) {
      fail(L"Cannot create directory " + path);
    }
    removeReadOnly(path);
  }
}

std::uint64_t FileOperation::directorySize(const std::wstring& folder) const {
  std::uint64_t total = 0;
  for (const auto& entry : listOrFail(folder, L"FileOperation::getDirectorySize")) {
    const std::wstring path = join(folder, entry.name);
    if (entry.isFolder && !entry.isLink) {
      total += directorySize(path);
    } else if (const auto info = plat::fs::fileInfo(path)) {
      total += info->size;
    }
  }
  return total;
}

void FileOperation::copyFolder(const std::wstring& source, const std::wstring& target) const {
  // A source that cannot be listed, or a target volume without room for
  // the whole tree, fails here, before anything is copied.
  diskspace::require(target, directorySize(source));
  copyTree(source, target);
}

void FileOperation::copyTree(const std::wstring& source, const std::wstring& target) const {
  for (const auto& entry : listOrFail(source, L"FileOperation::doCopyDirectory")) {
    const std::wstring from = join(source, entry.name);
    const std::wstring to = join(target, entry.name);
    if (entry.isFolder) {
      if (!entry.isLink) {
        createFolderPath(to);
        copyTree(from, to);
      }
      continue;
    }
    removeReadOnly(to);
    copyOneFile(from, to);
  }
}

void FileOperation::copyFile(const std::wstring& source, const std::wstring& target) const {
  const auto info = plat::fs::fileInfo(source);
  if (!info) {
    fail(L"Cannot get file attributes " + source);
  }
  diskspace::require(target, info->size);
  removeReadOnly(target);
  copyOneFile(source, target);
}

void FileOperation::copyOneFile(const std::wstring& source, const std::wstring& target) const {
  const plat::Status copied = plat::fs::copyFile(source, target, true);
  if (!copied) {
    if (diskspace::meansFull(copied.error())) {
      diskspace::full(target);
    }
    fail(L"Cannot copy file " + source);
  }
}

void FileOperation::deleteFolder(const std::wstring& folder) const {
  for (const auto& entry : listOrFail(folder, L"FileOperation::doDeleteDirectory")) {
    const std::wstring path = join(folder, entry.name);
    if (entry.isFolder && !entry.isLink) {
      deleteFolder(path);
    } else {
      deleteFile(path);
    }
  }
  removeReadOnly(folder);
  if (!plat::fs::deleteFolder(folder)) {
    fail(L"Cannot delete directory " + folder);
  }
}

void FileOperation::deleteFile(const std::wstring& file) const {
  removeReadOnly(file);
  if (!plat::fs::deleteFile(file)) {
    fail(L"Cannot delete file " + file);
  }
}

void FileOperation::deleteMatchingFiles(const std::wstring& folder, const std::wstring& pattern) const {
  const auto entries = plat::fs::listDirectory(folder);
  if (!entries) {
    return;
  }
  for (const auto& entry : *entries) {
    const std::wstring path = join(folder, entry.name);
    if (entry.isFolder) {
      if (!entry.isLink) {
        deleteMatchingFiles(path, pattern);
      }
    } else if (plat::fs::matchesPattern(entry.name, pattern)) {
      deleteFile(path);
    }
  }
}

void FileOperation::createMarkerFile(const std::wstring& path) const {
  if (plat::fs::exists(path) && !plat::fs::isSymbolicLink(path)) {
    (void)plat::fs::setReadOnly(path, false);
  }
  if (!plat::fs::createFile(path, true) || !plat::fs::setReadOnly(path, true)) {
    fail(L"Failed to create file " + path);
  }
}

std::vector<std::wstring> FileOperation::listFolder(const std::wstring& folder, const std::wstring& pattern,
                                                    int kinds) const {
  std::vector<std::wstring> paths;
  const plat::fs::EntryKinds asked = static_cast<plat::fs::EntryKinds>(kinds & 3);
  if ((kinds & 3) == 0) {
    return paths;
  }
  const auto entries = plat::fs::listDirectory(folder, pattern, asked);
  if (!entries) {
    return paths;
  }
  if ((kinds & folders) != 0) {
    for (const wchar_t* dots : {L".", L".."}) {
      if (plat::fs::matchesPattern(dots, pattern)) {
        paths.push_back(join(folder, dots));
      }
    }
  }
  for (const auto& entry : *entries) {
    paths.push_back(join(folder, entry.name));
  }
  return paths;
}

std::wstring FileOperation::fileTimeText(const std::wstring& path) const {
  const auto real = plat::fs::realPath(path);
  const auto info = plat::fs::fileInfo(path);
  if (!real || !info || info->isFolder || !std::ifstream(plat::toUtf8(*real))) {
    return {};
  }
  const std::time_t seconds = std::chrono::system_clock::to_time_t(info->modified);
  std::tm utc{};
  if (gmtime_r(&seconds, &utc) == nullptr) {
    return {};
  }
  wchar_t text[32];
  std::swprintf(text, 32, L"%d.%d %d:%02d", utc.tm_mday, utc.tm_mon + 1, utc.tm_hour, utc.tm_min);
  return text;
}
