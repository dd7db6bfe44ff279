// ZelkZAZOStatusScreenControl: the ZAZO page of the control bay, 800 x 245:
// one panel per automatic-mixing group (none, two or four by the model's
// configuration) with its on/off bar, heading, information text and the
// names of the channels attending it, bright while a channel takes part;
// the ZAZO and REVERIX category keys at the bottom right.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr std::uint32_t kCentred = text::Center | text::VCenter | text::SingleLine | text::NoPrefix;
constexpr std::size_t kGroups = 4;
// Longer names are cut to this many characters before drawing; shorter ones, even empty ones, pass
// through substr unchanged.
constexpr std::size_t kNameLength = 18;

// The groups' bar colours, on and off.
constexpr std::array<const wchar_t*, kGroups> kMeterOn{L"ZAZO Meter Green", L"ZAZO Meter Blue", L"ZAZO Meter Yellow",
                                                       L"ZAZO Meter Cyan"};
// Must keep the order of kMeterOn, as DrawGroup picks from either array with the same group index.
constexpr std::array<const wchar_t*, kGroups> kMeterOff{L"ZAZO Meter Green off", L"ZAZO Meter Blue off",
                                                        L"ZAZO Meter Yellow off", L"ZAZO Meter Cyan off"};

class ZelkZAZOStatusScreenControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  // The image lists are looked up once and the pointers kept for every drawing. Any of them may be
  // null, so each use is guarded and a missing picture leaves the texts in place.
  explicit ZelkZAZOStatusScreenControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        background_(library->GetImageList(L"SCREEN MENU Function Background")),
        off_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button OFF")),
        onKey_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button ON")),
        panel_(library->GetImageList(L"MENU SYSTEM ZAZO Screen Info Panel")) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    // Stays in force for all later texts. The name rows overlap, so an opaque text background
    // would paint over part of the row above.
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    // Without groups the page is the background alone; the category keys are left out too.
    if (groupCount_ <= 0) return;
    DrawCategories(dc);
    // A count far past the page's width draws nothing more than the page holds.
    const int pitch = (panel_ != nullptr ? panel_->Width() : 0) + 2;
    // With a panel 198 wide the pitch is 200, so a page 800 wide gives 800 / 200 + 1 = 5: a count
    // of 1000 draws groups 0 to 4, and the fifth, starting at 810, is already outside.
    const int shown = pitch > 0 ? std::min<std::int64_t>(groupCount_, size.cx / pitch + 1) : groupCount_;
    for (int g = 0; g < shown; ++g)
      DrawGroup(dc, g);
  }

  // Each block of four ids maps to groups 0 to 3 by subtracting its first id, so id 12 sets
  // on_[2]. The range test comes before the cast, which keeps negative ids from becoming huge
  // indexes.
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id >= 1 && id <= 4) return value.store(attendees_[std::size_t(id - 1)]);
    if (id >= 5 && id <= 8) return value.store(attending_[std::size_t(id - 5)]);
    if (id == 9) return value.store(groupCount_);
    if (id >= 10 && id <= 13) return value.store(on_[std::size_t(id - 10)]);
    if (id >= 14 && id <= 17) return value.store(info_[std::size_t(id - 14)]);
    return false;
  }

 private:
  // Draws in the font currently selected, so callers must select theirs first.
  void Text(draw::DrawContext& dc, const std::wstring& words, draw::Rect rect, const wchar_t* colour,
            std::uint32_t format) const {
    dc.setTextColour(library()->GetColor(colour));
    dc.drawText(words, rect, format);
  }

  void DrawCategories(draw::DrawContext& dc) const {
    selectFont(dc, L"Main Menu");
    if (onKey_ != nullptr) onKey_->DrawAlpha(dc, 0, {601, 193});
    Text(dc, L"ZAZO", {601, 193, 698, 240}, L"Black", kCentred);
    if (off_ != nullptr) off_->DrawAlpha(dc, 0, {701, 193});
    Text(dc, L"REVERIX", {701, 193, 798, 240}, L"White", kCentred);
  }

  // Group g (0-based) at its panel; past the fourth only the panel and its heading.
  void DrawGroup(draw::DrawContext& dc, int g) const {
    const int width = panel_ != nullptr ? panel_->Width() : 0;
    const int pitch = width + 2;
    const int left = pitch * g + 10;
    if (panel_ != nullptr) panel_->DrawAlpha(dc, 0, {left, 10});
    const bool known = std::size_t(g) < kGroups;
    // Testing known first keeps on_ from being indexed past its end; a group without state gets
    // the bright heading.
    const bool on = !known || on_[std::size_t(g)] == 1;
    const wchar_t* heading = on ? L"White" : L"Grey 170";
    // Painted after the panel picture, as three rows over its top edge.
    if (known)
      dc.fillRect({left, 10, left + width, 13},
                  library()->GetColor(on ? kMeterOn[std::size_t(g)] : kMeterOff[std::size_t(g)]));
    selectFont(dc, L"System Desk Bay Text Bold");
    Text(dc, L"ZAZO-Group " + std::to_wstring(g + 1), {left, 10, left + width, 35}, heading, kCentred);
    if (!known) return;
    selectFont(dc, L"System Desk Bay Text");
    // Shares the heading's row; the shift by 5 ends the text 5 pixels before the panel's right
    // edge.
    Text(dc, info_[std::size_t(g)], {left - 5, 10, left + width - 5, 35}, heading,
         text::Right | text::VCenter | text::SingleLine | text::NoPrefix);
    const std::vector<std::wstring>& names = attendees_[std::size_t(g)];
    const std::vector<std::int32_t>& attending = attending_[std::size_t(g)];
    int x = 0, y = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The ninth name starts the second column at the top again: with a pitch of 200, x becomes
      // 108. There is no third column, so names after the sixteenth continue downwards.
      if (i == 8) {
        y = 0;
        x = 8 + pitch / 2;
      }
      // An attendee without an on/off entry is drawn dim.
      const bool takesPart = i < attending.size() && attending[i] == 1;
      Text(dc, names[i].substr(0, kNameLength), {left + x + 8, y + 35, left + pitch + x - 8, y + 60},
           takesPart ? L"White" : L"Grey 170", text::Left | text::VCenter | text::SingleLine | text::NoPrefix);
      // Rows are 25 high but only 16 apart; the centred text keeps neighbouring names apart.
      y += 16;
    }
  }

  zelk::ImageList *background_, *off_, *onKey_, *panel_;
  std::array<std::vector<std::wstring>, kGroups> attendees_{};
  // Parallel to attendees_ by index, but set through separate ids, so the two lengths may differ
  // at any drawing.
  std::array<std::vector<std::int32_t>, kGroups> attending_{};
  std::array<std::wstring, kGroups> info_{};
  std::int32_t groupCount_ = 0;
  // Only the value 1 counts as on, so groups start dimmed.
  std::array<std::int32_t, kGroups> on_{};
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkZAZOStatusScreenControl)
