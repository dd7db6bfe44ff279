// The USB word image in a named shared-memory section, so a diagnostic
// program of the same user can watch the words. Only this user may map it.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "coredriver/Words.h"
#include "platform/handle.h"

namespace coredriver {

namespace {

class SharedWordImage final : public WordImage {
 public:
  SharedWordImage(std::int32_t words, std::uint8_t* mapping, std::string name)
      : WordImage(Form::littleEndian, words, mapping), name_(std::move(name)) {
    writeHeader();
  }
  ~SharedWordImage() override {
    ::munmap(data(), byteCount());
    ::shm_unlink(name_.c_str());
  }
  const std::string& sharedName() const override { return name_; }

 private:
  std::string name_;
};

// A section left by an earlier run: ours, private, and of the exact size.
bool mayReuse(int fd, std::size_t size) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return false;
  return status.st_uid == ::geteuid() && (status.st_mode & 0077) == 0 &&
         static_cast<std::size_t>(status.st_size) == size;
}

}  // namespace

std::unique_ptr<WordImage> WordImage::inSharedMemory(const std::string& name, std::int32_t words) {
  words = words < 0 ? 0 : words;
  const std::size_t size = 8 + 4 * static_cast<std::size_t>(words);
  const std::string path = name.empty() || name[0] == '/' ? name : "/" + name;
  if (path.size() > 1 && path.find('/', 1) == std::string::npos) {
    plat::UniqueFd fd(::shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    const bool created = fd.valid();
    bool ready = created && ::ftruncate(fd.get(), static_cast<off_t>(size)) == 0;
    if (!created && errno == EEXIST) {
      fd.reset(::shm_open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0));
      ready = fd.valid() && mayReuse(fd.get(), size);
    }
    if (ready) {
      void* mapping = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
      if (mapping != MAP_FAILED) {
        return std::make_unique<SharedWordImage>(words, static_cast<std::uint8_t*>(mapping), path);
      }
    }
    // A section made here and not used leaves nothing behind.
    if (created) ::shm_unlink(path.c_str());
  }
  return inMemory(Form::littleEndian, words);
}

}  // namespace coredriver
