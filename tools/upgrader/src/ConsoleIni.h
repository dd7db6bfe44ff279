#pragma once

// The two values the upgrader needs from the console's settings file
// "c:\Zelk.ini" (drive C as platform/fs maps it): the console model and the
// volume under the write filter. A later line overrides an earlier one; a
// missing file or line leaves the defaults.

#include <string>

class ConsoleIni {
 public:
  ConsoleIni();
  // Reads the given file instead.
  explicit ConsoleIni(const std::wstring& path);

  std::wstring ProductName = L"Di6";
  std::wstring EwfVolumeName;
};
