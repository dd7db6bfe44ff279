#pragma once

// What the strip selection pages of the strip assignment share: the colour of
// a source's kind and one row of a strip's column, the label of the source
// the strip shows in one bank on its key, the bank's mark at the bay's outer
// strips and the line that closes the row. Each library of the pages builds
// this header into itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ControlsLibrary.h"
#include "zelk/ImageList.h"

namespace stripselection {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// The colours of the labels by the source's kind (group, aux, VCA, ...).
struct Colours {
  explicit Colours(zelk::ControlsLibrary* library)
      : white(library->GetColor(L"White")),
        aux(library->GetColor(L"AUX Indication")),
        group(library->GetColor(L"GRP Indication")),
        matrix(library->GetColor(L"MTX Indication")),
        blue(library->GetColor(L"Blue")) {}
  draw::Colour ofScheme(std::int32_t scheme) const {
    switch (scheme) {
      case 2:
        return group;
      case 3:
        return aux;
      case 4:
        return blue;
      case 5:
        return draw::rgb(0xFF, 0x00, 0xFF);
      case 6:
        return matrix;
      default:
        return white;
    }
  }
  draw::Colour white, aux, group, matrix, blue;
};

// Where a row's outer mark goes: none, the bay's first strip (tick at the
// left edge) or its last (tick at the right edge).
enum class Edge { None, First, Last };

// One row at y of a column width wide from left: the label's key and caption (an entry
// the lists lack draws the key without a caption, in white), the mark (when
// not empty) and the tick at an outer strip, and the closing line in the context's pen.
inline void DrawRow(draw::DrawContext& dc, const Colours& colours, int left, int y, int width, std::size_t row,
                    const std::vector<std::wstring>& labels, const std::vector<std::int32_t>& schemes,
                    zelk::ImageList* key, const draw::Font* labelFont, const draw::Font* markFont,
                    const std::wstring& mark, Edge edge, const draw::Pen& linePen) {
  dc.setTextColour(row < schemes.size() ? colours.ofScheme(schemes[row]) : colours.white);
  if (key != nullptr) key->DrawAlpha(dc, 0, {left + 1, y});
  if (labelFont != nullptr) dc.selectFont(*labelFont);
  if (row < labels.size() && !labels[row].empty()) {
    draw::Rect box{left + 1, y, left + 100, y + 39};
    dc.drawText(labels[row], box, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
  }
  const draw::Pen before = dc.selectPen(linePen);
  if (edge != Edge::None) {
    if (!mark.empty()) {
      const draw::Font previous = dc.font();
      if (markFont != nullptr) dc.selectFont(*markFont);
      dc.setTextColour(colours.white);
      dc.textOut({left + 49, y + 36}, mark);
      dc.selectFont(previous);
    }
    const int x = edge == Edge::First ? left : left + width - 1;
    dc.moveTo({x, y + 38});
    dc.lineTo({x, y + 47});
  }
  dc.moveTo({left, y + 47});
  dc.lineTo({left + width, y + 47});
  dc.selectPen(before);
}

}  // namespace stripselection
