#include "upgrader/SystemFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/text.h"

namespace {

std::wstring variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? plat::fromUtf8(value) : std::wstring();
}

}  // namespace

std::wstring homeFolder() {
  std::wstring home = variable("HOME");
  if (home.empty()) {
    if (const passwd* account = ::getpwuid(::getuid()); account != nullptr && account->pw_dir != nullptr) {
      home = plat::fromUtf8(account->pw_dir);
    }
  }
  return home;
}

std::wstring programFilesFolder(const UpgraderSettings& settings) {
  return settings.programFiles.empty() ? L"C:\\Program Files" : settings.programFiles;
}

std::wstring appDataFolder() {
  const std::wstring data = variable("XDG_DATA_HOME");
  if (!data.empty() && data[0] == L'/') {
    return data;
  }
  const std::wstring home = homeFolder();
  return home.empty() ? L"C:\\Tallowmere Ke Data" : home + L"/.local/share";
}

std::wstring tempFolder() {
  std::wstring folder = variable("TMPDIR");
  if (folder.empty()) {
    folder = L"/tmp";
  }
  if (folder.back() != L'/') {
    folder += L'/';
  }
  return folder;
}

std::wstring unpackFolder(bool offline) { return offline ? tempFolder() + L"Tallowmere Ke" : L"D:\\TempZip"; }

std::wstring ownProgramPath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::wstring() : plat::fromUtf8(path.string());
}
