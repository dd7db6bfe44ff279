/*
 * Draws lines, shapes and pictures onto a Surface through cairo and keeps the pen, brush, font,
 * colours, clip, origin and position in a State of its own. Selecting something changes only that
 * State; the drawing methods read it and hand cairo a colour and a path at the moment they draw.
 * Origin and clip are the exception, since cairo holds a copy of both: setOrigin and applyClip
 * carry the State over, and restore runs both again. MemoryDC builds on this with a second context
 * over a private buffer, which it blits to its target when it ends.
 */
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "context_state.h"

namespace plat::draw {

// The context keeps a pointer to the target and uses it again in the destructor, so the Surface
// must outlive the context.
DrawContext::DrawContext(Surface& target)
    : target_(&target), cr_(cairo_create(target.native())), state_(std::make_unique<State>()) {
    // Geometry is drawn pixel-exact, as the controls' coordinates expect.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
}

DrawContext::~DrawContext() {
    cairo_destroy(cr_);
    // Flushed after the context is gone, so that pending drawing has reached the pixels before
    // anyone reads them directly.
    cairo_surface_flush(target_->native());
}

int DrawContext::save() {
    // A copy of the State is pushed and the current one stays in use; the first save returns 1,
    // which is the number restore(1) takes.
    saved_.push_back(*state_);
    return int(saved_.size());
}

void DrawContext::restore(int depth) {
    // Negative depths count back from the last save, positive ones from the first.
    const long long wanted = depth < 0 ? (long long)saved_.size() + depth : (long long)depth - 1;
    // With three saves, restore(-1) gives index 2 and restore(1) gives index 0. Anything outside
    // the saved range leaves state and stack untouched.
    if (depth == 0 || wanted < 0 || wanted >= (long long)saved_.size()) return;
    const auto index = std::size_t(wanted);
    *state_ = std::move(saved_[index]);
    // Drops the restored entry and all saves made after it, so their depths cannot be restored any
    // more.
    saved_.resize(index);
    // Replacing the State does not reach cairo's own matrix and clip. The origin needs its own
    // call because applyClip returns early when there is no clip.
    setOrigin(state_->origin);
    applyClip();
}

Point DrawContext::origin() const { return state_->origin; }

// The origin is absolute: the matrix is reset first, so repeated calls do not add up. A clip
// already set stays where it is on the device.
void DrawContext::setOrigin(Point devicePoint) {
    state_->origin = devicePoint;
    cairo_identity_matrix(cr_);
    cairo_translate(cr_, devicePoint.x, devicePoint.y);
}

// The select and set methods only swap a value in the State and return the old one, which callers
// can select again afterwards. Cairo learns of it with the next drawing call.
Pen DrawContext::selectPen(const Pen& pen) { return std::exchange(state_->pen, pen); }
Brush DrawContext::selectBrush(const Brush& brush) { return std::exchange(state_->brush, brush); }
Font DrawContext::selectFont(const Font& font) { return std::exchange(state_->font, font); }
Colour DrawContext::setTextColour(Colour c) { return std::exchange(state_->textColour, c); }
Colour DrawContext::setBackgroundColour(Colour c) { return std::exchange(state_->backgroundColour, c); }
BackgroundMode DrawContext::setBackgroundMode(BackgroundMode m) { return std::exchange(state_->backgroundMode, m); }
TextAlign DrawContext::setTextAlign(TextAlign a) { return std::exchange(state_->textAlign, a); }
const Pen& DrawContext::pen() const { return state_->pen; }
const Brush& DrawContext::brush() const { return state_->brush; }
const Font& DrawContext::font() const { return state_->font; }
Colour DrawContext::textColour() const { return state_->textColour; }
Colour DrawContext::backgroundColour() const { return state_->backgroundColour; }

void DrawContext::selectClip(const Region* deviceRegion) {
    if (deviceRegion)
        state_->clip = *deviceRegion;
    else
        state_->clip.reset();
    applyClip();
}

void DrawContext::intersectClip(const Rect& logical) {
    // The clip is stored in device coordinates, so the logical rectangle is moved by the current
    // origin first; later origin changes do not shift it.
    intersectClipRegion(Region::rect(logical.offset(state_->origin.x, state_->origin.y)));
}

void DrawContext::intersectClipRegion(const Region& deviceRegion) {
    // Without a clip so far, the region itself becomes the clip.
    state_->clip = state_->clip ? state_->clip->intersected(deviceRegion) : deviceRegion;
    applyClip();
}

std::optional<Region> DrawContext::clip() const { return state_->clip; }

// Cairo can only narrow a clip, so it is reset and rebuilt from the State each time.
void DrawContext::applyClip() {
    cairo_reset_clip(cr_);
    if (!state_->clip) return;
    // The clip's rectangles are device coordinates and must not be moved by the origin; setOrigin
    // puts the translation back at the end. A region without rectangles gives an empty path, which
    // clips everything away.
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    for (const auto& r : state_->clip->rects()) cairo_rectangle(cr_, r.left, r.top, r.width(), r.height());
    cairo_clip(cr_);
    setOrigin(state_->origin);
}

void DrawContext::setColour(Colour c) {
    cairo_set_source_rgb(cr_, redOf(c) / 255.0, greenOf(c) / 255.0, blueOf(c) / 255.0);
}

void DrawContext::fillRect(const Rect& r, Colour colour) {
    const Rect n = r.normalised();
    if (n.empty()) return;
    setColour(colour);
    cairo_rectangle(cr_, n.left, n.top, n.width(), n.height());
    cairo_fill(cr_);
}

void DrawContext::frameRect(const Rect& r, Colour colour, int thickness) {
    const Rect n = r.normalised();
    const int t = std::max(thickness, 1);
    // When the two opposite edges meet or overlap, the frame is the whole rectangle: thickness 2
    // on a width of 4 leaves no inside.
    if (n.width() <= 2 * t || n.height() <= 2 * t) {
        fillRect(n, colour);
        return;
    }
    fillRect({n.left, n.top, n.right, n.top + t}, colour);
    fillRect({n.left, n.bottom - t, n.right, n.bottom}, colour);
    // The side edges lie between the top and bottom ones, so the four strips do not overlap.
    fillRect({n.left, n.top + t, n.left + t, n.bottom - t}, colour);
    fillRect({n.right - t, n.top + t, n.right, n.bottom - t}, colour);
}

void DrawContext::fillRegion(const Region& logical, Colour colour) {
    setColour(colour);
    for (const auto& r : logical.rects()) cairo_rectangle(cr_, r.left, r.top, r.width(), r.height());
    cairo_fill(cr_);
}

void DrawContext::moveTo(Point p) { state_->position = p; }
Point DrawContext::position() const { return state_->position; }

// Bresenham's line from one pixel towards another, the last pixel left out.
void DrawContext::plotLine(Point from, Point to) {
    // A level or upright line is one rectangle of the same pixels: the
    // frames, edges and keys of the controls are all such lines.
    if (from.x == to.x || from.y == to.y) {
        if (from == to) return;
        // Going left or up, the start pixel is the far edge and the end pixel is skipped by the
        // added 1: from x 5 to x 1 gives left 2 and width 4, pixels 2 to 5. From 1 to 5 it gives
        // pixels 1 to 4.
        const int left = std::min(from.x, to.x + (to.x < from.x ? 1 : 0));
        const int top = std::min(from.y, to.y + (to.y < from.y ? 1 : 0));
        cairo_new_path(cr_);
        cairo_rectangle(cr_, left, top, from.x == to.x ? 1 : std::abs(to.x - from.x),
                        from.y == to.y ? 1 : std::abs(to.y - from.y));
        setColour(state_->pen.colour);
        cairo_fill(cr_);
        return;
    }
    int x = from.x, y = from.y;
    const int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
    const int sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
    // dy is negative, so err weighs both axes in one number. From (0,0) to (3,1), err starts at 2
    // and the pixels are (0,0), (1,0) and (2,1); the loop stops on reaching (3,1) without painting
    // it.
    int err = dx + dy;
    cairo_new_path(cr_);
    while (x != to.x || y != to.y) {
        cairo_rectangle(cr_, x, y, 1, 1);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    setColour(state_->pen.colour);
    cairo_fill(cr_);
}

// Wide pens run along the pixel centres with round ends and joins.
void DrawContext::strokeWide(const std::vector<Point>& points, bool closed) {
    if (points.size() < 2) return;
    cairo_new_path(cr_);
    // Half a pixel is added because integer coordinates are pixel corners to cairo.
    cairo_move_to(cr_, points[0].x + 0.5, points[0].y + 0.5);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x + 0.5, points[i].y + 0.5);
    if (closed) cairo_close_path(cr_);
    cairo_set_line_width(cr_, state_->pen.width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    setColour(state_->pen.colour);
    cairo_stroke(cr_);
}

void DrawContext::lineTo(Point p) {
    // The position moves even when a null pen draws nothing.
    const Point from = std::exchange(state_->position, p);
    if (state_->pen.null) return;
    if (state_->pen.width <= 1)
        plotLine(from, p);
    else
        strokeWide({from, p}, false);
}

void DrawContext::polyline(const std::vector<Point>& points) {
    if (points.size() < 2) return;
    const Point kept = state_->position;
    moveTo(points[0]);
    // Each 1-pixel segment omits its end, which the next one paints as its start, so only the last
    // point stays unpainted.
    for (std::size_t i = 1; i < points.size(); ++i) lineTo(points[i]);
    // lineTo moved the position along; a polyline leaves it as it was.
    state_->position = kept;
}

void DrawContext::frameInside(const Rect& r, const Pen& pen) {
    if (!pen.null) frameRect(r, pen.colour, pen.width);
}

void DrawContext::rectangle(const Rect& r) {
    const Rect n = r.normalised();
    if (state_->pen.null) {
        // Without a pen the filled area ends one pixel short, as it always has.
        if (!state_->brush.null) fillRect({n.left, n.top, n.right - 1, n.bottom - 1}, state_->brush.colour);
        return;
    }
    const int w = std::max(state_->pen.width, 1);
    if (!state_->brush.null) fillRect(n.inflated(-w, -w), state_->brush.colour);
    frameInside(n, state_->pen);
}

void DrawContext::ellipse(const Rect& r) {
    const Rect n = r.normalised();
    if (n.empty()) return;
    auto path = [&](double inset) {
        const double rx = n.width() / 2.0 - inset, ry = n.height() / 2.0 - inset;
        // A radius of zero would give cairo a matrix it cannot invert and put the whole context
        // into an error state.
        if (rx <= 0 || ry <= 0) return false;
        cairo_new_path(cr_);
        cairo_save(cr_);
        cairo_translate(cr_, (n.left + n.right) / 2.0, (n.top + n.bottom) / 2.0);
        cairo_scale(cr_, rx, ry);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
        // The scale is undone before stroking, or the pen would be stretched with the ellipse; the
        // path itself survives the restore.
        cairo_restore(cr_);
        return true;
    };
    if (!state_->brush.null && path(0)) {
        setColour(state_->brush.colour);
        cairo_fill(cr_);
    }
    if (!state_->pen.null) {
        const int w = std::max(state_->pen.width, 1);
        // A stroke lies half on each side of its path. Width 10 with a 2-pixel pen gives radius 4,
        // so the stroke runs from 3 to 5 and stays inside the rectangle.
        if (path(w / 2.0)) {
            cairo_set_line_width(cr_, w);
            setColour(state_->pen.colour);
            cairo_stroke(cr_);
        }
    }
}

void DrawContext::polygon(const std::vector<Point>& points) {
    if (points.size() < 2) return;
    if (!state_->brush.null) {
        cairo_new_path(cr_);
        cairo_move_to(cr_, points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
        cairo_close_path(cr_);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        setColour(state_->brush.colour);
        cairo_fill(cr_);
    }
    if (state_->pen.null) return;
    if (state_->pen.width > 1) {
        strokeWide(points, true);
        return;
    }
    // The modulo adds the closing edge from the last point to the first, and each corner is
    // painted as the start of one edge.
    for (std::size_t i = 0; i < points.size(); ++i) plotLine(points[i], points[(i + 1) % points.size()]);
}

void DrawContext::roundRect(const Rect& r, int cornerWidth, int cornerHeight) {
    const Rect n = r.normalised();
    if (n.empty()) return;
    auto path = [&](double inset) {
        const double l = n.left + inset, t = n.top + inset, w = n.width() - 2 * inset, h = n.height() - 2 * inset;
        // The corner sizes are full ellipse diameters, hence the halves, capped so that opposite
        // corners cannot overlap.
        const double rx = std::min(cornerWidth / 2.0, w / 2), ry = std::min(cornerHeight / 2.0, h / 2);
        cairo_new_path(cr_);
        if (rx <= 0 || ry <= 0) {
            cairo_rectangle(cr_, l, t, w, h);
            return;
        }
        auto corner = [&](double cx, double cy, double a0) {
            cairo_save(cr_);
            cairo_translate(cr_, cx, cy);
            cairo_scale(cr_, rx, ry);
            cairo_arc(cr_, 0, 0, 1, a0, a0 + M_PI / 2);
            cairo_restore(cr_);
        };
        // Clockwise from the top right corner; cairo_arc joins each arc to the previous one with a
        // straight line, which forms the sides.
        corner(l + w - rx, t + ry, -M_PI / 2);
        corner(l + w - rx, t + h - ry, 0);
        corner(l + rx, t + h - ry, M_PI / 2);
        corner(l + rx, t + ry, M_PI);
        cairo_close_path(cr_);
    };
    if (!state_->brush.null) {
        path(0);
        setColour(state_->brush.colour);
        cairo_fill(cr_);
    }
    if (!state_->pen.null) {
        const int w = std::max(state_->pen.width, 1);
        path(w / 2.0);
        cairo_set_line_width(cr_, w);
        setColour(state_->pen.colour);
        cairo_stroke(cr_);
    }
}

namespace {

// The part of srcRect inside the source, and the destination moved with it.
bool clampSource(const Surface& src, Rect& srcRect, Point& dst) {
    const Rect inside = srcRect.intersect({0, 0, src.width(), src.height()});
    if (inside.empty()) return false;
    // Cutting pixels off the left or top moves the destination equally: srcRect.left -3 with dst.x
    // 10 becomes 0 and 13.
    dst.x += inside.left - srcRect.left;
    dst.y += inside.top - srcRect.top;
    srcRect = inside;
    return true;
}

}  // namespace

// Paints the source already set onto the area only (inside a cairo save).
void DrawContext::paintSource(const Rect& area, BlitMode mode, std::uint8_t alpha) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, area.left, area.top, area.width(), area.height());
    // Painting covers the whole clip, so this limits it to the area, within any clip already set.
    // The caller's cairo_restore takes back both this clip and the operator.
    cairo_clip(cr_);
    cairo_set_operator(cr_, mode == BlitMode::Copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_paint_with_alpha(cr_, alpha / 255.0);
}

void DrawContext::blit(const Surface& src, const Rect& srcRect, Point dst, BlitMode mode, std::uint8_t alpha) {
    Rect s = srcRect.normalised();
    if (!clampSource(src, s, dst)) return;
    cairo_surface_flush(src.native());
    cairo_save(cr_);
    // The offset places the whole source so that s.left lands on dst.x: 10 and 100 put its origin
    // at 90.
    cairo_set_source_surface(cr_, src.native(), dst.x - s.left, dst.y - s.top);
    paintSource({dst.x, dst.y, dst.x + s.width(), dst.y + s.height()}, mode, alpha);
    cairo_restore(cr_);
}

void DrawContext::stretch(const Surface& src, const Rect& srcRect, const Rect& dstRect, BlitMode mode,
                          std::uint8_t alpha) {
    const Rect s = srcRect.normalised().intersect({0, 0, src.width(), src.height()});
    const Rect d = dstRect.normalised();
    if (s.empty() || d.empty()) return;
    cairo_surface_flush(src.native());
    cairo_surface_t* part = cairo_surface_create_for_rectangle(src.native(), s.left, s.top, s.width(), s.height());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    cairo_matrix_t m;
    // A pattern matrix maps target to source, the inverse of the stretch. With s 20 wide and d
    // from 100 to 140, x 100 maps to 0 and 140 to 20.
    cairo_matrix_init_scale(&m, double(s.width()) / d.width(), double(s.height()) / d.height());
    cairo_matrix_translate(&m, -d.left, -d.top);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // Together with the sub-surface, this makes filtering at the borders repeat the edge pixels,
    // not mix in neighbouring or transparent ones.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_save(cr_);
    cairo_set_source(cr_, pattern);
    paintSource(d, mode, alpha);
    cairo_restore(cr_);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(part);
}

MemoryDC::MemoryDC(DrawContext& target, const Rect& logicalRect)
    : target_(target), rect_(logicalRect.normalised()), buffer_(rect_.width(), rect_.height()),
      dc_(std::make_unique<DrawContext>(buffer_)) {
    // The negative origin maps the rectangle's top left corner to buffer pixel (0, 0), so callers
    // keep using the target's coordinates.
    dc_->setOrigin({-rect_.left, -rect_.top});
}

MemoryDC::~MemoryDC() {
    // Ending the buffer's context flushes its drawing before the blit reads it.
    dc_.reset();
    // Copy mode also transfers pixels nobody drew, which are still transparent black. An empty
    // rectangle has a 1 by 1 buffer, which must not reach the target.
    if (!rect_.empty()) target_.blit(buffer_, {0, 0, rect_.width(), rect_.height()}, {rect_.left, rect_.top});
}

}  // namespace plat::draw
