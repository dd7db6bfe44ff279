/*
 * Collects headings, tiles and row breaks in call order and draws nothing until render() is
 * called. That method works in two passes: the first gives each item its place and finds the
 * sheet's final size, the second draws onto a surface of that size. Items own their pictures, so
 * render() can be repeated, and callers may drop theirs after tile().
 */
#include "controlgallery/ContactSheet.h"

#include <algorithm>

#include "platform/draw/context.h"
#include "platform/draw/font.h"

namespace controlgallery {

namespace draw = plat::draw;

namespace {

const draw::Font& headingFont() {
  static const draw::Font font(L"DejaVu Sans", -18, 700);
  return font;
}
const draw::Font& captionFont() {
  static const draw::Font font(L"DejaVu Sans", -12, 400);
  return font;
}

// The height one line of the font takes.
int lineHeight(const draw::Font& font) {
  // Measuring needs a context, and a context needs a surface; one pixel is enough, as nothing is
  // drawn.
  draw::Surface probe(1, 1);
  draw::DrawContext dc(probe);
  dc.selectFont(font);
  return dc.textExtent(L"Ag").cy;
}

int captionWidth(const std::wstring& text) {
  draw::Surface probe(1, 1);
  draw::DrawContext dc(probe);
  dc.selectFont(captionFont());
  return dc.textExtent(text).cx;
}

}  // namespace

draw::Surface ContactSheet::scaled(const draw::Surface& picture, int scale) {
  draw::Surface big(picture.width() * scale, picture.height() * scale);
  for (int y = 0; y < big.height(); ++y) {
    // Integer division repeats the source: at scale 2, rows 0 and 1 both read row 0, rows 2 and 3
    // read row 1.
    const std::uint32_t* from = picture.row(y / scale);
    std::uint32_t* to = big.row(y);
    for (int x = 0; x < big.width(); ++x)
      to[x] = from[x / scale];
  }
  big.markDirty();
  return big;
}

ContactSheet::ContactSheet(int width) : width_(width) {}

void ContactSheet::heading(const std::wstring& text) {
  items_.push_back({Item::Kind::Heading, text, draw::Surface(1, 1)});
}

void ContactSheet::tile(const std::wstring& caption, const draw::Surface& picture, int scale) {
  // A scale of 1 or less keeps the picture's own size.
  items_.push_back({Item::Kind::Tile, caption, scale > 1 ? scaled(picture, scale) : picture.clone()});
}

void ContactSheet::newRow() { items_.push_back({Item::Kind::Break, {}, draw::Surface(1, 1)}); }

draw::Surface ContactSheet::render() const {
  const int headingLine = lineHeight(headingFont());
  const int captionLine = lineHeight(captionFont());
  struct Placed {
    const Item* item;
    draw::Point at;
  };
  // Lay out first: every tile's place, and the sheet's size.
  std::vector<Placed> placed;
  // Grows with a tile too wide for the sheet, while wrapping goes on measuring against width_.
  int width = width_;
  int x = kGap, y = kGap, rowHeight = 0;
  const auto breakRow = [&] {
    // A row still empty adds no height, so a break followed by a heading leaves no double gap.
    if (x > kGap) y += rowHeight + kGap;
    x = kGap;
    rowHeight = 0;
  };
  for (const Item& item : items_) {
    if (item.kind == Item::Kind::Break) {
      breakRow();
    } else if (item.kind == Item::Kind::Heading) {
      breakRow();
      y += kGap / 2;
      placed.push_back({&item, {kGap, y}});
      y += headingLine + kGap / 2;
    } else {
      const int w = std::max(item.picture.width(), captionWidth(item.text));
      const int h = captionLine + 4 + item.picture.height();
      // The first tile of a row is never wrapped, however wide, as a new row would give it no more
      // room. At width 1600, tiles 700 wide start at x = 14 and 728; a third would end past the
      // edge and wraps.
      if (x > kGap && x + w + kGap > width_) breakRow();
      placed.push_back({&item, {x, y}});
      width = std::max(width, x + w + kGap);
      x += w + kGap;
      rowHeight = std::max(rowHeight, h);
    }
  }
  breakRow();
  draw::Surface sheet(width, y + kGap);
  sheet.fill(kGround);
  draw::DrawContext dc(sheet);
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  for (const Placed& each : placed) {
    const Item& item = *each.item;
    if (item.kind == Item::Kind::Heading) {
      dc.selectFont(headingFont());
      dc.setTextColour(kInk);
      dc.textOut(each.at, item.text);
      // The rule under a heading runs to the final width, known only after the first pass.
      dc.fillRect({each.at.x, each.at.y + headingLine + 2, width - kGap, each.at.y + headingLine + 3}, kDimInk);
      continue;
    }
    dc.selectFont(captionFont());
    dc.setTextColour(kDimInk);
    dc.textOut(each.at, item.text);
    dc.blit(item.picture, {0, 0, item.picture.width(), item.picture.height()}, {each.at.x, each.at.y + captionLine + 4},
            draw::BlitMode::Blend);
  }
  return sheet;
}

}  // namespace controlgallery
