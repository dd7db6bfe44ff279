// The plug-in "Gui" in a host on Ke7k over a program folder of its own: the
// built program folder (ZELK_OUT_DIR) with the test controls installed under
// every library name the shipped control definitions use (and the bench's
// own), on the headless window layer. A control has painted when the test
// controls' log holds its "paint".
// - Gui's start: the GUI thread and its bay windows, the default screens
//   built and every control they host painted once (the figure is taken
//   from the shipped tree's first start): held to 250 ms;
// - a screen switch: one bay of the screens' double over the first physical
//   bay, its area showing one of two screens of 40 test controls each;
//   "Visible Screens" set to the other until its 40 controls have painted:
//   held to 10 ms with the GUI's refresh fired at once; the same paced by
//   the refresh timer (a period of "RefreshRate") is shown beside it.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "events/Events.h"
#include "events/ZelkEvents.h"
#include "graphicalui/GraphicalUI.h"
#include "guimodel/Bays.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/library.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "zelk/Plugin.h"
#include "zelk_test_env.h"
#include "zelkbench/ForwardingHost.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/Smoke.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/gui_controls_double.h"
#include "zelktest/test_controls.h"

#include "gui_modules.h"
#include "screen_doubles_host.h"

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSwitchControls = 40;
const std::wstring kBenchLibrary = L"ZelkBenchControl";

// The library of each control definition of the built tree ("Type" right
// after its "Name"), as the kit's installer reads them.
std::set<std::string> shippedLibraries(const stdfs::path& out) {
  static const std::regex type(R"(<Control(?:\s[^>]*)?>\s*<Name>[^<]*</Name>\s*<Type>([^<]*)</Type>)");
  std::set<std::string> names;
  for (const stdfs::directory_entry& file : stdfs::directory_iterator(out / "system" / "controls")) {
    if (file.path().extension() != ".xml") continue;
    std::ifstream in(file.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), type), end; it != end; ++it)
      names.insert((*it)[1].str());
  }
  return names;
}

// The built program folder seen through links, its controls/bin_release
// holding the test control module under every library name and the test
// controls library; removed with the bench.
class ProgramFolder {
 public:
  ProgramFolder() : path_(stdfs::temp_directory_path() / ("gui-plugin-bench-" + std::to_string(getpid()))) {
    const stdfs::path out = zelktest::declared("ZELK_OUT_DIR");
    const stdfs::path controls = zelktest::declared("ZELK_TEST_CONTROLS_DIR");
    stdfs::create_directories(path_ / "controls" / "bin_release");
    for (const stdfs::directory_entry& entry : stdfs::directory_iterator(out))
      if (entry.path().filename() != "controls") stdfs::create_symlink(entry.path(), path_ / entry.path().filename());
    std::set<std::string> names = shippedLibraries(out);
    names.insert(plat::toUtf8(kBenchLibrary));
    for (const std::string& name : names)
      stdfs::create_symlink(controls / "ZelkTestControl.so", path_ / "controls" / "bin_release" / (name + ".so"));
    stdfs::create_symlink(controls / "ZelkTestControlsLibrary.so",
                          path_ / "controls" / "bin_release" / "ZelkControlsLibrary.so");
    module_ = plat::Library::load(plat::fromUtf8((controls / "ZelkTestControl.so").string()));
    if (auto* log = module_.function<ZelkTestControlLogFunction>("ZelkTestControlLog")) log_ = log();
  }
  ~ProgramFolder() {
    std::error_code ignored;
    stdfs::remove_all(path_, ignored);
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const stdfs::path& path() const { return path_; }
  // The log every installed test control writes; null when the module has none.
  zelktest::TestControlLog* log() const { return log_; }

 private:
  stdfs::path path_;
  plat::Library module_;
  zelktest::TestControlLog* log_ = nullptr;
};

// The controls created after the serial number first, each counted once
// when it has painted.
int paintedAfter(const zelktest::TestControlLog& log, int first) {
  std::set<int> painted;
  for (const zelktest::TestControlCall& call : log.calls())
    if (call.control > first && call.text.rfind(L"paint ", 0) == 0) painted.insert(call.control);
  return static_cast<int>(painted.size());
}

// The highest serial number a control of the log has.
int lastControl(const zelktest::TestControlLog& log) {
  int last = 0;
  for (const zelktest::TestControlCall& call : log.calls())
    last = std::max(last, call.control);
  return last;
}

// Waits (at most 10 s) until count controls made after first have painted,
// running this thread's messages as the host's main loop would.
bool awaitPainted(const zelktest::TestControlLog& log, int first, int count) {
  const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
  while (paintedAfter(log, first) < count) {
    if (Clock::now() > limit) return false;
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE))
      plat::dispatchMessage(msg);
    std::this_thread::yield();
  }
  return true;
}

using guibench::kGuiModules;

// The Ke7k host on the bench's program folder with the GUI benchmarks' plug-ins, started
// as the host starts without switches.
class Model {
 public:
  Model()
      : appData_(stdfs::temp_directory_path() / ("gui-plugin-bench-data-" + std::to_string(getpid()))),
        host_(plat::fromUtf8(folder_.path().string()), L"Ke7k", appData_, kGuiModules) {}
  ~Model() {
    host_.stop();
    std::error_code ignored;
    stdfs::remove_all(appData_, ignored);
  }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  zelk::Plugin* gui() { return host_.getPlugin(L"Gui"); }
  zelk::Plugins& plugins() { return host_.plugins(); }
  zelktest::TestControlLog* log() { return folder_.log(); }

 private:
  ProgramFolder folder_;
  stdfs::path appData_;
  zelkhost::InProcessHost host_;
};

// Made at the first case, stopped by main before the program's statics go.
std::unique_ptr<Model>& modelSlot() {
  static std::unique_ptr<Model> slot;
  return slot;
}

Model& model() {
  if (modelSlot() == nullptr) modelSlot() = std::make_unique<Model>();
  return *modelSlot();
}

void BM_GuiStartKe7k(benchmark::State& state) {
  Model& m = model();
  zelk::Plugin* gui = m.gui();
  if (gui == nullptr || m.log() == nullptr) {
    state.SkipWithError("Gui did not start on Ke7k");
    return;
  }
  // What the host's own start painted: every control of the default screens.
  const Clock::time_point settled = Clock::now() + std::chrono::milliseconds(500);
  while (Clock::now() < settled)
    awaitPainted(*m.log(), 0, 0);
  const int shown = paintedAfter(*m.log(), 0);
  for (auto _ : state) {
    state.PauseTiming();
    gui->stop();
    const int first = lastControl(*m.log());
    m.log()->clear();  // the numbering goes on; the wait reads only this round's calls
    state.ResumeTiming();
    const Clock::time_point began = Clock::now();
    const bool started = gui->start(m.plugins());
    const bool painted = started && awaitPainted(*m.log(), first, shown);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
    if (!painted) {
      state.SkipWithError(started ? "the default screens did not paint" : "Gui did not start again");
      break;
    }
  }
  state.counters["controls"] = shown;
}
BENCHMARK(BM_GuiStartKe7k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

using guibench::WithDoubles;

// The switch; with refreshAtOnce the GUI's "ForceRefresh" event fires right
// after the change, as a change that cannot wait for the refresh timer does,
// else the painting waits for the timer's next period.
void screenSwitch40(benchmark::State& state, bool refreshAtOnce) {
  Model& m = model();
  zelk::Plugin* gui = m.gui();
  physicaldesk::PhysicalDesk* physical = physicaldesk::findPhysicalDesk(m.plugins());
  events::Events* events = events::findEvents(m.plugins());
  if (gui == nullptr || m.log() == nullptr || physical == nullptr || physical->bays().getCount() == 0 ||
      events == nullptr) {
    state.SkipWithError("Gui did not start on Ke7k");
    return;
  }
  zelktest::GraphicalUIDouble screens;
  zelktest::GuiControlsDouble types;
  WithDoubles host(m.plugins(), screens, types);
  guicontrols::ControlType& type = types.addType("BenchControl", {});
  type.getAttributes().add("Type", kBenchLibrary);

  physicaldesk::Bay& desk = physical->bays().getAt(0);
  const std::string bayType = plat::toUtf8(desk.getAttributes().find("Bay Type").getValueAsString());
  zelktest::screens::Bay& bay = screens.addBay(bayType);
  bay.getAttributes().find("physicaldesk::Bay").setValue(static_cast<const zelk::GenericItem&>(desk).getReference());
  if (bay.screens().getCount() < 2) {
    state.SkipWithError("the bay type has fewer than two screens");
    return;
  }
  const std::wstring names[2] = {plat::fromUtf8(bay.screens().getAt(0).getName()),
                                 plat::fromUtf8(bay.screens().getAt(1).getName())};
  for (int s = 0; s < 2; ++s) {
    auto& screen = static_cast<zelktest::screens::Screen&>(bay.screens().getAt(static_cast<std::size_t>(s)));
    for (int c = 0; c < kSwitchControls; ++c) {
      auto* placed = new zelktest::screens::Control("Bench " + std::to_string(s) + "-" + std::to_string(c));
      placed->getAttributes().add("ControlName", std::wstring(L"BenchControl"));
      placed->getAttributes().add("PositionAndSize", zelk::LongArray{(c % 8) * 60, (c / 8) * 40, 56, 36});
      placed->getAttributes().add("PositionAndSizeTopOffset", zelk::LongArray{0});
      screen.controls().add(placed);
    }
  }
  zelk::Attribute& visible =
      bay.areas().create("Touch").getAttributes().add("Visible Screens", zelk::StringArray{names[0]});

  gui->stop();
  int first = lastControl(*m.log());
  if (!gui->start(host) || !awaitPainted(*m.log(), first, kSwitchControls)) {
    state.SkipWithError("Gui did not paint the first screen");
  } else {
    int shown = 0;
    for (auto _ : state) {
      shown = 1 - shown;
      first = lastControl(*m.log());
      m.log()->clear();
      const Clock::time_point began = Clock::now();
      visible.setValue(zelk::StringArray{names[shown]});
      if (refreshAtOnce) {
        if (events::StandardEvent* refresh = events->standardEvents().lookup(guimodel::Bays::forceRefreshName))
          refresh->fire(nullptr);
      }
      const bool painted = awaitPainted(*m.log(), first, kSwitchControls);
      state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
      if (!painted) {
        state.SkipWithError("the other screen did not paint");
        break;
      }
    }
  }
  // The shipped screens again for whoever comes next.
  gui->stop();
  gui->start(m.plugins());
}
void BM_ScreenSwitch40(benchmark::State& state) { screenSwitch40(state, true); }
BENCHMARK(BM_ScreenSwitch40)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(200));

void BM_ScreenSwitch40WithRefreshTimer(benchmark::State& state) { screenSwitch40(state, false); }
BENCHMARK(BM_ScreenSwitch40WithRefreshTimer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(200));

const std::vector<zelkbench::Limit> kLimits = {{"BM_GuiStartKe7k", 250e-3}, {"BM_ScreenSwitch40", 10e-3}};

}  // namespace

int main(int argc, char** argv) {
  plat::gui::useBackend(plat::gui::Backend::Headless);
  const int result =
      zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
  modelSlot().reset();
  return result;
}
