/*
 * Lists the whole archive once in open and answers lookups, names and sizes from that list.
 * Extraction goes back to the archive by its path with the same setup, so a wrong password shows
 * only there. Both extraction calls turn entry names into checked path parts before they make an
 * OutputTree on the target, and they report failure by throwing.
 */
#include "ZipFile.h"

#include <archive.h>

#include <algorithm>

#include "OutputTree.h"
#include "platform/fs.h"
#include "platform/text.h"

archivereading::Setup ZipFile::setup() const {
  // Captured by value below, because the returned function is used after this call has ended.
  const std::string password = plat::toUtf8(password_);
  return [password](archive* reader) {
    // The seekable reader takes names and sizes from the central directory,
    // where zip64 keeps them.
    archive_read_support_format_zip_seekable(reader);
    archive_read_add_passphrase(reader, password.c_str());
  };
}

bool ZipFile::open(const std::wstring& archivePath, CompressedFileEventSink* sink) {
  // Cleared first, so a failed open leaves nothing of an earlier archive to be found.
  path_.clear();
  entries_.clear();
  sink_ = sink;
  const auto real = plat::fs::realPath(archivePath);
  if (!real || plat::fs::isFolder(*real)) {
    return false;
  }
  auto listed = archivereading::list(plat::toUtf8(*real), setup());
  if (!listed) {
    return false;
  }
  entries_ = std::move(*listed);
  for (archivereading::ListedEntry& entry : entries_) {
    // A name ending in "/" counts as a folder even when the listing gave it another type.
    entry.isFolder = entry.isFolder || (!entry.path.empty() && entry.path.back() == L'/');
  }
  path_ = plat::toUtf8(*real);
  return true;
}

std::optional<std::size_t> ZipFile::find(const std::wstring& name) const {
  // Among names that differ only in case the first listed wins, for contains, fileSize and
  // extractFile alike.
  const auto match = std::find_if(entries_.begin(), entries_.end(), [&](const archivereading::ListedEntry& entry) {
    return plat::equalsIgnoreAsciiCase(entry.path, name);
  });
  return match == entries_.end() ? std::nullopt : std::optional<std::size_t>(match - entries_.begin());
}

bool ZipFile::contains(const std::wstring& name) const { return find(name).has_value(); }

std::optional<std::uint64_t> ZipFile::fileSize(const std::wstring& name) const {
  const auto index = find(name);
  return index ? entries_[*index].size : std::nullopt;
}

void ZipFile::extractFile(const std::wstring& name, const std::wstring& targetFolder) {
  const auto index = find(name);
  // A name that safeEntryParts refuses ends in the same exception as one that is not found.
  const auto parts = index ? safeEntryParts(entries_[*index].path) : std::nullopt;
  bool done = false;
  if (!path_.empty() && parts && entries_[*index].isPlain) {
    OutputTree tree(targetFolder);
    done = archivereading::extract(path_, setup(), entries_, {*index}, {*parts}, targetFolder, tree, {}).outcome ==
           archivereading::Outcome::done;
  }
  if (!done) {
    throw deskupdater::CompressedFileExceptionImpl(L"Failed to unzip " + name + L" to " + targetFolder);
  }
}

void ZipFile::extractDirectory(const std::wstring& folderName, const std::wstring& targetFolder, bool reportProgress) {
  const std::wstring prefix = folderName + L"/";
  std::vector<std::size_t> selected;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].path.compare(0, prefix.size(), prefix) == 0) {
      selected.push_back(i);
    }
  }
  // The index counts in entries_, and the entry must begin with the prefix, or the cut would take
  // the wrong part.
  auto failure = [&](std::size_t index, int error) {
    return deskupdater::CompressedFileExceptionImpl(L"Error while unzipping " + targetFolder + L"\\" +
                                                   entries_[index].path.substr(prefix.size()) + L":" + L"Error Code " +
                                                   std::to_wstring(error));
  };
  // Every selected entry is checked before anything is written.
  std::vector<std::vector<std::string>> parts;
  for (const std::size_t index : selected) {
    const archivereading::ListedEntry& entry = entries_[index];
    auto safe = safeEntryParts(entry.path.substr(prefix.size()));
    if (!safe && entry.isFolder && entry.path == prefix) {
      safe.emplace();  // the folder's own entry: the target itself
    }
    if (!safe || !entry.isPlain) {
      throw failure(index, errorBadZip);
    }
    parts.push_back(std::move(*safe));
  }
  // A folder the archive lacks is no error; returning here also keeps the target untouched.
  if (selected.empty() || path_.empty()) {
    return;
  }
  OutputTree tree(targetFolder);
  const auto result =
      archivereading::extract(path_, setup(), entries_, selected, parts, targetFolder, tree, [&](std::size_t done) {
        // With four selected entries the first report is 0.25 and the last 1.0.
        if (reportProgress && sink_ != nullptr) {
          sink_->progress(static_cast<double>(done) / static_cast<double>(selected.size()));
        }
      });
  if (result.outcome != archivereading::Outcome::done) {
    // The failed position counts within selected, so it is translated to an index of entries_
    // first.
    throw failure(selected[result.failed],
                  result.outcome == archivereading::Outcome::notWritten ? errorWriting : errorBadZip);
  }
}

std::vector<std::wstring> ZipFile::entryNames() const {
  std::vector<std::wstring> names;
  for (const archivereading::ListedEntry& entry : entries_) {
    names.push_back(entry.path);
  }
  return names;
}
