// The System menu's status pages' paint over the Ke7k's controls library
// loaded as the GUI loads it, each control fed a case of its gallery table
// (controls/<library>/cases.tsv):
//   LocalIOPage     the local I/O page with 24 I/O cards and ten core cards
//   LocalIOFloor    its 40 image blits (the cards' and core cards' panels,
//                   the GPIO slots, the category keys) and its texts drawn
//                   on one line each, in one surface
//   StageboxPage    the stage-box page with twelve cards of box 3
//   StageboxFloor   its 22 image blits (panels, category and box keys) and
//                   its texts on one line each
// Targets: LocalIOPage under 1.5 ms, StageboxPage under 1 ms, each under
// twice its floor.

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
      if (blit_ != nullptr) blit_->DrawAlpha(dc, 0, {25 * (k % 24), 100 * (k / 24 % 2)});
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

Screen& localIO() {
  static Screen screen("ZelkLocalIOStatusScreenControl", L"24 cards", L"MENU SYSTEM LOCAL_IO Panel", 40);
  return screen;
}
Screen& stagebox() {
  static Screen screen("ZelkStageboxStatusScreenControl", L"twelve cards", L"MENU SYSTEM STAGEBOX Panel", 22);
  return screen;
}

void LocalIOPage(benchmark::State& state) {
  for (auto _ : state)
    localIO().paint();
  state.counters["texts"] = double(localIO().texts());
}
BENCHMARK(LocalIOPage)->Unit(benchmark::kMicrosecond);

void LocalIOFloor(benchmark::State& state) {
  for (auto _ : state)
    localIO().floor();
}
BENCHMARK(LocalIOFloor)->Unit(benchmark::kMicrosecond);

void StageboxPage(benchmark::State& state) {
  for (auto _ : state)
    stagebox().paint();
  state.counters["texts"] = double(stagebox().texts());
}
BENCHMARK(StageboxPage)->Unit(benchmark::kMicrosecond);

void StageboxFloor(benchmark::State& state) {
  for (auto _ : state)
    stagebox().floor();
}
BENCHMARK(StageboxFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(
      argc, argv, {{"LocalIOPage", "LocalIOFloor", 2}, {"StageboxPage", "StageboxFloor", 2}}, zelkbench::Clock::kReal,
      zelkbench::Pick::kMedian, {{"LocalIOPage", 1.5e-3}, {"StageboxPage", 1e-3}});
}
