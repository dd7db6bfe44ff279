/*
 * Hands the drawing to the strip, which draws by its own kind; only DrawAlpha chooses between two
 * ways.
 */
#include "controlslibrary/ImageListImpl.h"

namespace controlslibrary {

namespace draw = plat::draw;

void ImageListImpl::Draw(draw::DrawContext& target, int cell, const draw::Point& at, int) {
  strip_.draw(target, cell, at);
}

void ImageListImpl::DrawEx(draw::DrawContext& target, int cell, const draw::Point& at, draw::Colour, draw::Colour,
                           int) {
  strip_.draw(target, cell, at);
}

void ImageListImpl::DrawAlpha(draw::DrawContext& target, int cell, const draw::Point& at) {
  // False for an empty strip too, so that one takes the plain path.
  if (alphaChannel_) {
    strip_.drawBlended(target, cell, at);
  } else {
    strip_.draw(target, cell, at);
  }
}

}  // namespace controlslibrary
