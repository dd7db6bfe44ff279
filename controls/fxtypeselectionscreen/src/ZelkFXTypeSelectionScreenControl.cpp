// ZelkFXTypeSelectionScreenControl: the page on which an effects unit's
// algorithm is chosen: the "TYPES" heading, the close key and the three
// category keys at the right, and the grid of the selected category's
// algorithms, seven columns of six, the unit's algorithm lit. A selected
// category that names none of the three lists shows no grid; a list
// without elements shows no category key.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Paints the choosing page from three lists of names, the selected category and the unit's current
// algorithm, all filled in by SetAttribute. The first element of each list is its category's name
// and the rest are its algorithms. Draw walks the lists once to paint the category keys and to
// find the list to show, then lays that list out as a grid. Both kinds of key go through Button,
// which picks the picture and text colour from the selected flag.
constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;

class ZelkFXTypeSelectionScreenControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkFXTypeSelectionScreenControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        close_(library->GetImageList(L"TCX FX Button CLOSE")),
        captions_{{L"Studio Delay", L"Studio"},   {L"2-Tap Delay", L"2-Tap"},    {L"Modulated Delay", L"Modulated"},
                  {L"Mono Delay", L"Mono"},       {L"Pong Delay", L"Pong"},      {L"Tape Delay", L"Tape"},
                  {L"Reverse Delay", L"Reverse"}, {L"Tremolo / Pan", L"Tremolo"}} {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    dc.fillRect({0, 0, size.cx, size.cy}, draw::rgb(59, 59, 59));
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    selectFont(dc, L"FX Type");
    draw::Rect heading{700, 132, 800, 150};
    dc.setTextColour(library()->GetColor(L"White"));
    dc.drawText(L"TYPES", heading, text::Center | text::NoPrefix);
    if (close_ != nullptr) close_->DrawAlpha(dc, 0, {750, 3});
    const std::vector<std::wstring>* lists[] = {&reverbs_, &delays_, &misc_};
    const std::vector<std::wstring>* shown = nullptr;
    for (int k = 0; k < 3; ++k) {
      const std::vector<std::wstring>& list = *lists[k];
      // This test must come before front(), which is undefined on an empty vector. The skipped key
      // leaves its place free, as the position follows k: the third key stays at y 252 even
      // without the second.
      if (list.empty()) continue;
      const bool selected = list.front() == _category;
      Button(dc, {700, 152 + 50 * k, 800, 198 + 50 * k}, list.front(), selected);
      // The first match wins: if two lists began with the same name, both keys would be lit but
      // only the earlier list would fill the grid.
      if (selected && shown == nullptr) shown = &list;
    }
    if (shown == nullptr) return;
    for (int c = 0; c < 7; ++c) {
      for (int r = 0; r < 6; ++r) {
        // The grid fills downwards, then to the right, and the 1 skips the category's name. Column
        // 2, row 3 shows element 1 + 12 + 3 = 16 at x 202, y 152. The last place is 42, so later
        // elements are not shown.
        const std::size_t place = std::size_t(1 + 6 * c + r);
        // The size is checked before the element is read. A name of one character or none leaves
        // its cell blank without moving the names after it.
        if (place >= shown->size() || (*shown)[place].size() <= 1) continue;
        const std::wstring& algorithm = (*shown)[place];
        const auto caption = captions_.find(algorithm);
        // Only the caption is shortened; the lit key is found by the full name. "Tape Delay" shows
        // as "Tape", but _algorithm must hold "Tape Delay" to light it. Names without an entry in
        // captions_ are shown whole.
        Button(dc, {100 * c + 2, 50 * r + 2, 100 * c + 98, 50 * r + 48},
               caption == captions_.end() ? algorithm : caption->second, algorithm == _algorithm);
      }
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value, {{1, &_algorithm}, {2, &_category}, {4, &reverbs_}, {5, &delays_}, {6, &misc_}});
  }

 private:
  // Sets its own font, colour and background mode, so it doesn't depend on what was drawn before.
  // Without the picture the caption is still drawn.
  void Button(draw::DrawContext& dc, draw::Rect rect, const std::wstring& caption, bool selected) const {
    if (zelk::ImageList* key =
            library()->GetImageList(selected ? L"TCX FX Effects Button ON" : L"TCX FX Effects Button OFF"))
      key->DrawAlpha(dc, 0, {rect.left, rect.top});
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    selectFont(dc, L"FX Type Button");
    dc.setTextColour(library()->GetColor(selected ? L"Black" : L"White"));
    dc.drawText(caption, rect, kCentred);
  }

  zelk::ImageList* close_;
  std::map<std::wstring, std::wstring> captions_;
  std::wstring _algorithm;
  std::wstring _category;
  std::vector<std::wstring> reverbs_;
  std::vector<std::wstring> delays_;
  std::vector<std::wstring> misc_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFXTypeSelectionScreenControl)
