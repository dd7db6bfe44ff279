/*
 * Supplies the shared parts of the overview fields: parsing of effect and number texts, unpacking
 * of packed states, and drawing of selections, side bands, pan bars and insert keys. Drawing is
 * mostly a matter of turning a state into a cell number of an image list. OverviewPanSection looks
 * its lists up once and draws through the same null-tolerant helper as OverviewField, so a list
 * that was not found leaves its spot unpainted.
 */
#include "zelk/OverviewField.h"

#include <cwctype>
#include <limits>

namespace zelk {

namespace draw = plat::draw;

namespace {
void drawCell(draw::DrawContext& dc, ImageList* list, int cell, const draw::Point& at) {
  if (list != nullptr) list->Draw(dc, cell, at, 0);
}
}  // namespace

// Reads the leading digits, so "12 x" gives 12, while an empty text or one that starts with
// another character gives 0. Checking the limit after each digit also keeps a long digit string
// from overflowing the int.
int OverviewEffectNumber(const std::wstring& text) {
  int number = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') break;
    number = number * 10 + (c - L'0');
    if (number > kOverviewEffectUnits) return 0;
  }
  return number;
}

// Effect numbers count from 1 and the vector from 0: "3" looks at effectActive[2]. A number of 0
// or one past the end of the vector counts as off, as does any stored value other than 1.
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

// Skips white space, takes one optional sign and stops at the first non-digit: " -42x" gives -42.
// A text without digits gives 0, and so does a magnitude above 2147483647; that test inside the
// loop keeps the long long from overflowing too.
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
  drawCell(dc, list, cell, at);
}

void OverviewField::DrawCellAlpha(draw::DrawContext& dc, ImageList* list, int cell, const draw::Point& at) {
  if (list != nullptr) list->DrawAlpha(dc, cell, at);
}

void OverviewField::DrawSelection(draw::DrawContext& dc, const draw::Rect& ground, draw::Colour fill,
                                  const draw::Rect& outline, draw::Colour indication) const {
  dc.fillRect(ground, fill);
  DrawFrame(dc, ground, true);
  const draw::Pen pen = dc.selectPen({indication, 3, false});
  // The hollow brush lets the ground painted above show through inside the outline.
  const draw::Brush brush = dc.selectBrush(draw::Brush::none());
  dc.rectangle(outline);
  dc.selectBrush(brush);
  dc.selectPen(pen);
}

void OverviewField::DrawSideBands(draw::DrawContext& dc, const draw::Size& size, draw::Colour colour) {
  dc.fillRect({0, 0, 5, size.cy}, colour);
  dc.fillRect({size.cx - 5, 0, size.cx, size.cy}, colour);
}

OverviewPanSection::OverviewPanSection(ControlsLibrary* library)
    : bar_(library->GetImageList(L"PAN Small")),
      barGrey_(library->GetImageList(L"PAN Small Grey")),
      barIsolation_(library->GetImageList(L"PAN Small Isolation")),
      panLabel_(library->GetImageList(L"PAN PAN")),
      balanceLabel_(library->GetImageList(L"PAN BAL")),
      isolatedLabel_(library->GetImageList(L"PAN BAL ISO")),
      insert_(library->GetImageList(L"PAN INS")),
      fx_(library->GetImageList(L"PAN FX")),
      deq_(library->GetImageList(L"PAN DEQ")) {}

// Being off outranks isolation: an isolated channel that is off still gets the grey bar. The level
// is used directly as the cell number of the bar's list, without a range check here.
void OverviewPanSection::DrawBar(draw::DrawContext& dc, std::int32_t level, bool on, bool isolated, bool balance,
                                 const draw::Point& barAt, const draw::Point& labelAt) const {
  if (!on) {
    drawCell(dc, barGrey_, level, barAt);
    drawCell(dc, balance ? balanceLabel_ : panLabel_, 1, labelAt);
  } else if (isolated) {
    drawCell(dc, barIsolation_, level, barAt);
    drawCell(dc, isolatedLabel_, balance ? 3 : 2, labelAt);
  } else {
    drawCell(dc, bar_, level, barAt);
    drawCell(dc, balance ? balanceLabel_ : panLabel_, 0, labelAt);
  }
}

// An empty text shows the plain insert key and a dynamic EQ its own key, both lit by insertOn
// alone. Any other text is read as an effect number, so "2" also needs effectActive[1] to be 1.
void OverviewPanSection::DrawInsert(draw::DrawContext& dc, const std::wstring& inserted, bool insertOn, bool isolated,
                                    const std::vector<std::int32_t>& effectActive, const draw::Point& at) const {
  if (inserted.empty()) {
    drawCell(dc, insert_, OverviewKeyCell(insertOn, isolated), at);
  } else if (inserted.find(L"DynamicEQ") != std::wstring::npos) {
    drawCell(dc, deq_, OverviewKeyCell(insertOn, isolated), at);
  } else {
    drawCell(dc, fx_, OverviewKeyCell(insertOn && OverviewEffectOn(inserted, effectActive), isolated), at);
  }
}

}  // namespace zelk
