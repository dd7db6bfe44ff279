// zelk-package: lists, takes out, describes, finds and makes update packages.

#include <iostream>

#include "PackageTool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return runPackageTool(arguments, UpgraderSettings::load(UpgraderSettings::programFolder()), std::cout, std::cerr);
}
