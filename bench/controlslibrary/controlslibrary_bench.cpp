// The controls library and the control base class:
//   CreateKe7k           Create on the authored Ke7k library (build/out)
//   DecodePicturesKe7k   the floor: decoding the same pictures alone
//   GetColor, GetFont, GetImageList
//                        a look-up by name on maps of the whole vocabulary
//                        (149 colours, 103 fonts and 888 image lists: the
//                        authored files with image lists added up to the
//                        count the Parts give), names taken in turn
//   PaintThroughControlImpl / BareDraw
//                        one paint of a 100 x 86 field with the overlay off,
//                        through ControlImpl::Paint and straight to its Draw
// Targets: Create under 150 ms and within 1.3 times the floor; each look-up
// under 100 ns; the paint within 1.05 times the bare Draw.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controlslibrary/Library.h"
#include "platform/draw/context.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "zelk/ControlImpl.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"

namespace {

namespace draw = plat::draw;
namespace stdfs = std::filesystem;

stdfs::path shippedFolder() {
  return stdfs::path(zelktest::declared("ZELK_OUT_DIR")) / "system" / "controls" / "ControlsLibrary";
}

void CreateKe7k(benchmark::State& state) {
  const std::wstring folder = plat::fromUtf8(shippedFolder().string());
  for (auto _ : state) {
    controlslibrary::Library library;
    if (!library.create(folder, L"Ke7k")) state.SkipWithError("the shipped library does not read");
    benchmark::DoNotOptimize(library.imageListEntries().data());
  }
}
BENCHMARK(CreateKe7k)->Unit(benchmark::kMillisecond);

void DecodePicturesKe7k(benchmark::State& state) {
  controlslibrary::Library library;
  library.create(plat::fromUtf8(shippedFolder().string()), L"Ke7k");
  std::vector<std::string> pictures;
  for (const controlslibrary::ImageListEntry& entry : library.imageListEntries()) {
    std::wstring bitmap = entry.bitmap;
    for (wchar_t& c : bitmap)
      if (c == L'\\') c = L'/';
    pictures.push_back((shippedFolder() / plat::toUtf8(bitmap)).string());
  }
  for (auto _ : state)
    for (const std::string& picture : pictures)
      benchmark::DoNotOptimize(draw::Surface::load(picture));
}
BENCHMARK(DecodePicturesKe7k)->Unit(benchmark::kMillisecond);

// The authored files with image lists added (one small picture each) up to
// the 888 the Parts count, in a folder of its own.
class FullLibrary {
 public:
  FullLibrary() : folder_(stdfs::temp_directory_path() / ("controlslibrary-bench-" + std::to_string(::getpid()))) {
    stdfs::create_directories(folder_ / "pictures");
    for (const char* file : {"Palette.xml", "Fonts.xml"})
      stdfs::copy_file(shippedFolder() / file, folder_ / file);
    stdfs::copy(shippedFolder() / "pictures", folder_ / "pictures");
    std::ifstream in(shippedFolder() / "ImageListLibrary.xml", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string more;
    for (int n = 0; n < 888; ++n)
      more += "<ImageList><Name>SCREEN Bench List " + std::to_string(n) +
              "</Name><Bitmap>pictures\\Iso Trim Copy.png</Bitmap><ImageCount>9</ImageCount></ImageList>\n";
    text.insert(text.rfind("</ImageLists>"), more);
    std::ofstream(folder_ / "ImageListLibrary.xml", std::ios::binary) << text;
    library_.create(plat::fromUtf8(folder_.string()), L"Ke7k");
    for (const controlslibrary::ImageListEntry& entry : library_.imageListEntries())
      if (lists_.size() < 888) lists_.push_back(entry.name);
    for (const auto& [name, colour] : library_.colours())
      colours_.push_back(name);
    for (const auto& [name, font] : library_.fonts())
      fonts_.push_back(name);
  }
  ~FullLibrary() {
    std::error_code ignored;
    stdfs::remove_all(folder_, ignored);
  }
  const controlslibrary::Library& library() const { return library_; }
  std::vector<std::wstring> lists_, colours_, fonts_;

 private:
  stdfs::path folder_;
  controlslibrary::Library library_;
};

FullLibrary& full() {
  static FullLibrary library;
  return library;
}

template <class Lookup>
void lookUp(benchmark::State& state, const std::vector<std::wstring>& names, Lookup lookup) {
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lookup(names[next]));
    if (++next == names.size()) next = 0;
  }
  state.counters["names"] = double(names.size());
}

void GetColor(benchmark::State& state) {
  lookUp(state, full().colours_, [](const std::wstring& name) { return full().library().colour(name); });
}
BENCHMARK(GetColor);

void GetFont(benchmark::State& state) {
  lookUp(state, full().fonts_, [](const std::wstring& name) { return full().library().font(name); });
}
BENCHMARK(GetFont);

void GetImageList(benchmark::State& state) {
  lookUp(state, full().lists_, [](const std::wstring& name) { return full().library().imageList(name); });
}
BENCHMARK(GetImageList);

// A field as the controls draw one: a buffered background, a frame and two texts.
class Field final : public zelk::ControlImpl {
 public:
  Field() = default;
  void Initialize(int, int) override {}
  void drawDirectly(draw::DrawContext& target, const draw::Size& size) { Draw(target, size); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    dc.fillRect({0, 0, size.cx, size.cy}, draw::rgb(46, 46, 46));
    dc.frameRect({0, 0, size.cx, size.cy}, draw::rgb(90, 90, 90));
    dc.selectFont(font_);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(draw::rgb(255, 255, 255));
    draw::Rect line{4, 4, size.cx - 4, 20};
    dc.drawText(L"Gain", line, draw::text::SingleLine | draw::text::NoPrefix);
    draw::Rect value{4, 40, size.cx - 4, 60};
    dc.drawText(L"+12.5 dB", value, draw::text::SingleLine | draw::text::NoPrefix | draw::text::Center);
  }
  bool SetAttribute(std::int16_t, const zelk::ControlValue&) override { return false; }

 private:
  draw::Font font_{L"Arial", -12, 700};
};

void PaintThroughControlImpl(benchmark::State& state) {
  draw::Surface surface(100, 86);
  draw::DrawContext dc(surface);
  Field* field = new Field();
  for (auto _ : state)
    field->Paint(dc, 100, 86, false);
  field->Release();
}
BENCHMARK(PaintThroughControlImpl);

void BareDraw(benchmark::State& state) {
  draw::Surface surface(100, 86);
  draw::DrawContext dc(surface);
  Field* field = new Field();
  for (auto _ : state)
    field->drawDirectly(dc, {100, 86});
  field->Release();
}
BENCHMARK(BareDraw);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(
      argc, argv, {{"CreateKe7k", "DecodePicturesKe7k", 1.3}, {"PaintThroughControlImpl", "BareDraw", 1.05}},
      zelkbench::Clock::kReal, zelkbench::Pick::kMedian,
      {{"CreateKe7k", 0.150}, {"GetColor", 100e-9}, {"GetFont", 100e-9}, {"GetImageList", 100e-9}});
}
