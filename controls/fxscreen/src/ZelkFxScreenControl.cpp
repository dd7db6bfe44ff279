// ZelkFxScreenControl: the effects rack page, a column of 100 pixels per
// unit: its title, the panel that shows it as the bay's selected item, its
// algorithm's abbreviation in capitals, the markers and labels of where its
// inputs come from and its outputs go, and its copy marker; optionally the
// two category keys at the bottom right. A unit count above eight draws
// eight columns.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/text.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"
#include "zelk/SwitchBase.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Draws the whole rack page from values that arrive one at a time. SetAttribute decodes an
// attribute id into a kind of value and a unit, and stores it in arrays indexed by unit. Draw
// reads those arrays afresh and paints one column per unit from left to right, then the optional
// keys over the last two columns. Marker decides from a connection's type whether anything is
// drawn for it, and its result decides whether the label appears. Pictures are looked up once, at
// construction, while colours are fetched at each Draw.
constexpr int kUnits = 8;
constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;
constexpr std::uint32_t kLabel = text::SingleLine | text::VCenter | text::NoPrefix;

class ZelkFxScreenControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  // The library is asked for the pictures only here, and the pointers are kept without being
  // deleted by this class. A null pointer is allowed: Draw tests each one and leaves out just that
  // picture, so a new picture needs the same test.
  explicit ZelkFxScreenControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        background_(library->GetImageList(L"SCREEN MENU Function Background")),
        selected_(library->GetImageList(L"TCX FX Selected BG")),
        panelOn_(library->GetImageList(L"SCREEN FX FXType Menu Button ON")),
        panelOff_(library->GetImageList(L"SCREEN FX FXType Menu Button OFF")),
        categoryOff_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button OFF")),
        categoryOn_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button ON")) {
    overview_.Initialize(library);
  }

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    // Painting goes to the memory context and no line here copies it to the target, so that is
    // left to the memory object, which must live until the last drawing call.
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    const draw::Colour white = library()->GetColor(L"White");
    const draw::Colour black = library()->GetColor(L"Black");
    const draw::Colour box = library()->GetColor(L"FX Box");
    // The count comes from outside and also bounds the array indexes below, so it must be clamped:
    // 12 gives 8 columns, -1 gives none.
    const int units = std::clamp(_units, 0, kUnits);
    for (int i = 0; i < units; ++i) {
      const std::size_t n = std::size_t(i);
      const int x = 100 * i;
      const std::wstring title = L"RVX " + std::to_wstring(i + 1);
      dc.setTextColour(white);
      selectFont(dc, L"FX Title");
      Text(dc, title, {x, 17, x + 100, 45}, kCentred);
      // The selection is compared as text with the unit's number counted from 1: "3" lights the
      // column at x = 200, while "03" or an empty text lights none.
      if (_selectedItem == std::to_wstring(i + 1)) {
        if (selected_ != nullptr) selected_->DrawAlpha(dc, 0, {x + 11, 17});
        if (panelOn_ != nullptr) panelOn_->DrawAlpha(dc, 0, {x, 50});
      } else if (panelOff_ != nullptr) {
        panelOff_->DrawAlpha(dc, 0, {x, 50});
      }
      selectFont(dc, L"FX Type");
      // Exactly 1 counts as on; any other value gives the greyed colour.
      dc.setTextColour(on_[n] == 1 ? box : zelk::GreyOut(box));
      Text(dc, title, {x + 9, 99, x + 90, 117}, kCentred);
      dc.setTextColour(black);
      Text(dc, plat::upperCase(abbreviation_[n]), {x + 9, 119, x + 90, 142}, kCentred);
      // The markers are drawn first because their results gate the labels: a label whose
      // connection type Marker doesn't know stays hidden, even when its text is set.
      const bool leftIn = Marker(dc, white, inputType_[0][n], x + 16, true, false);
      const bool rightIn = Marker(dc, white, inputType_[1][n], x + 78, true, true);
      // Needed because the abbreviation above left the text colour black; the output labels
      // further down rely on this white too.
      dc.setTextColour(white);
      if (leftIn) Text(dc, inputLabel_[0][n], {x + 7, 58, x + 93, 78}, kLabel | text::Left);
      if (rightIn) Text(dc, inputLabel_[1][n], {x + 7, 58, x + 93, 78}, kLabel | text::Right);
      const bool leftOut = Marker(dc, white, outputType_[0][n], x + 16, false, false);
      const bool rightOut = Marker(dc, white, outputType_[1][n], x + 78, false, true);
      if (leftOut) Text(dc, outputLabel_[0][n], {x + 7, 171, x + 93, 185}, kLabel | text::Left);
      if (rightOut) Text(dc, outputLabel_[1][n], {x + 7, 171, x + 93, 185}, kLabel | text::Right);
      const std::int32_t s = copy_[n];
      if (s != 0) overview_.SetState(1, 0);  // frame state 2
      overview_.SetIndicatorState(std::uint32_t(s), 0);
      overview_.DrawIndicator(dc, x + 7, 101, s);
    }
    // Drawn after the columns on purpose: the keys start at y 193, and the output markers of units
    // 7 and 8 reach down to 196. The first key has the OFF picture with white text and the second
    // the ON picture with black text, whatever the attributes say.
    if (_categoryButtons != 0) {
      selectFont(dc, L"Main Menu");
      if (categoryOff_ != nullptr) categoryOff_->DrawAlpha(dc, 0, {601, 193});
      dc.setTextColour(white);
      Text(dc, L"ZAZO", {601, 193, 698, 240}, kCentred);
      if (categoryOn_ != nullptr) categoryOn_->DrawAlpha(dc, 0, {701, 193});
      dc.setTextColour(black);
      Text(dc, L"REVERIX", {701, 193, 798, 240}, kCentred);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // For a negative id this wraps to a huge number, but such an id leaves through the range test
    // below before n is used as an index.
    const std::size_t n = std::size_t(id % 10);
    // Ids 2 to 9 are the abbreviations of units 1 to 8. They must be taken before the next test,
    // which sends everything below 10 to the single values.
    if (id >= 2 && id < 2 + kUnits) return value.store(abbreviation_[std::size_t(id - 2)]);
    if (id < 10 || id >= 110 || n >= kUnits) {
      return zelk::StoreById(id, value, {{1, &_selectedItem}, {200, &_units}, {201, &_categoryButtons}});
    }
    // The tens digit picks the kind of value and the last digit the unit, counted from 0: id 43 is
    // the left output type of unit 4. Last digits 8 and 9 have been turned away above, so n fits
    // the arrays.
    switch (id / 10) {
      case 1:
        return value.store(on_[n]);
      case 2:
        return value.store(outputLabel_[0][n]);
      case 3:
        return value.store(outputLabel_[1][n]);
      case 4:
        return value.store(outputType_[0][n]);
      case 5:
        return value.store(outputType_[1][n]);
      case 6:
        return value.store(inputLabel_[0][n]);
      case 7:
        return value.store(inputLabel_[1][n]);
      case 8:
        return value.store(inputType_[0][n]);
      case 9:
        return value.store(inputType_[1][n]);
      // Reached only by ids 100 to 107, since the range test has excluded the rest.
      default:
        return value.store(copy_[n]);
    }
  }

 private:
  using Texts = std::array<std::wstring, kUnits>;

  // The box is taken by value, so callers can pass coordinates in braces and nothing done to it
  // reaches them.
  static void Text(draw::DrawContext& dc, const std::wstring& shown, draw::Rect box, std::uint32_t format) {
    dc.drawText(shown, box, format);
  }

  // The white marker of a connection at x: an input fed by an insert send
  // (a bar beside the panel) or a bus or direct out (a square at its top);
  // an output to an insert return (a bar) or an input (a square at the
  // bottom); the right input's bar ends a pixel higher. True when one is
  // drawn.
  static bool Marker(draw::DrawContext& dc, draw::Colour white, const std::wstring& type, int x, bool input,
                     bool right) {
    // Types are matched by their exact text, capitals and spaces included, and separately for each
    // direction: "Bus Out" marks an input but draws nothing on an output.
    if (input && type == L"Insert Send") {
      dc.fillRect({x, 80, x + 6, right ? 97 : 98}, white);
    } else if (input && (type == L"Bus Out" || type == L"Direct Out")) {
      dc.fillRect({x, 52, x + 6, 58}, white);
    } else if (!input && type == L"Insert Return") {
      dc.fillRect({x, 149, x + 6, 168}, white);
    } else if (!input && (type == L"Input1" || type == L"Input2")) {
      dc.fillRect({x, 189, x + 6, 196}, white);
    } else {
      return false;
    }
    return true;
  }

  zelk::ImageList* background_;
  zelk::ImageList* selected_;
  zelk::ImageList* panelOn_;
  zelk::ImageList* panelOff_;
  zelk::ImageList* categoryOff_;
  zelk::ImageList* categoryOn_;
  zelk::OverviewState overview_;
  std::wstring _selectedItem;
  Texts abbreviation_{};
  std::array<std::int32_t, kUnits> on_{};
  std::array<Texts, 2> outputLabel_{};  // left, right
  std::array<Texts, 2> outputType_{};
  std::array<Texts, 2> inputLabel_{};
  std::array<Texts, 2> inputType_{};
  std::array<std::int32_t, kUnits> copy_{};
  // Stays 0 until attribute 200 arrives, so no column is drawn before then.
  std::int32_t _units = 0;
  std::int32_t _categoryButtons = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFxScreenControl)
