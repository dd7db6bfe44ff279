// The setup pages' paint over a model's controls library loaded as the GUI
// loads it, each control fed a case of its gallery table
// (controls/<library>/cases.tsv):
//   KeyboardPage    the keyboard page with two labels and the colour row
//                   (Ke7k): 60 keys with their captions, the label boxes, the
//                   six swatches, the title bar and exit image
//   KeyboardFloor   the same count of image blits (70) and its texts drawn on
//                   one line each, in one surface
//   KeyPress        a key pressed and released: the pressed list set (the
//                   attribute's way into the control) and the page painted
//   ChannelLinkKe1  Ke1's channel link page, sixteen columns of four rows
// Targets: KeyboardPage under 2 ms and under twice its floor; KeyPress under
// 300 us; ChannelLinkKe1 under 1.5 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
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
  Screen(const std::string& library, const std::wstring& caseName, const std::wstring& model,
         const std::wstring& blitList, int blits)
      : built_(library, caseName, model),
        control_(built_.made()),
        size_(built_.fedCase().size),
        surface_(size_.cx, size_.cy),
        dc_(surface_),
        blit_(zelkbench::controlsLibrary(model).GetImageList(blitList)),
        blits_(blits) {
    draw::TextRecording recording;
    paint();
    texts_ = recording.texts();
  }
  void paint() { control_->Paint(dc_, size_.cx, size_.cy, false); }
  zelk::Control& control() { return *control_; }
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

Screen& keyboard() {
  static Screen screen("ZelkKeyboardControl", L"two labels and the colours", L"Ke7k",
                       L"SCREEN KEYB Setup Key SZ 50_50 Deselect", 70);
  return screen;
}

void KeyboardPage(benchmark::State& state) {
  for (auto _ : state)
    keyboard().paint();
  state.counters["texts"] = double(keyboard().texts());
}
BENCHMARK(KeyboardPage)->Unit(benchmark::kMicrosecond);

void KeyboardFloor(benchmark::State& state) {
  for (auto _ : state)
    keyboard().floor();
}
BENCHMARK(KeyboardFloor)->Unit(benchmark::kMicrosecond);

void KeyPress(benchmark::State& state) {
  std::vector<std::int32_t> pressed(60, 0);
  std::int64_t presses = 0;
  for (auto _ : state) {
    pressed[16] = 1 - pressed[16];
    keyboard().control().SetAttribute(8, pressed);
    keyboard().paint();
    ++presses;
  }
  state.counters["presses"] = double(presses);
}
BENCHMARK(KeyPress)->Unit(benchmark::kMicrosecond);

void ChannelLinkKe1(benchmark::State& state) {
  static Screen link("ZelkChannelLinkScreenControl", L"Ke1, sixteen columns", L"Ke1",
                     L"SCREEN PARING Setup Chan Deselect", 0);
  for (auto _ : state)
    link.paint();
  state.counters["texts"] = double(link.texts());
}
BENCHMARK(ChannelLinkKe1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {{"KeyboardPage", "KeyboardFloor", 2}}, zelkbench::Clock::kReal,
                                  zelkbench::Pick::kMedian,
                                  {{"KeyboardPage", 2e-3}, {"KeyPress", 300e-6}, {"ChannelLinkKe1", 1.5e-3}});
}
