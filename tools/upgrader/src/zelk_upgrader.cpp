// ZelkUpgrader: installs the update package found on a removable volume (on
// a console) or beside the program ("-offlineeditor", on a PC) through its
// window, and answers with its exit code (see UpgraderEntry.h).

#include <iostream>
#include <sstream>
#include <string>

#include "DeviceArrivalNotifier.h"
#include "PackageRun.h"
#include "UpgraderEntry.h"
#include "platform/program_help.h"
#include "platform/text.h"
#include "surfacesim/SimulatedSurface.h"

namespace {

constexpr char kUsage[] =
    "usage: ZelkUpgrader [-offlineeditor] [-onlyZelkUpgrader] [-dontReboot] [-prepareReinstall]\n"
    "Installs the update package found on a removable volume (on a console) or beside the program\n"
    "(-offlineeditor, on a PC) through its window; the exit code tells what it did.\n";

}  // namespace

int main(int argc, char** argv) {
  if (plat::answeredHelp(argc, argv, kUsage)) return 0;
  std::wstring commandLine;
  for (int i = 1; i < argc; ++i) {
    commandLine += (i > 1 ? L" " : L"") + plat::fromUtf8(argv[i]);
  }
  UpgraderEnvironment environment;
  environment.settings = UpgraderSettings::load(UpgraderSettings::programFolder());
  // No Linux driver for the surface bays exists yet: the bays are the
  // simulated ones of the settings, none by default.
  surfacesim::SimulatedSurface surface;
  if (!addSimulatedBays(surface, environment.settings.simulatedSurfaceBays, std::cerr)) {
    return 0;
  }
  environment.driver = &surface;
  std::vector<std::wstring> deskDevices;
  std::wstringstream items(environment.settings.deskUsbDevices);
  for (std::wstring item; std::getline(items, item, L',');) {
    if (!item.empty()) deskDevices.push_back(item);
  }
  environment.createNotifier = [deskDevices] { return createUdevArrivalNotifier(deskDevices); };
  return runUpgrader(commandLine, std::move(environment));
}
