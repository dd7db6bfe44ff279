// ZelkStripAssignmentSourceSelectionControl: the page on which the user picks
// what a strip of a user page shows, 800 x 300: the title (the user and the
// strip), the category tabs down the right, a grid of up to 35 source keys of
// the selected tab, each with its number and in its source's colour, and the
// NONE key that clears the strip. The keys are the page's touch fields; this
// control only draws.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr int kColumns = 7;
constexpr int kMostSources = 35;
constexpr draw::Colour kScheme5 = draw::rgb(0xFF, 0x00, 0xFF);

// The number of a bay by its name: the decimal number the name begins with
// ("2"), else the one it ends with (the virtual bays' own names, "Dazedazo 2");
// 0 when it has neither.
std::int64_t BayNumber(const std::wstring& name) {
  const auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
  std::size_t begin = 0;
  if (name.empty() || !digit(name.front())) {
    begin = name.size();
    while (begin > 0 && digit(name[begin - 1]))
      --begin;
  }
  std::int64_t number = 0;
  for (std::size_t at = begin; at < name.size() && digit(name[at]) && number < 100000000; ++at)
    number = number * 10 + (name[at] - L'0');
  return number;
}

class ZelkStripAssignmentSourceSelectionControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkStripAssignmentSourceSelectionControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        white_(library->GetColor(L"White")),
        black_(library->GetColor(L"Black")),
        aux_(library->GetColor(L"AUX Indication")),
        group_(library->GetColor(L"GRP Indication")),
        matrix_(library->GetColor(L"MTX Indication")),
        blue_(library->GetColor(L"Blue")),
        sourceFont_(library->GetFont(L"SourceSelectionControl")),
        numberFont_(library->GetFont(L"Patch Number")),
        background_(library->GetImageList(L"SCREEN Monitor Setup Background")),
        buttonsPanel_(library->GetImageList(L"SCREEN Output Selection Buttons Panel")),
        statusPanel_(library->GetImageList(L"SCREEN Output Selection Status Panel")),
        tabDeselect_(library->GetImageList(L"SCREEN Output Selection Category Button Deselect")),
        tabSelect_(library->GetImageList(L"SCREEN Output Selection Category Button Select")),
        exit_(library->GetImageList(L"SCREEN Output Selection Exit Button Select")),
        labelDeselect_(library->GetImageList(L"SCREEN Output Selection Label Deselect")),
        labelSelect_(library->GetImageList(L"SCREEN Output Selection Label Select")) {}

  void Initialize(int width, int height) override {
    ControlBase::Initialize(width, height, L"Field Bright");
    width_ = width;
    height_ = height;
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size&) override {
    const int w = width_;
    draw::MemoryDC memory(target, {0, 0, width_, height_});
    draw::DrawContext& dc = memory.dc();
    Blend(dc, statusPanel_, 0, 0);
    Blend(dc, background_, 0, 60);
    Blend(dc, buttonsPanel_, 1, 51);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    Blend(dc, exit_, w - 55, 3);

    dc.setTextColour(white_);
    Button(dc, {w - 210, 251, w - 112, 298}, L"NONE", true);

    const std::int64_t strip = 8 * BayNumber(_bayName) - 7 + _stripIndex;
    dc.setTextColour(black_);
    if (sourceFont_ != nullptr) dc.selectFont(*sourceFont_);
    dc.textOut({20, 20}, _user + L", Strip " + std::to_wstring(strip));

    for (std::size_t t = 0; t < _tabs.size(); ++t) {
      const int top = 51 + 50 * int(t);
      if (top >= height_) break;
      const bool selected = std::int64_t(t) + 1 == _tab;
      if (zelk::ImageList* image = selected ? tabSelect_ : tabDeselect_; image != nullptr)
        image->DrawAlpha(dc, 0, {w - 99, top});
      dc.setTextColour(selected ? black_ : white_);
      draw::Rect box{w - 99, top, w - 1, top + 48};
      dc.drawText(_tabs[t], box, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
    }

    if (_names.empty() || _schemes.empty()) return;
    // Only the sources the lists hold: a tab's range past their end draws
    // no keys for the sources that are not there.
    const std::int64_t count = std::min<std::int64_t>(_count, kMostSources);
    for (std::int64_t k = 1; k <= count; ++k) {
      const std::int64_t s = std::int64_t(_first) + k - 1;
      if (s < 0 || s >= std::int64_t(_names.size()) || s >= std::int64_t(_schemes.size())) continue;
      const int row = int((k - 1) / kColumns), column = int((k - 1) % kColumns);
      const draw::Rect rect{1 + 98 * column, 51 + 50 * row, 1 + 98 * column + 98, 51 + 50 * row + 48};
      const bool selected = k == std::int64_t(_selectedButton) - std::int64_t(_first);
      dc.setTextColour(SchemeColour(_schemes[std::size_t(s)], selected));
      Button(dc, rect, _names[std::size_t(s)], selected);
      dc.setTextColour(white_);
      if (numberFont_ != nullptr) dc.selectFont(*numberFont_);
      draw::Rect number = rect;
      dc.drawText(L" " + std::to_wstring(std::int64_t(_firstNumber) + k - 1), number,
                  text::Center | text::Bottom | text::SingleLine | text::NoPrefix);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_stripIndex},
                            {2, &_user},
                            {3, &_selectedButton},
                            {4, &_tab},
                            {5, &_first},
                            {6, &_count},
                            {7, &_firstNumber},
                            {10, &_tabs},
                            {11, &_names},
                            {12, &_schemes},
                            {13, &_bayName}});
  }

 private:
  static void Blend(draw::DrawContext& dc, zelk::ImageList* image, int x, int y) {
    if (image != nullptr) image->DrawAlpha(dc, 0, {x, y});
  }
  draw::Colour SchemeColour(std::int32_t scheme, bool selected) const {
    switch (scheme) {
      case 2:
        return group_;
      case 3:
        return aux_;
      case 4:
        return blue_;
      case 5:
        return kScheme5;
      case 6:
        return matrix_;
      default:
        return selected ? black_ : white_;
    }
  }
  // A source key or NONE: its picture, the caption raised by 7 pixels in the
  // text colour that is current.
  void Button(draw::DrawContext& dc, const draw::Rect& rect, const std::wstring& caption, bool selected) const {
    DrawImageButton(dc, rect, caption, L"SourceSelectionControl", 0, -7, labelSelect_, labelDeselect_, selected, true,
                    false);
  }

  draw::Colour white_, black_, aux_, group_, matrix_, blue_;
  const draw::Font *sourceFont_, *numberFont_;
  zelk::ImageList *background_, *buttonsPanel_, *statusPanel_, *tabDeselect_, *tabSelect_, *exit_, *labelDeselect_,
      *labelSelect_;
  int width_ = 800, height_ = 300;
  std::int32_t _stripIndex = 0, _selectedButton = 0, _tab = 0, _count = 0, _first = 0, _firstNumber = 0;
  std::wstring _user = L"?", _bayName;
  std::vector<std::wstring> _tabs, _names;
  std::vector<std::int32_t> _schemes;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkStripAssignmentSourceSelectionControl)
