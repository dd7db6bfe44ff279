// The connection names of the routing pages and the dynamic-EQ unit of an
// inserted-effect name.

#include "zelk/ConnectionName.h"

#include <cstdint>
#include <string>

#include "platform/draw/context.h"
#include "zelk/OverviewField.h"

namespace zelk {

namespace draw = plat::draw;
namespace text = plat::draw::text;

namespace {

constexpr std::uint32_t kOneLine = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;

// Takes the box by value, so callers can pass a temporary although drawText may write to its
// rectangle.
void Line(draw::DrawContext& dc, const std::wstring& line, draw::Rect box, std::uint32_t format) {
  dc.drawText(line, box, format);
}

}  // namespace

// A bar keeps the order of the parts and a colon reverses it: "Rack|Slot 4" and "Slot 4:Rack" both
// give "Rack" above "Slot 4". The bar is looked for first, and only the first separator splits, so
// later ones stay in the text. Without either, split keeps its default and the caller draws the
// name whole.
ConnectionLines SplitConnectionName(const std::wstring& name, std::int32_t cardSelector, bool sendSide) {
  ConnectionLines lines;
  if (const std::size_t bar = name.find(L'|'); bar != std::wstring::npos) {
    lines = {true, name.substr(0, bar), name.substr(bar + 1)};
  } else if (const std::size_t colon = name.find(L':'); colon != std::wstring::npos) {
    lines = {true, name.substr(colon + 1), name.substr(0, colon)};
  } else {
    return lines;
  }
  // On the receive side the selector narrows a double card name to one half: "DANTE MADI" becomes
  // "DANTE" for 0 and "MADI" for 1. The matched text contains a blank itself, so the search for
  // one cannot fail.
  if (!sendSide && (cardSelector == 0 || cardSelector == 1) && lines.upper.find(L"DANTE MADI") != std::wstring::npos) {
    const std::size_t blank = lines.upper.find(L' ');
    lines.upper = cardSelector == 0 ? lines.upper.substr(0, blank) : lines.upper.substr(blank + 1);
  }
  return lines;
}

void DrawConnectionName(draw::DrawContext& dc, const std::wstring& name, int x, int y, int w, int h,
                        std::int32_t cardSelector, bool sendSide) {
  const ConnectionLines lines = SplitConnectionName(name, cardSelector, sendSide);
  if (!lines.split) {
    Line(dc, name, {x, y, x + w, y + h}, kOneLine);
    return;
  }
  // CalcRect makes drawText write the needed size into the rectangle instead of drawing. The
  // result depends on the font the caller has selected, as none is selected here.
  const auto wider = [&](const std::wstring& line) {
    draw::Rect measured{0, 0, 0, 0};
    dc.drawText(line, measured, kOneLine | text::CalcRect);
    return measured.right - measured.left > w;
  };
  const bool blanks = lines.upper.find(L' ') != std::wstring::npos || lines.lower.find(L' ') != std::wstring::npos;
  const bool upperWraps = blanks && wider(lines.upper);
  // A lower line with a blank that is wider than the box (a tie-line's
  // "DANTE MADI 5" below its "Card") wraps into the bottom two thirds.
  const bool lowerWraps = !upperWraps && lines.lower.find(L' ') != std::wstring::npos && wider(lines.lower);
  constexpr std::uint32_t kWrapped = text::WordBreak | text::Center | text::NoPrefix;
  // The wrapped line gets about two thirds of the height. For h = 50 the boundary is 2 * (50 / 3)
  // = 32 with the upper line wrapped and 50 - 32 = 18 with the lower one; dividing first rounds
  // down.
  if (upperWraps) {
    const int third = 2 * (h / 3);
    Line(dc, lines.upper, {x, y + 5, x + w, y + third}, kWrapped);
    Line(dc, lines.lower, {x, y + third, x + w, y + h - 5}, kOneLine);
  } else if (lowerWraps) {
    const int third = h - 2 * (h / 3);
    Line(dc, lines.upper, {x, y + 5, x + w, y + third}, kOneLine);
    Line(dc, lines.lower, {x, y + third, x + w, y + h - 5}, kWrapped);
  } else {
    Line(dc, lines.upper, {x, y + 10, x + w, y + h / 2}, kOneLine);
    Line(dc, lines.lower, {x, y + h / 2, x + w, y + h - 10}, kOneLine);
  }
}

// "3 DynamicEQ" gives slot 2, as slots count from 0, and a bare "DynamicEQ" gives slot 0 with
// parsed left unset. parsed says that a blank was found, not that digits stood before it.
DynamicEqUnit ParseDynamicEqUnit(const std::wstring& insertedEffectName) {
  DynamicEqUnit unit;
  if (insertedEffectName.find(L"DynamicEQ") == std::wstring::npos) return unit;
  unit.named = true;
  const std::size_t blank = insertedEffectName.find(L' ');
  if (blank == std::wstring::npos) {
    unit.slot = 0;
    return unit;
  }
  unit.parsed = true;
  // A number too large for a long reads as none, like no number at all.
  unit.slot = LeadingDecimal(insertedEffectName.substr(0, blank)) - 1;
  return unit;
}

}  // namespace zelk
