/*
 * Starts from built-in defaults and lets the key=value lines of ZelkUpgrader.ini replace them one
 * at a time. Text values are taken as they stand, while the port and both timeouts must pass
 * readNumber's range. The outcome of the read is ignored, so a folder without the file yields
 * plain defaults.
 */
#include "upgrader/UpgraderSettings.h"

#include "KeyValueLines.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "upgrader/SystemFolders.h"

namespace {

// A decimal number within the limits is applied; anything else leaves the default.
template <typename Apply>
void readNumber(const std::wstring& text, std::uint32_t lowest, std::uint32_t highest, Apply&& apply) {
  // At most nine digits keep std::stoul from overflowing, as 999999999 still fits 32 bits. A sign
  // fails the digit test, so "-1" leaves the default.
  if (text.empty() || text.size() > 9 || text.find_first_not_of(L"0123456789") != std::wstring::npos) {
    return;
  }
  const auto value = static_cast<std::uint32_t>(std::stoul(text));
  if (value >= lowest && value <= highest) {
    apply(value);
  }
}

}  // namespace

UpgraderSettings UpgraderSettings::load(const std::wstring& folder) {
  UpgraderSettings settings;
  const std::wstring home = homeFolder();
  // Set before the file is read, so that a ProgramFiles line wins over the home folder.
  if (!home.empty()) {
    settings.programFiles = home + L"/.local/opt";
  }
  (void)readKeyValueLines(folder + L"\\ZelkUpgrader.ini", [&](const std::wstring& key, const std::wstring& value) {
    if (key == L"ZipPassword") {
      settings.zipPassword = value;
    } else if (key == L"ProgramFiles") {
      settings.programFiles = value;
    } else if (key == L"DeskUsbDevices") {
      settings.deskUsbDevices = value;
    } else if (key == L"SimulatedSurfaceBays") {
      settings.simulatedSurfaceBays = value;
    } else if (key == L"CoreFtpUser") {
      settings.coreFtpUser = value;
    } else if (key == L"CoreFtpPassword") {
      settings.coreFtpPassword = value;
    } else if (key == L"CoreFtpPort") {
      readNumber(value, 1, 65535, [&](std::uint32_t port) { settings.coreFtpPort = static_cast<std::uint16_t>(port); });
    } else if (key == L"CoreAnswerTimeout") {
      readNumber(value, 1, 86400, [&](std::uint32_t seconds) { settings.coreAnswerTimeoutSeconds = seconds; });
    } else if (key == L"BayReturnTimeout") {
      readNumber(value, 1, 86400, [&](std::uint32_t seconds) { settings.bayReturnTimeoutSeconds = seconds; });
    }
  });
  return settings;
}

std::wstring UpgraderSettings::programFolder() {
  const std::wstring program = ownProgramPath();
  const std::size_t slash = program.find_last_of(L'/');
  // The slash is cut off too: "/opt/z/ZelkUpgrader" gives "/opt/z", and callers add their own
  // separator.
  return slash == std::wstring::npos ? L"." : program.substr(0, slash);
}
