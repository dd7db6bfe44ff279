// The controls library and the control base class:
//   CreateKe7k           Create on the authored Ke7k library (build/out)
//   ParseAndDecodeKe7k   its floor: what any reader of the library does, the
//                        three files parsed into documents and the same
//                        pictures decoded and held, nothing read out of either
//   DecodePicturesKe7k   the pictures decoded and held alone (reported, no
//                        target: with few pictures the three files weigh as
//                        much as the pictures)
//   CreateSideBySide     Create and its floor one after the other in every
//                        iteration, on processor time: the ratio with the target
//   GetColor, GetFont, GetImageList
//                        a look-up by name on maps of the whole vocabulary
//                        (149 colours, 103 fonts and 888 image lists: the
//                        authored files with image lists added up to the
//                        count the Parts give), names taken in turn
//   PaintThroughControlImpl / BareDraw
//                        one paint of a 100 x 86 field with the overlay off,
//                        through ControlImpl::Paint and straight to its Draw;
//   PaintSideBySide      the two side by side: the ratio with the target
// Targets: Create under 150 ms and within 1.3 times its floor; each look-up
// under 100 ns; the paint within 1.05 times the bare Draw. The cases timed
// apart give the times; on a loaded machine their ratios drift by tens of per
// cent with the neighbours, the side-by-side pairs by a few.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "controlslibrary/Library.h"
#include "platform/draw/context.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "zelk/ControlImpl.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/SideBySide.h"
#include "zelkbench/Smoke.h"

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

// The pictures the Ke7k's library names, as paths.
std::vector<std::string> picturesKe7k() {
  controlslibrary::Library library;
  library.create(plat::fromUtf8(shippedFolder().string()), L"Ke7k");
  std::vector<std::string> pictures;
  for (const controlslibrary::ImageListEntry& entry : library.imageListEntries()) {
    std::wstring bitmap = entry.bitmap;
    for (wchar_t& c : bitmap)
      if (c == L'\\') c = L'/';
    pictures.push_back((shippedFolder() / plat::toUtf8(bitmap)).string());
  }
  return pictures;
}

// Decodes the pictures and holds them all until the last is decoded, as the
// library holds its lists (a picture dropped at once would lend its memory to
// the next one, which the library's pictures never do).
void decodeAll(const std::vector<std::string>& pictures) {
  std::vector<std::optional<draw::Surface>> decoded;
  decoded.reserve(pictures.size());
  for (const std::string& picture : pictures)
    decoded.push_back(draw::Surface::load(picture));
  benchmark::DoNotOptimize(decoded.data());
}

// The floor of Create: the three files parsed, the pictures decoded.
class CreateFloor {
 public:
  CreateFloor() : pictures_(picturesKe7k()) {
    for (const char* file : {"ImageListLibrary.xml", "Palette.xml", "Fonts.xml"})
      files_.push_back(plat::fromUtf8((shippedFolder() / file).string()));
  }
  void operator()() const {
    for (const std::wstring& file : files_) {
      plat::XmlDocument document;
      document.loadFile(file);
      benchmark::DoNotOptimize(document);
    }
    decodeAll(pictures_);
  }

 private:
  std::vector<std::string> pictures_;
  std::vector<std::wstring> files_;
};

void ParseAndDecodeKe7k(benchmark::State& state) {
  const CreateFloor floor;
  for (auto _ : state)
    floor();
}
BENCHMARK(ParseAndDecodeKe7k)->Unit(benchmark::kMillisecond);

void CreateSideBySide(benchmark::State& state) {
  const CreateFloor floor;
  const std::wstring folder = plat::fromUtf8(shippedFolder().string());
  zelkbench::sideBySide(
      state,
      [&] {
        controlslibrary::Library library;
        library.create(folder, L"Ke7k");
        benchmark::DoNotOptimize(library.imageListEntries().data());
      },
      floor, [] {}, {"Create side by side", "its floor side by side"});
}
BENCHMARK(CreateSideBySide)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(200));

void DecodePicturesKe7k(benchmark::State& state) {
  const std::vector<std::string> pictures = picturesKe7k();
  for (auto _ : state)
    decodeAll(pictures);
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

void PaintSideBySide(benchmark::State& state) {
  draw::Surface surface(100, 86);
  draw::DrawContext dc(surface);
  Field* field = new Field();
  const auto paint = [&] { field->Paint(dc, 100, 86, false); };
  const auto bare = [&] { field->drawDirectly(dc, {100, 86}); };
  zelkbench::sideBySide(state, paint, bare, [] {}, {"Paint side by side", "bare Draw side by side"});
  field->Release();
}
BENCHMARK(PaintSideBySide)->Iterations(zelkbench::count(20000));

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(
      argc, argv,
      {{"Create side by side", "its floor side by side", 1.3},
       {"CreateKe7k", "ParseAndDecodeKe7k"},
       {"CreateKe7k", "DecodePicturesKe7k"},
       {"Paint side by side", "bare Draw side by side", 1.05},
       {"PaintThroughControlImpl", "BareDraw"}},
      zelkbench::Clock::kReal, zelkbench::Pick::kMedian,
      {{"CreateKe7k", 0.150}, {"GetColor", 100e-9}, {"GetFont", 100e-9}, {"GetImageList", 100e-9}});
}
