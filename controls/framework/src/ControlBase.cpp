/*
 * Supplies the drawing and text helpers that controls share: frames, scroll bars, images,
 * descriptions, values and buttons. Initialize fills the pens and the background colour that
 * DrawFrame, DrawOutline and FillBackground use, so it has to run before them. Other colours,
 * fonts and image lists are looked up by name in the library while drawing. Values pass through
 * FormatNumber or a stream to become text, and DrawValueText then places that text beside its
 * unit. Some helpers restore the pen or text colour they change, others leave it selected, so a
 * caller should not count on the context's state.
 */
#include "zelk/ControlBase.h"

#include <stdlib.h>

#include <cstdint>
#include <iomanip>
#include <locale>
#include <sstream>

namespace zelk {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// --- free helpers ---

draw::Colour GreyOut(draw::Colour colour) {
  // The weights add up to 256, so the shift by 8 divides by their sum, and 128 rounds to nearest.
  // White stays 255 and pure red becomes (77 * 255 + 128) >> 8 = 77, so the result fits a byte.
  const unsigned grey =
      (77u * draw::redOf(colour) + 150u * draw::greenOf(colour) + 29u * draw::blueOf(colour) + 128u) >> 8;
  return draw::rgb(std::uint8_t(grey), std::uint8_t(grey), std::uint8_t(grey));
}

void FillColour(draw::DrawContext& dc, const draw::Rect& rect, bool active, draw::Colour colour) {
  dc.fillRect(rect, active ? colour : GreyOut(colour));
}

namespace {

// A path of one-pixel lines from the first point, each leaving out its end.
void lines(draw::DrawContext& dc, std::initializer_list<draw::Point> points) {
  // The first point is read without a check, so the list must not be empty.
  auto point = points.begin();
  dc.moveTo(*point);
  for (++point; point != points.end(); ++point)
    dc.lineTo(*point);
}

draw::Pen pen(draw::Colour colour) { return {colour, 1, false}; }

// A null list draws nothing, which lets callers leave out images they do not have.
void drawCell(draw::DrawContext& dc, ImageList* list, const draw::Point& at) {
  if (list != nullptr) list->DrawAlpha(dc, 0, at);
}

}  // namespace

// Right and bottom are exclusive, hence the - 1: a rectangle from 0 to 10 is bordered on pixels 0
// and 9. The path returns to its start because each line omits its own end pixel.
void DrawBorder(draw::DrawContext& dc, const draw::Rect& rect, draw::Colour colour) {
  const draw::Pen before = dc.selectPen(pen(colour));
  lines(dc, {{rect.left, rect.top},
             {rect.right - 1, rect.top},
             {rect.right - 1, rect.bottom - 1},
             {rect.left, rect.bottom - 1},
             {rect.left, rect.top}});
  dc.selectPen(before);
}

// Draws track, arrows and thumb from a list position. Take a bar 12 wide and 120 high with total
// 50, visible 10 and first 40: the arrows end at 12 and start at 111, length is 96, the thumb is
// 96 / 5 = 19 high, its offset is 40 * 81 / 49 = 66, and it covers 79 to 98 from the top of the
// bar.
void DrawScrollBar(draw::DrawContext& dc, const draw::Rect& bar, int total, int visible, unsigned first,
                   int thumbLeftInset, int thumbRightInset, int trackDx, int trackDy, ImageList* track, ImageList* up,
                   ImageList* down) {
  const int width = bar.width(), height = bar.height();
  drawCell(dc, track, {bar.left + trackDx, bar.top + trackDy});
  int upEnd = 0, downStart = 0;
  // A bar at least three times as high as wide has square arrow areas; a shorter one gives each
  // arrow a third of its height. Testing the width first avoids a division by zero.
  if (width > 0 && height / width >= 3) {
    upEnd = bar.top + width;
    downStart = bar.bottom - width + 3;
  } else {
    upEnd = bar.top + height / 3;
    downStart = bar.bottom - height / 3;
  }
  drawCell(dc, up, {bar.left - 1, bar.top});
  drawCell(dc, down, {bar.left - 1, downStart});
  // When everything fits there is nothing to scroll, so the track and arrows stay without a thumb.
  if (total - visible <= 0) return;
  const int length = downStart - upEnd - 3;
  int thumb = int(double(visible) / double(total) * double(length));
  // A long list would shrink the thumb to almost nothing, so it keeps at least 5 pixels.
  if (thumb <= 4) thumb = 5;
  const unsigned offset = first * unsigned(length + 4 - thumb) / unsigned(total - 1);
  const int top = upEnd + 1 + int(offset);
  dc.fillRect({bar.left + thumbLeftInset, top, bar.right + thumbRightInset, top + thumb}, draw::rgb(68, 68, 68));
}

// The lists come in the order 1, 3, 0, 2, not by number, so a call has to be matched against this
// signature. A state outside 0 to 3 draws nothing.
void DrawStateImage(draw::DrawContext& dc, const draw::Point& at, int state, ImageList* state1, ImageList* state3,
                    ImageList* state0, ImageList* state2) {
  switch (state) {
    case 0:
      drawCell(dc, state0, at);
      break;
    case 1:
      drawCell(dc, state1, at);
      break;
    case 2:
      drawCell(dc, state2, at);
      break;
    case 3:
      drawCell(dc, state3, at);
      break;
    default:
      break;
  }
}

// Every character of separators separates by itself, and runs of them count as one: "a,,b," split
// at commas gives "a" and "b". Pieces are appended, so whatever the vector already holds stays in
// front, and a text of nothing but separators adds none.
void Tokenize(const std::wstring& text, const std::wstring& separators, std::vector<std::wstring>& pieces) {
  std::size_t start = text.find_first_not_of(separators);
  while (start != std::wstring::npos) {
    const std::size_t end = text.find_first_of(separators, start);
    pieces.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    start = end == std::wstring::npos ? end : text.find_first_not_of(separators, end);
  }
}

// Empty pieces vanish here too, so an index into the result is not a field number: "a||c" puts "c"
// at index 1.
void Split(const std::wstring& text, wchar_t separator, std::vector<std::wstring>& pieces) {
  Tokenize(text, std::wstring(1, separator), pieces);
}

// --- ControlBase ---

ControlBase::ControlBase(ControlsLibrary* library) : library_(library) {}

// The size is ignored here. The background colour is fetched once, so a change of that colour in
// the library needs another call.
void ControlBase::Initialize(int, int, const std::wstring& backgroundColourName) {
  lightPen_ = pen(kLightPen);
  blackPen_ = pen(kBlackPen);
  darkPen_ = pen(kDarkPen);
  outlinePen_ = pen(kOutlinePen);
  background_ = library_->GetColor(backgroundColourName);
}

// Stores the names alone; DrawImage looks the lists up each time it draws.
void ControlBase::SetImageLists(const std::wstring& first, const std::wstring& second, int width, int height) {
  firstList_ = first;
  secondList_ = second;
  width_ = width;
  height_ = height;
}

void ControlBase::FillBackground(draw::DrawContext& dc, const draw::Rect& rect, bool active) const {
  FillColour(dc, rect, active, background_);
}

// The two paths meet without painting a corner twice, because the first leaves out the top right
// pixel where the second starts, and the second leaves out the bottom left one. The last pen stays
// selected.
void ControlBase::DrawFrame(draw::DrawContext& dc, const draw::Rect& rect, bool sunken) const {
  const int left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
  dc.selectPen(sunken ? darkPen_ : lightPen_);
  lines(dc, {{left, bottom - 1}, {left, top}, {right - 1, top}});
  dc.selectPen(sunken ? lightPen_ : blackPen_);
  lines(dc, {{right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}});
  // A raised frame has a second dark line at x = right, one pixel outside the rectangle, so the
  // caller must leave room for it.
  if (!sunken) lines(dc, {{right, top}, {right, bottom}});
}

void ControlBase::DrawOutline(draw::DrawContext& dc, const draw::Rect& rect) const {
  dc.selectPen(outlinePen_);
  lines(dc, {{rect.left, rect.bottom - 1},
             {rect.left, rect.top},
             {rect.right - 1, rect.top},
             {rect.right - 1, rect.bottom - 1},
             {rect.left, rect.bottom - 1}});
}

void ControlBase::DrawImage(bool first, draw::DrawContext& dc, int cell, const draw::Point& at, int style) const {
  const std::wstring& name = first ? firstList_ : secondList_;
  if (name.empty()) return;  // no list set
  ImageList* list = library_->GetImageList(name);
  if (list == nullptr) return;
  // Lists with alpha are blended and ignore style; style reaches just the plain ones.
  if (list->HasAlpha()) {
    list->DrawAlpha(dc, cell, at);
  } else {
    list->Draw(dc, cell, at, style);
  }
}

void ControlBase::selectFont(draw::DrawContext& dc, const std::wstring& name) const {
  // An unknown font name leaves the previous font selected, and text is then measured and drawn in
  // that one.
  if (const draw::Font* font = library_->GetFont(name)) dc.selectFont(*font);
}

void ControlBase::DrawDescription(draw::DrawContext& dc, const draw::Rect& field, const std::wstring& description,
                                  const std::wstring& subDescription, const std::wstring& colourName,
                                  const std::wstring& fontName, bool active, bool copyPasteMarked,
                                  bool subDescriptionBelow, bool isolationMarked) const {
  const draw::Colour colour = library_->GetColor(colourName);
  dc.setTextColour(active ? colour : GreyOut(colour));
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  selectFont(dc, fontName);
  // Measured right after the font is selected; both the box and the height of each row below rest
  // on this size.
  const draw::Size wide = dc.textExtent(description);
  const int subWidth = dc.textExtent(subDescription).cx;
  const draw::Rect box{field.left + 4, field.top + 2, field.left + 8 + wide.cx, field.top + 2 + wide.cy};
  const bool marked = copyPasteMarked || isolationMarked;
  // Puts a black bar behind the text and switches the text colour, overriding even the greyed one.
  // It has to run before the text is drawn, or the bar would cover it. If both marks are set, copy
  // and paste decides the colour.
  const auto mark = [&](const draw::Rect& behind) {
    dc.fillRect(behind, draw::rgb(0, 0, 0));
    dc.setTextColour(library_->GetColor(copyPasteMarked ? L"Copy Paste Yellow" : L"Isolation"));
  };

  // One line is used if the text fits between margins of 4 pixels, or if there is a
  // sub-description, however wide the main text is.
  if (wide.cx <= field.width() - 8 || !subDescription.empty()) {
    if (marked) mark({field.left + 1, box.top, box.right + subWidth + 2, box.bottom});
    draw::Rect line = box;
    dc.drawText(description, line, text::SingleLine | text::NoPrefix);
    selectFont(dc, L"Field Sub Description");
    const int subHeight = dc.textExtent(subDescription).cy;
    // Beside the description, the smaller text is lifted by its own height so that both end on the
    // same bottom edge; this is why its height is measured after the font change.
    draw::Rect sub = subDescriptionBelow ? draw::Rect{box.left, box.bottom, field.right, field.bottom}
                                         : draw::Rect{box.right, box.bottom - subHeight, field.right, box.bottom};
    dc.drawText(subDescription, sub, text::WordBreak | text::NoPrefix);
    return;
  }
  // Too wide and alone: a line for each piece between literal "\n" pairs,
  // the empty pieces between adjacent pairs too.
  std::size_t start = 0;
  // The separator is a backslash followed by the letter n, two characters, hence found + 2.
  // Gain\nTrim puts "Gain" in row 0 and "Trim" in row 1; without a separator the whole text is
  // drawn once in row 0, even if it overruns the field.
  for (int row = 0;; ++row) {
    const std::size_t found = description.find(L"\\n", start);
    const std::wstring piece = description.substr(start, found == std::wstring::npos ? found : found - start);
    draw::Rect line = box.offset(0, row * wide.cy);
    if (marked) mark({field.left + 1, line.top, box.left + dc.textExtent(piece).cx + 2, line.bottom});
    dc.drawText(piece, line, text::SingleLine | text::NoPrefix);
    if (found == std::wstring::npos) break;
    start = found + 2;
  }
}

void ControlBase::DrawFieldDescription(draw::DrawContext& dc, const draw::Rect& field, const std::wstring& description,
                                       const std::wstring& subDescription, const std::wstring& colourName, bool active,
                                       bool copyPasteMarked, bool subDescriptionBelow, bool isolationMarked) const {
  DrawDescription(dc, field, description, subDescription, colourName, L"Field Description", active, copyPasteMarked,
                  subDescriptionBelow, isolationMarked);
}

// Both texts are measured before either is drawn, since each position depends on the other's
// width; this is why the fonts are selected in turn. Right aligned in a field ending at 100, a
// value 30 wide with a unit 12 wide covers 56 to 86 and the unit 88 to 100, leaving a gap of 2.
void ControlBase::DrawValueText(draw::DrawContext& dc, const draw::Rect& field, const std::wstring& valueText,
                                const std::wstring& unitText, bool rightAligned, bool unitBelow) const {
  dc.setTextColour(library_->GetColor(L"White"));
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  selectFont(dc, L"Value Unit");
  const draw::Size unit = dc.textExtent(unitText);
  selectFont(dc, L"Value");
  const draw::Size value = dc.textExtent(valueText);
  const std::uint32_t align = rightAligned ? text::Right : text::Left;
  draw::Rect valueBox = rightAligned ? draw::Rect{field.right - value.cx - unit.cx - 2, field.top,
                                                  field.right - unit.cx - 2, field.top + value.cy}
                                     : draw::Rect{field.left, field.top, field.left + value.cx, field.top + value.cy};
  // The unit normally shares the bottom edge of the value; with unitBelow it sits at the bottom of
  // the field, and when left aligned it ends under the value's right edge.
  const int unitTop = (unitBelow ? field.bottom : valueBox.bottom) - unit.cy;
  draw::Rect unitBox = rightAligned ? draw::Rect{field.right - unit.cx, unitTop, field.right, field.bottom}
                                    : draw::Rect{unitBelow ? valueBox.right - unit.cx : valueBox.right + 2, unitTop,
                                                 field.right, field.bottom};
  dc.drawText(valueText, valueBox, text::SingleLine | text::NoPrefix | align);
  selectFont(dc, L"Value Unit");
  dc.drawText(unitText, unitBox, text::SingleLine | text::NoPrefix | align);
}

// maxDigits limits the digits before and after the point together, and a negative one also drops
// trailing zeros. Whole digits are never cut: 1234 with a limit of 2 stays "1234". Rounding
// happens once, to the requested decimals, and the limit then just cuts: 123.46 with 2 decimals
// and a limit of 4 gives "123.4".
std::wstring ControlBase::FormatNumber(const double& value, bool showSign, int decimals, int maxDigits) {
  // The digits of the value rounded to the decimals, without sign or point,
  // and where the point stands among them (0 or less: before them, with
  // that many zeros between).
  char digits[400];
  int point = 0, negative = 0;
  // A result that does not fit the buffer makes fcvt_r fail, and the text is then empty.
  if (fcvt_r(value, decimals, &point, &negative, digits, sizeof digits) != 0) return L"";
  const std::string all(digits);
  std::wstring out;
  // The sign, minus included, is written only with showSign. A value that rounds to zero has no
  // digits or a leading 0 and gets none, so -0.04 at one decimal gives "0.0" and not "-0.0".
  if (showSign && !all.empty() && all[0] != '0') out += negative ? L'-' : L'+';
  std::size_t next = 0;
  int written = 0;
  // Below 1 there are no digits in front of the point, so a 0 is written, and it counts towards
  // the limit.
  if (point <= 0) {
    out += L'0';
    written = 1;
  } else {
    for (; next < all.size() && int(next) < point; ++next, ++written)
      out += wchar_t(all[next]);
  }
  const int most = maxDigits < 0 ? -maxDigits : maxDigits;
  if (decimals + written > most) decimals = most - written;
  if (decimals <= 0 || written >= most) return out;
  // The fraction's digits in order: the zeros before the first digit, then
  // the digits past the point.
  std::string fraction(point < 0 ? std::size_t(-point) : 0, '0');
  fraction += all.substr(next);
  bool pointWritten = false;
  for (int place = 0; place < decimals && written < most; ++place) {
    const char digit = std::size_t(place) < fraction.size() ? fraction[std::size_t(place)] : '0';
    // With a negative limit, a zero ends the text unless a nonzero digit follows: 2.50 becomes
    // "2.5" while 2.05 keeps its zero. The point waits for the first digit that is really written,
    // so 12.0 becomes "12" without a dangling point.
    if (maxDigits < 0 && digit == '0') {
      bool more = false;
      for (int later = place + 1; later < decimals && !more; ++later)
        more = std::size_t(later) < fraction.size() && fraction[std::size_t(later)] != '0';
      if (!more) break;
    }
    if (!pointWritten) {
      out += L'.';
      pointWritten = true;
    }
    out += wchar_t(digit);
    ++written;
  }
  return out;
}

// This overload is fixed at one decimal and the integer one at none, so the type of the argument
// decides the format.
void ControlBase::DrawValue(draw::DrawContext& dc, const draw::Rect& field, const double& value,
                            const std::wstring& unit, bool showSign, int maxDigits, bool rightAligned) const {
  DrawValueText(dc, field, FormatNumber(value, showSign, 1, maxDigits), unit, rightAligned, false);
}

void ControlBase::DrawValue(draw::DrawContext& dc, const draw::Rect& field, std::int32_t value,
                            const std::wstring& unit, bool showSign, int maxDigits, bool rightAligned,
                            bool unitBelow) const {
  DrawValueText(dc, field, FormatNumber(double(value), showSign, 0, maxDigits), unit, rightAligned, unitBelow);
}

// Unlike FormatNumber, the stream keeps the minus without showSign, and with it writes a plus on
// zero as well. width is a minimum, padded with blanks on the left.
void ControlBase::DrawNumber(draw::DrawContext& dc, const draw::Rect& field, const double& value,
                             const std::wstring& unit, bool showSign, std::int64_t width, std::int64_t precision,
                             bool rightAligned, bool unitBelow) const {
  std::wostringstream out;
  // The classic locale keeps the point as decimal mark and adds no digit grouping, whatever the
  // global locale is.
  out.imbue(std::locale::classic());
  out << std::fixed << std::setprecision(int(precision)) << std::setw(int(width));
  if (showSign) out << std::showpos;
  out << value;
  DrawValueText(dc, field, out.str(), unit, rightAligned, unitBelow);
}

std::wstring ControlBase::StreamText(std::int32_t value) {
  std::wostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

// The default stream format gives six significant digits: 0.5 stays "0.5", but 1234567 becomes
// "1.23457e+06".
std::wstring ControlBase::StreamText(const double& value) {
  std::wostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

void ControlBase::DrawFunctionGroup(draw::DrawContext& dc, const std::wstring& label, const std::wstring& colourName,
                                    bool active, bool wordBreak) const {
  selectFont(dc, L"Function Group");
  const draw::Colour colour = library_->GetColor(colourName);
  dc.setTextColour(active ? colour : GreyOut(colour));
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  // Both boxes are centred on y = 58 in fixed coordinates; the wrapped one is 36 high instead of
  // 18 to hold more lines.
  draw::Rect box = wordBreak ? draw::Rect{4, 40, 54, 76} : draw::Rect{4, 49, 54, 67};
  dc.drawText(label, box,
              text::NoPrefix | (wordBreak ? text::WordBreak : text::SingleLine | text::VCenter | text::Left));
}

// The image goes first so that the caption lies on top of it. The text colour is put back at the
// end, but the font and the transparent background mode stay set.
void ControlBase::DrawImageButton(draw::DrawContext& dc, const draw::Rect& rect, const std::wstring& caption,
                                  const std::wstring& fontName, int textDx, int textDy, ImageList* selectedImage,
                                  ImageList* normalImage, bool selected, bool singleLine, bool setTextColour) const {
  const draw::Colour before = dc.textColour();
  selectFont(dc, fontName);
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  if (setTextColour) dc.setTextColour(selected ? draw::rgb(0, 0, 0) : draw::rgb(255, 255, 255));
  drawCell(dc, selected ? selectedImage : normalImage, {rect.left, rect.top});
  draw::Rect box = draw::Rect{rect.left + textDx, rect.top + textDy, rect.right, rect.bottom}.offset(1, 0);
  dc.drawText(caption, box,
              text::Center | text::VCenter | text::NoPrefix | (singleLine ? text::SingleLine : std::uint32_t(0)));
  dc.setTextColour(before);
}

void ControlBase::DrawSelectButton(draw::DrawContext& dc, const draw::Rect& rect, const std::wstring& caption,
                                   const std::wstring& fontName, ImageList* litImage, ImageList* unlitImage, bool lit,
                                   bool singleLine) const {
  const draw::Colour before = dc.textColour();
  selectFont(dc, fontName);
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  dc.setTextColour(lit ? draw::rgb(0, 0, 0) : draw::rgb(255, 255, 255));
  drawCell(dc, lit ? litImage : unlitImage, {rect.left, rect.top});
  draw::Rect box = rect.offset(1, 0);
  // Vertical centring is asked for just with a single line; a caption of several lines starts at
  // the top of the box.
  dc.drawText(caption, box, text::Center | text::NoPrefix | (singleLine ? text::SingleLine | text::VCenter : 0u));
  dc.setTextColour(before);
}

// Draws count - 1 separators. The first stands at x, already past column 0, so widths[0] is not
// used: count 4, x 50 and widths 50, 30, 20, 40 give lines at 50, 80 and 100.
void ControlBase::DrawColumnLines(draw::DrawContext& dc, unsigned count, int x, int top, int bottom,
                                  const std::vector<std::int32_t>& widths) const {
  if (count < 2) return;
  const draw::Pen before = dc.selectPen(pen(library_->GetColor(L"White")));
  // Summed wide, so that no widths, however large, overflow; a line past
  // the range of a coordinate is past every context.
  std::int64_t at = x;
  for (unsigned i = 1; i < count && at >= INT32_MIN && at <= INT32_MAX; ++i) {
    lines(dc, {{int(at), top}, {int(at), bottom}});
    if (i < widths.size()) at += widths[i];
  }
  dc.selectPen(before);
}

}  // namespace zelk
