// ZelkTreeDump: starts the plug-in of one model tree, with the tree factory
// that fills it, on the configuration tree beside the program, and prints the
// tree with the number of items in every collection. The two desks start
// with the surface driver, which makes the model's bays.
//
//   ZelkTreeDump <model> mixer|virtualdesk|physicaldesk|controlmapping|core
//                [--depth N] [--no-attributes] [--counts]
//
// The core tree is the one of the model's core configuration; the plug-ins
// the core needs start with it.
//
//   ZelkTreeDump <model> --live [--follow PATH]...
//
// The live probe: every shipped plug-in started through the host's test door
// as StartZelk starts them; each change of a followed attribute is printed as
// "PATH = VALUE", and lines "set PATH VALUE" read from standard input set an
// attribute (its value as text); "quit" or the end of the input ends it.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "treedump/LiveProbe.h"
#include "treedump/TreeDump.h"
#include "zelk/Plugin.h"
#include "zelkhost/InProcessHost.h"

namespace {

const std::map<std::string, std::wstring> kAreas = {
    {"mixer", L"Mixer"}, {"virtualdesk", L"VirtualDesk"}, {"physicaldesk", L"PhysicalDesk"},
    {"controlmapping", L"ControlMapping"}, {"core", L"Core"}};

// The plug-ins a tree's plug-in needs started beside it (the core's strong
// dependencies).
std::vector<std::wstring> companionsOf(const std::wstring& plugin) {
  if (plugin == L"Core") return {L"Xml", L"Mixer", L"Tables", L"Status", L"MessageLog", L"Events"};
  if (plugin == L"PhysicalDesk" || plugin == L"VirtualDesk")
    return {L"Xml", L"Status", L"MessageLog", L"Events", L"PhysicalDesk", L"VirtualDesk", L"RizeDuzuvu"};
  return {};
}

int usage() {
  std::cerr << "usage: ZelkTreeDump <model> mixer|virtualdesk|physicaldesk|controlmapping|core "
               "[--depth N] [--no-attributes] [--counts]\n"
               "       ZelkTreeDump <model> --live [--follow PATH]...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[2]) == "--live") {
    std::vector<std::string> follows;
    for (int i = 3; i + 1 < argc; i += 2) {
      if (std::string(argv[i]) != "--follow")
        return usage();
      follows.emplace_back(argv[i + 1]);
    }
    if (argc % 2 == 0)
      return usage();
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    const std::filesystem::path appData = std::filesystem::temp_directory_path() / "ZelkTreeDump";
    std::filesystem::create_directories(appData, error);
    return treedump::runLiveProbe(plat::fromUtf8(program.string()), plat::fromUtf8(argv[1]), appData, follows);
  }
  if (argc < 3 || kAreas.count(argv[2]) == 0) return usage();
  const std::wstring model = plat::fromUtf8(argv[1]);
  const std::wstring pluginName = kAreas.at(argv[2]);
  int depth = -1;
  bool attributes = true;
  bool countsOnly = false;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--depth" && i + 1 < argc) {
      depth = std::atoi(argv[++i]);
    } else if (option == "--no-attributes") {
      attributes = false;
    } else if (option == "--counts") {
      countsOnly = true;
    } else {
      return usage();
    }
  }

  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  const std::filesystem::path appData = std::filesystem::temp_directory_path() / "ZelkTreeDump";
  std::filesystem::create_directories(appData, error);
  const std::wstring folder = plat::fromUtf8(program.string());

  std::vector<std::wstring> modules;
  for (const std::wstring& companion : companionsOf(pluginName))
    if (companion != pluginName)
      modules.push_back(L"Zelk" + companion + L".so");
  modules.push_back(L"Zelk" + pluginName + L".so");
  modules.push_back(L"ZelkTreeFactory.so");
  auto host = std::make_unique<zelkhost::InProcessHost>(folder, model, appData, modules);

  int status = 0;
  zelk::Plugin* plugin = host->getPlugin(pluginName);
  if (plugin == nullptr || plugin->getRoot() == nullptr) {
    std::cerr << "ZelkTreeDump: the plug-in " << plat::toUtf8(pluginName) << " did not start\n";
    status = 1;
  } else {
    for (const std::wstring& name : host->loadedPlugins())
      if (host->stateOf(name) != zelkhost::PluginState::loaded)
        std::cerr << "ZelkTreeDump: " << plat::toUtf8(name) << " did not start\n";
    if (countsOnly)
      treedump::printCounts(treedump::countTree(*plugin->getRoot()), std::cout);
    else
      treedump::printTree(*plugin->getRoot(), std::cout, depth, attributes);
  }
  host->stop();
  return status;
}
