#include "zelk/OverviewField.h"

#include <cwctype>
#include <limits>

namespace zelk {

namespace draw = plat::draw;

int OverviewEffectNumber(const std::wstring& text) {
  int number = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') break;
    number = number * 10 + (c - L'0');
    if (number > kOverviewEffectUnits) return 0;
  }
  return number;
}

bool OverviewEffectOn(const std::wstring& text, const std::vector<std::int32_t>& effectActive) {
  const int number = OverviewEffectNumber(text);
  return number >= 1 && std::size_t(number) <= effectActive.size() && effectActive[std::size_t(number) - 1] == 1;
}

std::vector<std::int32_t> UnpackTwoBitFields(std::int32_t word) {
  std::vector<std::int32_t> fields(16);
  for (int k = 0; k < 16; ++k)
    fields[std::size_t(k)] = TwoBitField(word, k);
  return fields;
}

std::int32_t LeadingDecimal(const std::wstring& text) {
  std::size_t at = 0;
  while (at < text.size() && std::iswspace(text[at]))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) negative = text[at++] == L'-';
  long long number = 0;
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
    number = number * 10 + (text[at] - L'0');
    if (number > std::numeric_limits<std::int32_t>::max()) return 0;
  }
  return std::int32_t(negative ? -number : number);
}

OverviewField::OverviewField(ControlsLibrary* library) : ControlBase(library) { overview_.Initialize(library); }

OverviewField::~OverviewField() = default;

void OverviewField::DrawCell(draw::DrawContext& dc, ImageList* list, int cell, const draw::Point& at) {
  if (list != nullptr) list->Draw(dc, cell, at, 0);
}

void OverviewField::DrawCellAlpha(draw::DrawContext& dc, ImageList* list, int cell, const draw::Point& at) {
  if (list != nullptr) list->DrawAlpha(dc, cell, at);
}

void OverviewField::DrawSelection(draw::DrawContext& dc, const draw::Rect& ground, draw::Colour fill,
                                  const draw::Rect& outline, draw::Colour indication) const {
  dc.fillRect(ground, fill);
  DrawFrame(dc, ground, true);
  const draw::Pen pen = dc.selectPen({indication, 3, false});
  const draw::Brush brush = dc.selectBrush(draw::Brush::none());
  dc.rectangle(outline);
  dc.selectBrush(brush);
  dc.selectPen(pen);
}

void OverviewField::DrawSideBands(draw::DrawContext& dc, const draw::Size& size, draw::Colour colour) {
  dc.fillRect({0, 0, 5, size.cy}, colour);
  dc.fillRect({size.cx - 5, 0, size.cx, size.cy}, colour);
}

}  // namespace zelk
