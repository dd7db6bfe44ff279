// Strip assignment's figure on Ke7k, the desk, strip logic, map logic and
// the control-mapping client started untimed from the built program folder
// (ZELK_OUT_DIR) and the configured strip assignment set up over them with
// the screens' double:
// - a source press: source button "K5 40" (then "K6 40") of "Dazedazo 1"
//   pressed and released on the tab "CH 1..32" while strip 2's first user
//   page is picked and that page is the bank shown: the strip mapping
//   written with the context 104, strip logic reassigning the surface strip,
//   the control-mapping client rebinding it without a reset, and the screen
//   strip's labels; held to 100 µs.
// The case reports its ratio to its figure (below 1: within it), in CPU time.

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/text.h"
#include "stripassignment/StripAssignmentOver.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"
#include "zelktest/graphical_ui_double.h"

namespace {

const std::vector<zelkbench::Limit> kLimits = {{"BM_SourcePress", 100e-6}};

const std::string kBay = "VirtualDesk\\Bays\\Dazedazo 1\\";

std::vector<std::wstring> modules() {
  std::vector<std::wstring> all = zelkbench::kDeskModules;
  for (const wchar_t* name : {L"ZelkControlMapping.so", L"ZelkCore.so", L"ZelkStripLogic.so", L"ZelkSelection.so",
                              L"ZelkGraphicalUI.so", L"ZelkCopyPaste.so", L"ZelkChannelGrouping.so",
                              L"ZelkIsolation.so", L"ZelkMapLogic.so", L"ZelkControlMappingClient.so"})
    all.push_back(name);
  return all;
}

// Ke7k with the strip assignment set up and strip 2's first page picked.
class Ke7k {
 public:
  Ke7k() : host_(zelkbench::sharedHost("stripassignment-bench", L"Ke7k", modules())) {
    for (int i = 0; i < 5; ++i)
      screens_.addBay();
    assignments_ =
        stripassignment::stripAssignmentOver(host_.plugins(), screens_.graphicalUI(), "Ke7k",
                                             [](const std::wstring& text) { std::cerr << plat::toUtf8(text) << "\n"; });
    if (assignments_ == nullptr) return;
    set("Status\\Categories\\Desk\\Parameters\\Current Dazedazo Bank\\Attributes\\Value",
        std::wstring(L"Dazedazo USER 1"));
    set(kBay + "Attributes\\TouchMode", std::wstring(L"Strip Assignment"));
    press(kBay + "Strips\\Strip 2\\Buttons\\K1 5\\Attributes\\Value");
    press(kBay + "Buttons\\Strip Assign Source Select Channel 1 Tab\\Attributes\\Value");
    shown_ = host_.attribute("PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 2\\Attributes\\AssignedVirtualStrip");
    for (const char* button : {"K5 40", "K6 40"})
      sources_.push_back(host_.attribute(kBay + "Buttons\\" + button + "\\Attributes\\Value"));
  }
  ~Ke7k() { assignments_.reset(); }

  bool ready() const {
    return shown_ != nullptr && sources_.size() == 2 && sources_[0] != nullptr && sources_[1] != nullptr;
  }
  void press(zelk::Attribute& button) {
    button.setValue(std::int32_t{1});
    button.setValue(std::int32_t{0});
  }
  std::string shown() const {
    const zelk::GenericItem* item = shown_->getValueAsItemReference().getItem();
    return item != nullptr ? item->getName() : "";
  }

  zelk::Attribute& source(std::size_t press) { return *sources_[press % 2]; }

 private:
  template <class T>
  void set(const std::string& path, const T& value) {
    if (zelk::Attribute* attribute = host_.attribute(path)) attribute->setValue(value);
  }
  void press(const std::string& path) {
    if (zelk::Attribute* attribute = host_.attribute(path)) press(*attribute);
  }

  zelkbench::ScratchHost& host_;
  zelktest::GraphicalUIDouble screens_;
  std::unique_ptr<stripassignment::StripAssignmentSet> assignments_;
  zelk::Attribute* shown_ = nullptr;
  std::vector<zelk::Attribute*> sources_;
};

Ke7k& ke7k() {
  static Ke7k console;
  return console;
}

void BM_SourcePress(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("the strip assignment did not start on Ke7k");
    return;
  }
  std::size_t presses = 0;
  for (auto _ : state) {
    console.press(console.source(presses));
    ++presses;
  }
  if (console.shown() != (presses % 2 == 1 ? "5" : "6")) state.SkipWithError("the surface strip did not follow");
}
BENCHMARK(BM_SourcePress)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(20000));

}  // namespace

int main(int argc, char** argv) {
  // CPU time: the machine's other work would stretch wall time.
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kCpu, zelkbench::Pick::kMedian, kLimits);
}
