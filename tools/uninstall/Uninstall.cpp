// Uninstall [--yes] [--remove-shows] [--prefix DIR]: removes the PC edition.
// It refuses while the console software runs. Without --yes it asks in its
// window (UninstallDialog), or on the terminal where there is no display.
// It removes, in this order, the desktop entries, the menu folder, the
// user's shows and libraries (only with --remove-shows or when asked),
// the program folder (by default the folder it runs from) and the uninstall
// entry of the key store. Exit codes: 0 answered no, 1 removed, 2 a failure
// (the console software runs, or the menu, data or program folder was not
// there to remove: the other steps are still carried out).

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "PcEdition.h"
#include "UninstallDialog.h"
#include "platform/program_help.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "upgrader/SystemFolders.h"

namespace stdfs = std::filesystem;
using namespace pcedition;

namespace {

constexpr int kNo = 0;
constexpr int kRemoved = 1;
constexpr int kFailed = 2;

// Whether a process whose name is "startzelk" in any case runs.
bool hostRuns() {
  std::error_code error;
  for (const auto& entry : stdfs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    std::ifstream in(entry.path() / "comm");
    std::string command;
    if (!std::getline(in, command)) continue;
    std::transform(command.begin(), command.end(), command.begin(), [](unsigned char c) { return std::tolower(c); });
    if (command == "startzelk") return true;
  }
  return false;
}

// A folder is removed with all it holds, links not followed; a path that is
// no folder fails.
bool removeFolder(const stdfs::path& folder) {
  std::error_code error;
  if (folder.empty() || !stdfs::is_directory(stdfs::symlink_status(folder, error))) return false;
  stdfs::remove_all(folder, error);
  return !error;
}

constexpr char kUsage[] =
    "usage: Uninstall [--yes] [--remove-shows] [--prefix DIR]\n"
    "Removes the PC edition (the one it lies in, or the one below the prefix), asking first unless --yes.\n";

}  // namespace

int main(int argc, char** argv) {
  if (plat::answeredHelp(argc, argv, kUsage)) return 0;
  bool yes = false;
  bool removeShows = false;
  stdfs::path programFolder;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--yes") {
      yes = true;
    } else if (argument == "--remove-shows") {
      removeShows = true;
    } else if (argument == "--prefix" && i + 1 < argc) {
      programFolder = stdfs::absolute(argv[++i]) / kProgramFolder;
    } else {
      std::cerr << kUsage;
      return kFailed;
    }
  }
  if (hostRuns()) {
    std::cerr << kTitle << ": Tallowmere Virtual Ke needs to be closed before it can be removed.\n";
    return kFailed;
  }
  if (programFolder.empty()) {
    programFolder = stdfs::path(plat::toUtf8(ownProgramPath())).parent_path();
  }
  if (!yes && std::getenv("DISPLAY") != nullptr && *std::getenv("DISPLAY") != '\0') {
    const std::vector<plat::gui::DisplayInfo> displays = plat::gui::displays();
    plat::draw::Rect screen{0, 0, 1024, 768};
    if (!displays.empty()) screen = displays.front().bounds;  // the primary ones come first
    UninstallDialog dialog;
    dialog.setRemoveShows(removeShows);
    if (!dialog.open(screen)) {
      std::cerr << kTitle << ": the window could not be shown\n";
      return kNo;
    }
    const UninstallDialog::Answer answer = dialog.run();
    dialog.destroy();
    if (!answer.yes) return kNo;
    removeShows = answer.removeShows;
  } else if (!yes) {
    std::cout << "Are you sure you want to remove Tallowmere Virtual Ke from your computer? [y/N] " << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer) || (answer != "y" && answer != "Y" && answer != "yes")) return kNo;
    if (!removeShows) {
      std::cout << "Remove Shows and Libraries? [y/N] " << std::flush;
      removeShows = std::getline(std::cin, answer) && (answer == "y" || answer == "Y" || answer == "yes");
    }
  }

  std::error_code error;
  const stdfs::path desktop = desktopFolder();
  for (const ModelShortcut& model : kModels) {
    stdfs::remove(desktop / (std::string(model.name) + ".desktop"), error);
  }
  stdfs::remove(desktop / (std::string(kDesktopReadMe) + ".desktop"), error);
  bool removed = removeFolder(menuFolder());
  if (removeShows) {
    removed = removeFolder(dataFolder() / kUserDataFolder) && removed;
  }
  removed = removeFolder(programFolder) && removed;
  (void)plat::registry::deleteKey(kUninstallKey);
  if (removed) {
    std::cout << "Tallowmere Virtual Ke has been successfully removed from your computer.\n";
    return kRemoved;
  }
  std::cerr << "Failed to remove Tallowmere Virtual Ke from your computer.\nPlease remove it manually.\n";
  return kFailed;
}
