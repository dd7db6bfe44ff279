#pragma once

// A page's static layer: what the page draws the same way paint after paint
// (its background and table pictures, headers, fixed keys), kept as a
// picture between paints. A paint copies the layer into the target and draws
// what changes over it there (the target is the window's own picture, which
// the screen shows once the window has painted: the page needs no picture of
// its own against flicker), so that a page whose rows change costs one copy
// and its rows, not its pictures. The page marks the layer stale when a value
// the layer shows is set; it is drawn again at the next paint, and when the
// page's size changes.
//
// The layer lies below everything the page draws at a paint: a part that
// covers one drawn at every paint stays in the page's drawing at every paint.

#include <optional>

#include "platform/draw/context.h"
#include "platform/draw/surface.h"

namespace zelk {

class StaticLayer {
 public:
  void markStale() { stale_ = true; }

  // Paints the page into target at (0, 0): drawStatic(dc) into the layer
  // when it is stale or of another size, then the layer, drawDynamic(dc)
  // over it.
  template <class Static, class Dynamic>
  void paint(plat::draw::DrawContext& target, const plat::draw::Size& size, Static&& drawStatic,
             Dynamic&& drawDynamic) {
    if (size.cx <= 0 || size.cy <= 0) return;
    const int width = size.cx, height = size.cy;
    const plat::draw::Rect whole{0, 0, width, height};
    if (!layer_ || stale_ || layer_->width() != width || layer_->height() != height) {
      layer_.emplace(width, height);
      plat::draw::DrawContext dc(*layer_);
      drawStatic(dc);
      stale_ = false;
    }
    target.blit(*layer_, whole, {0, 0});
    drawDynamic(target);
  }

 private:
  std::optional<plat::draw::Surface> layer_;
  bool stale_ = true;
};

}  // namespace zelk
