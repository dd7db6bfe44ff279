// Fuzzes the mapping of the system's paths ("D:\Shows\..\x", "\\a/b",
// MainDirectory + "\system\...") to Linux paths, the case-blind lookup of the
// mapped path below a drive folder, and the wildcard match of names. Besides
// the sanitizers, it checks that a drive path never leaves its drive folder
// and that the mapped text holds no "." or ".." for the system to climb with.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/fs.h"
#include "platform/text.h"
#include "zelk_fuzz.h"

namespace {

using zelkfuzz::check;

bool isDrivePath(std::wstring_view path) {
  return path.size() >= 2 && ((path[0] >= L'a' && path[0] <= L'z') || (path[0] >= L'A' && path[0] <= L'Z')) &&
         path[1] == L':';
}

// The mapped path lies in the folder and names no "." or ".." and no empty
// component below it.
bool staysBelow(const std::wstring& mapped, const std::wstring& folder) {
  if (mapped == folder) return true;
  if (!mapped.starts_with(folder + L"/")) return false;
  std::size_t start = folder.size() + 1;
  while (start <= mapped.size()) {
    std::size_t end = mapped.find(L'/', start);
    if (end == std::wstring::npos) end = mapped.size();
    const std::wstring_view part(mapped.data() + start, end - start);
    if (part.empty() || part == L"." || part == L"..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Drive folders in a scratch data root with a few folders to match against.
  const std::filesystem::path root = zelkfuzz::scratchFolder("zelk-path-fuzz");
  for (const char* folder : {"drives/d/Shows/Ke1", "drives/d/system/tables", "drives/c/Tallowmere"}) {
    std::filesystem::create_directories(root / folder);
  }
  ::setenv("ZELK_DATA_ROOT", root.c_str(), 1);
  ::unsetenv("ZELK_DRIVE_C");
  ::unsetenv("ZELK_DRIVE_D");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::wstring pattern = plat::fromUtf8(input.ConsumeRandomLengthString(64));
  const std::wstring path = plat::fromUtf8(input.ConsumeRemainingBytesAsString());

  const std::wstring mapped = plat::fs::mapPath(path);
  check(path.empty() == mapped.empty());
  if (!isDrivePath(path) && !isDrivePath(mapped)) check(plat::fs::mapPath(mapped) == mapped);
  if (isDrivePath(path)) {
    const std::wstring drive = plat::fs::driveFolder(path[0]);
    check(staysBelow(mapped, drive));
    // The lookup walks the scratch drive folders only.
    const auto real = plat::fs::realPath(path);
    if (real) check(staysBelow(*real, drive));
    check(staysBelow(plat::fs::pathToCreate(path), drive));
  }

  // A name matches itself when it holds no wildcard, and "*" matches anything.
  const std::wstring name = path.substr(0, 64);
  plat::fs::matchesPattern(name, pattern);
  check(plat::fs::matchesPattern(name, L"*"));
  if (name.find_first_of(L"*?") == std::wstring::npos) check(plat::fs::matchesPattern(name, name));
  plat::fs::isTemporaryName(name);
  return 0;
}
