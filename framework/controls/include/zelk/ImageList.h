#pragma once

// One named image list of the controls library: a horizontal strip of equally
// wide pictures (cells), as plat::draw::ImageStrip holds it. A cell number
// outside the strip draws nothing. The controls library owns every image list
// it hands out; a control never frees one. GUI thread only.

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/types.h"

namespace zelk {

class ZELK_EXPORT ImageList {
 public:
  // The cell at the point at its own size, by the strip's kind (plain,
  // masked, alpha); style 0 is the normal style.
  virtual void Draw(plat::draw::DrawContext& target, int cell, const plat::draw::Point& at, int style) = 0;
  // The cell at the point at its own size, with a background and a
  // foreground (blend) colour.
  virtual void DrawEx(plat::draw::DrawContext& target, int cell, const plat::draw::Point& at,
                      plat::draw::Colour background, plat::draw::Colour foreground, int style) = 0;
  // An alpha strip's cell blended over the target by its per-pixel alpha;
  // any other strip's cell as Draw with the normal style.
  virtual void DrawAlpha(plat::draw::DrawContext& target, int cell, const plat::draw::Point& at) = 0;
  virtual bool HasAlpha() = 0;
  virtual int Width() = 0;
  virtual int Height() = 0;

 protected:
  ~ImageList() = default;
};

}  // namespace zelk
