// The effects pages' paint over the Ke7k's controls library loaded as the GUI
// loads it (guiview::ControlsLibraryImpl), each control fed a case of its
// gallery table (controls/<library>/cases.tsv):
//   Row            the sixteen fields of a Tactronix row of a hall's page, each
//                  painted into its 100 x 86 cell of the row
//   RowFloor       the same count of background blits (the field's
//                  background picture) and the same texts, in one surface
//   Rack           the rack page, eight units
//   RackFloor      its ground blitted and its texts drawn
//   KnobTick       a time field's value set (a knob's tick) and the field
//                  painted again
// Targets: Row under 2 ms, Rack under 1.5 ms, each under 3 times its floor;
// KnobTick under 300 us.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "guiview/ControlLoader.h"
#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/draw/text_recording.h"
#include "zelk/ImageList.h"
#include "zelkbench/BuiltControl.h"
#include "zelkbench/Ratios.h"

namespace {

namespace draw = plat::draw;

// A hall's row: the TYPE and MIX cells, the parameters, the logo in cell 9.
const std::vector<std::pair<std::string, std::wstring>> kRow = {
    {"ZelkFXTypeControl", L"closed"},        {"ZelkFXBarControl", L"mix, IN on"},
    {"ZelkFXTimeControl", L"20 ms"},         {"ZelkFXTimeControl", L"2.4 sec"},
    {"ZelkFxSizeControl", L"long 12"},       {"ZelkFXBarControl", L"shape 12"},
    {"ZelkFXBarControl", L"3 DEG unsigned"}, {"ZelkFXFrequencyControl", L"12.5 kHz"},
    {"ZelkFXReverixLogoControl", L"unit 3"}, {"ZelkFXFrequencyControl", L"IN on"},
    {"ZelkFXBarControl", L"250 Hz"},         {"ZelkFXRatioControl", L"1:2.5"},
    {"ZelkFxDiffControl", L"long 12"},       {"ZelkFXTimeControl", L"reverb time text"},
    {"ZelkFXLevelControl", L"-6 dB"},        {"ZelkFXPanControl", L"40R"},
};

guiview::ControlsLibraryImpl& controlsLibrary() { return zelkbench::controlsLibrary(L"Ke7k"); }

// A built control fed its case and initialised.
class Fed {
 public:
  Fed(const std::string& name, const std::wstring& caseName)
      : built_(name, caseName, L"Ke7k"), control_(built_.made()) {}
  zelk::Control& control() { return *control_; }
  draw::Size size() const { return built_.fedCase().size; }

 private:
  zelkbench::BuiltControl built_;
  zelkbench::ControlPtr control_;
};

// Controls placed in one surface: each paints into its own MemoryDC over its
// rectangle (as the bay window hosts it) and is copied out there.
class Page {
 public:
  Page(const std::vector<std::pair<std::string, std::wstring>>& cases, draw::Size surface, const std::wstring& ground)
      : surface_(surface.cx, surface.cy), dc_(surface_), ground_(controlsLibrary().GetImageList(ground)) {
    int at = 0;
    for (const auto& [name, caseName] : cases) {
      fed_.push_back(std::make_unique<Fed>(name, caseName));
      const draw::Size size = fed_.back()->size();
      const int columns = std::max(1, surface.cx / size.cx);
      places_.push_back({(at % columns) * size.cx, (at / columns) * size.cy});
      ++at;
    }
    for (std::size_t k = 0; k < fed_.size(); ++k) {
      draw::TextRecording recording;
      paintOne(k);
      for (draw::DrawnText text : recording.texts()) {
        text.rect = text.rect.offset(places_[k].x, places_[k].y);
        texts_.push_back(text);
      }
    }
  }
  void paintOne(std::size_t k) {
    dc_.setOrigin(places_[k]);
    fed_[k]->control().Paint(dc_, fed_[k]->size().cx, fed_[k]->size().cy, false);
    dc_.setOrigin({0, 0});
  }
  void paint() {
    for (std::size_t k = 0; k < fed_.size(); ++k)
      paintOne(k);
  }
  // A background blit per control and its texts, in the surface itself.
  void floor() {
    for (std::size_t k = 0; k < fed_.size(); ++k)
      if (ground_ != nullptr) ground_->DrawAlpha(dc_, 0, places_[k]);
    for (const draw::DrawnText& each : texts_) {
      dc_.selectFont(each.font);
      dc_.setTextColour(each.colour);
      dc_.setBackgroundMode(each.mode);
      draw::Rect box = each.rect;
      dc_.drawText(each.text, box, each.format);
    }
  }
  Fed& fed(std::size_t k) { return *fed_[k]; }
  std::size_t texts() const { return texts_.size(); }

 private:
  draw::Surface surface_;
  draw::DrawContext dc_;
  zelk::ImageList* ground_;
  std::vector<std::unique_ptr<Fed>> fed_;
  std::vector<draw::Point> places_;
  std::vector<draw::DrawnText> texts_;
};

Page& row() {
  static Page page(kRow, {800, 172}, L"TCX FX Background Light");
  return page;
}
Page& rack() {
  static Page page({{"ZelkFxScreenControl", L"eight units"}}, {800, 245}, L"SCREEN MENU Function Background");
  return page;
}

void Row(benchmark::State& state) {
  Page& page = row();
  for (auto _ : state)
    page.paint();
  state.counters["texts"] = double(page.texts());
}
BENCHMARK(Row)->Unit(benchmark::kMicrosecond);

void RowFloor(benchmark::State& state) {
  Page& page = row();
  for (auto _ : state)
    page.floor();
}
BENCHMARK(RowFloor)->Unit(benchmark::kMicrosecond);

void Rack(benchmark::State& state) {
  Page& page = rack();
  for (auto _ : state)
    page.paint();
  state.counters["texts"] = double(page.texts());
}
BENCHMARK(Rack)->Unit(benchmark::kMicrosecond);

void RackFloor(benchmark::State& state) {
  Page& page = rack();
  for (auto _ : state)
    page.floor();
}
BENCHMARK(RackFloor)->Unit(benchmark::kMicrosecond);

// The PRE field of the row (cell 3): its time set to the next value, then painted.
void KnobTick(benchmark::State& state) {
  Page& page = row();
  double ms = 20;
  for (auto _ : state) {
    ms = ms >= 200 ? 20 : ms + 1;
    page.fed(2).control().SetAttribute(9, ms);
    page.paintOne(2);
  }
}
BENCHMARK(KnobTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {{"Row", "RowFloor", 3}, {"Rack", "RackFloor", 3}},
                                  zelkbench::Clock::kReal, zelkbench::Pick::kMedian,
                                  {{"Row", 2e-3}, {"Rack", 1.5e-3}, {"KnobTick", 300e-6}});
}
