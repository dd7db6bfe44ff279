#include "ArchiveReading.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <chrono>

#include "DiskSpace.h"
#include "OutputTree.h"
#include "platform/text.h"

namespace archivereading {

namespace {

// One libarchive reader, freed by its owner.
class Reader {
 public:
  Reader(const std::string& path, const Setup& setup) : archive_(archive_read_new()) {
    setup(archive_);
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

std::wstring storedPath(archive_entry* entry) {
  if (const char* utf8 = archive_entry_pathname_utf8(entry)) {
    return plat::fromUtf8(utf8);
  }
  const char* bytes = archive_entry_pathname(entry);
  return bytes != nullptr ? plat::widenBytes(bytes) : std::wstring();
}

std::optional<std::chrono::system_clock::time_point> modificationTime(archive_entry* entry) {
  if (archive_entry_mtime_is_set(entry) == 0) {
    return std::nullopt;
  }
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(archive_entry_mtime(entry)) +
                                                                      std::chrono::nanoseconds(archive_entry_mtime_nsec(entry))));
}

// Copies the entry's data; the outcome, with a full volume thrown.
Outcome copyData(archive* reader, OutputFile& file, const std::optional<std::uint64_t>& declared,
                 const std::wstring& target) {
  const void* block = nullptr;
  size_t size = 0;
  la_int64_t offset = 0;
  std::uint64_t written = 0;
  static const char zeros[4096] = {};
  const auto put = [&](const void* bytes, std::size_t count) {
    if (declared && written + count > *declared) {
      return Outcome::unreadable;  // more data than the archive declared
    }
    if (!file.write(bytes, count)) {
      if (diskspace::meansFull(file.error())) diskspace::full(target);
      return Outcome::notWritten;
    }
    written += count;
    return Outcome::done;
  };
  for (;;) {
    const int result = archive_read_data_block(reader, &block, &size, &offset);
    if (result == ARCHIVE_EOF) {
      return Outcome::done;
    }
    if (result != ARCHIVE_OK) {
      return Outcome::unreadable;
    }
    // Sparse files come as blocks with gaps; the gaps are zeros.
    while (offset >= 0 && written < static_cast<std::uint64_t>(offset)) {
      const auto gap = static_cast<std::size_t>(std::min<std::uint64_t>(offset - written, sizeof zeros));
      if (const Outcome outcome = put(zeros, gap); outcome != Outcome::done) return outcome;
    }
    if (const Outcome outcome = put(block, size); outcome != Outcome::done) return outcome;
  }
}

}  // namespace

std::optional<std::vector<ListedEntry>> list(const std::string& path, const Setup& setup) {
  Reader reader(path, setup);
  if (!reader.isOpen()) {
    return std::nullopt;
  }
  // Listing reads only the headers: data that is never asked for is skipped
  // without being decoded.
  std::vector<ListedEntry> entries;
  archive_entry* entry = nullptr;
  int result = ARCHIVE_OK;
  while ((result = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
    const auto type = archive_entry_filetype(entry);
    ListedEntry known;
    known.path = storedPath(entry);
    known.isFolder = type == AE_IFDIR;
    known.isPlain = (type == AE_IFREG || type == AE_IFDIR) && archive_entry_hardlink(entry) == nullptr;
    if (archive_entry_size_is_set(entry) != 0 && archive_entry_size(entry) >= 0) {
      known.size = static_cast<std::uint64_t>(archive_entry_size(entry));
    }
    entries.push_back(std::move(known));
  }
  if (result != ARCHIVE_EOF) {
    return std::nullopt;
  }
  return entries;
}

std::uint64_t declaredBytes(const std::vector<ListedEntry>& entries, const std::vector<std::size_t>& selected) {
  std::uint64_t total = 0;
  for (const std::size_t index : selected) {
    if (!entries[index].isFolder && entries[index].size) {
      total += *entries[index].size;
    }
  }
  return total;
}

Result extract(const std::string& path, const Setup& setup, const std::vector<ListedEntry>& entries,
               const std::vector<std::size_t>& selected, const std::vector<std::vector<std::string>>& parts,
               const std::wstring& target, OutputTree& tree, const std::function<void(std::size_t)>& progress) {
  diskspace::require(target, declaredBytes(entries, selected));
  Reader reader(path, setup);
  if (!reader.isOpen()) {
    return {Outcome::unreadable, 0};
  }
  std::size_t next = 0;
  archive_entry* entry = nullptr;
  for (std::size_t index = 0; next < selected.size(); ++index) {
    if (archive_read_next_header(reader.get(), &entry) != ARCHIVE_OK) {
      return {Outcome::unreadable, next};
    }
    if (index != selected[next]) {
      continue;
    }
    // The archive must still be the one that was listed.
    if (storedPath(entry) != entries[index].path) {
      return {Outcome::unreadable, next};
    }
    if (archive_entry_filetype(entry) == AE_IFDIR) {
      if (!tree.createFolder(parts[next])) {
        return {Outcome::notWritten, next};
      }
    } else {
      const auto file = tree.createFile(parts[next]);
      if (!file) {
        return {Outcome::notWritten, next};
      }
      if (const Outcome outcome = copyData(reader.get(), *file, entries[index].size, target); outcome != Outcome::done) {
        return {outcome, next};
      }
      if (!file->finish(static_cast<unsigned>(archive_entry_perm(entry)), modificationTime(entry))) {
        if (diskspace::meansFull(file->error())) diskspace::full(target);
        return {Outcome::notWritten, next};
      }
    }
    ++next;
    if (progress) progress(next);
  }
  return {};
}

}  // namespace archivereading
