#pragma once

#include "platform/draw/surface.h"

namespace plat::draw::testing {

// The background the tests paint their surfaces with.
inline constexpr Colour white = rgb(255, 255, 255);

// The bounding box of the pixels that differ from the background colour
// (empty when none do).
inline Rect inkBounds(const Surface& s, Colour background, const Rect& area = {0, 0, 1 << 20, 1 << 20}) {
    Rect box{1 << 20, 1 << 20, -1, -1};
    const Rect scan = area.intersect({0, 0, s.width(), s.height()});
    for (int y = scan.top; y < scan.bottom; ++y)
        for (int x = scan.left; x < scan.right; ++x)
            if (s.pixel(x, y) != background || s.alpha(x, y) != 255) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box.empty() ? Rect{} : box;
}

}  // namespace plat::draw::testing
