// The encoder rows' figure on Di6 with the shipped rows and screens, the
// plug-in started over the trees the tree factory filled and the touch
// screens' model: with the user values in use, a new list of 32 values (one
// per group of the upper row in its four bays) applied to the row, every
// group's condition and alternatives rewritten and its placed control (one
// per group, as the conditional controls place them) rebuilt (held to 500
// µs), in CPU time. The ratio is to the figure (below 1: within it).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "status/Status.h"
#include "tcxencoderassign/ZelkTCXEncoderAssign.h"
#include "zelk/DynamicCollection.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

const std::vector<zelkbench::Limit> kLimits = {{"BM_ThirtyTwoValuesOnTheUpperRow", 500e-6}};
constexpr char kScreen[] = "TactronixControlsScreen";

std::vector<std::wstring> modules() {
  std::vector<std::wstring> names = zelkbench::kDeskModules;
  names.push_back(L"ZelkGraphicalUI.so");
  return names;
}

// Places each upper group's first alternative on the screens, as the
// conditional controls would; the number placed.
std::size_t placeUpperGroups(graphicalui::GraphicalUI& gui) {
  std::size_t placed = 0;
  for (std::size_t b = 0; b < gui.bays().getCount(); ++b) {
    graphicalui::Screen* screen = gui.bays().getAt(b).screens().lookup(kScreen);
    if (screen == nullptr) continue;
    for (std::size_t g = 0; g < screen->conditionalControlGroups().getCount(); g += 2) {
      std::unique_ptr<zelk::DynamicCollectionIterator<graphicalui::Control>> it(
          screen->conditionalControlGroups().getAt(g).controls().iterator());
      if (it->atEnd()) continue;
      graphicalui::Control& first = *it->current();
      screen->controls().createCopy(first.getName(), first.buttons(), first.getAttributes());
      ++placed;
    }
  }
  return placed;
}

void BM_ThirtyTwoValuesOnTheUpperRow(benchmark::State& state) {
  zelkbench::StartedPlugin<tcxencoderassign::ZelkTCXEncoderAssign> started("tcxencoderassign-bench", L"Di6", modules());
  graphicalui::GraphicalUI* gui = started.started() ? graphicalui::findGraphicalUI(started.plugins()) : nullptr;
  zelk::Attribute* values =
      started.attribute("Status\\Categories\\Desk\\Parameters\\Upper TCX Encoder Assign\\Attributes\\User Mode Values");
  zelk::Attribute* userKey =
      started.attribute("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\User Row Assign\\Attributes\\Value");
  if (gui == nullptr || values == nullptr || userKey == nullptr) {
    state.SkipWithError("TCXEncoderAssign did not start on Di6");
    return;
  }
  const std::size_t placed = placeUpperGroups(*gui);
  userKey->setValue(std::int32_t{1});  // the user values from now on
  userKey->setValue(std::int32_t{0});
  const zelk::StringArray lists[] = {zelk::StringArray(32, L"3"), zelk::StringArray(32, L"20")};
  std::size_t round = 0;
  for (auto _ : state)
    values->setValue(lists[++round % 2]);
  state.counters["placed"] = static_cast<double>(placed);
  graphicalui::Controls& screen = gui->bays().find("Bay 5").screens().find(kScreen).controls();
  if (placed != 32 || !screen.contains("Upper Bus Send 8") ||
      screen.get("Upper Bus Send 8").getAttributes().find("ControlName").getValueAsString() !=
          (round % 2 == 0 ? L"BusSend1-16{3}" : L"BusSend17-32{20}"))
    state.SkipWithError("the row's placed controls do not show its values");
}
BENCHMARK(BM_ThirtyTwoValuesOnTheUpperRow)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(2000));

}  // namespace

int main(int argc, char** argv) {
  // CPU time: the machine's other work would stretch wall time.
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kCpu, zelkbench::Pick::kMedian, kLimits);
}
