#pragma once

// A set of pixels made of rectangles, for clipping and filling: a rectangle,
// the ellipse inside a rectangle (one band per pixel row), and their unions,
// intersections and differences.

#include <vector>

#include "platform/api.h"
#include "platform/draw/types.h"

namespace plat::draw {

class ZELK_EXPORT Region {
public:
    Region() = default;
    static Region rect(const Rect& r);
    // The ellipse inscribed in r (right and bottom exclusive); a pixel belongs
    // to it when its centre does.
    static Region ellipse(const Rect& r);

    bool empty() const { return rects_.empty(); }
    bool contains(Point p) const;
    Rect bounds() const;
    const std::vector<Rect>& rects() const { return rects_; }

    Region intersected(const Region& other) const;
    Region united(const Region& other) const;
    Region subtracted(const Region& other) const;
    Region offset(int dx, int dy) const;

private:
    std::vector<Rect> rects_;  // pairwise disjoint, none empty
};

}  // namespace plat::draw
