// The emulation's hot paths on the largest shipped model (Ke7k), over the
// built program folder (ZELK_OUT_DIR) with the desks the surface driver
// makes, the screens' double in the place of "GraphicalUI" (one GUI bay per
// physical bay) and the emulated windows as headless windows of the window
// layer, placed side by side, their handles in the bays' "Window Handles" as
// the GUI writes them (touch screen, fader bay and navigation strip of each
// bay, the control bay's two halves), and the emulation main and help
// windows beside them:
// - a mouse move while the left button holds strip 1's fader cap, from the
//   "Position" report to the physical fader's "Value": held to 20 µs;
// - bayInfoAt of a point in the last window the bays list, through the
//   window registry: held to 2 µs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "status/Status.h"
#include "tactronixemulation/RegistryWindowAtPoint.h"
#include "tactronixemulation/ZelkTactronixEmulation.h"
#include "zelkbench/ForwardingHost.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Spread.h"
#include "zelktest/graphical_ui_double.h"

namespace {

namespace geometry = tactronixemulation::geometry;
using Clock = std::chrono::steady_clock;

// The running host with the screens' double in the place of "GraphicalUI".
class WithScreens final : public zelkbench::ForwardingHost {
 public:
  WithScreens(zelk::Plugins& host, zelktest::GraphicalUIDouble& screens) : ForwardingHost(host), screens_(screens) {}
  zelk::Plugin* getPlugin(const std::wstring& name) override {
    return name == L"GraphicalUI" ? &screens_ : ForwardingHost::getPlugin(name);
  }
  using ForwardingHost::getAttribute;

 private:
  zelktest::GraphicalUIDouble& screens_;
};

tactronixemulation::ZelkTactronixEmulation& plugin() {
  static tactronixemulation::ZelkTactronixEmulation* object = [] {
    zelk::Plugin* made = nullptr;
    GetPlugin(&made);
    return dynamic_cast<tactronixemulation::ZelkTactronixEmulation*>(made);
  }();
  return *object;
}

constexpr std::int32_t kWindowWidth = 1600;
constexpr std::int32_t kWindowHeight = 700;

// The emulated surface over the Ke7k's desks, started once.
struct Surface {
  zelktest::GraphicalUIDouble screens;
  std::unique_ptr<WithScreens> host;
  std::vector<std::unique_ptr<plat::gui::Window>> windows;
  tactronixemulation::RegistryWindowAtPoint lookup;
  zelk::Attributes* mouse = nullptr;
  zelk::Attribute* fader = nullptr;
  // A point in the fader bay window of bay 1, and in the last listed window.
  std::int32_t faderX = 0, faderY = 0;
  std::int32_t lastX = 0, lastY = 0;
  bool started = false;

  plat::Hwnd addWindow() {
    const std::int32_t left = static_cast<std::int32_t>(windows.size()) * kWindowWidth;
    plat::gui::WindowStyle style;
    style.frame = plat::gui::Frame::Plain;
    auto window = std::make_unique<plat::gui::Window>();
    if (!window->create(style, L"emulated", {left, 0, left + kWindowWidth, kWindowHeight})) return 0;
    windows.push_back(std::move(window));
    return windows.back()->hwnd();
  }

  explicit Surface(zelkbench::ScratchHost& scratch) {
    physicaldesk::PhysicalDesk* desk = physicaldesk::findPhysicalDesk(scratch.plugins());
    status::Status* status = status::findStatus(scratch.plugins());
    if (desk == nullptr || status == nullptr || desk->bays().getCount() == 0) return;
    plat::gui::useBackend(plat::gui::Backend::Headless);
    for (std::size_t i = 0; i < desk->bays().getCount(); ++i) {
      const std::string type = plat::toUtf8(desk->bays().getAt(i).getAttributes().find("Bay Type").getValueAsString());
      zelk::LongArray handles(5, 0);
      const std::size_t kinds = type.find("Rovudivado") != std::string::npos ? 5 : 3;
      for (std::size_t k = 0; k < kinds; ++k) {
        handles[k] = static_cast<std::int32_t>(addWindow());
        lastX = static_cast<std::int32_t>(windows.size() - 1) * kWindowWidth + 50;
      }
      screens.addBay(type).getAttributes().find("Window Handles").setValue(handles);
    }
    addWindow();  // the emulation's main window
    addWindow();  // the help window
    lastY = 600;
    faderX = kWindowWidth * 1 + 20;  // bay 1's fader bay window, strip 1
    host = std::make_unique<WithScreens>(scratch.plugins(), screens);
    if (!plugin().start(*host)) return;
    plugin().setWindowAtPoint(&lookup);
    mouse = &status->categories().find("Gui").parameters().find("MouseEvent").getAttributes();
    physicaldesk::Strip& strip = desk->bays().getAt(0).strips().getAt(0);
    fader = &strip.faders().find("FADER").getAttributes().find("Value");
    strip.motors().find("FADER").getAttributes().find("Value").setValue(std::int32_t{0});
    faderY = geometry::kFaderTravel + geometry::kFaderCapOffsets.first + 10;
    started = true;
  }

  void moveTo(std::int32_t x, std::int32_t y) { mouse->find("Position").setValue(zelk::LongArray{x, y}); }
  void grabFader() {
    moveTo(faderX, faderY);
    mouse->find("LeftButton").setValue(std::int32_t{1});
  }
  void letGo() { mouse->find("LeftButton").setValue(std::int32_t{0}); }
};

Surface& surface() {
  static Surface made(zelkbench::sharedHost("tactronixemulation-bench", L"Ke7k", zelkbench::kDeskModules));
  return made;
}

void BM_FaderMove(benchmark::State& state) {
  Surface& s = surface();
  if (!s.started) {
    state.SkipWithError("the emulation did not start on the Ke7k desk");
    return;
  }
  s.grabFader();
  std::int32_t dy = 0;
  for (auto _ : state) {
    dy = (dy + 7) % 190;
    s.moveTo(s.faderX, s.faderY - dy);
  }
  s.letGo();
}
BENCHMARK(BM_FaderMove);

void BM_BayInfoAt(benchmark::State& state) {
  Surface& s = surface();
  if (!s.started) {
    state.SkipWithError("the emulation did not start on the Ke7k desk");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(plugin().bayInfoAt(s.lastX, s.lastY));
}
BENCHMARK(BM_BayInfoAt);

void keepFigures() {
  Surface& s = surface();
  if (!s.started) return;
  // The fader follows the drag: a check that the timed path is the real one.
  s.grabFader();
  s.moveTo(s.faderX, s.faderY - geometry::kFaderTravel);
  const std::int32_t top = s.fader->getValueAsLong();
  s.letGo();
  const tactronixemulation::BayInfo last = plugin().bayInfoAt(s.lastX, s.lastY);
  std::fprintf(stderr, "tactronixemulation_bench: %zu windows, fader at %d after 193 pixels, last window kind %d\n",
               s.windows.size(), top, static_cast<int>(last.window));
  if (top != geometry::kFaderMaximum || last.bay == nullptr) {
    std::fprintf(stderr, "tactronixemulation_bench: the emulation did not follow the mouse\n");
    return;
  }
  std::vector<double> moves;
  std::vector<double> lookups;
  for (int round = 0; round < 20; ++round) {
    s.grabFader();
    const Clock::time_point began = Clock::now();
    for (std::int32_t dy = 0; dy < 1000; ++dy)
      s.moveTo(s.faderX, s.faderY - dy % 190);
    moves.push_back(std::chrono::duration<double, std::micro>(Clock::now() - began).count() / 1000);
    s.letGo();
    const Clock::time_point looked = Clock::now();
    for (int i = 0; i < 1000; ++i)
      benchmark::DoNotOptimize(plugin().bayInfoAt(s.lastX, s.lastY));
    lookups.push_back(std::chrono::duration<double, std::micro>(Clock::now() - looked).count() / 1000);
  }
  zelkbench::keepFigure("fader move median us", zelkbench::Spread(moves).median);
  zelkbench::keepFigure("bayInfoAt median us", zelkbench::Spread(lookups).median);
  plugin().setWindowAtPoint(nullptr);
  plugin().stop();
}

const std::vector<zelkbench::Limit> kLimits = {{"fader move median us", 20.0}, {"bayInfoAt median us", 2.0}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits,
                                  keepFigures);
}
