// The meter fields' paint over the Ke7k's controls library loaded as the GUI
// loads it, each control fed a case of its gallery table
// (controls/<library>/cases.tsv):
//   Paint/<library>  one Paint of the field at its case's size, with the
//                    heap allocations it makes (counter "allocs")
//   Floor/<library>  one MemoryDC of the same size, filled and copied out:
//                    what any control's paint costs, with its allocations
//   RefreshPass      eight meter fields (two of each bank) whose every level
//                    changed since the last pass, as one refresh of the bay
//                    sets them (a bulk set of the levels) and paints them
// Targets: a 2 x 8 bank under 80 us, a 6 x 8 input bank under 150 us, an
// 8-bus bank under 80 us, with no allocation beyond the MemoryDC's own; the
// refresh pass under 2 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "zelkbench/AllocationCount.h"
#include "zelkbench/BuiltControl.h"
#include "zelkbench/Ratios.h"

namespace {

namespace draw = plat::draw;

struct Field {
  std::string library;
  std::wstring caseName;
  std::vector<std::int16_t> levelIds;  // what a refresh changes
};

std::vector<std::int16_t> ids(std::int16_t first, int rows, int stride) {
  std::vector<std::int16_t> all;
  for (int r = 0; r < rows; ++r)
    for (int m = 0; m < 8; ++m)
      all.push_back(std::int16_t(first + stride * r + m));
  return all;
}

const std::vector<Field> kFields = {
    {"Zelk2x8MeterControl", L"peaks above falling levels", ids(10, 2, 10)},
    {"ZelkInputMeterControlKex000", L"6 x 8, levels, peaks, links, row C selected", ids(100, 6, 10)},
    {"Zelk8MeterControl", L"stereo pairs, expanded", ids(10, 2, 10)},
    {"ZelkMixMeterControlKex000", L"full, stereo pairs, expanded", ids(10, 2, 10)},
    {"ZelkWirelessMicLevelControl", L"Sennheiser RF, one antenna, link 200", {43, 47, 55}},
};

struct Placed {
  Placed(const Field& field, draw::Point placeAt)
      : built(field.library, field.caseName, L"Ke7k"),
        control(built.made()),
        size(built.fedCase().size),
        at(placeAt),
        levelIds(field.levelIds) {}
  zelkbench::BuiltControl built;
  zelkbench::ControlPtr control;
  draw::Size size;
  draw::Point at;
  std::vector<std::int16_t> levelIds;
};

void Paint(benchmark::State& state, const Field& field) {
  const Placed one(field, {0, 0});
  draw::Surface surface(one.size.cx, one.size.cy);
  draw::DrawContext dc(surface);
  one.control->Paint(dc, one.size.cx, one.size.cy, false);
  const std::uint64_t before = zelkbench::tAllocations;
  std::uint64_t paints = 0;
  for (auto _ : state) {
    one.control->Paint(dc, one.size.cx, one.size.cy, false);
    ++paints;
  }
  state.counters["allocs"] = double(zelkbench::tAllocations - before) / double(paints);
}

void Floor(benchmark::State& state, const Field& field) {
  const Placed one(field, {0, 0});
  draw::Surface surface(one.size.cx, one.size.cy);
  draw::DrawContext dc(surface);
  const draw::Rect rect{0, 0, one.size.cx, one.size.cy};
  const std::uint64_t before = zelkbench::tAllocations;
  std::uint64_t paints = 0;
  for (auto _ : state) {
    draw::MemoryDC memory(dc, rect);
    memory.dc().fillRect(rect, draw::rgb(46, 46, 46));
    ++paints;
  }
  state.counters["allocs"] = double(zelkbench::tAllocations - before) / double(paints);
}

// Two fields of each bank side by side in one surface; each pass gives every
// level a new value through the bulk setter the GUI's flush uses, then paints
// every field at its place.
void RefreshPass(benchmark::State& state) {
  std::vector<std::unique_ptr<Placed>> fields;
  int x = 0;
  for (int copy = 0; copy < 2; ++copy)
    for (std::size_t k = 0; k < 4; ++k) {
      fields.push_back(std::make_unique<Placed>(kFields[k], draw::Point{x, 0}));
      x += fields.back()->size.cx;
    }
  draw::Surface surface(x, 305);
  draw::DrawContext dc(surface);
  std::vector<std::int32_t> values;
  std::int32_t pass = 0;
  for (auto _ : state) {
    ++pass;
    for (const std::unique_ptr<Placed>& field : fields) {
      values.assign(field->levelIds.size(), 0);
      for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = std::int32_t((pass + i * 3) % 21);
      field->control->BulkSetAttributes(field->levelIds, values);
      dc.setOrigin(field->at);
      field->control->Paint(dc, field->size.cx, field->size.cy, false);
    }
    dc.setOrigin({0, 0});
  }
}
BENCHMARK(RefreshPass)->Unit(benchmark::kMicrosecond);

const int kRegistered = [] {
  for (const Field& field : kFields) {
    benchmark::RegisterBenchmark(("Paint/" + field.library).c_str(), Paint, field)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Floor/" + field.library).c_str(), Floor, field)->Unit(benchmark::kMicrosecond);
  }
  return 0;
}();

}  // namespace

int main(int argc, char** argv) {
  std::vector<zelkbench::Ratio> ratios;
  for (const Field& field : kFields)
    ratios.push_back({"Paint/" + field.library, "Floor/" + field.library});
  return zelkbench::runWithRatios(argc, argv, ratios, zelkbench::Clock::kReal, zelkbench::Pick::kMedian,
                                  {{"Paint/Zelk2x8MeterControl", 80e-6},
                                   {"Paint/ZelkInputMeterControlKex000", 150e-6},
                                   {"Paint/Zelk8MeterControl", 80e-6},
                                   {"RefreshPass", 2e-3}});
}
