// The curve fields of the overview columns, over the Ke7k's controls library
// loaded as the GUI loads it, each field fed a case of its gallery table
// (controls/<library>/cases.tsv):
//   ComputeCurves      the equaliser's response, six bands at 100 samples
//   Paint/<case>       one Paint of a field at its case's size (a band value
//                      set before each, so the equaliser recomputes)
//   PaintFloor         one MemoryDC over a 100 x 56 field, filled and copied
//   FaderBay           a fader bay's eight equaliser and eight dynamics
//                      curves painted after one band change each
//   FaderBayFloor      one MemoryDC per field of the bay, filled and copied
// Targets: ComputeCurves under 20 us, each Paint under 100 us (the median),
// FaderBay under 1 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eqcurve/EQResponse.h"
#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "zelkbench/BuiltControl.h"
#include "zelkbench/Ratios.h"

namespace {

namespace draw = plat::draw;

// A field and the double value that changes before each paint, around its
// base: the LMF gain of an equaliser, a band of the graphic equaliser, the
// compressor's threshold.
struct Field {
  std::string library;
  std::wstring caseName;
  std::int16_t changed;
  double base;
};
const std::vector<Field> kFields = {
    {"ZelkEQCurveControl", L"boosted", 71, 0},
    {"ZelkEQCurveControl", L"EQ selected, band 2 in white", 71, 0},
    {"ZelkEQCurveControl", L"strip selected, small", 71, 0},
    {"ZelkGEQCurveControl", L"+/-12 dB", 7, 0},
    {"ZelkDynamicsCurveControl", L"compressor and limiter", 9, -20},
    {"ZelkDynamicsCurveControl", L"line mode with gate", 9, -20},
    {"ZelkDynamicsCurveControl", L"small", 9, -20},
};
constexpr int kBayStrips = 8;

struct Placed {
  Placed(const Field& field, draw::Point placeAt)
      : built(field.library, field.caseName, L"Ke7k"),
        control(built.made()),
        size(built.fedCase().size),
        at(placeAt),
        changed(field.changed),
        base(field.base) {}
  void change() {
    value = value > 5 ? -5 : value + 0.5;
    control->SetAttribute(changed, base + value);
  }
  zelkbench::BuiltControl built;
  zelkbench::ControlPtr control;
  draw::Size size;
  draw::Point at;
  std::int16_t changed;
  double base;
  double value = 0;
};

void ComputeCurves(benchmark::State& state) {
  eqcurve::BandList bands = eqcurve::RebuildBands(true, true, 4, 15, 22000, {});
  const double gains[] = {6, -3, 4.5, -8, 2, 9};
  for (std::size_t i = 0; i < bands.size(); ++i) {
    double gain = 0, frequency = 0, q = 0;
    bands[i]->getParameters(gain, frequency, q);
    bands[i]->setParameters(gains[i], frequency, 1.4);
    bands[i]->on = i % 2 == 0;
  }
  eqcurve::EQCurves curves;
  for (auto _ : state) {
    eqcurve::ComputeCurves(bands, 10, 22000, 100, true, curves);
    benchmark::DoNotOptimize(curves.active.data());
  }
}
BENCHMARK(ComputeCurves)->Unit(benchmark::kMicrosecond);

void Paint(benchmark::State& state, const Field& field) {
  Placed one(field, {0, 0});
  draw::Surface surface(one.size.cx, one.size.cy);
  draw::DrawContext dc(surface);
  for (auto _ : state) {
    one.change();
    one.control->Paint(dc, one.size.cx, one.size.cy, false);
  }
}

void PaintFloor(benchmark::State& state) {
  draw::Surface surface(100, 56);
  draw::DrawContext dc(surface);
  for (auto _ : state) {
    draw::MemoryDC memory(dc, {0, 0, 100, 56});
    memory.dc().fillRect({0, 0, 100, 56}, draw::rgb(62, 62, 62));
  }
}
BENCHMARK(PaintFloor)->Unit(benchmark::kMicrosecond);

// A fader bay's columns: each strip's equaliser and dynamics curves at their
// rows of the overview column.
class Bay {
 public:
  Bay() : surface_(kBayStrips * 100, 120), dc_(surface_) {
    for (int strip = 0; strip < kBayStrips; ++strip) {
      fields_.push_back(std::make_unique<Placed>(kFields[0], draw::Point{strip * 100, 0}));
      fields_.push_back(std::make_unique<Placed>(kFields[4], draw::Point{strip * 100, 56}));
    }
  }
  void paint() {
    for (const std::unique_ptr<Placed>& field : fields_) {
      field->change();
      dc_.setOrigin(field->at);
      field->control->Paint(dc_, field->size.cx, field->size.cy, false);
    }
    dc_.setOrigin({0, 0});
  }
  void floor() {
    for (const std::unique_ptr<Placed>& field : fields_) {
      const draw::Rect rect{field->at.x, field->at.y, field->at.x + field->size.cx, field->at.y + field->size.cy};
      draw::MemoryDC memory(dc_, rect);
      memory.dc().fillRect(rect, draw::rgb(62, 62, 62));
    }
  }

 private:
  draw::Surface surface_;
  draw::DrawContext dc_;
  std::vector<std::unique_ptr<Placed>> fields_;
};

Bay& bay() {
  static Bay one;
  return one;
}

void FaderBay(benchmark::State& state) {
  Bay& fields = bay();
  for (auto _ : state)
    fields.paint();
}
BENCHMARK(FaderBay)->Unit(benchmark::kMicrosecond);

void FaderBayFloor(benchmark::State& state) {
  Bay& fields = bay();
  for (auto _ : state)
    fields.floor();
}
BENCHMARK(FaderBayFloor)->Unit(benchmark::kMicrosecond);

std::string paintName(const Field& field) {
  return "Paint/" + field.library.substr(4) + "/" + plat::toUtf8(field.caseName);
}

const int kRegistered = [] {
  for (const Field& field : kFields)
    benchmark::RegisterBenchmark(paintName(field).c_str(), Paint, field)->Unit(benchmark::kMicrosecond);
  return 0;
}();

}  // namespace

int main(int argc, char** argv) {
  std::vector<zelkbench::Ratio> ratios = {{"FaderBay", "FaderBayFloor"}};
  std::vector<zelkbench::Limit> limits = {{"ComputeCurves", 20e-6}, {"FaderBay", 1e-3}};
  for (const Field& field : kFields) {
    ratios.push_back({paintName(field), "PaintFloor"});
    limits.push_back({paintName(field), 100e-6});
  }
  return zelkbench::runWithRatios(argc, argv, ratios, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, limits);
}
