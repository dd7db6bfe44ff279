// ZelkLabelOverviewControl: the channel-name field at the foot of a strip:
// the user label large over the strip's picture (light or dark by the
// strip, the channel's colour or the selected look), the inherited label
// small above it, the input banks that select the channel, the recall
// isolation of its VCA group and the strip-lock padlock.

#include <algorithm>
#include <cstdint>
#include <string>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/OverviewField.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr int kColourPictures = 5;

// Paints in a fixed order: ground, user label, inherited label, isolation mark, then either the
// bank marks or the padlock. The constructor fetches the pictures, fonts and colours that do not
// depend on the strip; Draw looks up the strip's own ground by name at each paint. SetAttribute
// only stores, so a strip index of -1 leaves just the ground.
class ZelkLabelOverviewControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkLabelOverviewControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        banks_{library->GetImageList(L"A Patch Indication"), library->GetImageList(L"B Patch Indication"),
               library->GetImageList(L"C Patch Indication"), library->GetImageList(L"D Patch Indication"),
               library->GetImageList(L"E Patch Indication")},
        vcaPartial_(library->GetImageList(L"VCA ISOLATION Partial")),
        vcaFull_(library->GetImageList(L"VCA ISOLATION Full")),
        smallFont_(library->GetFont(L"TestFont")),
        labelFont_(library->GetFont(L"Channel Label Font")),
        black_(library->GetColor(L"Black")),
        white_(library->GetColor(L"White")),
        copyPaste_(library->GetColor(L"Copy Paste Dirty Yellow")),
        greyDark_(library->GetColor(L"GREY Dark")) {
    colourPictures_[0] = library->GetImageList(L"TCX Channel Label Colour 1");
    // The slot equals the number in the picture's name, so Draw can index with the channel's
    // colour number directly.
    for (int k = 1; k <= kColourPictures; ++k)
      colourPictures_[k] = library->GetImageList(L"TCX Channel Label Colour " + std::to_wstring(k));
  }

  void Initialize(int width, int height) override {
    ControlBase::Initialize(width, height, L"Field Bright");
    // This pair serves the padlock: Draw picks between the two through DrawImage's first argument.
    SetImageLists(L"Strip Lock Indicator Selected", L"Strip Lock Indicator", width, height);
  }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_stripIndex},
                            {2, &_screenVariable},
                            {3, &_userLabel},
                            {4, &_inheritedLabel},
                            {5, &_stripSelected},
                            {6, &_selectedBanks},
                            {8, &_copyState},
                            {9, &_matrix},
                            {10, &_backgroundColourName},
                            {11, &_backgroundColourNumber},
                            {12, &_bankCount},
                            {13, &_stripLock},
                            {14, &_vcaIsolation},
                            {15, &_autoModes[0]},
                            {16, &_autoModes[1]},
                            {17, &_autoModes[2]}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    const int w = size.cx;
    const int h = size.cy;
    const bool selected = _stripSelected != 0;
    // The named colour is the plain ground, seen only when no picture is found; without a name it
    // is dark grey.
    const draw::Colour base = _backgroundColourName.empty() ? greyDark_ : library()->GetColor(_backgroundColourName);
    zelk::ImageList* picture = nullptr;
    // The parity of the strip index alternates light and dark along neighbouring strips: 3 is
    // light, 4 is dark. The choices below may replace this picture.
    if (_stripIndex != -1)
      picture = library()->GetImageList(_stripIndex % 2 != 0 ? L"TCX Channel Label Light" : L"TCX Channel Label Dark");
    draw::Colour fill = base;
    if (_copyState == 2) {
      fill = copyPaste_;
    } else if (selected) {
      picture = library()->GetImageList(L"TCX Channel Label Selected");
    } else if (const std::int32_t number = zelk::LeadingDecimal(_backgroundColourNumber); number > 0) {
      // Numbers above the last picture are held to it, so 7 draws picture 5. A number of 0 or less
      // does not come here and keeps the light or dark picture.
      picture = colourPictures_[std::min(number, kColourPictures)];
    }
    if (picture != nullptr) {
      picture->Draw(dc, 0, {0, 0}, 0);
    } else {
      dc.fillRect({0, 0, w, h}, fill);
    }
    // No strip is assigned, so labels and marks are left out.
    if (_stripIndex == -1) return;

    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(selected ? black_ : white_);
    const std::uint32_t line = text::SingleLine | text::VCenter | text::WordEllipsis | text::NoClip | text::NoPrefix;
    if (labelFont_ != nullptr) dc.selectFont(*labelFont_);
    // The user label takes roughly the lower two thirds: at a height of 60 it runs from 22 to 58,
    // and the inherited label from 3 to 19.
    draw::Rect userBox{3, h / 3 + 2, w - 3, h - 2};
    dc.drawText(_userLabel, userBox, line | text::Center);
    // The bars are replaced in the stored text itself, so a repaint finds none left until id 4
    // stores a new label.
    std::replace(_inheritedLabel.begin(), _inheritedLabel.end(), L'|', L' ');
    if (smallFont_ != nullptr) dc.selectFont(*smallFont_);
    const draw::Rect inheritedBox{3, 2 + 1, w - 3, h / 3 - 2 + 1};
    // Drawing gets a copy, which is set again from the constant rectangle before the isolation
    // text uses the same place.
    draw::Rect box = inheritedBox;
    dc.drawText(_inheritedLabel, box, line | text::Left);

    if (_vcaIsolation != 0) {
      // Full needs all three modes, partial at least one. With none set nothing is drawn, even
      // though isolation is on.
      const bool all = _autoModes[0] != 0 && _autoModes[1] != 0 && _autoModes[2] != 0;
      const bool any = _autoModes[0] != 0 || _autoModes[1] != 0 || _autoModes[2] != 0;
      if (any) {
        if (zelk::ImageList* mark = all ? vcaFull_ : vcaPartial_) mark->Draw(dc, 0, {2, 4}, 0);
        box = inheritedBox;
        // Still in the small font and the label colour selected above.
        dc.drawText(all ? L"FULL" : L"PARTIAL", box, text::Left | text::Top | text::NoClip | text::NoPrefix);
      }
    }

    if (_selectedBanks > 0) {
      // The start moves left by 11 for each bank in the count: 3 banks start at x 64, 5 banks at x
      // 42.
      draw::Point at{97 - 11 * _bankCount, 3};
      // Counts down for each mark drawn among the first three banks; once it reaches 0 the
      // position stops moving.
      int counter = _bankCount;
      for (int bank = 0; bank < 5; ++bank) {
        if ((_selectedBanks & (1 << bank)) != 0) {
          if (banks_[bank] != nullptr) banks_[bank]->Draw(dc, 0, at, 0);
          if (bank < 3) --counter;
        }
        // An unselected bank also moves the position on, which keeps its place free. With a count
        // of 3 and banks A and C selected, A is drawn at (64, 3), B's place at (75, 5) stays empty
        // and C is drawn at (86, 7).
        if (bank < 4 && counter > 0) at = {at.x + 11, at.y + 2};
      }
    } else if (_stripLock != 0) {
      // Reached only when no bank is selected, since the bank marks take precedence over the
      // padlock.
      DrawImage(selected, dc, 0, {w - 17, 0}, 0);
    }
  }

 private:
  // Starts at -1, so until id 1 stores an index only the ground is painted.
  std::int32_t _stripIndex = -1;
  std::wstring _screenVariable = L"false";  // stored, not drawn
  std::wstring _userLabel;
  std::wstring _inheritedLabel;
  std::int32_t _stripSelected = 0;
  // Tested one bit at a time in Draw: the value 5 selects banks A and C.
  std::int32_t _selectedBanks = 0;  // bit 0 bank A to bit 4 bank E
  std::int32_t _copyState = 0;
  std::int32_t _matrix = 0;  // stored, not drawn
  std::wstring _backgroundColourName;
  std::wstring _backgroundColourNumber;
  std::int32_t _bankCount = 0;
  std::int32_t _stripLock = 0;
  std::int32_t _vcaIsolation = 0;
  std::int32_t _autoModes[3] = {};  // LABEL, FADER, ASSIGN
  zelk::ImageList* banks_[5];
  zelk::ImageList* vcaPartial_;
  zelk::ImageList* vcaFull_;
  const draw::Font* smallFont_;
  const draw::Font* labelFont_;
  draw::Colour black_, white_, copyPaste_, greyDark_;
  // One slot more than there are pictures, so that numbers 1 to 5 index it without an offset.
  zelk::ImageList* colourPictures_[kColourPictures + 1] = {};
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkLabelOverviewControl)
