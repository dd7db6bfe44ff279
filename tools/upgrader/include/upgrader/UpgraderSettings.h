#pragma once

// The upgrader's own settings, kept in "ZelkUpgrader.ini" beside the program
// in the same "key=value" form as the console's file:
//   ZipPassword   the password zip packages are made with (default Plomek)
//   ProgramFiles  what "%PROGRAM_FILES%" in a package stands for: the folder
//                 programs are installed below (default ~/.local/opt)
//   CoreFtpUser, CoreFtpPassword, CoreFtpPort
//                 the DSP core's FTP login (defaults root, Tandru, 21)
//   CoreAnswerTimeout, BayReturnTimeout
//                 how long the run waits for an answer of the core and for
//                 restarted surface bays, in seconds (defaults 120 and 600)
//   DeskUsbDevices the USB devices whose arrival the window follows: "vvvv:pppp"
//                 items (hexadecimal) separated by commas; empty by default
//   SimulatedSurfaceBays
//                 surface bays simulated in the process for the run, as
//                 "kind/address/firmware" items separated by commas (kind:
//                 fader or control); empty (the default): no bays
// The passwords are secrets: they are never written to a trace or a log.

#include <cstdint>
#include <string>

struct UpgraderSettings {
  std::wstring zipPassword = L"Plomek";
  std::wstring programFiles;  // empty: the system cannot give one
  std::wstring coreFtpUser = L"root";
  std::wstring coreFtpPassword = L"Tandru";
  std::uint16_t coreFtpPort = 21;
  std::uint32_t coreAnswerTimeoutSeconds = 120;
  std::uint32_t bayReturnTimeoutSeconds = 600;
  std::wstring simulatedSurfaceBays;
  std::wstring deskUsbDevices;  // "vvvv:pppp" items separated by commas: the surface bays' USB ids

  // The defaults, then the file "ZelkUpgrader.ini" in the folder, when it exists.
  static UpgraderSettings load(const std::wstring& folder);
  // The folder of the running program.
  static std::wstring programFolder();
};
