// The GUI thread's windows on the headless window layer, with the test kit's
// drawing test control and recording publisher:
// - a partial repaint (message 1029) of a bay window of 40 controls, 4 of
//   them dirty: held to 1 ms;
// - creating the windows of a Ke7k (five bay windows, five fader emulations,
//   five navigation previews, the two parts of the control-bay emulation and
//   the emulation main window) with the bay displays mapped: held to 100 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "guimessage/Messages.h"
#include "guiview/BayWindows.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "platform/window/window.h"
#include "zelk/CollectionImpl.h"
#include "zelkbench/BenchHost.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/Smoke.h"
#include "zelktest/gui_view_doubles.h"

namespace {

namespace draw = plat::draw;
namespace gui = plat::gui;
using Clock = std::chrono::steady_clock;

// Dispatches until the queue is empty and only then has the windows updated, so that work left
// over from building or destroying windows does not run inside a later timed section.
void settle() {
  plat::Msg msg;
  while (plat::peekMessage(msg, plat::PM_REMOVE))
    plat::dispatchMessage(msg);
  gui::updateWindows();
}

// The window and its controls are built once, and each round marks four controls dirty and times
// the redraw alone. The window, the controls and their hosting live through all rounds.
void BM_PartialRepaintFourOfFortyControls(benchmark::State& state) {
  gui::useBackend(gui::Backend::Headless);
  zelktest::TestHosting hosting;
  zelktest::RecordingPublisher publisher;
  guiview::BayWindow window(nullptr, L"", {0, 0, 800, 600}, 0, publisher, hosting, {}, nullptr);
  // Eight columns of 100 by five rows of 120 fill the 800 by 600 window exactly: control 39 stands
  // at 700, 480.
  for (int i = 0; i < 40; ++i) {
    const guimessage::AddControlMessage add(window.hwnd(), {"Red", (i % 8) * 100, (i / 8) * 120, 100, 120},
                                            graphicalui::ControlReference());
    window.addControl(add);
    // Adding a control makes the hosting append it to its list, so the last entry is the one just
    // added.
    hosting.made.back()->initialize();
  }
  settle();
  int turn = 0;
  for (auto _ : state) {
    // Steps of 10 modulo 40 give four different controls in every round, spread over the window:
    // round 0 takes 0, 10, 20 and 30, round 35 takes 35, 5, 15 and 25.
    for (int k = 0; k < 4; ++k) {
      zelktest::DrawingTestControl& control = *hosting.made[std::size_t((turn + k * 10) % 40)];
      control.setAttribute(1, std::int32_t(turn & 1 ? draw::rgb(0, 200, 0) : draw::rgb(200, 0, 0)));
      control.markDirty();
    }
    ++turn;
    // The clock starts after the marking. The redraw is called directly, so no wait in the message
    // queue counts.
    const Clock::time_point began = Clock::now();
    window.redrawControls();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
  }
}
BENCHMARK(BM_PartialRepaintFourOfFortyControls)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(zelkbench::count(2000));

// Only the manager's construction and the creation of its windows are timed. The manager is given
// references to the publisher, the hosting and the display provider, so these are declared outside
// the loop and outlive each manager.
void BM_CreateKe7kWindows(benchmark::State& state) {
  gui::useBackend(gui::Backend::Headless);
  zelkbench::BenchHost host(L"Ke7k");
  zelktest::TestHosting hosting;
  zelktest::RecordingPublisher publisher;
  auto provider = gui::systemDisplayProvider();
  AttributesImpl<0> attributes;
  std::vector<guiview::EmulatedBay> bays;
  // Each bay holds the address of its own toggle attribute, so the attributes must outlive the
  // bays. Bay 3 alone has the other type name.
  for (int i = 0; i < 5; ++i)
    bays.push_back({nullptr, i == 3 ? "Rovudivado" : "Dazedazo", nullptr,
                    &attributes.add("Toggle Redraw " + std::to_string(i), std::int32_t{0})});
  const guiview::PanelSizes sizes = {{"Tactronix", {800, 600}},
                                     {"RovudivadoEmulationLeft", {130, 805}},
                                     {"RovudivadoEmulationRight", {350, 805}},
                                     {"Navigation", {160, 205}}};
  for (auto _ : state) {
    const Clock::time_point began = Clock::now();
    auto manager = std::make_unique<guiview::BayWindows>(
        host, plat::currentThreadId(), guiview::GuiThreadServices{publisher, hosting, *provider, {}, {}}, sizes);
    manager->createBayWindows(bays, nullptr, nullptr);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
    // The windows go before the queue is drained, so that messages from their destruction are
    // dispatched here, untimed, and not in the next round.
    manager.reset();
    settle();
  }
}
BENCHMARK(BM_CreateKe7kWindows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(100));

// In seconds, as the iteration times are set, whatever unit the table shows.
const std::vector<zelkbench::Limit> kLimits = {{"BM_PartialRepaintFourOfFortyControls", 1e-3},
                                               {"BM_CreateKe7kWindows", 100e-3}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
}
