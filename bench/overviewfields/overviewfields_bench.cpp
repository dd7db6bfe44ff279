// The control bay's overview fields, each control fed a case of its gallery
// table (controls/<library>/cases.tsv) over the Di6's controls library:
//   ThumbnailCapture    the thumbnail of a headless 800 x 307 window that
//                       painted since the last pass: its picture taken and
//                       shrunk to 160 x 61
//   ThumbnailUnchanged  a pass over the same window that did not paint: the
//                       thumbnail made last time drawn again
//   StretchFloor        the stretch alone: the window's picture drawn into
//                       160 x 61 by the drawing library's own stretch
//   StatusOverviewPaint the system status overview with every box's look
// Targets: ThumbnailCapture under 1 ms, ThumbnailUnchanged under 20 us,
// StatusOverviewPaint under 200 us; the capture's ratio to its floor is
// reported.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/window/window.h"
#include "zelkbench/PaintedScreen.h"
#include "zelkbench/Ratios.h"

namespace {

namespace draw = plat::draw;
namespace gui = plat::gui;
using Screen = zelkbench::PaintedScreen;

// A bay's touch screen stand-in: bands of colour that move each paint.
class BayWindow : public gui::Window {
 public:
  int shift = 0;

 protected:
  void onPaint(draw::DrawContext& dc, const draw::Rect&) override {
    for (int band = 0; band < 16; ++band)
      dc.fillRect({band * 50, 0, band * 50 + 50, 307},
                  draw::rgb(std::uint8_t(band * 13 + shift), std::uint8_t(200 - band * 9), std::uint8_t(60 + shift)));
  }
};

BayWindow& bay() {
  static BayWindow* window = [] {
    gui::setDefaultBackend(gui::Backend::Headless);
    auto* made = new BayWindow;
    gui::WindowStyle style;
    style.frame = gui::Frame::Plain;
    made->create(style, L"Bay", {0, 0, 800, 307});
    gui::updateWindows();
    return made;
  }();
  return *window;
}

Screen& thumbnail() {
  static Screen* screen = [] {
    auto* made = new Screen("ZelkThumbnailControl", L"no handles", L"Di6", L"SCREEN MENU Function Background", 0);
    made->control().SetAttribute(1, std::vector<std::int32_t>{std::int32_t(bay().hwnd())});
    made->control().SetAttribute(2, std::int32_t{0});
    made->control().SetAttribute(3, std::vector<std::int32_t>{0, 0, 800, 307});
    return made;
  }();
  return *screen;
}

void ThumbnailCapture(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ++bay().shift;
    bay().invalidate();
    gui::updateWindows();
    state.ResumeTiming();
    thumbnail().paint();
  }
}
BENCHMARK(ThumbnailCapture)->Unit(benchmark::kMicrosecond);

void ThumbnailUnchanged(benchmark::State& state) {
  thumbnail().paint();
  for (auto _ : state)
    thumbnail().paint();
}
BENCHMARK(ThumbnailUnchanged)->Unit(benchmark::kMicrosecond);

void StretchFloor(benchmark::State& state) {
  const draw::Surface picture = bay().snapshot();
  draw::Surface target(160, 62);
  draw::DrawContext dc(target);
  for (auto _ : state)
    dc.stretch(picture, {0, 0, 800, 307}, {0, 0, 160, 61});
}
BENCHMARK(StretchFloor)->Unit(benchmark::kMicrosecond);

void StatusOverviewPaint(benchmark::State& state) {
  static Screen screen("ZelkSystemStatusOverviewControl", L"every look", L"Di6", L"SCREEN MENU Function Background", 0);
  for (auto _ : state)
    screen.paint();
}
BENCHMARK(StatusOverviewPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(
      argc, argv, {{"ThumbnailCapture", "StretchFloor", 0}}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian,
      {{"ThumbnailCapture", 1e-3}, {"ThumbnailUnchanged", 20e-6}, {"StatusOverviewPaint", 200e-6}});
}
