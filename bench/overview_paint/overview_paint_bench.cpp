// The strip overview fields' paint over the Ke7k's controls library loaded as
// the GUI loads it, each control fed a case of its gallery table
// (controls/<library>/cases.tsv):
//   Paint/<library>  one Paint of the field at its case's size
//   Column           one input strip's column of the fader bay: the input,
//                    bus, pan, link and label fields, each painted into its
//                    rows of the column (as the bay window hosts them)
//   ColumnFloor      one MemoryDC per field over the same rectangles, filled
//                    and copied out: what any control's paint costs
//   FaderBays        the 32 columns of a Ke7k's four fader bays, every field
//                    painted once (a first paint of the bays)
// Targets: Column under 300 us, FaderBays under 12 ms. The column's equaliser
// and dynamics curves are not among its fields here (their libraries are
// another issue's).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "zelkbench/BuiltControl.h"
#include "zelkbench/Ratios.h"

namespace {

namespace draw = plat::draw;

struct Field {
  std::string library;
  std::wstring caseName;
  int top;  // the field's row in the column
};
// The column of an input strip, top to bottom.
const std::vector<Field> kColumn = {
    {"ZelkInputOverviewControl", L"mic input", 0},     {"ZelkBusOverviewControl", L"32 buses", 156},
    {"ZelkPanOverviewControl", L"centre", 253},        {"ZelkChannelLinkOverviewControl", L"linked right", 295},
    {"ZelkLabelOverviewControl", L"light strip", 560},
};
// Each library once, for its own figure.
const std::vector<Field> kFields = {
    kColumn[0],
    kColumn[1],
    kColumn[2],
    kColumn[3],
    kColumn[4],
    {"ZelkWirelessInputOverviewControl", L"Shure, RF -70", 0},
    {"ZelkBusPanOverviewControl", L"bus pan", 0},
    {"ZelkFaderOverviewControl", L"middle, odd strip", 0},
};
constexpr int kColumnWidth = 100;
constexpr int kColumnHeight = 600;
constexpr int kKe7kStrips = 32;

// A field's built library, its case and a control of it.
struct Placed {
  Placed(const Field& field, draw::Point placeAt)
      : built(field.library, field.caseName, L"Ke7k"), control(built.made()), size(built.fedCase().size), at(placeAt) {}
  zelkbench::BuiltControl built;
  zelkbench::ControlPtr control;
  draw::Size size;
  draw::Point at;
};

// Columns of fields side by side in one surface, each field painted at its
// place through its own MemoryDC.
class Columns {
 public:
  explicit Columns(int count) : surface_(count * kColumnWidth, kColumnHeight), dc_(surface_) {
    for (int column = 0; column < count; ++column)
      for (const Field& field : kColumn)
        fields_.push_back(std::make_unique<Placed>(field, draw::Point{column * kColumnWidth, field.top}));
  }
  void paint() {
    for (const std::unique_ptr<Placed>& field : fields_) {
      dc_.setOrigin(field->at);
      field->control->Paint(dc_, field->size.cx, field->size.cy, false);
    }
    dc_.setOrigin({0, 0});
  }
  void floor() {
    for (const std::unique_ptr<Placed>& field : fields_) {
      const draw::Rect rect{field->at.x, field->at.y, field->at.x + field->size.cx, field->at.y + field->size.cy};
      draw::MemoryDC memory(dc_, rect);
      memory.dc().fillRect(rect, draw::rgb(46, 46, 46));
    }
  }

 private:
  draw::Surface surface_;
  draw::DrawContext dc_;
  std::vector<std::unique_ptr<Placed>> fields_;
};

void Paint(benchmark::State& state, const Field& field) {
  const Placed one(field, {0, 0});
  draw::Surface surface(one.size.cx, one.size.cy);
  draw::DrawContext dc(surface);
  for (auto _ : state)
    one.control->Paint(dc, one.size.cx, one.size.cy, false);
}

Columns& column() {
  static Columns one(1);
  return one;
}

void Column(benchmark::State& state) {
  Columns& page = column();
  for (auto _ : state)
    page.paint();
}
BENCHMARK(Column)->Unit(benchmark::kMicrosecond);

void ColumnFloor(benchmark::State& state) {
  Columns& page = column();
  for (auto _ : state)
    page.floor();
}
BENCHMARK(ColumnFloor)->Unit(benchmark::kMicrosecond);

void FaderBays(benchmark::State& state) {
  static Columns bays(kKe7kStrips);
  for (auto _ : state)
    bays.paint();
}
BENCHMARK(FaderBays)->Unit(benchmark::kMillisecond);

const int kRegistered = [] {
  for (const Field& field : kFields)
    benchmark::RegisterBenchmark(("Paint/" + field.library).c_str(), Paint, field)->Unit(benchmark::kMicrosecond);
  return 0;
}();

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {{"Column", "ColumnFloor"}}, zelkbench::Clock::kReal,
                                  zelkbench::Pick::kMedian, {{"Column", 300e-6}, {"FaderBays", 12e-3}});
}
