// The test controls library: a few colours, two fonts and one image strip
// under the exports of the controls library (zelktest/test_controls.h).

#include <map>
#include <memory>
#include <string>

#include "platform/draw/image_strip.h"
#include "platform/draw/surface.h"
#include "platform/fs.h"
#include "zelk/ControlsLibrary.h"
#include "zelktest/test_controls.h"

namespace {

namespace draw = plat::draw;

zelktest::TestControlLog& log() {
  static zelktest::TestControlLog theLog;
  return theLog;
}

class StripList final : public zelk::ImageList {
 public:
  explicit StripList(draw::ImageStrip strip) : strip_(std::move(strip)) {}
  void Draw(draw::DrawContext& target, int cell, const draw::Point& at, int) override { strip_.draw(target, cell, at); }
  void DrawEx(draw::DrawContext& target, int cell, const draw::Point& at, draw::Colour, draw::Colour, int) override {
    strip_.draw(target, cell, at);
  }
  void DrawAlpha(draw::DrawContext& target, int cell, const draw::Point& at) override {
    if (strip_.hasAlpha()) {
      strip_.drawBlended(target, cell, at);
    } else {
      strip_.draw(target, cell, at);
    }
  }
  bool HasAlpha() override { return strip_.hasAlpha(); }
  int Width() override { return strip_.cellWidth(); }
  int Height() override { return strip_.cellHeight(); }

 private:
  draw::ImageStrip strip_;
};

// Red and green, 16 x 16 each.
draw::ImageStrip testStrip() {
  draw::Surface cells(32, 16);
  for (int y = 0; y < 16; ++y) {
    std::uint32_t* row = cells.row(y);
    for (int x = 0; x < 32; ++x)
      row[x] = x < 16 ? 0xFFC80000u : 0xFF00C800u;
  }
  cells.markDirty();
  return draw::ImageStrip::plain(std::move(cells), 16, 16, 2);
}

struct Library {
  std::map<std::wstring, draw::Colour> colours{{L"Test Background", draw::rgb(40, 90, 160)},
                                               {L"Test Text", draw::rgb(255, 255, 255)},
                                               {L"Test Statistics", draw::rgb(255, 205, 155)}};
  std::map<std::wstring, draw::Font> fonts{{L"Test Text", draw::Font(L"Arial", -12)},
                                           {L"Test Small", draw::Font(L"Arial", -9)}};
  std::map<std::wstring, std::unique_ptr<StripList>> lists;
};

Library& library() {
  static Library theLibrary;
  return theLibrary;
}

}  // namespace

ZELK_CONTROL_EXPORT bool Create(const std::wstring& configurationFolder, const std::wstring& productName) {
  log().libraryCreated(configurationFolder, productName);
  if (plat::fs::exists(configurationFolder + L"\\CreateFails")) return false;
  Library& held = library();
  if (held.lists.empty()) held.lists.emplace(L"Test Strip", std::make_unique<StripList>(testStrip()));
  return true;
}

ZELK_CONTROL_EXPORT zelk::ImageList* GetImageList(const std::wstring& name) {
  const auto found = library().lists.find(name);
  return found != library().lists.end() ? found->second.get() : nullptr;
}

ZELK_CONTROL_EXPORT draw::Colour GetColor(const std::wstring& name) {
  const auto found = library().colours.find(name);
  return found != library().colours.end() ? found->second : draw::rgb(0, 0, 0);
}

ZELK_CONTROL_EXPORT const draw::Font* GetFont(const std::wstring& name) {
  const auto found = library().fonts.find(name);
  return found != library().fonts.end() ? &found->second : nullptr;
}

ZELK_CONTROL_EXPORT zelktest::TestControlLog* ZelkTestControlLog() { return &log(); }
