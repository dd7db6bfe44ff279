// The control-mapping client on the shipped Di6, over the built program
// folder (ZELK_OUT_DIR, by default the out/ folder of this build tree), with
// the plug-ins it needs started through the host's test door and strip
// logic's default banks on the surface: a mode switch of the first fader
// bay's "Input" groups, the first group of the content with a mode control
// and two modes set in turn to each, every one of the bay's eight strips
// pointing its controls at the new mode's targets. At the end its ratio to
// the 50 us it is held to.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "controlmapping/ControlMapping.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"
#include "zelkhost/InProcessHost.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::wstring> kModules = {L"ZelkXml.so",
                                            L"ZelkStatus.so",
                                            L"ZelkEvents.so",
                                            L"ZelkMessageLog.so",
                                            L"ZelkTables.so",
                                            L"ZelkMixer.so",
                                            L"ZelkVirtualDesk.so",
                                            L"ZelkPhysicalDesk.so",
                                            L"ZelkControlMapping.so",
                                            L"ZelkCore.so",
                                            L"ZelkTreeFactory.so",
                                            L"ZelkRizeDuzuvu.so",
                                            L"ZelkStripLogic.so",
                                            L"ZelkSelection.so",
                                            L"ZelkGraphicalUI.so",
                                            L"ZelkCopyPaste.so",
                                            L"ZelkChannelGrouping.so",
                                            L"ZelkIsolation.so",
                                            L"ZelkMapLogic.so",
                                            L"ZelkControlMappingClient.so"};

void BM_InputGroupModeSwitch(benchmark::State& state) {
  zelkhost::InProcessHost host(plat::fromUtf8(zelktest::declared("ZELK_OUT_DIR")), L"Di6",
                               fs::temp_directory_path() / ("surfaceroad-bench-" + std::to_string(getpid())), kModules);
  auto* mapping = controlmapping::findControlMapping(host.plugins());
  auto* desk = virtualdesk::findVirtualDesk(host.plugins());
  if (host.getPlugin(L"ControlMappingClient") == nullptr || mapping == nullptr || desk == nullptr) {
    state.SkipWithError("ControlMappingClient did not start");
    return;
  }
  // The first "Input" group of the fader bay with a mode control and two modes.
  zelk::Attribute* control = nullptr;
  std::wstring modes[2];
  controlmapping::Strip* input = mapping->bays().find("Dazedazo").strips().lookup("Input");
  for (std::size_t g = 0; input != nullptr && control == nullptr && g < input->mappingGroups().getCount(); ++g) {
    controlmapping::MappingGroup& group = input->mappingGroups().getAt(g);
    const zelk::Attribute* name = group.getAttributes().lookup("ModeControl");
    if (name == nullptr || group.mappingModes().getCount() < 2) continue;
    control = desk->bays().getAt(0).getAttributes().lookup(plat::toUtf8(name->getValueAsString()));
    modes[0] = plat::fromUtf8(group.mappingModes().getAt(0).getName());
    modes[1] = plat::fromUtf8(group.mappingModes().getAt(1).getName());
  }
  if (control == nullptr) {
    state.SkipWithError("the content gives the fader bay's input strips no group with a mode control");
    return;
  }
  std::size_t n = 0;
  const auto began = std::chrono::steady_clock::now();
  for (auto _ : state)
    control->setValue(modes[++n % 2]);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // Against the 50 us a switch is held to (below 1 it is met).
  if (state.iterations() > 0) state.counters["ratio"] = seconds / static_cast<double>(state.iterations()) / 50e-6;
  host.stop();
}
BENCHMARK(BM_InputGroupModeSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return zelkbench::runWithRatios(argc, argv, {}); }
