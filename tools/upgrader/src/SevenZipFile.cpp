#include "SevenZipFile.h"

#include <archive.h>

#include <algorithm>

#include "ArchiveReading.h"
#include "OutputTree.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {

void setUpSevenZip(archive* reader) { archive_read_support_format_7zip(reader); }

// An entry path with "\" between folders and no separator at its end.
std::wstring sevenZipPath(std::wstring path) {
  std::replace(path.begin(), path.end(), L'/', L'\\');
  while (!path.empty() && path.back() == L'\\') {
    path.pop_back();
  }
  return path;
}

}  // namespace

bool SevenZipFile::open(const std::wstring& archivePath, CompressedFileEventSink* sink) {
  opened_ = false;
  entries_.clear();
  listed_.clear();
  sink_ = sink;
  const auto real = plat::fs::realPath(archivePath);
  if (!real || plat::fs::isFolder(*real)) {
    return false;
  }
  path_ = plat::toUtf8(*real);
  auto listed = archivereading::list(path_, setUpSevenZip);
  if (!listed) {
    return false;
  }
  listed_ = std::move(*listed);
  for (const archivereading::ListedEntry& known : listed_) {
    entries_.push_back(Entry{sevenZipPath(known.path), known.isFolder, known.isPlain});
  }
  opened_ = true;
  return true;
}

bool SevenZipFile::contains(const std::wstring& name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& entry) { return entry.path.find(name) != std::wstring::npos; });
}

std::optional<std::uint64_t> SevenZipFile::fileSize(const std::wstring& name) const {
  const auto match = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& entry) { return entry.path.find(name) != std::wstring::npos; });
  return match == entries_.end() ? std::nullopt : listed_[static_cast<std::size_t>(match - entries_.begin())].size;
}

void SevenZipFile::extractFile(const std::wstring& name, const std::wstring& targetFolder) {
  const auto match = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& entry) { return entry.path.find(name) != std::wstring::npos; });
  if (!opened_ || match == entries_.end() ||
      !extract({static_cast<std::size_t>(match - entries_.begin())}, 0, targetFolder, nullptr)) {
    throw deskupdater::CompressedFileExceptionImpl(L"Failed to unzip " + name + L" to " + targetFolder);
  }
}

void SevenZipFile::extractDirectory(const std::wstring& folderName, const std::wstring& targetFolder, bool) {
  const std::wstring prefix = folderName + L"\\";
  std::vector<std::size_t> selected;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].path.compare(0, prefix.size(), prefix) == 0) {
      selected.push_back(i);
    }
  }
  if (!opened_ || selected.empty()) {
    return;
  }
  if (!extract(selected, prefix.size(), targetFolder, sink_)) {
    throw deskupdater::CompressedFileExceptionImpl(L"Error while unzipping to " + targetFolder);
  }
}

bool SevenZipFile::extract(const std::vector<std::size_t>& selected, std::size_t strip, const std::wstring& targetFolder,
                           CompressedFileEventSink* sink) const {
  // Every selected entry is checked before anything is written.
  std::vector<std::vector<std::string>> parts;
  for (const std::size_t index : selected) {
    const Entry& entry = entries_[index];
    auto safe = safeEntryParts(entry.path.substr(strip));
    if (!entry.isPlain || !safe) {
      return false;
    }
    parts.push_back(std::move(*safe));
  }
  OutputTree tree(targetFolder);
  const auto result = archivereading::extract(path_, setUpSevenZip, listed_, selected, parts, targetFolder, tree,
                                              [&](std::size_t done) {
                                                if (sink != nullptr) {
                                                  sink->progress(std::min(1.0, static_cast<double>(done) /
                                                                                   static_cast<double>(selected.size())));
                                                }
                                              });
  return result.outcome == archivereading::Outcome::done;
}

std::vector<std::wstring> SevenZipFile::entryNames() const {
  std::vector<std::wstring> names;
  for (const Entry& entry : entries_) {
    names.push_back(entry.path);
  }
  return names;
}
