#include "UpgraderSettings.h"

#include "KeyValueLines.h"
#include "SystemFolders.h"
#include "platform/fs.h"
#include "platform/text.h"

UpgraderSettings UpgraderSettings::load(const std::wstring& folder) {
  UpgraderSettings settings;
  const std::wstring home = homeFolder();
  if (!home.empty()) {
    settings.programFiles = home + L"/.local/opt";
  }
  (void)readKeyValueLines(folder + L"\\ZelkUpgrader.ini", [&](const std::wstring& key, const std::wstring& value) {
    if (key == L"ZipPassword") {
      settings.zipPassword = value;
    } else if (key == L"ProgramFiles") {
      settings.programFiles = value;
    }
  });
  return settings;
}

std::wstring UpgraderSettings::programFolder() {
  const std::wstring program = ownProgramPath();
  const std::size_t slash = program.find_last_of(L'/');
  return slash == std::wstring::npos ? L"." : program.substr(0, slash);
}
