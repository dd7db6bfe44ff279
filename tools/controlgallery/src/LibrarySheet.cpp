/*
 * Draws a model's controls library as tiles for contact sheets: image lists cut into numbered
 * cells, colours as swatches and fonts as samples of themselves. Small helpers each turn one entry
 * into a finished picture, and the two sheet functions walk the library, write the captions and
 * hand the pictures over. A list without a usable picture still gets a tile, so it shows up on the
 * sheet instead of ending the run.
 */
#include "controlgallery/LibrarySheet.h"

#include <algorithm>
#include <sstream>

#include "platform/draw/context.h"
#include "platform/text.h"

namespace controlgallery {

namespace draw = plat::draw;

namespace {

constexpr int kCellGap = 4;
constexpr int kNumberLine = 12;
constexpr int kSheetWidth = 1600;

const draw::Font& numberFont() {
  static const draw::Font font(L"DejaVu Sans", -9);
  return font;
}

// A checked ground, so what a cell leaves transparent shows as such.
void checker(draw::DrawContext& dc, const draw::Rect& r) {
  for (int y = r.top; y < r.bottom; y += 4)
    for (int x = r.left; x < r.right; x += 4)
      dc.fillRect({x, y, std::min(x + 4, r.right), std::min(y + 4, r.bottom)},
                  ((x - r.left) / 4 + (y - r.top) / 4) % 2 ? draw::rgb(44, 44, 48) : draw::rgb(34, 34, 38));
}

// The list's cells side by side (in as many lines as the sheet's width
// needs), each drawn as a control draws it, with its number below.
draw::Surface cellsOf(zelk::ImageList& list, int count) {
  // A list that reports no width or height still gets cells of one pixel, which keeps the sizes
  // below above zero.
  const int cellWidth = std::max(list.Width(), 1), cellHeight = std::max(list.Height(), 1);
  // At least 14 pixels per cell leave room for the number below a very narrow one.
  const int pitch = std::max(cellWidth, 14) + kCellGap;
  // Half the sheet's width is the limit because small lists are shown at twice the size. Cells 20
  // wide have a pitch of 24, so (800 - 28) / 24 gives 32 per line, and 70 cells take 3 lines. A
  // cell wider than the limit gets a line to itself.
  const int perLine = std::max(1, std::min(count, (kSheetWidth / 2 - 2 * ContactSheet::kGap) / pitch));
  const int lines = (count + perLine - 1) / perLine;
  draw::Surface picture(perLine * pitch, lines * (cellHeight + kNumberLine + kCellGap));
  picture.fill(ContactSheet::kGround);
  draw::DrawContext dc(picture);
  dc.selectFont(numberFont());
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  dc.setTextColour(ContactSheet::kDimInk);
  for (int cell = 0; cell < count; ++cell) {
    const int x = (cell % perLine) * pitch, y = (cell / perLine) * (cellHeight + kNumberLine + kCellGap);
    // The checks go down first, since the cell is drawn over them.
    checker(dc, {x, y, x + cellWidth, y + cellHeight});
    list.DrawAlpha(dc, cell, {x, y});
    draw::Rect number{x, y + cellHeight, x + pitch - kCellGap, y + cellHeight + kNumberLine};
    dc.drawText(std::to_wstring(cell), number, draw::text::Center | draw::text::SingleLine | draw::text::NoPrefix);
  }
  return picture;
}

// The upper 26 rows hold the colour with its value written inside, the rows from 28 on its name,
// cut with an ellipsis if too long.
draw::Surface swatch(draw::Colour colour, const std::wstring& name) {
  draw::Surface picture(210, 44);
  picture.fill(ContactSheet::kGround);
  draw::DrawContext dc(picture);
  dc.fillRect({0, 0, 210, 26}, colour);
  dc.frameRect({0, 0, 210, 26}, draw::rgb(90, 90, 90));
  std::wostringstream value;
  value << L"RGB(" << int(draw::redOf(colour)) << L", " << int(draw::greenOf(colour)) << L", "
        << int(draw::blueOf(colour)) << L")";
  dc.selectFont(draw::Font(L"DejaVu Sans", -10));
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  // Weighted brightness picks the ink that can be read on the colour: full green comes to about
  // 150 and takes black, full red to about 76 and takes white.
  const double light = 0.299 * draw::redOf(colour) + 0.587 * draw::greenOf(colour) + 0.114 * draw::blueOf(colour);
  dc.setTextColour(light > 140 ? draw::rgb(0, 0, 0) : draw::rgb(255, 255, 255));
  draw::Rect inside{4, 0, 206, 26};
  dc.drawText(value.str(), inside, draw::text::SingleLine | draw::text::VCenter | draw::text::NoPrefix);
  dc.setTextColour(ContactSheet::kInk);
  draw::Rect label{0, 28, 210, 44};
  dc.drawText(name, label, draw::text::SingleLine | draw::text::NoPrefix | draw::text::EndEllipsis);
  return picture;
}

// The name is measured on a throwaway surface first, because the picture's size depends on the
// font; the 8 and 6 added are margins of 4 and 3 on both sides.
draw::Surface sample(const draw::Font& font, const std::wstring& name) {
  draw::Surface probe(1, 1);
  int width = 0, height = 0;
  {
    draw::DrawContext dc(probe);
    dc.selectFont(font);
    const draw::Size extent = dc.textExtent(name);
    width = extent.cx + 8;
    height = extent.cy + 6;
  }
  draw::Surface picture(std::max(width, 60), height);
  picture.fill(draw::rgb(46, 46, 46));
  draw::DrawContext dc(picture);
  dc.selectFont(font);
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  dc.setTextColour(draw::rgb(255, 255, 255));
  dc.textOut({4, 3}, name);
  return picture;
}

}  // namespace

ContactSheet librarySheet(controlslibrary::Library& library, int part) {
  ContactSheet sheet(kSheetWidth);
  const std::wstring& model = library.productName();
  const std::vector<controlslibrary::ImageListEntry>& entries = library.imageListEntries();
  // Multiplying before dividing makes neighbouring parts meet without gap or overlap: 100 lists
  // split into 0-32, 33-65 and 66-99. The part must be from 0 to kListSheets - 1, as a higher one
  // would index past the entries.
  const std::size_t first = entries.size() * std::size_t(part) / kListSheets;
  const std::size_t last = entries.size() * std::size_t(part + 1) / kListSheets;
  sheet.heading(L"ZelkControlsLibrary for the " + model + L": " + std::to_wstring(entries.size()) + L" image lists, " +
                std::to_wstring(library.colours().size()) + L" colours, " + std::to_wstring(library.fonts().size()) +
                L" fonts");
  sheet.heading(L"Image lists " + std::to_wstring(first + 1) + L" to " + std::to_wstring(last) +
                L" (cells as the controls draw them, on a checked ground where they are clear)");
  for (std::size_t e = first; e < last; ++e) {
    const controlslibrary::ImageListEntry& entry = entries[e];
    controlslibrary::ImageListImpl* list = library.imageList(entry.name);
    // The count of the loaded picture decides how many cells are drawn; the entry's own count is
    // only written in the caption, with a remark when the two differ.
    const int count = list != nullptr ? list->count() : 0;
    std::wostringstream caption;
    caption << entry.name << L"  " << entry.count << (entry.count == 1 ? L" cell, " : L" cells, ") << entry.width
            << L" x " << entry.height;
    if (count != entry.count) caption << L" (" << count << L" in the picture)";
    // Both sides must be 24 or less: a 24 x 30 cell stays at its own size.
    const bool small = list != nullptr && list->Width() <= 24 && list->Height() <= 24;
    if (small) caption << L", twice the size";
    if (list == nullptr || count == 0) {
      draw::Surface missing(120, 20);
      missing.fill(draw::rgb(120, 30, 30));
      sheet.tile(caption.str() + L": no picture", missing);
      continue;
    }
    sheet.tile(caption.str(), cellsOf(*list, count), small ? 2 : 1);
  }
  return sheet;
}

ContactSheet paletteSheet(controlslibrary::Library& library) {
  ContactSheet sheet(kSheetWidth);
  sheet.heading(L"ZelkControlsLibrary for the " + library.productName() + L": " +
                std::to_wstring(library.colours().size()) + L" colours, " + std::to_wstring(library.fonts().size()) +
                L" fonts");
  sheet.heading(L"Palette");
  // The caption stays empty because the swatch carries the name itself.
  for (const auto& [name, colour] : library.colours())
    sheet.tile(L"", swatch(colour, name));
  sheet.heading(L"Fonts (each name in itself)");
  for (const auto& [name, font] : library.fonts()) {
    std::wostringstream caption;
    // Weights from 700 up are called bold; lighter ones get no remark.
    caption << font.face() << L" " << font.height() << (font.weight() >= 700 ? L" bold" : L"")
            << (font.italic() ? L" italic" : L"");
    sheet.tile(caption.str(), sample(font, name));
  }
  return sheet;
}

}  // namespace controlgallery
