// zelk-package: lists, takes out, describes, finds and makes update packages.

#include <iostream>

#include "PackageTool.h"
#include "platform/program_help.h"

int main(int argc, char** argv) {
  if (plat::answeredHelp(argc, argv, packageToolUsage())) return 0;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return runPackageTool(arguments, UpgraderSettings::load(UpgraderSettings::programFolder()), std::cout, std::cerr);
}
