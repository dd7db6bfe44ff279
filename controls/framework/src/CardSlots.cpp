/*
 * Lays out a row of card slots and draws the texts and boxes of a card page. SlotRow divides a
 * pixel span into equal slots, and LayoutCards then groups those slots into cards of one or more.
 * The CardPage methods each draw one element into a rectangle from the caller and choose its
 * colours from the state values passed in. They select their own font and text colour before
 * writing and leave them selected.
 */
#include "zelk/CardSlots.h"

#include <algorithm>

namespace zelk {

namespace draw = plat::draw;
namespace text = plat::draw::text;

namespace {

constexpr std::uint32_t kCardCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;

}  // namespace

// Each slot gives up 2 pixels as a gap: a span of 100 with 8 slots yields width (100 - 16) / 8 =
// 10 and pitch 12, the remainder staying unused at the end. count and pitch are set only once a
// slot is at least one pixel wide, so a row that does not fit keeps their defaults.
SlotRow::SlotRow(std::size_t slots, int span, int from) : origin(from) {
  if (slots == 0 || slots > std::size_t(span)) return;
  const int n = int(slots);
  width = (span - 2 * n) / n;
  if (width < 1) return;
  count = slots;
  pitch = width + 2;
}

// Cards cover the row without gaps or overlap, and a wide card skips the width entries of the
// slots it swallows. With four slots and widths 1, 2, 1, 3 the cards are {0, 1}, {1, 2} and {3,
// 1}: the third entry is never read and the last card is cut to the slot left. forcedDouble
// matters only if a card starts at that slot.
std::vector<CardSpan> LayoutCards(const SlotRow& row, const std::vector<std::int32_t>& widths,
                                  std::size_t forcedDouble) {
  std::vector<CardSpan> cards;
  for (std::size_t slot = 0; slot < row.count;) {
    std::int32_t width = slot == forcedDouble ? 2 : EntryOr(widths, slot, std::int32_t{1});
    const std::size_t left = row.count - slot;
    // A width below 1 counts as 1, which keeps the loop advancing.
    const std::size_t taken = width < 1 ? 1 : std::min<std::size_t>(std::size_t(width), left);
    cards.push_back({slot, taken});
    slot += taken;
  }
  return cards;
}

CardPage::CardPage(ControlsLibrary* library) : TableBase(library) {}

CardPage::~CardPage() = default;

void CardPage::Initialize(int width, int height) { TableBase::Initialize(width, height); }

// The rectangle is taken by value because drawText wants one it may write to.
void CardPage::Centred(draw::DrawContext& dc, const std::wstring& words, draw::Rect rect) {
  dc.drawText(words, rect, kCardCentred);
}

void CardPage::DrawTypeText(draw::DrawContext& dc, const draw::Rect& slot, const std::wstring& type,
                            const std::wstring& font, bool alwaysOneLine) const {
  selectFont(dc, font);
  dc.setTextColour(library()->GetColor(L"White"));
  draw::Rect box{slot.left, slot.top, slot.right, slot.top + 25};
  // Wrapping needs a blank to break at, and the width is measured after the font is selected,
  // since textExtent depends on it.
  if (!alwaysOneLine && type.find(L' ') != std::wstring::npos && box.width() < dc.textExtent(type).cx) {
    dc.drawText(type, box, text::WordBreak | text::Center | text::NoPrefix);
    return;
  }
  Centred(dc, type, box);
}

void CardPage::DrawStateBox(draw::DrawContext& dc, const draw::Rect& box, const std::wstring& type,
                            const std::wstring& state, std::int32_t communication, bool failed,
                            bool otherFollowsCommunication) const {
  selectFont(dc, L"System Q47 Status Text");
  // The order decides: a failure is shown even for an empty type, while an empty type without a
  // failure draws nothing at all.
  if (failed) {
    dc.fillRect(box, library()->GetColor(L"Red"));
    dc.setTextColour(library()->GetColor(L"Black"));
  } else if (type.empty()) {
    return;
  } else if (state == L"ok") {
    dc.frameRect(box, communication == 1 ? kAnswering : kSilent);
    dc.setTextColour(library()->GetColor(L"White"));
  } else {
    // Yellow is the normal frame for a state other than ok; with otherFollowsCommunication set it
    // also needs communication to be 1.
    dc.frameRect(box, !otherFollowsCommunication || communication == 1 ? library()->GetColor(L"Yellow") : kSilent);
    dc.setTextColour(library()->GetColor(L"White"));
  }
  Centred(dc, state, box);
}

void CardPage::DrawSlotLabel(draw::DrawContext& dc, const draw::Rect& label, std::int32_t inputs, std::int32_t outputs,
                             const std::wstring& words, const wchar_t* cardColour, const std::wstring& font) const {
  if (inputs != 0 && outputs != 0) {
    dc.fillRect(label, library()->GetColor(L"Patch In"));
    const draw::Colour out = library()->GetColor(L"Patch Out");
    const draw::Pen pen = dc.selectPen({out, 1, false});
    const draw::Brush brush = dc.selectBrush({out, false});
    // A slot with both directions is split along the diagonal, the lower right half in the output
    // colour. The pen has that same colour so that the triangle shows no edge, and the caller's
    // pen and brush are put back afterwards.
    dc.polygon({{label.left, label.bottom}, {label.right, label.bottom}, {label.right, label.top}});
    dc.selectBrush(brush);
    dc.selectPen(pen);
  } else if (inputs != 0) {
    dc.fillRect(label, library()->GetColor(L"Patch In"));
  } else if (outputs != 0) {
    dc.fillRect(label, library()->GetColor(L"Patch Out"));
  } else {
    dc.fillRect(label, library()->GetColor(cardColour));
  }
  selectFont(dc, font);
  dc.setTextColour(library()->GetColor(L"White"));
  Centred(dc, words, label);
}

void CardPage::DrawIndicatorBox(draw::DrawContext& dc, const draw::Rect& box, std::int32_t value,
                                std::int32_t communication) const {
  selectFont(dc, L"System Q47 Status Text");
  // -1 gives an empty frame and 1 gives ok; every other value, 0 included, is drawn as a failure.
  // Here any nonzero communication counts as answering, whereas DrawStateBox asks for exactly 1.
  if (value == -1) {
    dc.frameRect(box, kSilent);
    return;
  }
  if (value == 1) {
    dc.frameRect(box, communication != 0 ? library()->GetColor(L"Green") : kSilent);
    dc.setTextColour(library()->GetColor(L"White"));
    Centred(dc, L"ok", box);
    return;
  }
  dc.fillRect(box, library()->GetColor(L"Red"));
  dc.setTextColour(library()->GetColor(L"Black"));
  Centred(dc, L"fail", box);
}

void CardPage::DrawIndicator(draw::DrawContext& dc, const draw::Rect& rect, const wchar_t* label, std::int32_t value,
                             std::int32_t communication, const std::wstring& labelFont) const {
  selectFont(dc, labelFont);
  dc.setTextColour(library()->GetColor(L"White"));
  Centred(dc, label, {rect.left, rect.top, rect.right, rect.top + 13});
  // The label takes the top 13 pixels and the box starts at 15, so a rectangle of 40 by 30 at the
  // origin gets its box at 5, 15, 35, 29. DrawIndicatorBox selects its own font, so labelFont
  // touches just the label.
  DrawIndicatorBox(dc, {rect.left + 5, rect.top + 15, rect.right - 5, rect.bottom - 1}, value, communication);
}

}  // namespace zelk
