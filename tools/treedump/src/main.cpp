// ZelkTreeDump: starts the plug-in of one model tree, with the tree factory
// that fills it, on the configuration tree beside the program, and prints the
// tree with the number of items in every collection. The two desks start
// with the surface driver, which makes the model's bays.
//
//   ZelkTreeDump <model> mixer|virtualdesk|physicaldesk|controlmapping|core|isolation|io|gpio|graphicalui|
//                guicontrols|cuelist|clipboard|automation|clipboardlibrarymanagement
//                [--depth N] [--no-attributes] [--counts] [--hashes]
//
// --hashes starts HashLookup beside the tree and prints every item and
// attribute path with its 64-bit and 32-bit hash, or "refused".
//
// The core tree is the one of the model's core configuration; the plug-ins
// the core needs start with it. The isolation model is built over the
// model's mixer. The I/O trees start with the core and their own neighbours;
// they hold the cards only the I/O system reports, so "io" shows its empty
// card collection and "gpio" its assignable pins. The touch screens' model
// ("graphicalui") starts over the two desks the surface driver made. The cue
// list ("cuelist") starts empty, with the status it keeps its count in. The
// clipboard starts with the whole program (its neighbours need most of it)
// and is printed an entry and a value a line
// ("Equalizer|LF Gain|AudioValue = 0"), unless --counts or --hashes is given.
// The automation ("automation") starts with the whole program too: its
// description reaches into most trees.
//
//   ZelkTreeDump <model> --live [--stamps] [--splash] [--follow PATH]...
//
// The live probe: every shipped plug-in started through the host's test door
// as StartZelk starts them; each change of a followed attribute is printed as
// "PATH = VALUE" (with --stamps "@NS PATH = VALUE", NS the nanoseconds of
// CLOCK_MONOTONIC when the change was told: followed from the moment it exists
// during the start, the attribute tells the probe before the plug-ins that
// react to it), and lines "set PATH VALUE" (or "set PATH = VALUE" for a
// value with blanks) read from standard input set an attribute (its value as
// text), "setat PATH INDEX = VALUE" one element of an array attribute, "tree
// PLUGIN" prints the plug-in's tree as the dump does; "quit" or the end of
// the input ends it, and a plug-in's request to end the program (the
// power-off page's answers) ends it with that request's exit code after the
// line "exit CODE". With --splash the host starts as a
// console starts StartZelk (its splash switch), as a run beside a core does;
// without it as the PC's offline editor.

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
#include "platform/program_help.h"
#include "platform/text.h"
#include "treedump/LiveProbe.h"
#include "treedump/TreeDump.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"
#include "zelk/Plugin.h"
#include "zelkhost/InProcessHost.h"
#include "zelkhost/ModelWord.h"

namespace {

const std::map<std::string, std::wstring> kAreas = {{"mixer", L"Mixer"},
                                                    {"virtualdesk", L"VirtualDesk"},
                                                    {"physicaldesk", L"PhysicalDesk"},
                                                    {"controlmapping", L"ControlMapping"},
                                                    {"core", L"Core"},
                                                    {"isolation", L"Isolation"},
                                                    {"io", L"IO"},
                                                    {"gpio", L"GPIO"},
                                                    {"graphicalui", L"GraphicalUI"},
                                                    {"guicontrols", L"GuiControls"},
                                                    {"cuelist", L"CueList"},
                                                    {"clipboard", L"Clipboard"},
                                                    {"automation", L"Automation"},
                                                    {"clipboardlibrarymanagement", L"ClipboardLibraryManagement"}};

// The plug-ins whose tree needs the whole program started (their strong
// dependencies reach most of it): every shipped plug-in starts.
bool needsWholeProgram(const std::wstring& plugin) {
  return plugin == L"Clipboard" || plugin == L"Automation" || plugin == L"ClipboardLibraryManagement";
}

// The plug-ins a tree's plug-in needs started beside it (the core's strong
// dependencies).
std::vector<std::wstring> companionsOf(const std::wstring& plugin) {
  if (plugin == L"Core") return {L"Xml", L"Mixer", L"Tables", L"Status", L"MessageLog", L"Events"};
  if (plugin == L"Isolation") return {L"Xml", L"Mixer"};
  if (plugin == L"CueList") return {L"Xml", L"Status"};
  if (plugin == L"IO" || plugin == L"GPIO") {
    return {L"Xml", L"Mixer", L"Tables", L"Status", L"MessageLog", L"Events", L"Core"};
  }
  // The control types expand their paths over the desks, the mixer and the screens.
  if (plugin == L"GuiControls") {
    return {L"Xml",          L"Status",      L"MessageLog", L"Events",    L"Tables",    L"Mixer",
            L"PhysicalDesk", L"VirtualDesk", L"RizeDuzuvu", L"Isolation", L"BusAssign", L"GraphicalUI"};
  }
  if (plugin == L"PhysicalDesk" || plugin == L"VirtualDesk" || plugin == L"GraphicalUI")
    return {L"Xml", L"Status", L"MessageLog", L"Events", L"PhysicalDesk", L"VirtualDesk", L"RizeDuzuvu"};
  return {};
}

constexpr char kUsage[] =
    "usage: ZelkTreeDump <model> mixer|virtualdesk|physicaldesk|controlmapping|core|isolation|io|gpio|graphicalui|\n"
    "                    guicontrols|cuelist|clipboard|automation|clipboardlibrarymanagement\n"
    "                    [--depth N] [--no-attributes] [--counts] [--hashes]\n"
    "       ZelkTreeDump <model> --live [--stamps] [--splash] [--follow PATH]...\n"
    "Prints one model tree of the shipped configuration; with --live, starts every shipped plug-in, prints\n"
    "each change of a followed attribute and takes \"set PATH VALUE\", \"set PATH = VALUE\",\n"
    "\"setat PATH INDEX = VALUE\", \"tree PLUGIN\" and \"quit\" lines.\n";

int usage() {
  std::cerr << kUsage;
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
  if (plat::answeredHelp(argc, argv, kUsage)) return 0;
  if (argc >= 3 && std::string(argv[2]) == "--live") {
    std::vector<std::string> follows;
    bool stamps = false;
    zelkhost::StartSwitch start = zelkhost::StartSwitch::none;
    for (int i = 3; i < argc; ++i) {
      const std::string option = argv[i];
      if (option == "--stamps")
        stamps = true;
      else if (option == "--splash")
        start = zelkhost::StartSwitch::splash;
      else if (option == "--follow" && i + 1 < argc)
        follows.emplace_back(argv[++i]);
      else
        return usage();
    }
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    const std::filesystem::path appData = std::filesystem::temp_directory_path() / "ZelkTreeDump";
    std::filesystem::create_directories(appData, error);
    const std::wstring liveModel = zelkhost::productOfModelWord(plat::fromUtf8(argv[1]));
    if (liveModel.empty()) {
      std::cerr << "ZelkTreeDump: \"" << argv[1] << "\" names no model\n";
      return usage();
    }
    return treedump::runLiveProbe(plat::fromUtf8(program.string()), liveModel, appData, follows, stamps, start);
  }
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
    if (companion != pluginName)
      modules.push_back(L"Zelk" + companion + L".so");
  modules.push_back(L"Zelk" + pluginName + L".so");
  modules.push_back(L"ZelkTreeFactory.so");
  if (hashes)
    modules.push_back(L"ZelkHashLookup.so");
  auto host = needsWholeProgram(pluginName)
                  ? std::make_unique<zelkhost::InProcessHost>(folder, model, appData)
                  : std::make_unique<zelkhost::InProcessHost>(folder, model, appData, modules);

  int status = 0;
  zelk::Plugin* plugin = host->getPlugin(pluginName);
  if (plugin == nullptr || plugin->getRoot() == nullptr) {
    std::cerr << "ZelkTreeDump: the plug-in " << plat::toUtf8(pluginName) << " did not start\n";
    status = 1;
  } else {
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
    else if (pluginName == L"Clipboard")
      treedump::printClipboard(*plugin->getRoot(), std::cout);
    else
      treedump::printTree(*plugin->getRoot(), std::cout, depth, attributes);
  }
  host->stop();
  return status;
}
