#pragma once

// The control test kit, the one way every control library is tested: a
// control made through its built module's CreateControl over a recording
// controls library, values fed by id, Initialize, Paint into a surface, and
// what came out asserted as geometry, colours, image cells and the texts
// drawn (never glyph pixels):
//
//   zelktest::RecordingControlsLibrary library;          // or ofModel(L"Ke5k")
//   library.addColour(L"PAN Bright", plat::draw::rgb(40, 50, 60));
//   library.addList(L"PAN", 54, 46, 55);
//   zelktest::ControlUnderTest pan("ZelkPanControl", library);
//   pan.set(3, std::wstring(L"PAN"));
//   pan.initialize(100, 86);
//   const plat::draw::Surface& picture = pan.paint();
//   zelktest::expectFilled(picture, {0, 0, 100, 86}, plat::draw::rgb(40, 50, 60));
//   EXPECT_EQ(pan.textsDrawn().front().text, L"PAN");
//   EXPECT_EQ(library.cells().back().cell, 27);
//
// Link ZelkControlTestKit; the modules are those of the build
// (build/out/controls/bin_release, zelk_control_library).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <source_location>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "platform/draw/font.h"
#include "platform/draw/surface.h"
#include "platform/draw/text_recording.h"
#include "platform/draw/types.h"
#include "platform/library.h"
#include "zelk/Control.h"
#include "zelk/ControlsLibrary.h"

namespace controlslibrary {
class Library;
}

namespace zelktest {

// One cell an image list was asked to draw.
struct DrawnCell {
  enum class Mode { Plain, Ex, Alpha };  // Draw, DrawEx, DrawAlpha
  std::wstring list;
  int cell = 0;
  plat::draw::Point at;
  Mode mode = Mode::Plain;
  int style = 0;
  friend bool operator==(const DrawnCell&, const DrawnCell&) = default;
};
// As "list cell N at (x, y) alpha" in a test's failure.
void PrintTo(const DrawnCell& cell, std::ostream* out);

// A controls library that writes down what the controls ask of it: every
// name looked up, every cell drawn. It holds a small table of the test's own
// (a name it lacks answers black, null and null, as the real library) or the
// authored library of a model.
class RecordingControlsLibrary final : public zelk::ControlsLibrary {
 public:
  RecordingControlsLibrary();
  ~RecordingControlsLibrary();
  RecordingControlsLibrary(const RecordingControlsLibrary&) = delete;
  RecordingControlsLibrary& operator=(const RecordingControlsLibrary&) = delete;

  // The model's library of the build (build/out/system/controls/ControlsLibrary);
  // throws std::runtime_error when it does not read whole.
  static std::unique_ptr<RecordingControlsLibrary> ofModel(const std::wstring& model);

  void addColour(const std::wstring& name, plat::draw::Colour colour);
  // Held as given; fontName() tells it by this name.
  void addFont(const std::wstring& name, const plat::draw::Font& font);
  // A strip of count cells of width x height, each filled with the colour
  // (blended when alpha, copied otherwise).
  void addList(const std::wstring& name, int width, int height, int count, bool alpha = true,
               plat::draw::Colour colour = plat::draw::rgb(200, 100, 50));

  zelk::ImageList* GetImageList(const std::wstring& name) override;
  plat::draw::Colour GetColor(const std::wstring& name) override;
  const plat::draw::Font* GetFont(const std::wstring& name) override;

  // What was asked, in order (a name each time it was asked).
  const std::vector<std::wstring>& askedColours() const { return colours_; }
  const std::vector<std::wstring>& askedFonts() const { return fonts_; }
  const std::vector<std::wstring>& askedLists() const { return lists_; }
  const std::vector<DrawnCell>& cells() const { return cells_; }
  // The cells drawn of one list.
  std::vector<DrawnCell> cellsOf(const std::wstring& list) const;
  void clear();

  // The name the library holds a font under (the font a control selected);
  // empty for a font it does not hold.
  std::wstring fontName(const plat::draw::Font& font) const;

 private:
  class List;
  friend class List;
  std::unique_ptr<controlslibrary::Library> model_;
  std::map<std::wstring, plat::draw::Colour> colourTable_;
  std::map<std::wstring, plat::draw::Font> fontTable_;
  std::map<std::wstring, std::unique_ptr<List>> listTable_;
  std::vector<std::wstring> colours_, fonts_, lists_;
  std::vector<DrawnCell> cells_;
};

// A control of a built control library, made through its module's
// CreateControl and released with the object; paint() draws it into a
// surface of its own (cleared to black first, as a fresh off-screen picture
// is) while the texts drawn are written down.
class ControlUnderTest {
 public:
  // Throws std::runtime_error when the module is not built or makes none.
  ControlUnderTest(const std::string& library, zelk::ControlsLibrary& controls);
  ~ControlUnderTest();
  ControlUnderTest(const ControlUnderTest&) = delete;
  ControlUnderTest& operator=(const ControlUnderTest&) = delete;

  zelk::Control& control() { return *control_; }

  // The value through the typed SetAttribute of its type; the control's answer.
  bool set(std::int16_t id, std::int32_t value) { return control_->SetAttribute(id, value); }
  bool set(std::int16_t id, double value) { return control_->SetAttribute(id, value); }
  bool set(std::int16_t id, const std::wstring& value) { return control_->SetAttribute(id, value); }
  bool set(std::int16_t id, const wchar_t* value) { return set(id, std::wstring(value)); }
  bool set(std::int16_t id, const std::vector<std::int32_t>& value) { return control_->SetAttribute(id, value); }
  bool set(std::int16_t id, const std::vector<double>& value) { return control_->SetAttribute(id, value); }
  bool set(std::int16_t id, const std::vector<std::wstring>& value) { return control_->SetAttribute(id, value); }

  void initialize(int width, int height);
  // Paints at the size of the last initialize (100 x 86 before any) into a
  // fresh surface; the texts of this paint replace those of the last.
  const plat::draw::Surface& paint();
  const plat::draw::Surface& picture() const { return *picture_; }
  const std::vector<plat::draw::DrawnText>& textsDrawn() const { return texts_; }
  // The first text drawn that is exactly the text; null when none is.
  const plat::draw::DrawnText* textDrawn(const std::wstring& text) const;

  // The module's file.
  static std::filesystem::path modulePath(const std::string& library);

 private:
  plat::Library module_;
  zelk::Control* control_ = nullptr;
  plat::draw::Size size_{100, 86};
  std::unique_ptr<plat::draw::Surface> picture_;
  std::vector<plat::draw::DrawnText> texts_;
};

// The pixel's colour (alpha left out); a failure of the calling test
// otherwise, at the caller's line.
void expectPixel(const plat::draw::Surface& picture, int x, int y, plat::draw::Colour colour,
                 std::source_location where = std::source_location::current());
// Every pixel of the rectangle in the colour; the failure tells how many are
// not and the first.
void expectFilled(const plat::draw::Surface& picture, const plat::draw::Rect& rect, plat::draw::Colour colour,
                  std::source_location where = std::source_location::current());
// How many pixels of the rectangle are of the colour.
int pixelsOf(const plat::draw::Surface& picture, const plat::draw::Rect& rect, plat::draw::Colour colour);
// Whether two pictures are of one size and the same, pixel for pixel.
bool samePicture(const plat::draw::Surface& a, const plat::draw::Surface& b);

}  // namespace zelktest
