#pragma once

// "zelk-package run PKG [--offline] [--model M]": the update run of the
// upgrader without its window. Texts and progress go to the output, the core
// step reaches the core the package names, the firmware step the bays of the
// settings. The console model and write-filter volume come from "c:\Zelk.ini"
// unless --model names the model.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "upgrader/UpgraderSettings.h"

class Pinger;
class FirmwareBays;
namespace surfacesim {
class SimulatedSurface;
}

// Adds the simulated bays of the setting ("kind/address/firmware" items) to
// the surface; false (with the reason on err) for an item of another form.
bool addSimulatedBays(surfacesim::SimulatedSurface& surface, const std::wstring& items, std::ostream& err);

// What the run reaches outside; tests give their own.
struct RunHooks {
  Pinger* pinger = nullptr;      // default: the ICMP echo
  FirmwareBays* bays = nullptr;  // default: none
};

// The exit codes of the package tool, its run included.
inline constexpr int kPackageDone = 0;
inline constexpr int kPackageFailed = 1;
inline constexpr int kPackageWrongUse = 2;

// Exit codes as the package tool's: 0 installed, 1 failed or refused, 2 wrong use.
int runPackage(const std::vector<std::string>& arguments, const UpgraderSettings& settings, std::ostream& out,
               std::ostream& err, const RunHooks& hooks = {});
