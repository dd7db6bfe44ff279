// The field controls' paint, each over the Ke5k's controls library loaded as
// the GUI loads it (guiview::ControlsLibraryImpl) and fed one case of its
// gallery table (a shipped definition's values, controls/<library>/cases.tsv):
//   Paint/<library>      one Paint at the definition's shipped size, with the
//                        share of its time its texts take (counter "text":
//                        the texts it drew, drawn again alone, over the paint)
//   Floor/<library>      one plat::draw::MemoryDC over the same rectangle,
//                        filled and copied out: what any control's paint costs
//   SideBySide/<library> the two one after the other in every iteration, on
//                        processor time: the ratio
//   FormatNumber         the number format of the value fields
// Targets: each Paint under 60 us median; FormatNumber under 300 ns.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "guiview/ControlLoader.h"
#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/draw/text_recording.h"
#include "zelk/ControlBase.h"
#include "zelkbench/BuiltControl.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/SideBySide.h"
#include "zelkbench/Smoke.h"

namespace {

namespace draw = plat::draw;

// Each library with the case of its gallery table the benchmark paints.
const std::vector<std::pair<std::string, std::wstring>> kCases = {
    {"ZelkBlankControl", L"Empty"},
    {"ZelkLabelControl", L"Bus Label"},
    {"ZelkNameControl", L"Emulation Bay Name"},
    {"ZelkBitmapControl", L"Tactronix Button"},
    {"ZelkButtonControl", L"Solo - Input Priority Button"},
    {"ZelkTouchscreenButtonControl", L"Link Setup"},
    {"ZelkFrequencyControl", L"Frequency EQ HMF"},
    {"ZelkRatioControl", L"Compressor Ratio"},
    {"ZelkPanControl", L"Pan Field"},
    {"ZelkCurrentShowControl", L"Current Show"},
    {"ZelkBoostValueControl", L"GEQ Boost Value"},
    {"ZelkDateTimeControl", L"set-up off"},
    {"ZelkTimeControl", L"Input Delay"},
    {"ZelkTextControl", L"Lumnet Address Text"},
    {"ZelkConfigControl", L"Channel Label"},
    {"ZelkKnobValueOnOffControl", L"Lumnet Address Number"},
    {"ZelkValueControl", L"Delay On/Off"},
    {"ZelkGateLPFControl", L"Gate LPF Frequency"},
    {"ZelkGateDeesserSelectionControl", L"Gate Select"},
    {"ZelkSelectionControl", L"Delay Unit Selection"},
    {"ZelkFunctionGroupControl", L"EQ On/Off"},
    {"ZelkInputSelectControl", L"Input Select"},
    {"ZelkIPConfigControl", L"NetworkIPConfig"},
    {"ZelkMirroringMasterSlaveControl", L"Mirroring Master Slave Control"},
};

// A built control fed its case and initialised, and a surface of its size.
class Painted {
 public:
  Painted(const std::string& name, const std::wstring& caseName)
      : built_(name, caseName, L"Ke5k"),
        control_(built_.made()),
        size_(built_.fedCase().size),
        surface_(std::make_unique<draw::Surface>(size_.cx, size_.cy)),
        dc_(std::make_unique<draw::DrawContext>(*surface_)) {}
  void paint() { control_->Paint(*dc_, size_.cx, size_.cy, false); }
  void floor() {
    draw::MemoryDC memory(*dc_, {0, 0, size_.cx, size_.cy});
    memory.dc().fillRect({0, 0, size_.cx, size_.cy}, draw::rgb(46, 46, 46));
  }
  // The texts of one paint.
  std::vector<draw::DrawnText> texts() {
    draw::TextRecording recording;
    paint();
    return recording.texts();
  }
  draw::DrawContext& dc() { return *dc_; }

 private:
  zelkbench::BuiltControl built_;
  zelkbench::ControlPtr control_;
  draw::Size size_;
  std::unique_ptr<draw::Surface> surface_;
  std::unique_ptr<draw::DrawContext> dc_;
};

Painted& painted(const std::string& name, const std::wstring& caseName) {
  static std::map<std::string, std::unique_ptr<Painted>> made;
  std::unique_ptr<Painted>& held = made[name];
  if (!held) held = std::make_unique<Painted>(name, caseName);
  return *held;
}

// The texts drawn again alone, as the paint drew them.
void drawTexts(draw::DrawContext& dc, const std::vector<draw::DrawnText>& texts) {
  for (const draw::DrawnText& each : texts) {
    dc.selectFont(each.font);
    dc.setTextColour(each.colour);
    dc.setBackgroundMode(each.mode);
    draw::Rect box = each.rect;
    dc.drawText(each.text, box, each.format);
  }
}

void Paint(benchmark::State& state, const std::string& name, const std::wstring& caseName) {
  Painted& control = painted(name, caseName);
  for (auto _ : state)
    control.paint();
  // The share of the texts, on processor time, after the paint was timed.
  const std::vector<draw::DrawnText> texts = control.texts();
  double paintSeconds = 0, textSeconds = 0;
  for (int i = 0; i < zelkbench::count(200); ++i) {
    const double began = zelkbench::threadSeconds();
    control.paint();
    const double between = zelkbench::threadSeconds();
    drawTexts(control.dc(), texts);
    textSeconds += zelkbench::threadSeconds() - between;
    paintSeconds += between - began;
  }
  state.counters["text"] = paintSeconds > 0 ? textSeconds / paintSeconds : 0;
  state.counters["texts"] = double(texts.size());
}

void Floor(benchmark::State& state, const std::string& name, const std::wstring& caseName) {
  Painted& control = painted(name, caseName);
  for (auto _ : state)
    control.floor();
}

void SideBySide(benchmark::State& state, const std::string& name, const std::wstring& caseName) {
  Painted& control = painted(name, caseName);
  zelkbench::sideBySide(
      state, [&] { control.paint(); }, [&] { control.floor(); }, [] {});
}

void FormatNumber(benchmark::State& state) {
  const double values[] = {12.34, 999.9, -6.5, 0.04, 12500.0 / 1000, 2.0};
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zelk::ControlBase::FormatNumber(values[next], next % 2 == 0, 1, next == 5 ? -3 : 3));
    next = (next + 1) % 6;
  }
}
BENCHMARK(FormatNumber);

const int kRegistered = [] {
  for (const auto& [name, caseName] : kCases) {
    benchmark::RegisterBenchmark(("Paint/" + name).c_str(), Paint, name, caseName)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Floor/" + name).c_str(), Floor, name, caseName)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("SideBySide/" + name).c_str(), SideBySide, name, caseName)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(zelkbench::count(2000));
  }
  return 0;
}();

}  // namespace

int main(int argc, char** argv) {
  std::vector<zelkbench::Ratio> ratios;
  std::vector<zelkbench::Limit> limits{{"FormatNumber", 300e-9}};
  for (const auto& [name, caseName] : kCases) {
    ratios.push_back({"Paint/" + name, "Floor/" + name});
    limits.push_back({"Paint/" + name, 60e-6});
  }
  return zelkbench::runWithRatios(argc, argv, ratios, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, limits);
}
