#pragma once

// Both package kinds are read through libarchive, linked into the program:
// 7z, and zip with its zip64 sizes and the traditional zip encryption. This
// is the part the two readers share: listing the entries, and taking chosen
// ones out through an OutputTree after checking the target's free space
// against their sizes. Each call opens the archive anew and reads it once.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct archive;
class OutputTree;

namespace archivereading {

// Formats and passphrase of a fresh reader.
using Setup = std::function<void(archive*)>;

struct ListedEntry {
  std::wstring path;  // as stored (UTF-8 where the archive says so)
  bool isFolder = false;
  bool isPlain = true;  // a regular file or a folder: nothing else is taken out
  std::optional<std::uint64_t> size;  // as the archive declares it
};

// Every entry in archive order; none when the file is no readable archive.
std::optional<std::vector<ListedEntry>> list(const std::string& path, const Setup& setup);

// The bytes the entries will take on their volume, by their declared sizes.
std::uint64_t declaredBytes(const std::vector<ListedEntry>& entries, const std::vector<std::size_t>& selected);

enum class Outcome { done, unreadable, notWritten };
struct Result {
  Outcome outcome = Outcome::done;
  std::size_t failed = 0;  // the position in selected of the entry that failed
};

// Takes out the selected entries (indices in ascending order) to their parts
// below the tree, calling progress after each with how many are done. Data
// beyond an entry's declared size, or an archive that is no longer the one
// listed, is unreadable. A write that finds the volume full throws
// deskupdater::NoSpaceException for the target.
Result extract(const std::string& path, const Setup& setup, const std::vector<ListedEntry>& entries,
               const std::vector<std::size_t>& selected, const std::vector<std::vector<std::string>>& parts,
               const std::wstring& target, OutputTree& tree, const std::function<void(std::size_t)>& progress);

}  // namespace archivereading
