// A page's control fed a case of its gallery table (BuiltControl), painted
// into a surface of its case's size, with the floor its paint is held to:
// a number of blits of one of its pictures, laid in a grid, and the texts
// one paint draws, each on one line. A benchmark that uses it links what
// BuiltControl asks for and the drawing library.

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/draw/text_recording.h"
#include "zelk/Control.h"
#include "zelk/ImageList.h"
#include "zelkbench/BuiltControl.h"

namespace zelkbench {

// Where the floor's blits go: `columns` a row, `dx` apart, `rows` rows `dy`
// apart, then from the top again.
struct BlitGrid {
  int columns = 16;
  int dx = 50;
  int rows = 6;
  int dy = 50;
};

class PaintedScreen {
 public:
  PaintedScreen(const std::string& library, const std::wstring& caseName, const std::wstring& model,
                const std::wstring& blitList, int blits, BlitGrid grid = {})
      : built_(library, caseName, model),
        control_(built_.made()),
        size_(built_.fedCase().size),
        surface_(size_.cx, size_.cy),
        dc_(surface_),
        blit_(controlsLibrary(model).GetImageList(blitList)),
        blits_(blits),
        grid_(grid) {
    plat::draw::TextRecording recording;
    paint();
    texts_ = recording.texts();
  }

  void paint() { control_->Paint(dc_, size_.cx, size_.cy, false); }
  zelk::Control& control() { return *control_; }
  std::size_t texts() const { return texts_.size(); }

  void floor() {
    namespace draw = plat::draw;
    namespace text = plat::draw::text;
    draw::MemoryDC memory(dc_, {0, 0, size_.cx, size_.cy});
    draw::DrawContext& dc = memory.dc();
    for (int k = 0; k < blits_; ++k)
      if (blit_ != nullptr)
        blit_->DrawAlpha(dc, 0, {grid_.dx * (k % grid_.columns), grid_.dy * (k / grid_.columns % grid_.rows)});
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    for (const draw::DrawnText& each : texts_) {
      dc.selectFont(each.font);
      dc.setTextColour(each.colour);
      draw::Rect box = each.rect;
      dc.drawText(each.text, box, text::SingleLine | text::Center | text::VCenter | text::NoPrefix);
    }
  }

 private:
  BuiltControl built_;
  ControlPtr control_;
  plat::draw::Size size_;
  plat::draw::Surface surface_;
  plat::draw::DrawContext dc_;
  zelk::ImageList* blit_;
  int blits_;
  BlitGrid grid_;
  std::vector<plat::draw::DrawnText> texts_;
};

}  // namespace zelkbench
