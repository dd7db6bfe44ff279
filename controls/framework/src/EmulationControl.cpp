/*
 * Draws the keys, labels and faders of an emulated panel from shape and cell names given as text.
 * The constructor fetches fonts and image lists from the library and numbers the cell names, so
 * the drawing methods need just lookups. DrawElement sends a shape to the label or the button
 * path; the button path picks an image list by shape, a cell by LED name, and then a caption
 * colour and rectangle. ElementExtent gives the area an element may cover, so it has to follow
 * changes to the drawing code.
 */
#include "zelk/EmulationControl.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zelk {

namespace draw = plat::draw;
namespace text = plat::draw::text;

namespace {

// The image lists of the emulation, fetched when a control is made.
constexpr std::array<const wchar_t*, 17> kListNames{L"Emulation Button Big",
                                                    L"Emulation Button Small",
                                                    L"Emulation Button Round",
                                                    L"Emulation Button Clear Solo",
                                                    L"Emulation Button Arrow",
                                                    L"Emulation Button Wide",
                                                    L"Emulation On Button",
                                                    L"Emulation Button Select Master",
                                                    L"Emulation Button Monitor B",
                                                    L"Emulation SOLO SEL Button",
                                                    L"Emulation LCD Display",
                                                    L"Emulation Mute VCA Display",
                                                    L"Emulation Mute VCA Led",
                                                    L"Emulation Led PRE",
                                                    L"Emulation Led Mute Safe",
                                                    L"Emulation Led AFL PFL",
                                                    L"Emulation Fader"};

// Each list's cell names, in cell order.
const std::initializer_list<std::initializer_list<const wchar_t*>> kCellNames{
    {L"RECT_WHITE", L"RECT_GREEN", L"RECT_RED", L"RECT_ORANGE", L"RECT_BLUE", L"RECT_PURPLE", L"RECT_YELLOW"},
    {L"RECTSMALL_WHITE_DARK", L"RECTSMALL_RED_DARK", L"RECTSMALL_YELLOW_DARK", L"RECTSMALL_WHITE_LIGHT",
     L"RECTSMALL_RED_LIGHT", L"RECTSMALL_YELLOW_LIGHT"},
    {L"ROUND_WHITE", L"ROUND_BLUE", L"ROUND_WHITE_LIGHT", L"ROUND_BLUE_LIGHT"},
    {L"LONGROUNDED_WHITE", L"LONGROUNDED_RED", L"LONGROUNDED_BLUE"},
    {L"TRI_LEFT_WHITE", L"TRI_LEFT_BLUE", L"TRI_RIGHT_WHITE", L"TRI_RIGHT_BLUE", L"TRI_UP_WHITE", L"TRI_UP_YELLOW",
     L"TRI_DOWN_WHITE", L"TRI_DOWN_YELLOW"},
    {L"WIDE_WHITE"},
    {L"ON_WHITE_DARK", L"ON_GREEN_DARK", L"ON_RED_DARK", L"ON_WHITE_LIGHT", L"ON_GREEN_LIGHT", L"ON_RED_LIGHT"},
    {L"SELMASTER_WHITE", L"SELMASTER_ORANGE", L"SELMASTER_BLUE"},
    {L"MTRB_WHITE", L"MTRB_YELLOW"},
    {L"MUTEVCA_RED", L"MUTEVCA_BLUE", L"MUTEVCA_PURPLE"},
    {L"PRE_WHITE_DARK", L"PRE_YELLOW_DARK", L"PRE_WHITE_LIGHT", L"PRE_YELLOW_LIGHT"},
    {L"MUTESAFE_WHITE_DARK", L"MUTESAFE_YELLOW_DARK", L"MUTESAFE_WHITE_LIGHT", L"MUTESAFE_YELLOW_LIGHT"},
    {L"AFLPFL_NONE", L"AFLPFL_PFL", L"AFLPFL_AFL"},
    // The shapes, numbered too; drawing compares shapes by their text.
    {L"TYPE_RECTANGULAR", L"TYPE_RECTANGULAR_SMALL", L"TYPE_LONGROUNDED", L"TYPE_ROUND", L"TYPE_TRI_LEFT",
     L"TYPE_TRI_RIGHT", L"TYPE_TRI_UP", L"TYPE_TRI_DOWN", L"TYPE_WIDE", L"TYPE_LABEL_1", L"TYPE_LABEL_2_TOP",
     L"TYPE_LABEL_2_BOTTOM", L"TYPE_LABEL_3", L"TYPE_LABEL_5_TOP"}};

// A text shorter than the prefix compares unequal, so it needs no length check.
bool startsWith(const std::wstring& text, std::wstring_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}
bool holds(const std::wstring& text, std::wstring_view part) { return text.find(part) != std::wstring::npos; }

// The list of a key's picture, by its shape.
const wchar_t* buttonList(const std::wstring& shape) {
  // The names returned here must also stand in kListNames, or list() finds nothing and the key
  // loses its picture.
  if (shape == L"TYPE_ROUND") return L"Emulation Button Round";
  if (shape == L"TYPE_LONGROUNDED") return L"Emulation Button Clear Solo";
  if (shape == L"TYPE_TRI_UP" || shape == L"TYPE_TRI_DOWN" || shape == L"TYPE_TRI_LEFT" || shape == L"TYPE_TRI_RIGHT")
    return L"Emulation Button Arrow";
  if (shape == L"TYPE_WIDE") return L"Emulation Button Wide";
  if (shape == L"TYPE_RECTANGULAR_SMALL") return L"Emulation Button Small";
  // Unknown shapes count as big keys; the last branch of drawButton makes the same choice for the
  // caption colour.
  return L"Emulation Button Big";
}

// The right edge of a wide key's caption: three grid cells.
int wideRight(const draw::Rect& grid) { return 3 * grid.right - 2 * grid.left + 16; }

// The caption's pieces between the line markers "%n%", empty ones dropped.
std::vector<std::wstring> captionLines(const std::wstring& caption) {
  static constexpr std::wstring_view kMarker = L"%n%";
  // "MUTE%n%ALL" gives MUTE and ALL. A marker at the very end leaves from at the caption's length,
  // where substr still yields an empty piece, which is dropped.
  std::vector<std::wstring> pieces;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = caption.find(kMarker, from);
    const std::wstring piece = caption.substr(from, at == std::wstring::npos ? std::wstring::npos : at - from);
    if (!piece.empty()) pieces.push_back(piece);
    if (at == std::wstring::npos) return pieces;
    from = at + kMarker.size();
  }
}

// The caption colour of a lit big key by its lit cell's name.
draw::Colour bigKeyCaption(const std::wstring& led) {
  if (led == L"RECT_GREEN") return EmulationControl::kGreenCaption;
  if (led == L"RECT_RED") return EmulationControl::kRedCaption;
  if (led == L"RECT_ORANGE") return EmulationControl::kOrangeCaption;
  if (led == L"RECT_BLUE") return EmulationControl::kBlueCaption;
  if (led == L"RECT_PURPLE") return EmulationControl::kPurpleCaption;
  if (led == L"RECT_YELLOW") return EmulationControl::kYellowCaption;
  // Reached for RECT_WHITE and for names that are not in the list above.
  return EmulationControl::kWhiteCaption;
}

}  // namespace

EmulationControl::EmulationControl(ControlsLibrary* library)
    : library_(library),
      buttonBigFont_(library->GetFont(L"Emulation Button Big")),
      buttonSmallFont_(library->GetFont(L"Emulation Button Small")),
      labelFont_(library->GetFont(L"Emulation Label")) {
  // Each result is stored under its name, even a null one, so users of list() test the pointer
  // before drawing.
  for (const wchar_t* name : kListNames)
    lists_[name] = library->GetImageList(name);
  FillCellTable();
}

// Numbers each inner list from 0, so RECT_RED becomes 2 and ROUND_BLUE 1. One map holds the names
// of all lists: emplace keeps the first entry of a repeated name, so a name must stay unique
// across lists, and the order within a list must match its picture cells.
void EmulationControl::FillCellTable() {
  for (const auto& list : kCellNames) {
    std::int32_t cell = 0;
    for (const wchar_t* name : list)
      cells_.emplace(name, cell++);
  }
}

// Gives -1 for a name that is not in the table, an empty one included unless it is added there.
std::int32_t EmulationControl::GetCellIndex(const std::wstring& name) const {
  const auto found = cells_.find(name);
  return found == cells_.end() ? -1 : found->second;
}

// Uses find, as operator[] would insert missing names and cannot be called on a const map.
ImageList* EmulationControl::list(const std::wstring& name) const {
  const auto found = lists_.find(name);
  return found == lists_.end() ? nullptr : found->second;
}

// Labels ignore active and ledName; those two matter to keys alone.
void EmulationControl::DrawElement(draw::DrawContext& dc, draw::Rect grid, const std::wstring& shape,
                                   const std::wstring& caption, bool active, const std::wstring& ledName) const {
  if (startsWith(shape, L"TYPE_LABEL_")) {
    drawLabel(dc, grid, shape, caption);
  } else {
    drawButton(dc, grid, shape, caption, active, ledName);
  }
}

draw::Rect EmulationControl::ElementExtent(draw::Rect grid, const std::wstring& shape) const {
  if (startsWith(shape, L"TYPE_LABEL_")) {
    // Up to five cells wide, and the print is not clipped: a cell's pitch
    // more on every side.
    const int column = GridRectangle(1, 0).left - GridRectangle(0, 0).left;
    // Taken as differences between neighbouring cells, so the margins cancel out: 67 - 13 = 54
    // across and 48 - 1 = 47 down. The pitch thus follows GridRectangle if its constants change.
    const int row = GridRectangle(0, 1).top - GridRectangle(0, 0).top;
    return {grid.left - column, grid.top - row, grid.left + 6 * column, grid.bottom + row};
  }
  // The picture from the cell's corner; the caption clipped to the cell (a
  // wide key's three).
  draw::Rect extent = grid;
  // For a cell from 13 to 59 this gives 3 * 59 - 2 * 13 + 16 = 167, the right edge of the third
  // cell; the 16 makes up for two gaps of 8 pixels.
  if (shape == L"TYPE_WIDE") extent.right = wideRight(grid);
  if (ImageList* images = list(buttonList(shape))) {
    // The extent can grow with the picture but not shrink, so a small picture still leaves the
    // whole cell covered.
    extent.right = std::max(extent.right, grid.left + images->Width());
    extent.bottom = std::max(extent.bottom, grid.top + images->Height());
  }
  return extent;
}

void EmulationControl::drawLabel(draw::DrawContext& dc, draw::Rect r, const std::wstring& shape,
                                 const std::wstring& label) const {
  // The default serves the shapes without a branch below, such as TYPE_LABEL_1: one line at the
  // bottom of one cell.
  std::uint32_t format = text::Center | text::SingleLine | text::Bottom;
  if (shape == L"TYPE_LABEL_MULTILINE") {
    format = text::Center | text::WordBreak | text::Bottom;
  } else if (shape == L"TYPE_LABEL_2_TOP") {
    // Two cells and the gap between them: a cell from 13 to 59 reaches 2 * 59 + 8 - 13 = 113.
    r.right = 2 * r.right + 8 - r.left;
    format = text::Center | text::SingleLine;
  } else if (shape == L"TYPE_LABEL_2_BOTTOM") {
    r.right = 2 * r.right + 8 - r.left;
  } else if (shape == L"TYPE_LABEL_3") {
    r.right = 3 * r.right - 2 * r.left + 16;
  } else if (shape == L"TYPE_LABEL_5_TOP") {
    // Adds to the inset that follows for every label, so this shape starts 6 pixels below the
    // cell's top.
    r.top += 3;
    // Five cells and four gaps: from 13 to 59 this gives 295 - 52 + 32 = 275. It uses r.right as
    // passed in, so the widening must happen once.
    r.right = 5 * r.right - 4 * r.left + 32;
    format = text::Center;
  }
  r.top += 3;
  r.bottom -= 3;
  if (labelFont_ != nullptr) dc.selectFont(*labelFont_);
  // The panel's print, light on the dark panel (a library without the
  // colour gives black).
  dc.setTextColour(library_->GetColor(L"Emulation Window Indication"));
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  dc.drawText(label, r, format | text::NoClip | text::NoPrefix);
}

void EmulationControl::drawButton(draw::DrawContext& dc, draw::Rect r, const std::wstring& shape,
                                  const std::wstring& caption, bool active, const std::wstring& ledName) const {
  // The picture comes first, while r still has the cell's corner; the shifts below are meant for
  // the caption alone. The cell index is used as found, -1 for an unknown LED name.
  if (ImageList* images = list(buttonList(shape))) images->Draw(dc, GetCellIndex(ledName), {r.left, r.top}, 0);
  draw::Colour colour = kWhiteCaption;
  if (shape == L"TYPE_ROUND") {
    if (active) colour = kBlueCaption;
  } else if (shape == L"TYPE_LONGROUNDED") {
    // Moves the left edge only, so a centred caption shifts right by about half of this.
    r.left += 9;
    if (active)
      colour = ledName == L"LONGROUNDED_RED"    ? kRedCaption
               : ledName == L"LONGROUNDED_BLUE" ? kBlueCaption
                                                : kWhiteCaption;
  } else if (shape == L"TYPE_TRI_UP" || shape == L"TYPE_TRI_DOWN") {
    // Up and down arrows carry no caption, and their picture is already drawn.
    return;
  } else if (shape == L"TYPE_TRI_LEFT" || shape == L"TYPE_TRI_RIGHT") {
    r.left += 8;
    if (active) colour = kBlueCaption;
  } else if (shape == L"TYPE_WIDE") {
    // A wide key has no active branch, so its caption stays white when lit.
    r.right = wideRight(r);
  } else if (shape == L"TYPE_RECTANGULAR_SMALL") {
    // Matches the colour part of the name, so the _DARK and _LIGHT cells of one colour give the
    // same caption.
    if (active)
      colour = holds(ledName, L"RECTSMALL_RED_")      ? kRedCaption
               : holds(ledName, L"RECTSMALL_YELLOW_") ? kYellowCaption
                                                      : kWhiteCaption;
  } else {
    if (active) colour = bigKeyCaption(ledName);
  }

  dc.setTextColour(colour);
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  if (shape == L"TYPE_RECTANGULAR_SMALL") {
    if (buttonSmallFont_ != nullptr) dc.selectFont(*buttonSmallFont_);
    // Insets the box by 5 and 9 pixels and moves it one pixel right and down: a cell of 13, 1, 59,
    // 47 becomes 19, 11, 55, 39.
    r = {r.left + 5 + 1, r.top + 9 + 1, r.right - 5 + 1, r.bottom - 9 + 1};
  } else if (buttonBigFont_ != nullptr) {
    dc.selectFont(*buttonBigFont_);
  }
  // The right arrow's caption starts at the shifted left edge instead of being centred.
  const std::uint32_t format =
      text::SingleLine | text::VCenter | text::NoPrefix | (shape == L"TYPE_TRI_RIGHT" ? text::Left : text::Center);
  if (caption.find(L"%n%") == std::wstring::npos) {
    dc.drawText(caption, r, format);
    return;
  }
  // Trims the box so that the two lines sit close together: a top of 1 and a bottom of 47 become
  // 14 and 34, which split at 24 into halves of 10 pixels.
  r = {r.left + 1, r.top + 13, r.right - 1, r.bottom - 13};
  const std::vector<std::wstring> lines = captionLines(caption);
  const int middle = r.top + (r.bottom - r.top) / 2;
  draw::Rect upper{r.left, r.top, r.right, middle};
  draw::Rect lower{r.left, middle, r.right, r.bottom};
  // Empty pieces are already gone, so "%n%ALL" puts ALL in the upper half. A third piece and those
  // after it are not drawn.
  if (!lines.empty()) dc.drawText(lines[0], upper, format);
  if (lines.size() > 1) dc.drawText(lines[1], lower, format);
}

draw::Point EmulationControl::FaderKnobAt(const draw::Rect& track, std::int32_t value) {
  const int travel = track.bottom - track.top;
  // The ratio is formed in double, as integer division would give 0 below the maximum. On a track
  // from 100 to 300, half the maximum gives an offset of 100 and a y of 200 less kFaderKnobOffset.
  // The value is not clamped, so one outside 0 to kFaderMaximum puts the knob beyond the track's
  // ends.
  const int offset = int(double(travel) * (double(value) / double(kFaderMaximum)));
  return {track.left, track.bottom - offset - kFaderKnobOffset};
}

void EmulationControl::DrawFader(draw::DrawContext& dc, const draw::Rect& track, std::int32_t value) const {
  if (ImageList* knob = list(L"Emulation Fader")) knob->Draw(dc, 0, FaderKnobAt(track, value), 0);
}

}  // namespace zelk
