// The plug-in "Gui" in a Ke7k host on the built program folder itself: the
// real control libraries, the controls library with its pictures, the shipped
// screens and definitions, on the headless window layer. A window has
// painted a screen when its picture agrees with the one it showed once the
// screen had stood still (all but a hundredth of its pixels: the clock and
// the meters move).
// - Gui's start: the GUI thread and its bay windows, the default screens
//   built and every bay's console window painted as it was after the first
//   start: held to 400 ms (with the test controls it takes 48 to 67 ms);
// - the switch to the heaviest screen (the most controls placed at once; the desk
//   emulation's screens, which have windows of their own, left out) of the
//   control bay and of a fader bay: the main touch area's "Visible Screens"
//   set to it, the GUI's refresh fired at once, until the window shows it:
//   held to 10 ms each.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "events/Events.h"
#include "events/ZelkEvents.h"
#include "graphicalui/GraphicalUI.h"
#include "guimodel/Bays.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "zelk/Plugin.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/Smoke.h"
#include "zelkhost/InProcessHost.h"

#include "gui_modules.h"

namespace {

namespace draw = plat::draw;
namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

void runMessages() {
  plat::Msg msg;
  while (plat::peekMessage(msg, plat::PM_REMOVE))
    plat::dispatchMessage(msg);
}

void pumpFor(std::chrono::milliseconds time) {
  const Clock::time_point until = Clock::now() + time;
  while (Clock::now() < until) {
    runMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Whether two pictures agree in all but a hundredth of their pixels.
bool agree(const draw::Surface& a, const draw::Surface& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  std::size_t differ = 0;
  for (int y = 0; y < a.height(); ++y) {
    const std::uint32_t* ra = a.row(y);
    const std::uint32_t* rb = b.row(y);
    for (int x = 0; x < a.width(); ++x)
      differ += ra[x] != rb[x];
  }
  return differ * 100 <= std::size_t(a.width()) * std::size_t(a.height());
}

// Waits (at most 10 s) until every window's picture agrees with its
// reference, running this thread's messages as the host's loop would.
bool awaitPictures(const std::vector<plat::Hwnd>& windows, const std::vector<draw::Surface>& references) {
  const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
  for (std::size_t w = 0; w < windows.size(); ++w) {
    for (;;) {
      runMessages();
      const std::optional<draw::Surface> now = plat::gui::snapshotOf(windows[w]);
      if (now && agree(*now, references[w])) break;
      if (Clock::now() > limit) return false;
      std::this_thread::yield();
    }
  }
  return true;
}

using guibench::kGuiModules;

class Model {
 public:
  Model()
      : appData_(stdfs::temp_directory_path() / ("gui-real-bench-data-" + std::to_string(getpid()))),
        host_(plat::fromUtf8(std::string(zelktest::declared("ZELK_OUT_DIR"))), L"Ke7k", appData_, kGuiModules) {}
  ~Model() {
    host_.stop();
    std::error_code ignored;
    stdfs::remove_all(appData_, ignored);
  }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  zelk::Plugin* gui() { return host_.getPlugin(L"Gui"); }
  zelk::Plugins& plugins() { return host_.plugins(); }
  graphicalui::GraphicalUI* screens() { return graphicalui::findGraphicalUI(host_.plugins()); }

 private:
  stdfs::path appData_;
  zelkhost::InProcessHost host_;
};

std::unique_ptr<Model>& modelSlot() {
  static std::unique_ptr<Model> slot;
  return slot;
}

Model& model() {
  if (modelSlot() == nullptr) modelSlot() = std::make_unique<Model>();
  return *modelSlot();
}

// Each bay's console window (the first of its "Window Handles").
std::vector<plat::Hwnd> consoleWindows(graphicalui::GraphicalUI& screens) {
  std::vector<plat::Hwnd> windows;
  for (std::size_t b = 0; b < screens.bays().getCount(); ++b) {
    const zelk::LongArray handles =
        screens.bays().getAt(b).getAttributes().find("Window Handles").getValueAsLongArray();
    if (!handles.empty() && handles[0] != 0) windows.push_back(plat::Hwnd(std::uint32_t(handles[0])));
  }
  return windows;
}

std::vector<draw::Surface> picturesOf(const std::vector<plat::Hwnd>& windows) {
  std::vector<draw::Surface> pictures;
  for (plat::Hwnd window : windows)
    if (std::optional<draw::Surface> picture = plat::gui::snapshotOf(window)) pictures.push_back(std::move(*picture));
  return pictures;
}

void BM_GuiStartKe7kRealControls(benchmark::State& state) {
  Model& m = model();
  zelk::Plugin* gui = m.gui();
  graphicalui::GraphicalUI* screens = m.screens();
  if (gui == nullptr || screens == nullptr) {
    state.SkipWithError("Gui did not start on Ke7k");
    return;
  }
  // What the host's own start painted, once it stands still.
  pumpFor(std::chrono::milliseconds(1500));
  std::vector<draw::Surface> references = picturesOf(consoleWindows(*screens));
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<plat::Hwnd> before = consoleWindows(*screens);
    gui->stop();
    state.ResumeTiming();
    const Clock::time_point began = Clock::now();
    const bool started = gui->start(m.plugins());
    // The bays' windows are told once the GUI thread has made them.
    std::vector<plat::Hwnd> windows;
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
    while (started && ((windows = consoleWindows(*screens)).size() != references.size() || windows == before) &&
           Clock::now() < limit)
      runMessages();
    const bool painted = started && windows.size() == references.size() && awaitPictures(windows, references);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
    if (!painted) {
      state.SkipWithError(started ? "the default screens did not paint" : "Gui did not start again");
      break;
    }
  }
  state.counters["bays"] = double(references.size());
}
BENCHMARK(BM_GuiStartKe7kRealControls)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(10));

// The controls a screen places at once: its own and one of each of its
// conditional groups.
std::size_t placedControls(graphicalui::Screen& screen) {
  std::size_t count = screen.conditionalControlGroups().getCount();
  std::unique_ptr<zelk::DynamicCollectionIterator<graphicalui::Control>> own(screen.controls().iterator());
  for (; !own->atEnd(); own->next())
    ++count;
  return count;
}

// The switch to the heaviest screen of the first bay whose main touch area
// is the one named ("TouchTopLeft": the control bay, "Touch": a fader bay).
void switchToHeaviest(benchmark::State& state, const std::string& areaName) {
  Model& m = model();
  graphicalui::GraphicalUI* screens = m.screens();
  events::Events* events = events::findEvents(m.plugins());
  if (m.gui() == nullptr || screens == nullptr || events == nullptr) {
    state.SkipWithError("Gui did not start on Ke7k");
    return;
  }
  graphicalui::Bay* bay = nullptr;
  graphicalui::Area* area = nullptr;
  for (std::size_t b = 0; bay == nullptr && b < screens->bays().getCount(); ++b)
    for (std::size_t a = 0; a < screens->bays().getAt(b).areas().getCount(); ++a)
      if (screens->bays().getAt(b).areas().getAt(a).getName() == areaName) {
        bay = &screens->bays().getAt(b);
        area = &bay->areas().getAt(a);
      }
  if (area == nullptr) {
    state.SkipWithError("no bay has the area");
    return;
  }
  // The screens by the controls they place, the most first.
  std::vector<std::pair<std::size_t, std::string>> weighed;
  for (std::size_t s = 0; s < bay->screens().getCount(); ++s) {
    // The desk emulation's screens have windows of their own.
    const std::string name = bay->screens().getAt(s).getName();
    if (name.find("Emulation") != std::string::npos || name.find("Preview") != std::string::npos) continue;
    weighed.emplace_back(placedControls(bay->screens().getAt(s)), name);
  }
  std::sort(weighed.begin(), weighed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  zelk::Attribute& visible = area->getAttributes().find("Visible Screens");
  const zelk::StringArray was = visible.getValueAsStringArray();
  const zelk::LongArray handles = bay->getAttributes().find("Window Handles").getValueAsLongArray();
  const std::vector<plat::Hwnd> window{plat::Hwnd(std::uint32_t(handles.at(0)))};
  events::StandardEvent* refresh = events->standardEvents().lookup(guimodel::Bays::forceRefreshName);
  const auto show = [&](const zelk::StringArray& shown) {
    visible.setValue(shown);
    if (refresh != nullptr) refresh->fire(nullptr);
  };
  // The two pictures the switch goes between, once each stands still: the
  // heaviest screen that paints something alone (one whose controls are all
  // in groups may place none while nothing is selected).
  show({});
  pumpFor(std::chrono::milliseconds(500));
  const std::vector<draw::Surface> without = picturesOf(window);
  std::vector<draw::Surface> with;
  std::string heaviest;
  std::size_t most = 0;
  for (const auto& [placed, name] : weighed) {
    show({plat::fromUtf8(name)});
    pumpFor(std::chrono::milliseconds(1000));
    with = picturesOf(window);
    if (with.size() == 1 && without.size() == 1 && !agree(with[0], without[0])) {
      heaviest = name;
      most = placed;
      break;
    }
  }
  if (heaviest.empty()) {
    state.SkipWithError("no screen of the bay paints alone");
    show(was);
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    show({});
    const bool cleared = awaitPictures(window, without);
    state.ResumeTiming();
    const Clock::time_point began = Clock::now();
    show({plat::fromUtf8(heaviest)});
    const bool painted = cleared && awaitPictures(window, with);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
    if (!painted) {
      state.SkipWithError("the heaviest screen did not paint");
      break;
    }
  }
  state.SetLabel(heaviest);
  state.counters["controls"] = double(most);
  show(was);
}

void BM_SwitchToHeaviestControlBayScreen(benchmark::State& state) { switchToHeaviest(state, "TouchTopLeft"); }
BENCHMARK(BM_SwitchToHeaviestControlBayScreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(100));

void BM_SwitchToHeaviestFaderBayScreen(benchmark::State& state) { switchToHeaviest(state, "Touch"); }
BENCHMARK(BM_SwitchToHeaviestFaderBayScreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(100));

const std::vector<zelkbench::Limit> kLimits = {{"BM_GuiStartKe7kRealControls", 400e-3},
                                               {"BM_SwitchToHeaviestControlBayScreen", 10e-3},
                                               {"BM_SwitchToHeaviestFaderBayScreen", 10e-3}};

}  // namespace

int main(int argc, char** argv) {
  plat::gui::useBackend(plat::gui::Backend::Headless);
  const int result =
      zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
  modelSlot().reset();
  return result;
}
