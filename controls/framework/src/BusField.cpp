/*
 * Draws the pieces of a bus field: its separator lines, level, short name and image keys. The
 * drawing methods are const and work straight on the caller's context, so their call order decides
 * what covers what. Colours and image lists are looked up by name in the library at each call.
 */
#include "zelk/BusField.h"

#include <limits>

#include "platform/text.h"

namespace zelk {

namespace draw = plat::draw;

BusField::BusField(ControlsLibrary* library) : ControlBase(library) {}

BusField::~BusField() = default;

void BusField::DrawSeparator(draw::DrawContext& dc, const draw::Rect& field, const std::wstring& group, bool on) const {
  const draw::Colour indication = library()->GetColor(group + L" Indication");
  // Keeps the caller's pen, which the last line of the method selects again after three pens of
  // its own.
  const draw::Pen pen = dc.selectPen({kLightPen, 1, false});
  dc.moveTo({field.left - 1, field.top});
  dc.lineTo({field.right - 1, field.top});
  dc.selectPen({on ? indication : GreyOut(indication), 1, false});
  dc.moveTo({field.left, field.top + 3});
  dc.lineTo({field.left, (field.bottom - field.top) * 3 / 4});
  dc.selectPen({kBlackPen, 1, false});
  dc.moveTo({field.left, field.bottom - 1});
  dc.lineTo({field.right - 1, field.bottom - 1});
  dc.selectPen(pen);
}

void BusField::DrawLevel(draw::DrawContext& dc, const double& level) const {
  // Tested first, since +infinity would pass the lower-limit test below and reach DrawValue as a
  // number.
  if (level == std::numeric_limits<double>::infinity()) return;
  const draw::Rect box{4, 16, 54, 32};
  if (level <= kBusLevelMinusInfinity) {
    DrawValueText(dc, box, L"-inf", L"", false, false);
  } else {
    DrawValue(dc, box, level, L"dB", true, 3, false);
  }
}

void BusField::DrawShortName(draw::DrawContext& dc, const std::wstring& shortName, draw::Rect box) const {
  if (shortName.empty()) return;
  selectFont(dc, L"User Name");
  // This colour and the transparent mode stay set on the context after the call.
  dc.setTextColour(draw::rgb(255, 255, 255));
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  dc.drawText(shortName, box, draw::text::SingleLine | draw::text::NoPrefix);
}

void BusField::DrawImageKey(draw::DrawContext& dc, const std::wstring& list) const {
  DrawListCell(dc, list, 0, {3, 67});
}

void BusField::DrawListCell(draw::DrawContext& dc, const std::wstring& list, int cell, const draw::Point& at) const {
  // An unknown list name draws nothing.
  if (ImageList* found = library()->GetImageList(list)) found->DrawAlpha(dc, cell, at);
}

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) { return plat::upperCase(a) == plat::upperCase(b); }

}  // namespace zelk
