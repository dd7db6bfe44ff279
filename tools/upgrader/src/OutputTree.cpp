#include "OutputTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cwctype>

#include "platform/fs.h"
#include "platform/text.h"

namespace {

// One descriptor, closed by its owner.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = fd;
  }

 private:
  int fd_;
};

class PosixOutputFile : public OutputFile {
 public:
  explicit PosixOutputFile(int fd) : fd_(fd) {}
  bool write(const void* data, std::size_t size) override {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
      const ssize_t written = ::write(fd_.get(), bytes, size);
      if (written < 0 && errno == EINTR) {
        continue;
      }
      if (written <= 0) {
        error_ = written < 0 ? errno : ENOSPC;
        return false;
      }
      bytes += written;
      size -= static_cast<std::size_t>(written);
    }
    return true;
  }
  int error() const override { return error_; }
  bool finish(std::optional<unsigned> mode, std::optional<std::chrono::system_clock::time_point> modified) override {
    bool ok = true;
    if (modified) {
      const auto since = modified->time_since_epoch();
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
      const timespec times[2] = {{0, UTIME_OMIT},
                                 {static_cast<time_t>(seconds.count()),
                                  static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count())}};
      ok = ::futimens(fd_.get(), times) == 0;
    }
    if (mode) {
      ok = ::fchmod(fd_.get(), *mode & 0777) == 0 && ok;
    }
    if (::close(fd_.release()) != 0) {
      error_ = errno;
      return false;
    }
    return ok;
  }

 private:
  Descriptor fd_;
  int error_ = 0;
};

bool isDriveLetter(const std::wstring& part) {
  return part.size() >= 2 && part[1] == L':' && std::iswalpha(static_cast<wint_t>(part[0]));
}

}  // namespace

std::optional<std::vector<std::string>> safeEntryParts(const std::wstring& name) {
  if (name.empty() || name[0] == L'\\' || name[0] == L'/') {
    return std::nullopt;
  }
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of(L"\\/", start);
    if (end == std::wstring::npos) {
      end = name.size();
    }
    const std::wstring part = name.substr(start, end - start);
    if (parts.empty() && isDriveLetter(part)) {
      return std::nullopt;
    }
    if (part == L"..") {
      return std::nullopt;
    }
    if (!part.empty() && part != L".") {
      parts.push_back(plat::toUtf8(part));
    }
    start = end + 1;
  }
  if (parts.empty()) {
    return std::nullopt;
  }
  return parts;
}

OutputTree::OutputTree(const std::wstring& targetFolder) : root_(plat::toUtf8(plat::fs::pathToCreate(targetFolder))) {}

int OutputTree::openFolder(const std::vector<std::string>& parts, std::size_t count) {
  // The target folder itself is the caller's and may be reached through links.
  if (!plat::fs::createFolders(plat::fromUtf8(root_))) {
    return -1;
  }
  Descriptor folder(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (std::size_t i = 0; i < count && folder.get() >= 0; ++i) {
    if (::mkdirat(folder.get(), parts[i].c_str(), 0777) != 0 && errno != EEXIST) {
      return -1;
    }
    // Below the target nothing is followed: a link there fails with ELOOP or ENOTDIR.
    folder.reset(::openat(folder.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  return folder.release();
}

bool OutputTree::createFolder(const std::vector<std::string>& parts) {
  const Descriptor folder(openFolder(parts, parts.size()));
  return folder.get() >= 0;
}

std::unique_ptr<OutputFile> OutputTree::createFile(const std::vector<std::string>& parts) {
  const Descriptor parent(openFolder(parts, parts.size() - 1));
  if (parent.get() < 0) {
    return nullptr;
  }
  const char* name = parts.back().c_str();
  if (::unlinkat(parent.get(), name, 0) != 0 && errno != ENOENT) {
    return nullptr;
  }
  const int fd = ::openat(parent.get(), name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    return nullptr;
  }
  return std::make_unique<PosixOutputFile>(fd);
}
