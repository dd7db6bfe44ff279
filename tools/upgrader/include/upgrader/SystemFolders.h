#pragma once

// The folders the Windows system gave the upgrader, in their Linux form.

#include <string>

#include "upgrader/UpgraderSettings.h"

// $HOME, else the account's home folder; empty when neither is known.
std::wstring homeFolder();
// "%PROGRAM_FILES%": the install prefix setting, else "C:\Program Files".
std::wstring programFilesFolder(const UpgraderSettings& settings);
// "%APP_DATA%": $XDG_DATA_HOME, else ~/.local/share, else "C:\Tallowmere Ke Data".
std::wstring appDataFolder();
// The user's temporary folder with its trailing separator: $TMPDIR, else "/tmp/".
std::wstring tempFolder();
// Where a package is unpacked: "D:\TempZip" on a console; on a PC the
// temporary folder followed by "Tallowmere Ke".
std::wstring unpackFolder(bool offline);
// The path of the running program's own file.
std::wstring ownProgramPath();
