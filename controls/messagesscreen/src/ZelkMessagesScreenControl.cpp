// ZelkMessagesScreenControl: the main menu's messages page, 800 x 245: the
// message log as a table under its column headings (time, category, type,
// message), eight rows around the current message, or four tall rows with
// the texts wrapped while expanded, striped by the message's index and the
// current one framed white unless the page follows the newest; a scroll bar
// and the expand/compact, Auto Scroll and Clear keys. A message is "%"-
// separated pieces, a column key and its text in turn, read through
// KeyedField: a key no column has, or a key without its text, shows
// nothing. The log writes the whole list at each new line. This control
// only draws.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"
#include "zelk/TableBase.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr draw::Colour kPanel = draw::rgb(0x27, 0x27, 0x27);
constexpr draw::Colour kListArea = draw::rgb(0x33, 0x33, 0x33);
constexpr draw::Colour kBorder = draw::rgb(0xFF, 0xFF, 0xFF);
constexpr draw::Rect kList{5, 44, 620, 238};

std::uint32_t Alignment(const std::vector<std::wstring>& alignments, std::size_t column) {
  const std::wstring word = column < alignments.size() ? alignments[column] : L"";
  if (word == L"left") return text::Left;
  if (word == L"right") return text::Right;
  return text::Center;
}

class ZelkMessagesScreenControl final : public zelk::ControlImpl, public zelk::TableBase {
 public:
  explicit ZelkMessagesScreenControl(zelk::ControlsLibrary* library)
      : TableBase(library),
        background_(library->GetImageList(L"SCREEN MENU Function Background")),
        scrollUp_(library->GetImageList(L"ScrollBar Scroll Up")),
        scrollDown_(library->GetImageList(L"ScrollBar Scroll Down")),
        track_(library->GetImageList(L"SCREEN MENU MSG_LOG Scroll Bar")),
        button_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button OFF")) {}

  void Initialize(int width, int height) override { TableBase::Initialize(width, height); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const std::vector<std::int32_t> widths = zelk::ClampedWidths(widths_);
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    const bool expanded = expanded_ != 0;
    const std::int64_t rows = expanded ? 4 : 8, pitch = expanded ? 48 : 24;
    const std::int64_t count = std::int64_t(messages_.size());
    const std::int64_t current = std::max<std::int64_t>(0, mostRecent_ == 1 ? count - 1 : std::int64_t(index_));
    DrawKeys(dc, expanded);
    const unsigned position = unsigned(std::clamp<std::int64_t>(current, 0, std::max<std::int64_t>(count - 1, 0)));
    zelk::DrawScrollBar(dc, {619, 16, 666, 237}, int(std::min<std::int64_t>(count, 0x7fffffff)), int(rows), position, 0,
                        0, 1, 2, track_, scrollUp_, scrollDown_);
    const std::int64_t first = std::max<std::int64_t>(0, std::min(current - rows / 2, count - rows));
    const std::int64_t last = std::min(count, first + rows);
    dc.fillRect({0, 20, 625, 243}, kPanel);
    DrawFrame(dc, {0, 20, 625, 243}, false);
    dc.fillRect(kList, kListArea);
    DrawFrame(dc, kList, true);
    const std::size_t columns = std::min(widths.size(), headings_.size());
    DrawHeadings(dc, widths, columns);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(library()->GetColor(L"White"));
    selectFont(dc, L"System Messages");
    const draw::Colour even = library()->GetColor(L"Grey 90"), odd = library()->GetColor(L"Grey 70");
    const std::size_t keyed = std::min(keys_.size(), widths.size());
    for (std::int64_t m = first; m < last; ++m) {
      const int top = int(45 + (m - first) * pitch);
      const draw::Rect row{6, top, 619, top + (expanded ? 47 : 23)};
      dc.fillRect(row, m % 2 == 0 ? even : odd);
      const std::wstring& message = messages_[std::size_t(m)];
      int x = kList.left;
      for (std::size_t c = 0; c < keyed; ++c) {
        const std::wstring_view field = zelk::KeyedField(message, keys_[c]);
        if (!field.empty()) {
          draw::Rect cell{x + 6, row.top, x + widths[c] - 6, row.bottom};
          const std::uint32_t flow = expanded ? text::WordBreak : text::SingleLine | text::WordEllipsis;
          dc.drawText(field, cell, Alignment(alignments_, c) | text::NoPrefix | text::VCenter | flow);
        }
        x += widths[c];
      }
      if (mostRecent_ != 1 && m == current) zelk::DrawBorder(dc, row, kBorder);
    }
    if (columns > 0) DrawColumnLines(dc, unsigned(columns), kList.left + widths[0], 45, 237, widths);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &keys_},
                            {2, &headings_},
                            {3, &widths_},
                            {4, &alignments_},
                            {5, &messages_},
                            {6, &index_},
                            {7, &mostRecent_},
                            {8, &expanded_},
                            {9, &expandCaptions_},
                            {10, &clearCaption_}});
  }

 private:
  void DrawKeys(draw::DrawContext& dc, bool expanded) const {
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    selectFont(dc, L"Main Menu");
    dc.setTextColour(library()->GetColor(L"White"));
    const std::size_t shown = expanded ? 0 : 1;
    const std::wstring expand = shown < expandCaptions_.size() ? expandCaptions_[shown] : L"";
    const struct {
      int top;
      const std::wstring caption;
    } keys[] = {{21, expand}, {71, L"Auto Scroll"}, {171, L"Clear"}};
    for (const auto& key : keys) {
      draw::Rect rect{701, key.top, 798, key.top + 47};
      if (button_ != nullptr) button_->DrawAlpha(dc, 0, {rect.left, rect.top});
      dc.drawText(key.caption, rect, text::Center | text::VCenter | text::SingleLine);
    }
  }

  void DrawHeadings(draw::DrawContext& dc, const std::vector<std::int32_t>& widths, std::size_t columns) const {
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(library()->GetColor(L"White"));
    selectFont(dc, L"System Messages Header");
    const draw::Pen before = dc.selectPen({library()->GetColor(L"Black"), 1, false});
    int x = kList.left;
    for (std::size_t i = 0; i < columns; ++i) {
      draw::Rect cell{x + 6, 21, x + widths[i] - 6, 43};
      dc.drawText(headings_[i], cell, Alignment(alignments_, i) | text::NoPrefix | text::SingleLine | text::VCenter);
      x += widths[i];
      if (i + 1 < columns) {
        dc.moveTo({x, 21});
        dc.lineTo({x, 43});
      }
    }
    dc.selectPen(before);
  }

  zelk::ImageList *background_, *scrollUp_, *scrollDown_, *track_, *button_;
  std::vector<std::wstring> keys_, headings_, alignments_, messages_, expandCaptions_;
  std::vector<std::int32_t> widths_;
  std::int32_t index_ = 0, mostRecent_ = 0, expanded_ = 0;
  std::wstring clearCaption_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkMessagesScreenControl)
