// The desk emulation's paint on the Ke7k (5 bays: 4 fader bays of 8 strips
// and the control bay with its master section), each control over the
// Ke7k's controls library loaded as the GUI loads it
// (guiview::ControlsLibraryImpl) and fed a case of its gallery table
// (controls/<library>/cases.tsv) with the built program folder's layout:
//   FullRepaint          every control painted once: 32 fader-bay strips and
//                        8 control-bay strips (100 x 552), the areas TopLeft,
//                        TopRight and BottomLeft (130 and 350 x 805; nothing
//                        changed, each copies the picture it keeps) and the
//                        master section (350 x 805)
//   FullRedraw           the same after every lamp of the three areas
//                        switched (a bank switch): each area drawn whole
//   FullFloor            one plat::draw::MemoryDC over each of the same
//                        rectangles, filled and copied out
//   LampChange           the lamp of "MENU" switched and its area, TopRight,
//                        painted again, as a lamp change repaints its control
//   LampFloor            one MemoryDC over the TopRight area's rectangle
//   Initialize/<area>    an area's control made, fed and initialised: its
//                        layout read (buttons.xml and labels.xml)
// Targets: FullRepaint and FullRedraw under 8 ms, LampChange under 300 us
// (median).

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "controlscheck/Completeness.h"
#include "guiview/ControlLoader.h"
#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "zelkbench/BuiltControl.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/Smoke.h"

namespace {

namespace draw = plat::draw;

constexpr wchar_t kModel[] = L"Ke7k";

// A built library's control fed one case of its table, on a surface of the
// case's size.
class Emulated {
 public:
  Emulated(const std::string& library, const std::wstring& caseName)
      : built_(library, caseName, kModel),
        case_(built_.fedCase()),
        control_(built_.made()),
        surface_(std::make_unique<draw::Surface>(case_.size.cx, case_.size.cy)),
        dc_(std::make_unique<draw::DrawContext>(*surface_)) {}
  // A new control of the library, fed the case and initialised.
  zelkbench::ControlPtr made() const { return built_.made(); }
  void paint() { control_->Paint(*dc_, case_.size.cx, case_.size.cy, false); }
  void floor() {
    draw::MemoryDC memory(*dc_, {0, 0, case_.size.cx, case_.size.cy});
    memory.dc().fillRect({0, 0, case_.size.cx, case_.size.cy}, draw::rgb(30, 30, 30));
  }
  void set(std::int16_t id, std::int32_t value) {
    controlscheck::feed(*control_, {id, L"long", std::to_wstring(value)});
  }

 private:
  zelkbench::BuiltControl built_;
  const controlscheck::Case& case_;
  zelkbench::ControlPtr control_;
  std::unique_ptr<draw::Surface> surface_;
  std::unique_ptr<draw::DrawContext> dc_;
};

// The Ke7k's emulation: its strips, its areas and its master section.
struct Emulation {
  std::vector<std::unique_ptr<Emulated>> controls;
  std::vector<Emulated*> areas;
  Emulated* topRight = nullptr;

  Emulation() {
    for (int strip = 0; strip < 32; ++strip)
      controls.push_back(std::make_unique<Emulated>("ZelkDazedazoEmulationControl",
                                                    strip % 2 == 0 ? L"even strip at rest" : L"odd strip lit"));
    for (int strip = 0; strip < 8; ++strip)
      controls.push_back(std::make_unique<Emulated>("ZelkDazedazoEmulationControl", L"control bay strip"));
    for (const wchar_t* area : {L"TopLeft", L"TopRight", L"BottomLeft"}) {
      controls.push_back(std::make_unique<Emulated>("ZelkRovudivadoEmulationControl", area));
      areas.push_back(controls.back().get());
      if (std::wstring(area) == L"TopRight") topRight = controls.back().get();
    }
    controls.push_back(std::make_unique<Emulated>("ZelkMonitoringAndMasterSectionEmulationControl", L"rotaries"));
  }
};

Emulation& emulation() {
  static Emulation made;
  return made;
}

void FullRepaint(benchmark::State& state) {
  Emulation& all = emulation();
  for (auto _ : state)
    for (const std::unique_ptr<Emulated>& control : all.controls)
      control->paint();
  state.counters["controls"] = double(all.controls.size());
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMillisecond);

// The lamps' ids of the control bay's areas.
const std::vector<std::int16_t> kAreaLamps = [] {
  std::vector<std::int16_t> ids;
  for (const auto& [first, last] : std::vector<std::pair<std::int16_t, std::int16_t>>{
           {11, 19}, {21, 29}, {61, 64}, {110, 116}, {120, 123}, {210, 216}})
    for (std::int16_t id = first; id <= last; ++id)
      ids.push_back(id);
  for (const std::int16_t id : {32, 34, 36, 37, 38, 42, 44, 46, 47, 48, 52, 54, 315, 415})
    ids.push_back(id);
  return ids;
}();

void FullRedraw(benchmark::State& state) {
  Emulation& all = emulation();
  std::int32_t lit = 0;
  for (auto _ : state) {
    lit = 1 - lit;
    for (Emulated* area : all.areas)
      for (const std::int16_t id : kAreaLamps)
        area->set(id, lit);
    for (const std::unique_ptr<Emulated>& control : all.controls)
      control->paint();
  }
}
BENCHMARK(FullRedraw)->Unit(benchmark::kMillisecond);

void FullFloor(benchmark::State& state) {
  Emulation& all = emulation();
  for (auto _ : state)
    for (const std::unique_ptr<Emulated>& control : all.controls)
      control->floor();
}
BENCHMARK(FullFloor)->Unit(benchmark::kMillisecond);

// The MENU key's lamp is id 11 of the TopRight area.
void LampChange(benchmark::State& state) {
  Emulated& area = *emulation().topRight;
  std::int32_t lit = 0;
  for (auto _ : state) {
    lit = 1 - lit;
    area.set(11, lit);
    area.paint();
  }
}
BENCHMARK(LampChange)->Unit(benchmark::kMicrosecond);

void LampFloor(benchmark::State& state) {
  Emulated& area = *emulation().topRight;
  for (auto _ : state)
    area.floor();
}
BENCHMARK(LampFloor)->Unit(benchmark::kMicrosecond);

void Initialize(benchmark::State& state, const char* library, const wchar_t* area) {
  const Emulated emulated(library, area);
  for (auto _ : state)
    benchmark::DoNotOptimize(emulated.made());
}

const int kRegistered = [] {
  for (const wchar_t* area : {L"TopLeft", L"TopRight", L"BottomLeft"})
    benchmark::RegisterBenchmark(("Initialize/" + plat::toUtf8(area)).c_str(), Initialize,
                                 "ZelkRovudivadoEmulationControl", area)
        ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Initialize/MasterSection", Initialize, "ZelkMonitoringAndMasterSectionEmulationControl",
                               L"rotaries")
      ->Unit(benchmark::kMicrosecond);
  return 0;
}();

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(
      argc, argv, {{"FullRepaint", "FullFloor"}, {"FullRedraw", "FullFloor"}, {"LampChange", "LampFloor"}},
      zelkbench::Clock::kReal, zelkbench::Pick::kMedian,
      {{"FullRepaint", 8e-3}, {"FullRedraw", 8e-3}, {"LampChange", 300e-6}});
}
