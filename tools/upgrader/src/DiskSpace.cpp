#include "DiskSpace.h"

#include <sys/stat.h>

#include <cerrno>
#include <cwctype>
#include <filesystem>

#include "platform/fs.h"
#include "platform/text.h"
#include "upgrader/Exceptions.h"

namespace diskspace {

namespace {

// The path itself or the nearest of its parents that exists.
std::filesystem::path existingPart(const std::wstring& path) {
  std::filesystem::path part(plat::toUtf8(plat::fs::pathToCreate(path)));
  std::error_code ignored;
  while (!part.empty() && !std::filesystem::exists(part, ignored) && part != part.parent_path()) {
    part = part.parent_path();
  }
  return part.empty() ? std::filesystem::path(".") : part;
}

}  // namespace

std::wstring volumeName(const std::wstring& path) {
  if (path.size() >= 2 && path[1] == L':' && std::iswalpha(static_cast<wint_t>(path[0]))) {
    return path.substr(0, 2);
  }
  std::filesystem::path mount = existingPart(path);
  struct stat here {};
  if (::stat(mount.c_str(), &here) != 0) {
    return path;
  }
  while (mount.has_parent_path() && mount != mount.parent_path()) {
    struct stat above {};
    if (::stat(mount.parent_path().c_str(), &above) != 0 || above.st_dev != here.st_dev) {
      break;
    }
    mount = mount.parent_path();
  }
  return plat::fromUtf8(mount.string());
}

void require(const std::wstring& path, std::uint64_t bytes) {
  const auto space = plat::fs::volumeSpace(plat::fromUtf8(existingPart(path).string()));
  if (space && space->availableBytes < bytes) {
    full(path);
  }
}

bool meansFull(int error) { return error == ENOSPC || error == EDQUOT; }

void full(const std::wstring& path) {
  throw deskupdater::NoSpaceExceptionImpl(L"not enough space on " + volumeName(path));
}

}  // namespace diskspace
