// Attributes, folders, files and volumes.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "fs_detail.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace plat::fs {
namespace {

using detail::fail;
using detail::failFromErrno;

constexpr std::wstring_view kTemporaryPrefix = L".zelk-tmp-";
constexpr std::size_t kCopyChunk = 1 << 20;

// The one owner of an open file descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  // Closes now and reports the close's own failure (a late write error).
  Status close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? Status() : failFromErrno();
  }

 private:
  int fd_;
};

std::chrono::system_clock::time_point toTimePoint(const statx_timestamp& stamp) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
}

bool readOnlyMode(mode_t mode) { return (mode & S_IWUSR) == 0; }

Status writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return failFromErrno();
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return {};
}

// Reads up to size bytes, retrying interrupted reads; 0 at the end of the file.
ssize_t readSome(int fd, char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// The checks shared by every operation that replaces an existing file.
Status checkReplaceable(const struct stat& existing) {
  if (S_ISDIR(existing.st_mode)) return fail(EISDIR);
  if (!S_ISLNK(existing.st_mode) && readOnlyMode(existing.st_mode)) return fail(EACCES);
  return {};
}

// A new, empty temporary file beside the target, so the final rename stays on
// one volume. Its name is kTemporaryPrefix, the target's name cut to at most
// kShownNameBytes, a hash of the whole name and a random suffix: it fits the
// file system's 255 bytes however long the target's name, and names its
// target exactly, so the next write can remove what a killed one left.
// The writer holds an exclusive lock on it until it is renamed into place;
// a temporary whose lock can be taken is a leftover.
struct Temporary {
  Descriptor fd;
  Descriptor lock;  // shares fd's open file, so the lock outlives fd's close
  std::string path;
};

constexpr std::size_t kShownNameBytes = 64;
constexpr std::size_t kRandomDigits = 16;

// The front of a UTF-8 name, at most limit bytes, never cutting a character.
std::string_view utf8Front(std::string_view name, std::size_t limit) {
  if (name.size() <= limit) return name;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

std::uint64_t nameHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : name) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return hash;
}

// What every temporary of the target's name starts with, up to the random part.
std::string temporaryStem(const std::string& targetName) {
  char hash[20];
  std::snprintf(hash, sizeof hash, "-%016llx.", static_cast<unsigned long long>(nameHash(targetName)));
  return toUtf8(kTemporaryPrefix) + std::string(utf8Front(targetName, kShownNameBytes)) + hash;
}

bool hexDigits(std::string_view text) {
  return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Earlier versions named a temporary by the target's first 64 characters, "-"
// and 16 random hex digits.
bool isEarlierTemporary(std::string_view name, const std::string& targetName) {
  const std::string stem =
      toUtf8(std::wstring(kTemporaryPrefix) + fromUtf8(targetName).substr(0, 64)) + "-";
  return name.size() == stem.size() + kRandomDigits && name.starts_with(stem) && hexDigits(name.substr(stem.size()));
}

// Removes the leftovers of the target's writes that were cut short. A
// temporary whose writer still runs is locked and stays.
void removeStaleTemporaries(const std::string& folder, const std::string& targetName) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::string stem = temporaryStem(targetName);
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    const bool ours = name.size() == stem.size() + kRandomDigits && name.starts_with(stem) &&
                      hexDigits(name.substr(stem.size()));
    if (ours || isEarlierTemporary(name, targetName)) stale.emplace_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) {
    const std::string path = detail::joinPath(folder, name);
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    struct stat named {};
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    // Still the file that was locked, not one made since under the name.
    if (::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      ::unlink(path.c_str());
    }
  }
}

Status createTemporaryBeside(const std::string& target, Temporary& out) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string folder = detail::parentOf(target);
  const std::string targetName = detail::lastComponentOf(target);
  removeStaleTemporaries(folder, targetName);
  const std::string stem = temporaryStem(targetName);
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    const std::string path = detail::joinPath(folder, stem + suffix);
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd.valid()) {
      if (errno != EEXIST) return failFromErrno();
      continue;
    }
    // Another writer's clean-up may have locked and removed the new file
    // before this lock was taken: then it has no name any more.
    struct stat created {};
    if (::flock(fd.get(), LOCK_EX) != 0 || ::fstat(fd.get(), &created) != 0) {
      const Status failed = failFromErrno();
      ::unlink(path.c_str());
      return failed;
    }
    if (created.st_nlink == 0) continue;
    Descriptor lock(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!lock.valid()) {
      const Status failed = failFromErrno();
      ::unlink(path.c_str());
      return failed;
    }
    out.fd = std::move(fd);
    out.lock = std::move(lock);
    out.path = path;
    return {};
  }
  return fail(EEXIST);
}

// A rename that fails with EEXIST instead of replacing the target. Where the
// file system refuses RENAME_NOREPLACE, a file is moved by link and unlink
// (link itself refuses an existing name), a folder after an explicit check.
Status renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return failFromErrno();
  struct stat source {};
  if (::lstat(from.c_str(), &source) != 0) return failFromErrno();
  if (!S_ISDIR(source.st_mode) && ::link(from.c_str(), to.c_str()) == 0) {
    return ::unlink(from.c_str()) == 0 ? Status() : failFromErrno();
  }
  if (!S_ISDIR(source.st_mode) && errno != EPERM && errno != EOPNOTSUPP) return failFromErrno();
  struct stat target {};
  if (::lstat(to.c_str(), &target) == 0) return fail(EEXIST);
  return ::rename(from.c_str(), to.c_str()) == 0 ? Status() : failFromErrno();
}

// Moves a finished temporary file to its target, removing it when that fails.
Status placeTemporary(Temporary& temporary, const std::string& target, bool replace) {
  Status placed;
  if (replace) {
    placed = ::rename(temporary.path.c_str(), target.c_str()) == 0 ? Status() : failFromErrno();
  } else {
    placed = renameNoReplace(temporary.path, target);
  }
  if (!placed) {
    ::unlink(temporary.path.c_str());
    errno = placed.error();
  }
  return placed;
}

Status discard(Temporary& temporary, Status why) {
  ::unlink(temporary.path.c_str());
  errno = why.error();
  return why;
}

Status copyContent(int from, int to, const CopyProgress& progress) {
  std::string buffer(kCopyChunk, '\0');
  std::uint64_t copied = 0;
  for (;;) {
    const ssize_t got = readSome(from, buffer.data(), buffer.size());
    if (got < 0) return failFromErrno();
    if (got == 0) return {};
    if (auto written = writeAll(to, buffer.data(), static_cast<std::size_t>(got)); !written) return written;
    copied += static_cast<std::uint64_t>(got);
    if (progress) progress(copied);
  }
}

// Gives the copy the source's permission bits and modification time.
Status copyMetadata(int to, const struct stat& source) {
  if (::fchmod(to, source.st_mode & 07777) != 0) return failFromErrno();
  const timespec times[2] = {source.st_atim, source.st_mtim};
  return ::futimens(to, times) == 0 ? Status() : failFromErrno();
}

}  // namespace

Result<FileInfo> fileInfo(std::wstring_view path) {
  auto real = detail::existingPath(path);
  if (!real) return real.status();
  constexpr unsigned kMask = STATX_BASIC_STATS | STATX_BTIME;
  struct statx own {};
  if (::statx(AT_FDCWD, real->c_str(), AT_SYMLINK_NOFOLLOW, kMask, &own) != 0) return failFromErrno();
  struct statx target = own;
  const bool isLink = S_ISLNK(own.stx_mode);
  if (isLink && ::statx(AT_FDCWD, real->c_str(), 0, kMask, &target) != 0) target = own;
  FileInfo info;
  info.isLink = isLink;
  info.isFolder = S_ISDIR(target.stx_mode);
  info.isReadOnly = readOnlyMode(target.stx_mode);
  info.size = info.isFolder ? 0 : target.stx_size;
  info.modified = toTimePoint(target.stx_mtime);
  info.created = (target.stx_mask & STATX_BTIME) != 0 ? toTimePoint(target.stx_btime) : info.modified;
  return info;
}

bool exists(std::wstring_view path) { return realPath(path).ok(); }

bool isFolder(std::wstring_view path) {
  const auto info = fileInfo(path);
  return info && info->isFolder;
}

bool isReadOnly(std::wstring_view path) {
    // One call for a path as written (the lists ask it of every show); a
    // lookup without regard to case, or a dangling link, takes the long way.
    const std::string mapped = toUtf8(mapPath(path));
    struct statx target {};
    if (!mapped.empty() && ::statx(AT_FDCWD, mapped.c_str(), 0, STATX_MODE, &target) == 0)
        return readOnlyMode(target.stx_mode);
    const auto info = fileInfo(path);
    return info && info->isReadOnly;
}

bool isSymbolicLink(std::wstring_view path) {
  const auto info = fileInfo(path);
  return info && info->isLink;
}

Status setReadOnly(std::wstring_view path, bool readOnly) {
  auto real = detail::existingPath(path);
  if (!real) return real.status();
  struct stat info {};
  if (::stat(real->c_str(), &info) != 0) return failFromErrno();
  const mode_t mode = readOnly ? (info.st_mode & ~mode_t(0222)) : (info.st_mode | S_IWUSR);
  return ::chmod(real->c_str(), mode & 07777) == 0 ? Status() : failFromErrno();
}

Status createFolder(std::wstring_view path) {
  const std::string target = detail::creationPath(path);
  return ::mkdir(target.c_str(), 0777) == 0 ? Status() : failFromErrno();
}

Status createFolders(std::wstring_view path) {
  const std::string target = detail::creationPath(path);
  if (target.empty()) return fail(ENOENT);
  std::size_t end = target.front() == '/' ? 1 : 0;
  while (end != std::string::npos) {
    end = target.find('/', end + 1);
    const std::string level = target.substr(0, end);
    if (::mkdir(level.c_str(), 0777) == 0) continue;
    if (errno != EEXIST) return failFromErrno();
    struct stat info {};
    if (::stat(level.c_str(), &info) != 0) return failFromErrno();
    if (!S_ISDIR(info.st_mode)) return fail(ENOTDIR);
  }
  return {};
}

Status deleteFolder(std::wstring_view path) {
  auto real = detail::existingPath(path);
  if (!real) return real.status();
  struct stat info {};
  if (::lstat(real->c_str(), &info) != 0) return failFromErrno();
  if (!S_ISDIR(info.st_mode)) return fail(ENOTDIR);
  if (readOnlyMode(info.st_mode)) return fail(EACCES);
  return ::rmdir(real->c_str()) == 0 ? Status() : failFromErrno();
}

Status createFile(std::wstring_view path, bool replace) {
  const std::string target = detail::creationPath(path);
  struct stat existing {};
  if (replace && ::lstat(target.c_str(), &existing) == 0) {
    if (auto replaceable = checkReplaceable(existing); !replaceable) return replaceable;
  }
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (replace ? O_TRUNC : O_EXCL);
  Descriptor fd(::open(target.c_str(), flags, 0666));
  if (!fd.valid()) return failFromErrno();
  return fd.close();
}

Status copyFile(std::wstring_view source, std::wstring_view target, bool overwrite,
                const CopyProgress& progress) {
  auto from = detail::existingPath(source);
  if (!from) return from.status();
  const std::string to = detail::creationPath(target);
  Descriptor input(::open(from->c_str(), O_RDONLY | O_CLOEXEC));
  if (!input.valid()) return failFromErrno();
  struct stat info {};
  if (::fstat(input.get(), &info) != 0) return failFromErrno();
  if (S_ISDIR(info.st_mode)) return fail(EISDIR);
  struct stat existing {};
  if (::lstat(to.c_str(), &existing) == 0) {
    if (!overwrite) return fail(EEXIST);
    if (auto replaceable = checkReplaceable(existing); !replaceable) return replaceable;
  }
  Temporary temporary;
  if (auto created = createTemporaryBeside(to, temporary); !created) return created;
  Status done;
  try {
    done = copyContent(input.get(), temporary.fd.get(), progress);
  } catch (...) {
    // The progress report gave up: the copy ends here, and leaves nothing behind.
    ::unlink(temporary.path.c_str());
    throw;
  }
  if (done) done = copyMetadata(temporary.fd.get(), info);
  if (done) done = temporary.fd.close();
  if (!done) return discard(temporary, done);
  return placeTemporary(temporary, to, overwrite);
}

Status deleteFile(std::wstring_view path) {
  auto real = detail::existingPath(path);
  if (!real) return real.status();
  struct stat info {};
  if (::lstat(real->c_str(), &info) != 0) return failFromErrno();
  if (auto deletable = checkReplaceable(info); !deletable) return deletable;
  return ::unlink(real->c_str()) == 0 ? Status() : failFromErrno();
}

Status rename(std::wstring_view from, std::wstring_view to) {
  auto source = detail::existingPath(from);
  if (!source) return source.status();
  std::string target = detail::creationPath(to);
  if (target == *source) {
    // The target found is the source itself: either nothing changes or only
    // the case of the last name does, which is a rename in its own right.
    const std::string given = detail::lastComponentOf(toUtf8(mapPath(to)));
    if (given == detail::lastComponentOf(*source)) return {};
    target = detail::joinPath(detail::parentOf(*source), given);
  }
  return renameNoReplace(*source, target);
}

namespace {

// An existing file opened for reading, with the size the system reports for
// it; a folder is refused.
struct ReadableFile {
  Descriptor fd;
  off_t size = 0;
};

Result<ReadableFile> openForReading(std::wstring_view path) {
  auto real = detail::existingPath(path);
  if (!real) return real.status();
  Descriptor fd(::open(real->c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return failFromErrno();
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return failFromErrno();
  if (S_ISDIR(info.st_mode)) return fail(EISDIR);
  return ReadableFile{std::move(fd), info.st_size};
}

}  // namespace

Result<std::string> readFile(std::wstring_view path) {
  auto file = openForReading(path);
  if (!file) return file.status();
  const Descriptor& fd = file->fd;
  // The bytes are read straight into the string that is returned, so a large
  // file is held once. The size is only a hint: files under /proc report 0
  // and files may grow; one byte beyond it shows the end without a regrowth.
  std::string bytes(file->size > 0 ? static_cast<std::size_t>(file->size) + 1 : 65536, '\0');
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t got = readSome(fd.get(), bytes.data() + have, bytes.size() - have);
    if (got < 0) return failFromErrno();
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  bytes.resize(have);
  return bytes;
}

Status readFileInPieces(std::wstring_view path, std::size_t pieceSize,
                        const std::function<bool(std::string_view)>& take) {
  auto file = openForReading(path);
  if (!file) return file.status();
  const Descriptor& fd = file->fd;
  // One buffer for every piece: a file of any size touches only its pages.
  std::string buffer(std::max<std::size_t>(pieceSize, 1), '\0');
  for (;;) {
    const ssize_t got = readSome(fd.get(), buffer.data(), buffer.size());
    if (got < 0) return failFromErrno();
    if (got == 0) return {};
    if (!take(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) return {};
  }
}

Status writeFileAtomically(std::wstring_view path, std::string_view bytes) {
  const std::string target = detail::creationPath(path);
  struct stat existing {};
  const bool replacing = ::lstat(target.c_str(), &existing) == 0;
  if (replacing) {
    if (auto replaceable = checkReplaceable(existing); !replaceable) return replaceable;
  }
  Temporary temporary;
  if (auto created = createTemporaryBeside(target, temporary); !created) return created;
  Status done = writeAll(temporary.fd.get(), bytes.data(), bytes.size());
  if (done && replacing && !S_ISLNK(existing.st_mode) &&
      ::fchmod(temporary.fd.get(), existing.st_mode & 07777) != 0) {
    done = failFromErrno();
  }
  if (done && ::fsync(temporary.fd.get()) != 0) done = failFromErrno();
  if (done) done = temporary.fd.close();
  if (!done) return discard(temporary, done);
  if (auto placed = placeTemporary(temporary, target, true); !placed) return placed;
  // The new content is in place; flushing the folder makes the rename itself
  // durable. Some file systems refuse to flush a folder, which undoes nothing.
  Descriptor folder(::open(detail::parentOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());
  return {};
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

Result<FileLock> tryLockFile(std::wstring_view path, bool create) {
    // A writer that renames a new file over the name leaves the old one's lock
    // behind: whoever then takes that lock finds the name elsewhere and tries
    // the new file. A few rounds cover writers that keep replacing it.
    for (int round = 0; round < 64; ++round) {
        std::string target;
        if (create) {
            target = detail::creationPath(path);
        } else {
            auto real = detail::existingPath(path);
            if (!real) return real.status();
            target = std::move(*real);
        }
        Descriptor fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC | (create ? O_CREAT : 0), 0666));
        if (!fd.valid()) return failFromErrno();
        struct stat opened {};
        if (::fstat(fd.get(), &opened) != 0) return failFromErrno();
        if (S_ISDIR(opened.st_mode)) return fail(EISDIR);
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            return failFromErrno();  // EWOULDBLOCK while another holder has it
        }
        struct stat named {};
        if (::stat(target.c_str(), &named) != 0) {
            if (!create) return failFromErrno();  // removed while it was being locked
            continue;
        }
        if (named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) return FileLock(fd.release());
    }
    return fail(EWOULDBLOCK);
}

Result<std::chrono::system_clock::time_point> modifiedUnlessLocked(std::wstring_view path) {
    // The path as written is tried first; the lookup without regard to case
    // only when it names nothing.
    const std::string mapped = toUtf8(mapPath(path));
    Descriptor fd(mapped.empty() ? -1 : ::open(mapped.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        auto real = detail::existingPath(path);
        if (!real) return real.status();
        fd = Descriptor(::open(real->c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd.valid()) return failFromErrno();
    }
    struct statx opened {};
    if (::statx(fd.get(), "", AT_EMPTY_PATH, STATX_TYPE | STATX_MTIME, &opened) != 0) return failFromErrno();
    if (S_ISDIR(opened.stx_mode)) return fail(EISDIR);
    // Closing the descriptor gives the lock back.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return failFromErrno();
    return toTimePoint(opened.stx_mtime);
}

bool isTemporaryName(std::wstring_view name) {
  // Without regard to case, as lookups find names: ".ZELK-TMP-..." reaches a leftover too.
  return name.size() >= kTemporaryPrefix.size() &&
         equalsIgnoreAsciiCase(name.substr(0, kTemporaryPrefix.size()), kTemporaryPrefix);
}

Result<VolumeSpace> volumeSpace(std::wstring_view path) {
  auto real = detail::existingPath(path);
  if (!real) return real.status();
  struct statvfs info {};
  if (::statvfs(real->c_str(), &info) != 0) return failFromErrno();
  const std::uint64_t unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  return VolumeSpace{std::uint64_t(info.f_bavail) * unit, std::uint64_t(info.f_bfree) * unit,
                     std::uint64_t(info.f_blocks) * unit};
}

}  // namespace plat::fs
