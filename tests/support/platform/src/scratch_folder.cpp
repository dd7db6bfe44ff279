#include "zelktest/scratch_folder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace zelktest {

namespace stdfs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::string pattern = (stdfs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
}

// Tests make entries read-only on purpose; the owner gets write access back
// first so that nothing is left behind.
ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  for (const auto& entry : stdfs::recursive_directory_iterator(path_, ignored)) {
    stdfs::permissions(entry.path(), stdfs::perms::owner_all, stdfs::perm_options::add, ignored);
  }
  stdfs::remove_all(path_, ignored);
}

}  // namespace zelktest
