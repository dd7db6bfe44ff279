#pragma once

// The card slots of the System menu's local I/O and stage-box pages: a row
// of equal slots laid out in a span, the cards that start in it (a card
// wider than one slot takes the next ones), the parallel lists of the cards
// read safely, and the drawing steps both pages share (a card's type text,
// its state box, a slot's label, a health indicator). GUI thread only.
//
// The lists arrive one by one, so they may differ in length for a moment: a
// slot reads the entry of each list that has one and the default of each
// that has not (an empty text, width 1, flags 0). A width below 1 counts as
// 1; a card wider than the slots left ends at the last slot; a row whose
// slots come out narrower than one pixel has no slots.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/types.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/TableBase.h"

namespace zelk {

// The entry at index, or the default past the list's end.
template <class T>
const T& EntryOr(const std::vector<T>& list, std::size_t index, const T& otherwise) {
  return index < list.size() ? list[index] : otherwise;
}

// count slots in the span from origin: each (span - 2 count) / count wide,
// two pixels apart.
struct ZELK_EXPORT SlotRow {
  SlotRow(std::size_t count, int span, int origin);
  std::size_t count = 0;  // 0 when the slots would be narrower than a pixel
  int width = 0, pitch = 0, origin = 0;
  int left(std::size_t slot) const { return origin + int(slot) * pitch; }
  int right(std::size_t slot) const { return left(slot) + width; }
};

// A card: its first slot and the slots it takes (1 or more, never past the
// row's end).
struct CardSpan {
  std::size_t first;
  std::size_t slots;
  friend bool operator==(const CardSpan&, const CardSpan&) = default;
};
// The cards of the row by the widths list (entry i the width of the card
// that starts in slot i); the slot forcedDouble, when it starts a card,
// always starts one of width 2.
ZELK_EXPORT std::vector<CardSpan> LayoutCards(const SlotRow& row, const std::vector<std::int32_t>& widths,
                                              std::size_t forcedDouble = std::size_t(-1));

// The drawing steps of the two pages, with the library's colours; the
// System menu's category column is the table base's.
class ZELK_EXPORT CardPage : public ControlImpl, public TableBase {
 public:
  explicit CardPage(ControlsLibrary* library);

  void Initialize(int width, int height) override;

  // The ok frame of a card state box while the box answers, and the grey
  // of a frame without an answer.
  static constexpr plat::draw::Colour kAnswering = plat::draw::rgb(0x61, 0xFD, 0x54);
  static constexpr plat::draw::Colour kSilent = plat::draw::rgb(0x5E, 0x5E, 0x5E);

 protected:
  ~CardPage() override;

  // A card's type in the font, white in (left, top, right, top + 25) of the
  // slot: one line, or broken at its blanks when it has some and is wider
  // than the slot (from the top), or always one line.
  void DrawTypeText(plat::draw::DrawContext& dc, const plat::draw::Rect& slot, const std::wstring& type,
                    const std::wstring& font, bool alwaysOneLine) const;
  // A card's state in its box: "ok" framed in the answering green (while
  // the communication is 1) or grey, the failed states filled red with
  // black text, any other state framed in yellow (or grey while not
  // answering, when otherFollowsCommunication); "ok" and the other states
  // are left out for a slot without a card type.
  void DrawStateBox(plat::draw::DrawContext& dc, const plat::draw::Rect& box, const std::wstring& type,
                    const std::wstring& state, std::int32_t communication, bool failed,
                    bool otherFollowsCommunication) const;
  // A slot's label: in "Patch In" and "Patch Out" (a card with both, split
  // by a triangle), one of them, or the card colour; its text white in the
  // font.
  void DrawSlotLabel(plat::draw::DrawContext& dc, const plat::draw::Rect& label, std::int32_t inputs,
                     std::int32_t outputs, const std::wstring& text, const wchar_t* cardColour,
                     const std::wstring& font) const;
  // A health indicator: its label in the top 13 pixels, below it the box:
  // 1 "ok" framed in green (grey while the communication is 0), -1 a grey
  // frame without text, any other value "fail" black on red.
  void DrawIndicator(plat::draw::DrawContext& dc, const plat::draw::Rect& rect, const wchar_t* label,
                     std::int32_t value, std::int32_t communication, const std::wstring& labelFont) const;
  // The value of a health indicator in its box (the stage-box keys' too).
  void DrawIndicatorBox(plat::draw::DrawContext& dc, const plat::draw::Rect& box, std::int32_t value,
                        std::int32_t communication) const;
  // The one-line centred text in the rectangle.
  static void Centred(plat::draw::DrawContext& dc, const std::wstring& text, plat::draw::Rect rect);
};

}  // namespace zelk
