#pragma once

// What the installer writes and the uninstaller removes for the PC edition:
// the program folder below the install prefix, the desktop and menu entries
// (freedesktop ".desktop" files), the user's data folder and the uninstall
// entry of the key store.

#include <filesystem>
#include <string>
#include <vector>

namespace pcedition {

inline const char kProgramFolder[] = "Tallowmere Virtual Ke000";
inline const char kOldProgramFolder[] = "Tallowmere Virtual KeOld";
inline const char kMenuFolder[] = "Tallowmere Ke000";
inline const char kUserDataFolder[] = "Tallowmere Ke000";
inline const char kReadMe[] = "All About Tallowmere Ke.txt";
inline const char kUninstaller[] = "Uninstall";
inline const char kHost[] = "StartZelk";
inline const wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TallowmereVirtualKe000";
inline const char kWebAddress[] = "https://www.tallowmere.example/";
inline const char kTitle[] = "Tallowmere Virtual Ke";

struct ModelShortcut {
  const char* name;       // the entry's name, without ".desktop"
  const char* arguments;  // the host's model word and capacity level
};
// In the order they are written.
inline const ModelShortcut kModels[] = {
    {"Ke1000", "Ke1k"},          {"Ke2000", "De2d"},          {"Ke3000", "Ke3k"},
    {"Ke5000", "Ke5k L3"},       {"Ke7000", "Ke7k L3"},       {"Ke200 3DSP cards", "Ru2r L1"},
    {"Ke200 4DSP cards", "Ru2r L2"}, {"Ke400 3DSP cards", "Ze4v L1"}, {"Ke400 4DSP cards", "Ze4v L2"},
    {"Ke600 3DSP cards", "Ta6r L1"}, {"Ke600 4DSP cards", "Ta6r L2"},
};
inline const char kDesktopReadMe[] = "All About Tallowmere Virtual Ke000";
inline const char kMenuReadMe[] = "All About Tallowmere Ke";
inline const char kMenuUninstall[] = "Uninstall Virtual Ke";
inline const char kMenuWeb[] = "Tallowmere on the Web";

// The user's folders: $HOME, the desktop ($XDG_DESKTOP_DIR, else
// ~/Desktop), the data folder ($XDG_DATA_HOME, else ~/.local/share) and the
// menu's applications folder below it.
std::filesystem::path homeFolder();
std::filesystem::path desktopFolder();
std::filesystem::path dataFolder();
std::filesystem::path menuFolder();
// The default install prefix ("%PROGRAM_FILES%"): ~/.local/opt.
std::filesystem::path defaultPrefix();

// An Exec line's program path quoted as the desktop entry format wants it
// (a path with spaces in double quotes, its quote, backquote, dollar and
// backslash escaped, "%" doubled, and the backslashes of the result doubled
// again for the file's own escapes).
std::string quoteExec(const std::string& program);
// A desktop entry that starts a program with fixed arguments, or opens a
// file or a web address.
std::string applicationEntry(const std::string& name, const std::string& program, const std::string& arguments);
std::string linkEntry(const std::string& name, const std::string& url);

}  // namespace pcedition
