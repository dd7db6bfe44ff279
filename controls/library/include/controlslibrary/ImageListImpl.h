#pragma once

// The controls library's image list: one strip of equally wide cells, drawn
// by the strip's kind. A strip whose picture has an alpha channel blends its
// cells by their per-pixel alpha; a masked strip (the entry's "Transparent")
// leaves the pixels of its mask colour out; any other copies its cells.
// DrawAlpha blends a strip with an alpha channel and draws any other as Draw
// does; DrawEx draws as Draw (its colours are not used). A cell outside
// 0 ... count - 1 draws nothing.

#include "platform/draw/image_strip.h"
#include "zelk/ImageList.h"

namespace controlslibrary {

class ImageListImpl final : public zelk::ImageList {
 public:
  ImageListImpl() = default;  // empty: 0 x 0, no cells, no alpha
  ImageListImpl(plat::draw::ImageStrip strip, bool alphaChannel)
      : strip_(std::move(strip)), alphaChannel_(alphaChannel && !strip_.empty()) {}

  void Draw(plat::draw::DrawContext& target, int cell, const plat::draw::Point& at, int style) override;
  void DrawEx(plat::draw::DrawContext& target, int cell, const plat::draw::Point& at, plat::draw::Colour background,
              plat::draw::Colour foreground, int style) override;
  void DrawAlpha(plat::draw::DrawContext& target, int cell, const plat::draw::Point& at) override;
  bool HasAlpha() override { return alphaChannel_; }
  int Width() override { return strip_.cellWidth(); }
  int Height() override { return strip_.cellHeight(); }

  const plat::draw::ImageStrip& strip() const { return strip_; }
  // The cells the strip holds (those of the entry's count that its picture has).
  int count() const { return strip_.count(); }

 private:
  plat::draw::ImageStrip strip_;
  bool alphaChannel_ = false;
};

}  // namespace controlslibrary
