/*
 * Represents an area as a list of pixel rectangles, right and bottom edges exclusive, and builds
 * the set operations from rectangle arithmetic. The factories yield disjoint, non-empty
 * rectangles, and the operations keep them so when their inputs are. Each operation returns a new
 * region and leaves its operands alone.
 */
#include "platform/draw/region.h"

#include <cmath>

namespace plat::draw {

namespace {

// The parts of a that lie outside b: at most four disjoint rectangles.
void subtractInto(const Rect& a, const Rect& b, std::vector<Rect>& out) {
    const Rect cut = a.intersect(b);
    if (cut.empty()) {
        out.push_back(a);
        return;
    }
    auto add = [&out](Rect r) {
        if (!r.empty()) out.push_back(r);
    };
    // The strips above and below the cut take the full width; the side pieces cover only the rows
    // of the cut, so nothing overlaps. Cutting 3 to 6 both ways out of a 10 by 10 square leaves 30
    // + 40 + 9 + 12 = 91 pixels, which is 100 less 9.
    add({a.left, a.top, a.right, cut.top});
    add({a.left, cut.bottom, a.right, a.bottom});
    add({a.left, cut.top, cut.left, cut.bottom});
    add({cut.right, cut.top, a.right, cut.bottom});
}

}  // namespace

Region Region::rect(const Rect& r) {
    Region region;
    const Rect n = r.normalised();
    if (!n.empty()) region.rects_.push_back(n);
    return region;
}

Region Region::ellipse(const Rect& r) {
    Region region;
    const Rect n = r.normalised();
    if (n.empty()) return region;
    const double cx = (n.left + n.right) / 2.0, cy = (n.top + n.bottom) / 2.0;
    const double rx = n.width() / 2.0, ry = n.height() / 2.0;
    // One rectangle is made per row, from the row's centre. In a 4 by 4 box, row 0 has dy = -0.75
    // and half = 1.32, so left is 1 and right is 3: two pixels.
    for (int y = n.top; y < n.bottom; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy >= 1.0) continue;
        const double half = rx * std::sqrt(1.0 - dy * dy);
        // Pixels whose centres x + 0.5 lie within cx ± half.
        const int left = int(std::ceil(cx - half - 0.5));
        const int right = int(std::floor(cx + half - 0.5)) + 1;
        if (right > left) region.rects_.push_back({left, y, right, y + 1});
    }
    return region;
}

bool Region::contains(Point p) const {
    for (const auto& r : rects_)
        if (r.contains(p)) return true;
    return false;
}

Rect Region::bounds() const {
    if (rects_.empty()) return {};
    Rect b = rects_.front();
    for (const auto& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

Region Region::intersected(const Region& other) const {
    Region out;
    for (const auto& a : rects_)
        for (const auto& b : other.rects_) {
            const Rect r = a.intersect(b);
            if (!r.empty()) out.rects_.push_back(r);
        }
    return out;
}

Region Region::subtracted(const Region& other) const {
    std::vector<Rect> current = rects_;
    for (const auto& b : other.rects_) {
        std::vector<Rect> next;
        // Each rectangle of the other region cuts the pieces left by those before it.
        for (const auto& a : current) subtractInto(a, b, next);
        current = std::move(next);
    }
    Region out;
    out.rects_ = std::move(current);
    return out;
}

Region Region::united(const Region& other) const {
    // Taking the overlap out of this region first keeps any pixel from being covered twice.
    Region out = subtracted(other);
    out.rects_.insert(out.rects_.end(), other.rects_.begin(), other.rects_.end());
    return out;
}

Region Region::offset(int dx, int dy) const {
    Region out;
    out.rects_.reserve(rects_.size());
    for (const auto& r : rects_) out.rects_.push_back(r.offset(dx, dy));
    return out;
}

}  // namespace plat::draw
