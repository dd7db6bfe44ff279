#include "SevenZipFile.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>

#include "OutputTree.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {

// One libarchive reader, freed by its owner.
class Reader {
 public:
  explicit Reader(const std::string& path) : archive_(archive_read_new()) {
    archive_read_support_format_7zip(archive_);
    open_ = archive_read_open_filename(archive_, path.c_str(), 1 << 16) == ARCHIVE_OK;
  }
  ~Reader() { archive_read_free(archive_); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  bool isOpen() const { return open_; }
  archive* get() const { return archive_; }

 private:
  archive* archive_;
  bool open_ = false;
};

std::wstring entryPath(archive_entry* entry) {
  const char* utf8 = archive_entry_pathname_utf8(entry);
  const char* bytes = utf8 != nullptr ? utf8 : archive_entry_pathname(entry);
  std::wstring path = bytes != nullptr ? plat::fromUtf8(bytes) : std::wstring();
  std::replace(path.begin(), path.end(), L'/', L'\\');
  while (!path.empty() && path.back() == L'\\') {
    path.pop_back();
  }
  return path;
}

std::optional<std::chrono::system_clock::time_point> modificationTime(archive_entry* entry) {
  if (archive_entry_mtime_is_set(entry) == 0) {
    return std::nullopt;
  }
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(archive_entry_mtime(entry)) +
                                                                      std::chrono::nanoseconds(archive_entry_mtime_nsec(entry))));
}

bool copyData(archive* reader, OutputFile& file) {
  const void* block = nullptr;
  size_t size = 0;
  la_int64_t offset = 0;
  la_int64_t written = 0;
  static const char zeros[4096] = {};
  for (;;) {
    const int result = archive_read_data_block(reader, &block, &size, &offset);
    if (result == ARCHIVE_EOF) {
      return true;
    }
    if (result != ARCHIVE_OK) {
      return false;
    }
    // Sparse files come as blocks with gaps; the gaps are zeros.
    while (written < offset) {
      const auto gap = static_cast<std::size_t>(std::min<la_int64_t>(offset - written, sizeof zeros));
      if (!file.write(zeros, gap)) {
        return false;
      }
      written += static_cast<la_int64_t>(gap);
    }
    if (!file.write(block, size)) {
      return false;
    }
    written += static_cast<la_int64_t>(size);
  }
}

}  // namespace

bool SevenZipFile::open(const std::wstring& archivePath, CompressedFileEventSink* sink) {
  opened_ = false;
  entries_.clear();
  sink_ = sink;
  const auto real = plat::fs::realPath(archivePath);
  if (!real || plat::fs::isFolder(*real)) {
    return false;
  }
  path_ = plat::toUtf8(*real);
  Reader reader(path_);
  if (!reader.isOpen()) {
    return false;
  }
  // Listing reads only the headers: data that is never asked for is skipped
  // without being decoded.
  archive_entry* entry = nullptr;
  int result = ARCHIVE_OK;
  while ((result = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
    const auto type = archive_entry_filetype(entry);
    Entry known;
    known.path = entryPath(entry);
    known.isFolder = type == AE_IFDIR;
    known.isPlain = (type == AE_IFREG || type == AE_IFDIR) && archive_entry_hardlink(entry) == nullptr;
    entries_.push_back(std::move(known));
  }
  if (result != ARCHIVE_EOF) {
    entries_.clear();
    return false;
  }
  opened_ = true;
  return true;
}

bool SevenZipFile::contains(const std::wstring& name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& entry) { return entry.path.find(name) != std::wstring::npos; });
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
  Reader reader(path_);
  if (!reader.isOpen()) {
    return false;
  }
  OutputTree tree(targetFolder);
  std::size_t next = 0;
  archive_entry* entry = nullptr;
  for (std::size_t index = 0; next < selected.size(); ++index) {
    if (archive_read_next_header(reader.get(), &entry) != ARCHIVE_OK) {
      return false;
    }
    if (index != selected[next]) {
      continue;
    }
    // The archive must still be the one that was listed.
    if (entryPath(entry) != entries_[index].path) {
      return false;
    }
    const std::vector<std::string>& target = parts[next];
    if (archive_entry_filetype(entry) == AE_IFDIR) {
      if (!tree.createFolder(target)) {
        return false;
      }
    } else {
      const auto file = tree.createFile(target);
      if (!file || !copyData(reader.get(), *file)) {
        return false;
      }
      if (!file->finish(static_cast<unsigned>(archive_entry_perm(entry)), modificationTime(entry))) {
        return false;
      }
    }
    ++next;
    if (sink != nullptr) {
      sink->progress(std::min(1.0, static_cast<double>(next) / static_cast<double>(selected.size())));
    }
  }
  return true;
}

std::vector<std::wstring> SevenZipFile::entryNames() const {
  std::vector<std::wstring> names;
  for (const Entry& entry : entries_) {
    names.push_back(entry.path);
  }
  return names;
}
