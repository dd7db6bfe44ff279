#pragma once

// Files, folders and volumes. Every path the system handles keeps its own
// form ("D:\Shows\", MainDirectory + "\system\Core\Core.xml"); the functions
// here take such paths as wide text and map them to Linux paths only at the
// boundary:
//   - "\" becomes "/", doubled separators collapse, a trailing separator is
//     dropped, "." and ".." are resolved lexically;
//   - a drive root "X:\" (either case) is the folder in $ZELK_DRIVE_X, else
//     <data root>/drives/x, and ".." never climbs above it;
//   - a Linux absolute path stays absolute, a relative path stays relative;
//   - where the exact name does not exist, a file or folder whose name differs
//     only in ASCII case is used (the configuration tree is written with mixed
//     case against lower-case folders); the exact name wins, else the first
//     candidate in sorted order.
// Failures come back as plat::Status / plat::Result with the errno value; errno
// is left set to it as well. Nothing here throws except for programming errors.
// All functions are safe to call from any thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api.h"
#include "platform/status.h"

namespace plat::fs {

// ---- Where things live ------------------------------------------------------

// $ZELK_DATA_ROOT, else $XDG_DATA_HOME/zelk, else ~/.local/share/zelk with ~
// from $HOME or the account (an empty variable counts as unset). Read at every
// call, so tests can point it elsewhere.
ZELK_EXPORT std::wstring dataRoot();

// The folder a drive letter stands for: $ZELK_DRIVE_X (X upper-case), else
// <data root>/drives/x. A character that is not an ASCII letter gives "".
ZELK_EXPORT std::wstring driveFolder(wchar_t letter);

// ---- Path mapping -----------------------------------------------------------

// The Linux form of a path, purely lexical (no file-system access). An empty
// path stays empty; a relative path that resolves to nothing gives ".".
// "D:" and "D:\" are both the drive's folder; "D:\..\x" is <drive folder>/x.
// A path holding a NUL character names nothing and maps to "".
ZELK_EXPORT std::wstring mapPath(std::wstring_view path);

// The Linux path of an existing item, with every component matched without
// regard to ASCII case where the exact name is missing. Fails with ENOENT (or
// ENOTDIR when a middle component is a file) when nothing matches, and with
// EINVAL for a path holding a NUL character. A dangling
// symbolic link counts as an existing item.
ZELK_EXPORT Result<std::wstring> realPath(std::wstring_view path);

// The Linux path at which to create an item: the longest existing prefix is
// matched as realPath does, the missing components are kept as given. When the
// whole path already exists in another case, that item's path is returned, so
// writing "Zelk.log" over "zelk.log" replaces it rather than adding a twin.
ZELK_EXPORT std::wstring pathToCreate(std::wstring_view path);

// Wildcard match of one name: "*" any run of characters, "?" exactly one,
// letters compared without regard to ASCII case ("*.XML" matches "a.xml").
ZELK_EXPORT bool matchesPattern(std::wstring_view name, std::wstring_view pattern);

// ---- Listing ----------------------------------------------------------------

struct DirectoryEntry {
  std::wstring name;
  bool isFolder = false;  // a symbolic link to a folder counts as a folder...
  bool isLink = false;    // ...and is marked, so recursive work can stay inside its tree
};

enum class EntryKinds { files = 1, folders = 2, all = 3 };

// The entries of a folder whose names match the pattern, sorted by name in
// byte order of UTF-8, without "." and "..". A folder without matches gives an
// empty list; a missing folder or a file fails (ENOENT, ENOTDIR).
ZELK_EXPORT Result<std::vector<DirectoryEntry>> listDirectory(std::wstring_view folder,
                                                              std::wstring_view pattern = L"*",
                                                              EntryKinds kinds = EntryKinds::all);

// ---- Attributes ---------------------------------------------------------------

struct FileInfo {
  bool isFolder = false;
  bool isLink = false;
  // No write permission for the owner: the read-only attribute of the system.
  bool isReadOnly = false;
  std::uint64_t size = 0;  // 0 for folders
  std::chrono::system_clock::time_point modified;
  // The birth time where the file system keeps one, else the modification time.
  std::chrono::system_clock::time_point created;
};

// Attributes of an item, following a symbolic link; a dangling link reports
// the link itself.
ZELK_EXPORT Result<FileInfo> fileInfo(std::wstring_view path);

ZELK_EXPORT bool exists(std::wstring_view path);
ZELK_EXPORT bool isFolder(std::wstring_view path);
// False for a missing path.
ZELK_EXPORT bool isReadOnly(std::wstring_view path);
// Whether the item itself is a symbolic link (not followed).
ZELK_EXPORT bool isSymbolicLink(std::wstring_view path);

// Read-only takes away every write permission; clearing it gives the owner
// write permission back. A missing path fails with ENOENT.
ZELK_EXPORT Status setReadOnly(std::wstring_view path, bool readOnly);

// ---- Folders ------------------------------------------------------------------

// One level; fails with EEXIST when the item exists, ENOENT when the parent is missing.
ZELK_EXPORT Status createFolder(std::wstring_view path);
// Every missing level; succeeds when the folder exists already, fails with
// ENOTDIR when a level is a file.
ZELK_EXPORT Status createFolders(std::wstring_view path);
// Only an empty folder (ENOTEMPTY otherwise); a read-only folder is refused
// with EACCES, as the system's read-only attribute protects it.
ZELK_EXPORT Status deleteFolder(std::wstring_view path);

// ---- Files --------------------------------------------------------------------

// Creates an empty file. With replace an existing file is emptied (a read-only
// one is refused with EACCES); without it an existing item fails with EEXIST.
ZELK_EXPORT Status createFile(std::wstring_view path, bool replace);

// Called after every chunk of a copy with the bytes of this file copied so far.
using CopyProgress = std::function<void(std::uint64_t bytesCopied)>;

// Copies one file with its permission bits (a read-only source gives a
// read-only copy) and its modification time. Without overwrite an existing
// target fails with EEXIST; with overwrite a read-only target is refused with
// EACCES. The copy is written beside the target and renamed into place, so a
// failed copy leaves no partial file and an overwritten target either old or new.
ZELK_EXPORT Status copyFile(std::wstring_view source, std::wstring_view target, bool overwrite,
                            const CopyProgress& progress = {});

// Deletes a file (not a folder: EISDIR). A read-only file is refused with EACCES.
ZELK_EXPORT Status deleteFile(std::wstring_view path);

// Renames or moves a file or folder and never replaces an existing target
// (EEXIST; both items stay as they were). A change of case only ("show" to
// "Show") is a rename of the item itself. Moving to another volume fails with EXDEV.
ZELK_EXPORT Status rename(std::wstring_view from, std::wstring_view to);

// The whole content of a file as bytes.
ZELK_EXPORT Result<std::string> readFile(std::wstring_view path);

// Reads a file from its start to its end in pieces of at most pieceSize bytes
// (at least one), handing each to take in order, so that the whole content is
// never held at once; an empty file gives no piece. take returns false to stop
// early, which is no failure. A file that cannot be opened or read gives the
// error (EISDIR for a folder); the pieces handed before a read error stand.
ZELK_EXPORT Status readFileInPieces(std::wstring_view path, std::size_t pieceSize,
                                    const std::function<bool(std::string_view)>& take);

// Writes a file so that it survives a crash: the bytes go to a temporary file
// in the same folder, which is flushed to disk and renamed over the target,
// then the folder is flushed. On failure the old content stays and the
// temporary file is removed. A read-only target is refused with EACCES; an
// existing target keeps its permission bits. The temporary files that writes
// of the same target left when they were killed are removed first; one that
// a running write still holds stays. Temporary names fit the file system's
// limit whatever the length of the target's name.
ZELK_EXPORT Status writeFileAtomically(std::wstring_view path, std::string_view bytes);

// An exclusive advisory lock on a file (flock), held until the object goes
// or is moved from. Only holders that take such locks see it: two of them
// exclude each other, in this process (another open of the file) and in
// others alike; plain reads and writes pass.
class ZELK_EXPORT FileLock {
public:
    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();
    bool held() const { return fd_ >= 0; }

private:
    friend Result<FileLock> tryLockFile(std::wstring_view path, bool create);
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Takes the lock of the file without waiting: EWOULDBLOCK while another
// holder has it. A missing file fails with ENOENT unless create, which makes
// it empty; a folder fails with EISDIR. The file locked is the one the path
// names once the lock is held: when a rename (writeFileAtomically) put
// another file under the name meanwhile, that one is locked instead.
ZELK_EXPORT Result<FileLock> tryLockFile(std::wstring_view path, bool create);

// The modification time of a file no FileLock holder has (the lock is taken
// and given back at once): EWOULDBLOCK while another holder has it, ENOENT
// for a missing file, EISDIR for a folder. One lookup of the path, where
// tryLockFile and fileInfo take two each.
ZELK_EXPORT Result<std::chrono::system_clock::time_point> modifiedUnlessLocked(std::wstring_view path);

// Whether a name is one of the temporary files writeFileAtomically leaves
// behind only after a crash (without regard to ASCII case); stores that list
// folders skip them.
ZELK_EXPORT bool isTemporaryName(std::wstring_view name);

// ---- Volumes ------------------------------------------------------------------

struct VolumeSpace {
  std::uint64_t availableBytes = 0;  // free for this user
  std::uint64_t freeBytes = 0;       // free in total
  std::uint64_t totalBytes = 0;
};

// Space of the volume that holds an existing path.
ZELK_EXPORT Result<VolumeSpace> volumeSpace(std::wstring_view path);

}  // namespace plat::fs
