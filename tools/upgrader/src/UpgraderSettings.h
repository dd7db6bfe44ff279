#pragma once

// The upgrader's own settings, kept in "ZelkUpgrader.ini" beside the program
// in the same "key=value" form as the console's file:
//   ZipPassword   the password zip packages are made with (default Plomek)
//   ProgramFiles  what "%PROGRAM_FILES%" in a package stands for: the folder
//                 programs are installed below (default ~/.local/opt)
// The password is a secret: it is never written to a trace or a log.

#include <string>

struct UpgraderSettings {
  std::wstring zipPassword = L"Plomek";
  std::wstring programFiles;  // empty: the system cannot give one

  // The defaults, then the file "ZelkUpgrader.ini" in the folder, when it exists.
  static UpgraderSettings load(const std::wstring& folder);
  // The folder of the running program.
  static std::wstring programFolder();
};
