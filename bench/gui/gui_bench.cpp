// The GUI model's hot paths on the main thread, over the built program folder
// (ZELK_OUT_DIR) on Di6 with the real Status, Events, Tables and desks, the
// doubles of the screens and the control types, and the test factory of the
// control collections; five bays, each with one area showing one screen of
// 40 placed controls, each control bound to a long and a double of its own
// (an "AttributePath" with the control's "Variables"), each bay's area
// claimed by a window of this thread that nobody reads during a measurement:
// - a bound attribute's change marking its control pending (the set, the
//   binding's snapshot comparison, the control's pending set), 200 changes
//   a batch, per change: held to 100 ns;
// - a cached path resolution, a channel path resolved for the same channel
//   again: held to 200 ns;
// - one refresh period: every visible area of the five bays flushed, a tenth
//   of the 200 controls with both values changed (20 controls: a long and a
//   double bulk each, then a redraw request per area): held to 1 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "guimessage/Messages.h"
#include "guimodel/AttributeResolver.h"
#include "guimodel/Bays.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "platform/window.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/CollectionImpl.h"
#include "zelkbench/ForwardingHost.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/gui_controls_double.h"
#include "zelktest/gui_settings_double.h"
#include "zelktest/gui_test_bays.h"
#include "zelktest/gui_test_controls.h"

#include "screen_doubles_host.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::wstring> kModules = {L"ZelkXml.so",         L"ZelkMessageLog.so",  L"ZelkEvents.so",
                                            L"ZelkStatus.so",      L"ZelkTables.so",      L"ZelkMixer.so",
                                            L"ZelkVirtualDesk.so", L"ZelkPhysicalDesk.so"};

constexpr int kBays = 5;
constexpr int kControls = 40;
constexpr int kChangedPerBay = kControls / 10;

using guibench::WithDoubles;

// A window of this thread standing in for a bay window: what reaches it is
// taken from the queue and freed when the bench drains it.
class DrainedWindow {
 public:
  DrainedWindow() {
    static const bool registered = plat::registerClass(
        plat::WindowClass{L"GuiBenchWindow",
                          [](plat::Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
                            return plat::defWindowProc(hwnd, message, wParam, lParam);
                          },
                          [](const plat::Msg& msg) { guimessage::receive(msg.message, msg.wParam); }});
    (void)registered;
    handle = plat::createWindow(L"GuiBenchWindow");
  }
  ~DrainedWindow() { plat::destroyWindow(handle); }
  DrainedWindow(const DrainedWindow&) = delete;
  DrainedWindow& operator=(const DrainedWindow&) = delete;

  plat::Hwnd handle = 0;
};

// Counts and frees the GUI messages this thread's windows received; runs
// every other message as the main loop would.
std::size_t drain() {
  std::size_t count = 0;
  plat::Msg msg;
  while (plat::peekMessage(msg, plat::PM_REMOVE)) {
    if (msg.message >= 1025 && msg.message <= 1035) {
      if (guimessage::receive(msg.message, msg.wParam) != nullptr) ++count;
    } else {
      plat::dispatchMessage(msg);
    }
  }
  return count;
}

// The five bays, their screens and controls, bound and shown.
class Model {
 public:
  Model()
      : scratch_(zelkbench::sharedHost("gui-bench", L"Di6", kModules)),
        host_(scratch_.plugins(), screens_, types_),
        tables_(tables::findTables(scratch_.plugins())),
        settings_(scratch_.plugins()),
        resolver_(host_),
        factory_(guimodel::BindingServices{tables_, nullptr, &resolver_}) {
    physicaldesk::PhysicalDesk* physical = physicaldesk::findPhysicalDesk(scratch_.plugins());
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(scratch_.plugins());
    if (physical == nullptr || desk == nullptr || tables_ == nullptr) return;

    guicontrols::ControlType& fader = types_.addType("BenchFader", {});
    zelk::Attributes& level = types_.addProperty(fader, "Level");
    level.add("Id", std::int32_t{1});
    level.add("AttributePath", std::wstring(L"Bench\\Strips\\%0%\\Attributes\\Level"));
    zelk::Attributes& gain = types_.addProperty(fader, "Gain");
    gain.add("Id", std::int32_t{2});
    gain.add("AttributePath", std::wstring(L"Bench\\Strips\\%0%\\Attributes\\Gain"));

    for (int b = 0; b < kBays; ++b) {
      // Names of their own beside the shipped bays.
      zelktest::screens::Bay& shown = zelktest::addGuiBay(
          screens_, *physical, *desk, "Bench Dazedazo " + std::to_string(b + 1), "Dazedazo", b + 1, b);
      graphicalui::Screen& screen = shown.screens().getAt(0);
      for (int c = 0; c < kControls; ++c) {
        const std::string strip = std::to_string(b + 1) + "-" + std::to_string(c + 1);
        graphicalui::Control& placed =
            zelktest::placeGuiControl(shown, screen.getName(), "Bench Fader " + strip, L"BenchFader");
        placed.getAttributes().add("Variables", zelk::StringArray{std::wstring(strip.begin(), strip.end())});
        Strip& values = strips_.emplace_back(std::make_unique<Strip>()).operator*();
        values.level = &values.attributes.add("Level", std::int32_t{0});
        values.gain = &values.attributes.add("Gain", 0.0);
        host_.bench["Bench\\Strips\\" + strip + "\\Attributes\\Level"] = values.level;
        host_.bench["Bench\\Strips\\" + strip + "\\Attributes\\Gain"] = values.gain;
      }
      zelktest::addGuiArea(shown, "Touch", {plat::fromUtf8(screen.getName())});
    }

    // Only the bench's own calls flush: the refresh timer waits an hour.
    settings_.getSetting("RefreshRate\\Value").setValue(std::int32_t{3600000});
    bays_ = std::make_unique<guimodel::Bays>(factory_);
    if (!bays_->create(host_, settings_)) return;
    for (int b = 0; b < kBays; ++b) {
      windows_.push_back(std::make_unique<DrainedWindow>());
      bays_->bays()[static_cast<std::size_t>(b)]->attachWindow(windows_.back()->handle, {});
    }
    bays_->buildScreens();
    bays_->onEvent(nullptr);
    drain();
    ready_ = true;
  }
  ~Model() {
    bays_.reset();
    settings_.getSetting("RefreshRate\\Value").setValue(std::int32_t{40});
    guimessage::discardPending();
    drain();
  }

  bool ready() const { return ready_; }
  // The strip values of control c of bay b.
  zelk::Attribute& level(int b, int c) { return *strips_[static_cast<std::size_t>(b * kControls + c)]->level; }
  zelk::Attribute& gain(int b, int c) { return *strips_[static_cast<std::size_t>(b * kControls + c)]->gain; }
  guimodel::Bays& bays() { return *bays_; }
  WithDoubles& host() { return host_; }
  guimodel::AttributeResolver& resolver() { return resolver_; }

 private:
  struct Strip {
    AttributesImpl<0> attributes;
    zelk::Attribute* level = nullptr;
    zelk::Attribute* gain = nullptr;
  };

  zelkbench::ScratchHost& scratch_;
  zelktest::GraphicalUIDouble screens_;
  zelktest::GuiControlsDouble types_;
  WithDoubles host_;
  tables::Tables* tables_;
  zelktest::GuiSettingsDouble settings_;
  guimodel::AttributeResolver resolver_;
  zelktest::GuiTestControlsFactory factory_;
  std::vector<std::unique_ptr<Strip>> strips_;
  std::vector<std::unique_ptr<DrainedWindow>> windows_;
  std::unique_ptr<guimodel::Bays> bays_;
  bool ready_ = false;
};

Model& model() {
  static Model made;
  return made;
}

void BM_BoundChangeMarksPending(benchmark::State& state) {
  Model& m = model();
  if (!m.ready()) {
    state.SkipWithError("the GUI model was not built");
    return;
  }
  std::int32_t value = 0;
  for (auto _ : state) {
    ++value;
    const Clock::time_point began = Clock::now();
    for (int b = 0; b < kBays; ++b) {
      for (int c = 0; c < kControls; ++c)
        m.level(b, c).setValue(value);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    state.SetIterationTime(seconds / (kBays * kControls));
    m.bays().onEvent(nullptr);
    if (drain() != static_cast<std::size_t>(kBays * (kControls + 1))) {
      state.SkipWithError("not every change reached its window");
      break;
    }
  }
}
BENCHMARK(BM_BoundChangeMarksPending)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond)
    ->Iterations(zelkbench::count(2000));

void BM_CachedPathResolution(benchmark::State& state) {
  Model& m = model();
  AttributesImpl<0> own;
  const std::string path = "Mixer\\Channels\\%channel%\\Functions\\Input\\Parameters\\Mic Gain\\Attributes\\AudioValue";
  m.host().bench["Mixer\\Channels\\Input 17\\Functions\\Input\\Parameters\\Mic Gain\\Attributes\\AudioValue"] =
      &own.add("AudioValue", 0.0);
  guimodel::AttributeResolver& resolver = m.resolver();
  // The texts a control holds when it binds; only the resolution is timed.
  const std::string channel = "Input 17";
  const std::string strip = "3";
  const std::string bay = "2";
  const std::string bayName = "Dazedazo 2";
  const std::string effect;
  auto resolve = [&] { return resolver.resolveForChannel(path, channel, strip, bay, bayName, effect); };
  if (!m.ready() || resolve() == nullptr) {
    state.SkipWithError("the path did not resolve");
    return;
  }
  m.host().bench.clear();  // from here only the cache answers
  for (auto _ : state) {
    benchmark::DoNotOptimize(resolve());
  }
  if (resolve() == nullptr) state.SkipWithError("the cache lost the path");
}
BENCHMARK(BM_CachedPathResolution)->Unit(benchmark::kNanosecond);

void BM_FlushFiveBays(benchmark::State& state) {
  Model& m = model();
  if (!m.ready()) {
    state.SkipWithError("the GUI model was not built");
    return;
  }
  std::int32_t value = 1000;
  for (auto _ : state) {
    ++value;
    for (int b = 0; b < kBays; ++b) {
      for (int c = 0; c < kChangedPerBay; ++c) {
        const int control = c * 10 + value % 10;
        m.level(b, control).setValue(value);
        m.gain(b, control).setValue(static_cast<double>(value));
      }
    }
    const Clock::time_point began = Clock::now();
    m.bays().onEvent(nullptr);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
    // Two bulks per changed control, one redraw per area.
    if (drain() != static_cast<std::size_t>(kBays * (2 * kChangedPerBay + 1))) {
      state.SkipWithError("the flush did not send what changed");
      break;
    }
  }
}
BENCHMARK(BM_FlushFiveBays)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(2000));

const std::vector<zelkbench::Limit> kLimits = {
    {"BM_BoundChangeMarksPending", 100e-9}, {"BM_CachedPathResolution", 200e-9}, {"BM_FlushFiveBays", 1e-3}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
}
