// ZelkTreeDump: starts the plug-in of one model tree, with the tree factory
// that fills it, on the configuration tree beside the program, and prints the
// tree with the number of items in every collection. For the two desks it
// first asks the tree factory for the model's surface bays, in the order and
// with the names the surface driver gives them.
//
//   ZelkTreeDump <model> mixer|virtualdesk|physicaldesk|controlmapping|core|isolation|io|gpio
//                [--depth N] [--no-attributes] [--counts] [--hashes]
//
// --hashes starts HashLookup beside the tree and prints every item and
// attribute path with its 64-bit and 32-bit hash, or "refused".
//
// The core tree is the one of the model's core configuration; the plug-ins
// the core needs start with it. The isolation model is built over the
// model's mixer. The I/O trees start with the core and their own neighbours;
// they hold the cards only the I/O system reports, so "io" shows its empty
// card collection and "gpio" its assignable pins.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hashlookup/HashLookup.h"
#include "platform/text.h"
#include "treedump/TreeDump.h"
#include "treefactory/TreeFactory.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"
#include "zelk/Plugin.h"
#include "zelkhost/InProcessHost.h"
#include "zelkhost/ModelWord.h"

namespace {

const std::map<std::string, std::wstring> kAreas = {
    {"mixer", L"Mixer"}, {"virtualdesk", L"VirtualDesk"}, {"physicaldesk", L"PhysicalDesk"},
    {"controlmapping", L"ControlMapping"}, {"core", L"Core"}, {"isolation", L"Isolation"}, {"io", L"IO"},
    {"gpio", L"GPIO"}};

// The plug-ins a tree's plug-in needs started beside it (the core's strong
// dependencies).
std::vector<std::wstring> companionsOf(const std::wstring& plugin) {
  if (plugin == L"Core") return {L"Xml", L"Mixer", L"Tables", L"Status", L"MessageLog", L"Events"};
  if (plugin == L"Isolation") return {L"Xml", L"Mixer"};
  if (plugin == L"IO" || plugin == L"GPIO") {
    return {L"Xml", L"Mixer", L"Tables", L"Status", L"MessageLog", L"Events", L"Core"};
  }
  return {};
}

// The bays of each model: name and bay template, fader bays numbered from 1.
std::vector<std::pair<std::wstring, std::wstring>> baysOf(const std::wstring& model) {
  if (model == L"Ke1") return {{L"Dazedazo 1", L"DazedazoKe1"}, {L"Rovudivado 1", L"RovudivadoKe1"}};
  int faders = 0;
  int controlAt = 0;
  if (model == L"Ke1k") {
    faders = 1, controlAt = 1;
  } else if (model == L"De2d") {
    faders = 2, controlAt = 1;
  } else if (model == L"Ke3k" || model == L"Ke5k" || model == L"Zo4" || model == L"Ze4v") {
    faders = 3, controlAt = 2;
  } else if (model == L"Ta2" || model == L"Ru2r" || model == L"Di6" || model == L"Ta6r" || model == L"Ke7k") {
    faders = 4, controlAt = 3;
  }
  std::vector<std::pair<std::wstring, std::wstring>> bays;
  for (int fader = 1; fader <= faders; ++fader) {
    if (static_cast<int>(bays.size()) == controlAt) bays.emplace_back(L"Rovudivado 1", L"Rovudivado");
    bays.emplace_back(L"Dazedazo " + std::to_wstring(fader), L"Dazedazo");
  }
  if (faders != 0 && static_cast<int>(bays.size()) == controlAt) bays.emplace_back(L"Rovudivado 1", L"Rovudivado");
  return bays;
}

int usage() {
  std::cerr << "usage: ZelkTreeDump <model> mixer|virtualdesk|physicaldesk|controlmapping|core|isolation|io|gpio "
               "[--depth N] [--no-attributes] [--counts] [--hashes]\n";
  return 2;
}

// Both lookups' hashes of one item or attribute.
treedump::PathHashes hashesOf(hashlookup::HashLookup& service, const zelk::GenericItem& item,
                              const zelk::Attribute* attribute) {
  treedump::PathHashes hashes;
  if (attribute != nullptr) {
    const zelk::AttributeReference reference = attribute->getReference();
    if (service.longLookup().canHash(reference))
      hashes.longHash = service.longLookup().hash(reference);
    if (service.shortLookup().canHash(reference))
      hashes.shortHash = service.shortLookup().hash(reference);
  } else {
    const zelk::ItemReference reference = item.getReference();
    if (service.longLookup().containsReference(reference))
      hashes.longHash = service.longLookup().getHash(reference);
    if (service.shortLookup().containsReference(reference))
      hashes.shortHash = service.shortLookup().getHash(reference);
  }
  return hashes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || kAreas.count(argv[2]) == 0) return usage();
  // The model word as StartZelk takes it ("ke1", "KE1" or "Ke1").
  const std::wstring model = zelkhost::productOfModelWord(plat::fromUtf8(argv[1]));
  if (model.empty()) {
    std::cerr << "ZelkTreeDump: \"" << argv[1] << "\" names no model\n";
    return usage();
  }
  const std::wstring pluginName = kAreas.at(argv[2]);
  int depth = -1;
  bool attributes = true;
  bool countsOnly = false;
  bool hashes = false;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--depth" && i + 1 < argc) {
      depth = std::atoi(argv[++i]);
    } else if (option == "--no-attributes") {
      attributes = false;
    } else if (option == "--counts") {
      countsOnly = true;
    } else if (option == "--hashes") {
      hashes = true;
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
    modules.push_back(L"Zelk" + companion + L".so");
  modules.push_back(L"Zelk" + pluginName + L".so");
  modules.push_back(L"ZelkTreeFactory.so");
  if (hashes)
    modules.push_back(L"ZelkHashLookup.so");
  auto host = std::make_unique<zelkhost::InProcessHost>(folder, model, appData, modules);

  int status = 0;
  zelk::Plugin* plugin = host->getPlugin(pluginName);
  if (plugin == nullptr || plugin->getRoot() == nullptr) {
    std::cerr << "ZelkTreeDump: the plug-in " << plat::toUtf8(pluginName) << " did not start\n";
    status = 1;
  } else {
    auto* factory = dynamic_cast<treefactory::ZelkTreeFactory*>(host->getPlugin(L"TreeFactory"));
    if (factory != nullptr && (pluginName == L"PhysicalDesk" || pluginName == L"VirtualDesk")) {
      for (const auto& [bay, type] : baysOf(model)) {
        try {
          if (pluginName == L"PhysicalDesk") factory->treeFactory().createPhysicalBay(bay, type);
          else factory->treeFactory().createVirtualBay(bay, type);
        } catch (const std::exception& error) {
          std::cerr << "ZelkTreeDump: bay " << plat::toUtf8(bay) << ": " << error.what() << '\n';
          status = 1;
        }
      }
    }
    for (const std::wstring& name : host->loadedPlugins())
      if (host->stateOf(name) != zelkhost::PluginState::loaded)
        std::cerr << "ZelkTreeDump: " << plat::toUtf8(name) << " did not start\n";
    hashlookup::HashLookup* service = hashes ? hashlookup::findHashLookup(host->plugins()) : nullptr;
    if (hashes && service == nullptr) {
      std::cerr << "ZelkTreeDump: HashLookup did not start\n";
      status = 1;
    } else if (service != nullptr)
      treedump::printHashes(
          *plugin->getRoot(), plat::narrowLow8(pluginName),
          [service](auto& item, auto* attribute) { return hashesOf(*service, item, attribute); }, std::cout);
    else if (countsOnly)
      treedump::printCounts(treedump::countTree(*plugin->getRoot()), std::cout);
    else
      treedump::printTree(*plugin->getRoot(), std::cout, depth, attributes);
  }
  host->stop();
  return status;
}
