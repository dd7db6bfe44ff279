#pragma once

// The package tool "zelk-package": what the tests and the installer build and
// check update packages with.
//   list PKG                               every entry of the package
//   extract PKG NAME DIR                   one entry, matched as the upgrader matches it
//   describe PKG --model M [--offline]     each entry's name, current and new version, notes
//   find DIR|--volumes [--only-upgrader]   the package the upgrader would take
//   make DESCRIPTION FOLDER OUT.7z|OUT.zip a package from a description and a folder
//   run PKG [--offline] [--model M]        the update run, its texts and progress printed
// Exit codes: 0 done (a refused package is reported with its reason and is
// no failure of the tool), 1 failed, 2 wrong use.

#include <ostream>
#include <string>
#include <vector>

#include "platform/volumes.h"
#include "upgrader/UpgraderSettings.h"

// What `zelk-package --help` prints.
const char* packageToolUsage();

int runPackageTool(const std::vector<std::string>& arguments, const UpgraderSettings& settings, std::ostream& out,
                   std::ostream& err, const plat::fs::MachinePaths& machine = {});
