// ZelkChannelLinkOverviewControl: the thin band across a strip or a bay
// whose ground tells the desk's mode (preview, copy and paste, global-filter
// editing, or the input's or bus's colour strip), with the stereo-link mark
// of the strip's channel or the master section's processing-link mark, and
// on a PC the on-screen "ISO" key.

#include <cstdint>
#include <string>
#include <vector>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Paints one band from values that SetAttribute has stored beforehand; painting changes none of
// them. Draw works in layers on an off-screen context: exactly one ground, then either the strip's
// edge lines with its link mark or the master section's mark, then the key on top. The constructor
// looks the fixed pictures up once, while the strip picture is looked up by name at each painting
// because that name is an attribute. Locked and DrawLinkMark turn the link type, the bank name and
// the bay's locks into the choice of one mark.
class ZelkChannelLinkOverviewControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkChannelLinkOverviewControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        linkLeft_(library->GetImageList(L"Link Horizontal Left Blue")),
        linkRight_(library->GetImageList(L"Link Horizontal Right Blue")),
        linkVertical_(library->GetImageList(L"Link Vertical Blue")),
        linkIndication_(library->GetImageList(L"Link Indication Blue")),
        masterLink_(library->GetImageList(L"Link Master Processing")),
        stripedBar_(library->GetImageList(L"Black Yellow Stripped Bar")),
        yellowStrip_(library->GetImageList(L"TCX Yellow Strip 100")),
        purpleStrip_(library->GetImageList(L"TCX Purple Strip 100")) {}

  // The background is the colour id 1 names, which the GUI delivers first.
  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, _backgroundColour); }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // Id 7 cannot go through the table below because the field is a bool: only the value 1 gives
    // true, so 0 and 2 both give false. A value that cannot be stored leaves the field as it was.
    if (id == 7) {
      std::int32_t embedded = 0;
      if (!value.store(embedded)) return false;
      _embedded = embedded == 1;
      return true;
    }
    // Ids 20 to 27 fill entries 0 to 7, so id 23 writes entry 3, the lock of strip 4. The range
    // test keeps the index inside the vector's eight entries.
    if (id >= 20 && id <= 27) return value.store(_stripLocks[std::size_t(id - 20)]);
    return zelk::StoreById(id, value,
                           {{1, &_backgroundColour},
                            {2, &_linkType},
                            {3, &_copyPasteState},
                            {4, &_masterLinkKind},
                            {5, &_masterLinkOn},
                            {6, &_globalFilterEditMode},
                            {8, &_isoKey},
                            {9, &_previewState},
                            {10, &_currentBank},
                            {11, &_stripImage},
                            {12, &_stripImageEnabled},
                            {13, &_stripLock},
                            {14, &_stripInBay}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    const int cx = size.cx;
    const int cy = size.cy;
    // The order of these branches is a priority: preview hides copy and paste, which hides
    // global-filter editing, which hides the strip picture. The bar is repeated in whole steps of
    // 100 pixels, so a width of 300 draws it at x 0, 100 and 200.
    if (_previewState == L"On") {
      if (stripedBar_ != nullptr)
        for (int k = 0; k < cx / 100; ++k)
          stripedBar_->Draw(dc, 0, {100 * k, 0}, 0);
    } else if (_copyPasteState == L"Copy" || _copyPasteState == L"Paste") {
      if (yellowStrip_ != nullptr) yellowStrip_->DrawAlpha(dc, 0, {0, 0});
    } else if (_globalFilterEditMode == L"On") {
      if (purpleStrip_ != nullptr) purpleStrip_->DrawAlpha(dc, 0, {0, 0});
    } else if (_stripImageEnabled != 0) {
      // A name the library lacks draws no band.
      if (zelk::ImageList* strip = library()->GetImageList(_stripImage)) strip->DrawAlpha(dc, 0, {0, 0});
    } else {
      FillBackground(dc, {0, 0, cx, cy}, true);
    }

    // Kind 0 stands for a strip, which gets a light line along the top, a black one along the
    // bottom and its own link mark. Other kinds take the master section's branch.
    if (_masterLinkKind == 0) {
      // The previous pen and brush are kept here and selected again after the lines, so the
      // context goes on with what it had.
      const draw::Pen pen = dc.selectPen({kLightPen, 1, false});
      const draw::Brush brush = dc.selectBrush(draw::Brush::none());
      dc.moveTo({0, 0});
      dc.lineTo({cx - 1, 0});
      dc.selectPen({kBlackPen, 1, false});
      dc.moveTo({cx - 1, cy - 1});
      dc.lineTo({0, cy - 1});
      dc.selectBrush(brush);
      dc.selectPen(pen);
      DrawLinkMark(dc);
    } else if (_linkType > 0 && _masterLinkOn > 0 && masterLink_ != nullptr) {
      // Kinds count from 1 and pictures from 0, so kind 2 draws picture 1. The offset of 15 places
      // the mark around the middle: a width of 100 puts it at x 35.
      masterLink_->DrawAlpha(dc, _masterLinkKind - 1, {cx / 2 - 15, 0});
    }

    // The embedded flag starts as true, so the key stays hidden until id 7 brings a value other
    // than 1 and id 8 a positive one.
    if (!_embedded && _isoKey > 0) {
      draw::Rect key{40, 1, 60, cy - 1};
      dc.fillRect(key, draw::Colour(0xE1FFFF));
      if (const draw::Font* font = library()->GetFont(L"Offline Editor Fake Button")) dc.selectFont(*font);
      dc.setTextColour(draw::rgb(0, 0, 0));
      dc.setBackgroundMode(draw::BackgroundMode::Transparent);
      dc.drawText(L"ISO", key, text::Center | text::VCenter | text::SingleLine);
    }
  }

 private:
  // A strip counts as locked by its own lock or its pair partner's (strips
  // 1 and 2, 3 and 4, 5 and 6, 7 and 8 of the bay).
  bool Locked() const {
    if (_stripLock == 1) return true;
    // Outside 1 to 8, as with the initial 0, there is no partner to look up, and the index below
    // would leave the list.
    if (_stripInBay < 1 || _stripInBay > 8) return false;
    // Odd strips pair upwards and even ones downwards: strip 3 reads entry 3 for strip 4, and
    // strip 4 reads entry 2 for strip 3.
    const int partner = _stripInBay % 2 == 1 ? _stripInBay + 1 : _stripInBay - 1;
    return _stripLocks[std::size_t(partner - 1)] == 1;
  }

  void DrawLinkMark(draw::DrawContext& dc) const {
    // The lambda shares its name with the namespace alias, but a name before "::" is looked up
    // among namespaces and types only, so draw::Point still works.
    const auto draw = [&dc](zelk::ImageList* list, const draw::Point& at) {
      if (list != nullptr) list->Draw(dc, 0, at, 0);
    };
    // The two conditions differ in reach: the bank name replaces the mark of every positive link
    // type, a lock only that of types 1 and 2. A locked strip of type 3 or 4 therefore still gets
    // the vertical mark.
    if (_currentBank.find(L"Dazedazo USER ") != std::wstring::npos ||
        (Locked() && (_linkType == 1 || _linkType == 2))) {
      if (_linkType > 0) draw(linkIndication_, {40, 0});
      return;
    }
    if (_linkType == 1) {
      draw(linkRight_, {49, 0});
    } else if (_linkType == 2) {
      draw(linkLeft_, {0, 0});
    } else if (_linkType == 3 || _linkType == 4) {
      draw(linkVertical_, {35, 0});
    }
  }

  zelk::ImageList *linkLeft_, *linkRight_, *linkVertical_, *linkIndication_, *masterLink_, *stripedBar_;
  std::wstring _backgroundColour;
  std::wstring _copyPasteState;
  std::wstring _globalFilterEditMode;
  std::wstring _previewState;
  std::wstring _currentBank;
  std::int32_t _linkType = 0;
  zelk::ImageList *yellowStrip_, *purpleStrip_;
  std::wstring _stripImage;
  std::int32_t _stripImageEnabled = 0;
  std::int32_t _masterLinkKind = 0;
  std::int32_t _masterLinkOn = 0;
  bool _embedded = true;
  std::int32_t _isoKey = 0;
  std::int32_t _stripLock = 0;
  std::int32_t _stripInBay = 0;
  std::vector<std::int32_t> _stripLocks = std::vector<std::int32_t>(8, 0);
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkChannelLinkOverviewControl)
