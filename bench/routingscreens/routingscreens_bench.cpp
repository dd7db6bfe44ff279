// The routing pages' paint over the Ke7k's controls library loaded as the GUI
// loads it, each control fed a case of its gallery table
// (controls/<library>/cases.tsv):
//   PatchPage       the patch page, 66 keys with two-line names and numbers
//   PatchFloor      the same count of image blits (75: the keys, NONE, the
//                   menus, the submenus, the close key) and its texts drawn
//                   on one line each, in one surface
//   InsertPage      the insert page's external menu with a linked pair
//   InsertFloor     its 16 image blits and its texts on one line each
//   DeqOverview     a strip's dynamic-EQ overview (50 x 56, four meters)
// Targets: PatchPage under 3 ms, InsertPage under 2 ms, each under twice its
// floor; DeqOverview under 100 us (a five-bay Ke7k paints 40 at meter rate).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/draw/text_recording.h"
#include "zelk/ImageList.h"
#include "zelkbench/BuiltControl.h"
#include "zelkbench/Ratios.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// A control fed its case, with the texts one paint draws, and the floor of
// its paint: a number of blits of one of its pictures and those texts on one
// line each.
class Screen {
 public:
  Screen(const std::string& library, const std::wstring& caseName, const std::wstring& blitList, int blits)
      : built_(library, caseName, L"Ke7k"),
        control_(built_.made()),
        size_(built_.fedCase().size),
        surface_(size_.cx, size_.cy),
        dc_(surface_),
        blit_(zelkbench::controlsLibrary(L"Ke7k").GetImageList(blitList)),
        blits_(blits) {
    draw::TextRecording recording;
    paint();
    texts_ = recording.texts();
  }
  void paint() { control_->Paint(dc_, size_.cx, size_.cy, false); }
  void floor() {
    draw::MemoryDC memory(dc_, {0, 0, size_.cx, size_.cy});
    draw::DrawContext& dc = memory.dc();
    for (int k = 0; k < blits_; ++k)
      if (blit_ != nullptr) blit_->DrawAlpha(dc, 0, {50 * (k % 16), 50 * (k / 16 % 6)});
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    for (const draw::DrawnText& each : texts_) {
      dc.selectFont(each.font);
      dc.setTextColour(each.colour);
      draw::Rect box = each.rect;
      dc.drawText(each.text, box, text::SingleLine | text::Center | text::VCenter | text::NoPrefix);
    }
  }
  std::size_t texts() const { return texts_.size(); }

 private:
  zelkbench::BuiltControl built_;
  zelkbench::ControlPtr control_;
  draw::Size size_;
  draw::Surface surface_;
  draw::DrawContext dc_;
  zelk::ImageList* blit_;
  int blits_;
  std::vector<draw::DrawnText> texts_;
};

Screen& patch() {
  static Screen screen("ZelkPatchScreenControl", L"input, key 11 selected, MADI", L"SCREEN PATCHING Blue Button OFF",
                       75);
  return screen;
}
Screen& insert() {
  static Screen screen("ZelkInsertScreenControl", L"external, pair 3//4 selected, MADI",
                       L"SCREEN INSERT PAGE Button OFF", 16);
  return screen;
}

void PatchPage(benchmark::State& state) {
  for (auto _ : state)
    patch().paint();
  state.counters["texts"] = double(patch().texts());
}
BENCHMARK(PatchPage)->Unit(benchmark::kMicrosecond);

void PatchFloor(benchmark::State& state) {
  for (auto _ : state)
    patch().floor();
}
BENCHMARK(PatchFloor)->Unit(benchmark::kMicrosecond);

void InsertPage(benchmark::State& state) {
  for (auto _ : state)
    insert().paint();
  state.counters["texts"] = double(insert().texts());
}
BENCHMARK(InsertPage)->Unit(benchmark::kMicrosecond);

void InsertFloor(benchmark::State& state) {
  for (auto _ : state)
    insert().floor();
}
BENCHMARK(InsertFloor)->Unit(benchmark::kMicrosecond);

void DeqOverview(benchmark::State& state) {
  static Screen overview("ZelkPelmar901OverviewControl", L"strip, meters", L"Pelmar Touchfield Meter", 0);
  for (auto _ : state)
    overview.paint();
}
BENCHMARK(DeqOverview)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {{"PatchPage", "PatchFloor", 2}, {"InsertPage", "InsertFloor", 2}},
                                  zelkbench::Clock::kReal, zelkbench::Pick::kMedian,
                                  {{"PatchPage", 3e-3}, {"InsertPage", 2e-3}, {"DeqOverview", 100e-6}});
}
