/*
 * Turns recipes into PNG strips, each a row of equally sized cells that differ by value, state or
 * colour. paintAll clears the target folders and calls paint for each recipe; paint looks the
 * style up in the table of painters and runs that painter once per cell. A Cell gives the painter
 * two ways to draw on the same strip, the platform's drawing context and a Cairo context, both
 * with their origin at the cell's corner and clipped to it. Painters keep nothing between cells:
 * what changes along the strip comes from the cell's index and the recipe. A recipe that cannot be
 * painted ends in a RecipeError.
 */
#include "Painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/draw/context.h"
#include "platform/text.h"

namespace picturepainter {

namespace draw = plat::draw;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The knob and ring arcs: 270 degrees from the lower left, clockwise (Cairo's
// angles grow clockwise, as y grows downwards).
constexpr double kArcStart = 135.0;
constexpr double kArcSweep = 270.0;

double radians(double degrees) { return degrees * kPi / 180.0; }

// Moves each channel from a towards b by the share t, from 0 (a) to 1 (b). The difference is taken
// as an int, so it may be negative: 200 towards 40 by 0.7 gives 88. A t outside that range could
// leave the byte range.
draw::Colour mix(draw::Colour a, draw::Colour b, double t) {
  const auto channel = [t](std::uint8_t x, std::uint8_t y) { return std::uint8_t(std::lround(x + (y - x) * t)); };
  return draw::rgb(channel(draw::redOf(a), draw::redOf(b)), channel(draw::greenOf(a), draw::greenOf(b)),
                   channel(draw::blueOf(a), draw::blueOf(b)));
}

// The weights add up to 1, so the result stays within 0 to 255; paintKey compares it with 140 to
// choose black or white ink.
double luminance(draw::Colour c) { return 0.299 * draw::redOf(c) + 0.587 * draw::greenOf(c) + 0.114 * draw::blueOf(c); }

// One cell being painted: the drawing context with its origin at the cell's
// top-left corner and clipped to it, and a Cairo context for the
// anti-aliased shapes, translated and clipped alike.
class Cell {
 public:
  Cell(draw::Surface& strip, const Recipe& recipe, int index)
      : recipe(recipe),
        index(index),
        width(recipe.width),
        height(recipe.height),
        dc_(strip),
        cr_(cairo_create(strip.native())) {
    dc_.setOrigin({index * width, 0});
    // Both clips let a painter draw past its edge, as the slanted stripes do, without touching the
    // neighbouring cell.
    dc_.intersectClip({0, 0, width, height});
    // The translation comes before the rectangle so that 0, 0 means this cell's corner: cell 2 of
    // a strip with 20 pixel cells covers columns 40 to 59.
    cairo_translate(cr_, index * width, 0);
    cairo_rectangle(cr_, 0, 0, width, height);
    cairo_clip(cr_);
  }
  // Releases only the Cairo context; the pixels belong to the strip, which has to outlive the
  // cell.
  ~Cell() { cairo_destroy(cr_); }
  // A copy would hold the same Cairo context and destroy it a second time.
  Cell(const Cell&) = delete;
  Cell& operator=(const Cell&) = delete;

  // Flushes what Cairo still holds back before the other context touches the same pixels, so that
  // the shapes keep their order. Call it afresh after any Cairo drawing instead of keeping the
  // reference.
  draw::DrawContext& dc() {
    cairo_surface_flush(cairo_get_target(cr_));
    return dc_;
  }
  cairo_t* cr() { return cr_; }
  // The source stays set until the next one replaces it, so a painter may set it once for several
  // shapes.
  void source(draw::Colour c, double alpha = 1.0) {
    cairo_set_source_rgba(cr_, draw::redOf(c) / 255.0, draw::greenOf(c) / 255.0, draw::blueOf(c) / 255.0, alpha);
  }
  // Only builds the path, four corner arcs which Cairo joins with straight lines; the caller fills
  // or strokes it. The new sub-path keeps a line from being drawn from an earlier point. The
  // radius should be no more than half the shorter side, or the corners overlap.
  void roundedRect(double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, radians(-90), 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, radians(90));
    cairo_arc(cr_, x + r, y + h - r, r, radians(90), radians(180));
    cairo_arc(cr_, x + r, y + r, r, radians(180), radians(270));
    cairo_close_path(cr_);
  }
  // A face with a soft light from above and a one-pixel border.
  void face(double x, double y, double w, double h, double r, draw::Colour colour, draw::Colour border) {
    cairo_pattern_t* light = cairo_pattern_create_linear(0, y, 0, y + h);
    const draw::Colour top = mix(colour, draw::rgb(255, 255, 255), 0.18);
    const draw::Colour bottom = mix(colour, draw::rgb(0, 0, 0), 0.18);
    cairo_pattern_add_color_stop_rgb(light, 0, draw::redOf(top) / 255.0, draw::greenOf(top) / 255.0,
                                     draw::blueOf(top) / 255.0);
    cairo_pattern_add_color_stop_rgb(light, 1, draw::redOf(bottom) / 255.0, draw::greenOf(bottom) / 255.0,
                                     draw::blueOf(bottom) / 255.0);
    // The half pixel puts the middle of the border line on pixel centres, so it covers whole
    // pixels: with x 1 and w 38 the path runs from 1.5 to 38.5 and the border fills columns 1 and
    // 38.
    roundedRect(x + 0.5, y + 0.5, w - 1, h - 1, r);
    cairo_set_source(cr_, light);
    // Keeps the path, since the border below is stroked along the same outline.
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(light);
    source(border);
    cairo_set_line_width(cr_, 1);
    cairo_stroke(cr_);
  }
  void text(const std::string& caption, const draw::Font& font, draw::Colour colour, draw::Rect box) {
    draw::DrawContext& context = dc();
    context.selectFont(font);
    context.setTextColour(colour);
    context.setBackgroundMode(draw::BackgroundMode::Transparent);
    context.drawText(plat::fromUtf8(caption), box,
                     draw::text::Center | draw::text::VCenter | draw::text::SingleLine | draw::text::NoPrefix);
  }
  // The part of a cell's sequence a value k of count n lights, 0 to 1.
  double fraction() const { return recipe.count > 1 ? double(index) / double(recipe.count - 1) : 1.0; }

  // Held by reference: the recipe has to live as long as the cell.
  const Recipe& recipe;
  const int index;
  const int width;
  const int height;

 private:
  draw::DrawContext dc_;
  cairo_t* cr_;
};

// The cell's entry of a per-cell sequence: the last entry for cells beyond it.
template <class T>
const T& perCell(const std::vector<T>& values, int index, const Recipe& recipe, const char* key) {
  // Without this check, size() - 1 would wrap around for an empty list and the index would run
  // past its end.
  if (values.empty()) throw RecipeError(recipe.file + ": " + key + " is empty");
  // With three entries, cell 5 takes entry 2, so a list of one entry serves the whole strip. The
  // reference points into the list passed in; where that is a temporary it ends with the
  // statement, so callers copy the value at once.
  return values[std::min<std::size_t>(std::size_t(index), values.size() - 1)];
}

// Painted from back to front: the fill, the frame on its outer edge, then the window. Once
// "window" is given, "windowtop" and "windowbottom" are read too.
void paintFill(Cell& cell) {
  cell.dc().fillRect({0, 0, cell.width, cell.height}, cell.recipe.colour("colour"));
  if (cell.recipe.has("frame")) cell.dc().frameRect({0, 0, cell.width, cell.height}, cell.recipe.colour("frame"));
  // A window of its own colour across the face, between two rows, 8 pixels in from the sides.
  if (cell.recipe.has("window"))
    cell.face(8, cell.recipe.integer("windowtop"), cell.width - 16,
              cell.recipe.integer("windowbottom") - cell.recipe.integer("windowtop"), 3, cell.recipe.colour("window"),
              cell.recipe.colour("window"));
}

void paintTexture(Cell& cell) {
  const draw::Colour base = cell.recipe.colour("base");
  const draw::Colour grain = cell.recipe.colour("grain");
  const draw::Colour edge = cell.recipe.colour("edge");
  cell.dc().fillRect({0, 0, cell.width, cell.height}, base);
  // A brushed grain: each row a little lighter or darker, the same every build.
  std::uint32_t state = 0x9E3779B9u;
  // Leaves out the first and last row, which the edge lines cover. The sequence starts from the
  // same number in each cell, so all cells of a strip carry the same grain.
  for (int y = 1; y < cell.height - 1; ++y) {
    // Unsigned arithmetic wraps at 32 bits by definition, so the rows come out alike on every
    // platform. The next line takes the top byte, as the low bits of such a sequence repeat
    // soonest.
    state = state * 1664525u + 1013904223u;
    const double strength = double((state >> 24) & 0xFF) / 255.0;
    // The strength chooses both colour and opacity: 0.8 gives the grain colour at 0.28, 0.2 gives
    // a slightly lightened base at 0.07.
    cell.source(strength > 0.5 ? grain : mix(base, draw::rgb(255, 255, 255), 0.08), 0.35 * strength);
    cairo_rectangle(cell.cr(), 1, y, cell.width - 2, 1);
    cairo_fill(cell.cr());
  }
  cell.dc().fillRect({0, 0, cell.width, 1}, edge);
  cell.dc().fillRect({0, 0, 1, cell.height}, edge);
  const draw::Colour shade = mix(base, draw::rgb(0, 0, 0), 0.45);
  // A Rect holds left, top, right and bottom, the last two just outside the area. The shade comes
  // after the light edge, so it wins the two corners they share, bottom left and top right.
  cell.dc().fillRect({0, cell.height - 1, cell.width, cell.height}, shade);
  cell.dc().fillRect({cell.width - 1, 0, cell.width, cell.height}, shade);
}

void paintKey(Cell& cell) {
  const draw::Colour faceColour = perCell(cell.recipe.colours("faces"), cell.index, cell.recipe, "faces");
  // A recipe without "states" paints all its cells as "off", that is with the dimmed face.
  const std::string state =
      cell.recipe.has("states") ? perCell(cell.recipe.items("states"), cell.index, cell.recipe, "states") : "off";
  // A state other than "off" and "pressed" keeps the recipe's face colour and the one pixel inset.
  draw::Colour face = faceColour;
  double inset = 1;
  if (state == "off") face = mix(faceColour, draw::rgb(40, 40, 40), 0.7);
  // A pressed key is darker and one pixel smaller on each side, which makes it look pushed in.
  if (state == "pressed") {
    face = mix(faceColour, draw::rgb(0, 0, 0), 0.25);
    inset = 2;
  }
  const double radius = cell.recipe.has("radius") ? cell.recipe.integer("radius") : 4;
  cell.face(inset, inset, cell.width - 2 * inset, cell.height - 2 * inset, radius, face, cell.recipe.colour("border"));
  if (cell.recipe.has("caption")) {
    // The ink is the cell's own entry in "inks", else "text", else whichever of black and white
    // stands out. That last choice looks at the face after shading: a grey of 200 on an "off" key
    // has become 88 and gets white, though 200 itself would get black.
    const draw::Colour ink = cell.recipe.has("inks")
                                 ? perCell(cell.recipe.colours("inks"), cell.index, cell.recipe, "inks")
                             : cell.recipe.has("text") ? cell.recipe.colour("text")
                             : luminance(face) > 140   ? draw::rgb(0, 0, 0)
                                                       : draw::rgb(255, 255, 255);
    cell.text(cell.recipe.text("caption"), cell.recipe.font("font"), ink, {0, 0, cell.width, cell.height});
  }
}

// A key of the emulated surface: a dark face (lit, tinted with its lamp's
// colour, or filled with it when "fill" is "lamp"), the lamp itself (a bar at
// the top, a dot, or a lamp left of the caption), an optional mark (the
// arrows) and an optional caption per cell; a cell whose lamp is the "unlit"
// colour is the key at rest.
void paintEmulationKey(Cell& cell) {
  const draw::Colour lamp = perCell(cell.recipe.colours("lamps"), cell.index, cell.recipe, "lamps");
  const draw::Colour unlit = cell.recipe.colour("unlit");
  const draw::Colour faceColour = cell.recipe.colour("face");
  const draw::Colour border = cell.recipe.colour("border");
  const draw::Colour ink = cell.recipe.colour("ink");
  const bool lit = lamp != unlit;
  const bool filled = cell.recipe.text("fill", "tint") == "lamp";
  const std::string shape = cell.recipe.text("shape", "rect");
  // A key at rest shows the plain face whatever "fill" says; a lit one is the lamp's colour or the
  // face tinted 22 percent towards it.
  const draw::Colour face = !lit ? faceColour : filled ? lamp : mix(faceColour, lamp, 0.22);
  const double w = cell.width, h = cell.height;
  cairo_t* cr = cell.cr();
  const auto dot = [&](double x, double y, double r, draw::Colour colour) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cell.source(colour);
    cairo_fill(cr);
  };
  // The caption has the whole cell except in the "lamp" shape, which narrows this box below.
  draw::Rect captionBox{0, 0, cell.width, cell.height};
  if (shape == "round") {
    // The 1.5 pixels leave room for the outer half of the lit outline: in a 40 pixel cell the
    // radius is 18.5 and the 2 pixel line reaches 19.5.
    const double r = std::min(w, h) / 2 - 1.5;
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * kPi);
    cell.source(face);
    cairo_fill_preserve(cr);
    cell.source(lit ? lamp : border);
    cairo_set_line_width(cr, lit ? 2 : 1);
    cairo_stroke(cr);
    dot(w / 2, 7, 2.5, lamp);
  } else if (shape == "pill") {
    // At most 28 pixels high and centred, so a 40 pixel cell has its pill from 6 to 34; half the
    // height as radius makes the ends round.
    const double ph = std::min(h - 2, 28.0);
    cell.roundedRect(1.5, (h - ph) / 2, w - 3, ph, ph / 2);
    cell.source(face);
    cairo_fill_preserve(cr);
    cell.source(lit ? lamp : border);
    cairo_set_line_width(cr, lit ? 2 : 1);
    cairo_stroke(cr);
    dot(9, h / 2, 2.5, lamp);
  } else if (shape == "lamp") {
    // This shape paints no face: the strip's background stays visible around the lamp and the
    // caption.
    const double lh = std::min(h - 4, 7.0);
    const int lw = cell.recipe.integer("lampwidth", 11);
    cell.roundedRect(1.5, (h - lh) / 2, lw, lh, 2);
    cell.source(lamp);
    cairo_fill_preserve(cr);
    cell.source(border);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The default lamp runs from 1.5 to 12.5, so the caption's box starts at 14, clear of its
    // border.
    captionBox = {lw + 3, 0, cell.width, cell.height};
  } else {
    // Any shape name not matched above ends up here as the rectangular key. A key filled with its
    // lamp keeps the plain border, as a border in the lamp's colour would not show.
    cell.face(1, 1, w - 2, h - 2, 4, face, lit && !filled ? lamp : border);
    const double bar = h < 36 ? 2 : 3;
    cell.roundedRect(w / 4, 3, w / 2, bar, bar / 2);
    cell.source(lamp);
    cairo_fill(cr);
  }
  if (cell.recipe.has("marks")) {
    // A mark other than the four below draws nothing, so a strip can mix cells with and without
    // one.
    const std::string mark = perCell(cell.recipe.items("marks"), cell.index, cell.recipe, "marks");
    const double cx = w / 2, cy = h / 2;
    const auto triangle = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
      cairo_new_path(cr);
      cairo_move_to(cr, x1, y1);
      cairo_line_to(cr, x2, y2);
      cairo_line_to(cr, x3, y3);
      cairo_close_path(cr);
      cell.source(lit ? lamp : ink);
      cairo_fill(cr);
    };
    // The side arrows keep to the outer 10 pixels and leave the middle to the caption; the up and
    // down arrows stand in the middle, at rows that do not scale with the cell.
    if (mark == "left") triangle(4, cy, 10, cy - 6, 10, cy + 6);
    if (mark == "right") triangle(w - 4, cy, w - 10, cy - 6, w - 10, cy + 6);
    if (mark == "up") triangle(cx, 11, cx + 12, 33, cx - 12, 33);
    if (mark == "down") triangle(cx - 12, 13, cx + 12, 13, cx, 35);
  }
  if (cell.recipe.has("captions")) {
    const std::string caption = perCell(cell.recipe.items("captions"), cell.index, cell.recipe, "captions");
    // Black on a face filled with the lamp's colour; the "lamp" shape keeps its ink as it has no
    // face to tint; otherwise a lit caption takes the lamp's colour.
    const draw::Colour text = filled && lit ? draw::rgb(0, 0, 0) : shape == "lamp" ? ink : lit ? lamp : ink;
    if (!caption.empty()) cell.text(caption, cell.recipe.font("font"), text, captionBox);
  }
}

// The angle of a cell's value on the 270 degree arc.
double arcAngle(const Cell& cell) { return kArcStart + kArcSweep * cell.fraction(); }

void strokeArc(Cell& cell, double cx, double cy, double r, double from, double to) {
  // Cairo draws clockwise and adds a full turn when the end lies before the start. Unswapped, 340
  // to 270 degrees would cover 290 degrees instead of the 70 between them.
  if (to < from) std::swap(from, to);
  cairo_new_path(cell.cr());
  cairo_arc(cell.cr(), cx, cy, r, radians(from), radians(to));
  cairo_stroke(cell.cr());
}

void paintKnob(Cell& cell) {
  const double cx = cell.width / 2.0, cy = cell.height / 2.0;
  const double r = std::min(cell.width, cell.height) / 2.0 - 2.5;
  const double thickness = std::max(2.0, r * 0.22);
  cairo_set_line_width(cell.cr(), thickness);
  // Flat ends stop the lit arc exactly at the value's angle; round ones would overshoot it.
  cairo_set_line_cap(cell.cr(), CAIRO_LINE_CAP_BUTT);
  cell.source(cell.recipe.colour("track"));
  strokeArc(cell, cx, cy, r, kArcStart, kArcStart + kArcSweep);
  // Cell 2 of 5 has the fraction 0.5, so its angle is 135 + 135 = 270 degrees, straight up.
  const double angle = arcAngle(cell);
  cell.source(cell.recipe.colour("lit"));
  if (cell.recipe.has("pan")) {
    const double top = 270.0;
    // "pan" holds the index of the centred cell. An arc from the top to itself would have no
    // length, so that cell gets a mark 8 degrees wide; the others are lit from the top to their
    // value.
    if (cell.index == cell.recipe.integer("pan")) {
      strokeArc(cell, cx, cy, r, top - 4, top + 4);
    } else {
      strokeArc(cell, cx, cy, r, angle, top);
    }
  } else if (cell.index > 0) {
    // The first cell lights nothing and shows the bare track.
    strokeArc(cell, cx, cy, r, kArcStart, angle);
  }
  // The cap with its pointer.
  const double cap = r * 0.58;
  cairo_new_path(cell.cr());
  cairo_arc(cell.cr(), cx, cy, cap, 0, 2 * kPi);
  cell.source(cell.recipe.colour("cap"));
  cairo_fill(cell.cr());
  cairo_set_line_width(cell.cr(), std::max(1.5, r * 0.12));
  cairo_set_line_cap(cell.cr(), CAIRO_LINE_CAP_ROUND);
  cell.source(draw::rgb(235, 235, 235));
  // The pointer runs from a quarter to nine tenths of the cap's radius, at the same angle as the
  // end of the lit arc, so the two agree.
  cairo_move_to(cell.cr(), cx + std::cos(radians(angle)) * cap * 0.25, cy + std::sin(radians(angle)) * cap * 0.25);
  cairo_line_to(cell.cr(), cx + std::cos(radians(angle)) * cap * 0.9, cy + std::sin(radians(angle)) * cap * 0.9);
  cairo_stroke(cell.cr());
}

void paintBar(Cell& cell) {
  const bool vertical = cell.recipe.text("orientation", "horizontal") == "vertical";
  const int length = vertical ? cell.height : cell.width;
  const draw::Colour lit = cell.recipe.colour("lit");
  // Measures along the bar from its low end, the left or the bottom. A vertical bar is therefore
  // flipped: 0 to 30 of a height of 100 fills rows 70 to 99. One pixel on each long side stays
  // background.
  const auto span = [&](int from, int to, draw::Colour colour) {
    if (to <= from) return;
    if (vertical) {
      cell.dc().fillRect({1, cell.height - to, cell.width - 1, cell.height - from}, colour);
    } else {
      cell.dc().fillRect({from, 1, to, cell.height - 1}, colour);
    }
  };
  span(0, length, cell.recipe.colour("unlit"));
  const int at = int(std::lround(cell.fraction() * length));
  if (cell.recipe.has("centre")) {
    const int centre = cell.recipe.integer("centre");
    const int middle = length / 2;
    // "centre" is a cell index, while middle is a pixel position. That cell gets a 2 pixel mark,
    // since a span from the middle to itself is empty.
    if (cell.index == centre) {
      span(middle - 1, middle + 1, lit);
    } else {
      // The value may lie on either side of the middle: at 30 of a length of 100 the lit part is
      // 30 to 50, at 70 it is 50 to 70.
      span(std::min(at, middle), std::max(at, middle), lit);
    }
  } else {
    span(0, at, lit);
  }
}

void paintLed(Cell& cell) {
  const draw::Colour colour = perCell(cell.recipe.colours("cells"), cell.index, cell.recipe, "cells");
  cell.roundedRect(0.5, 0.5, cell.width - 1, cell.height - 1, std::min(cell.width, cell.height) / 3.0);
  cell.source(colour);
  cairo_fill_preserve(cell.cr());
  // The rim follows the cell's own colour, 40 percent darker, so it needs no entry in the recipe.
  cell.source(mix(colour, draw::rgb(0, 0, 0), 0.4));
  cairo_set_line_width(cell.cr(), 1);
  cairo_stroke(cell.cr());
}

void paintSegments(Cell& cell) {
  const std::vector<draw::Colour> colours = cell.recipe.colours("colours");
  const int segments = int(colours.size());
  const draw::Colour unlit = cell.recipe.colour("unlit");
  // The cell's index is the number of lit segments, counted from the bottom: cell 0 is dark, and
  // lighting all n takes a strip of n + 1 cells. Without colours the loop does not run, so nothing
  // is divided by zero.
  for (int s = 0; s < segments; ++s) {
    // Multiplying before dividing makes neighbours share their boundary and lets the last one end
    // exactly at the top: a height of 50 in 7 segments has boundaries at 50, 43, 36 and so on to
    // 0. The + 1 below leaves a one pixel gap.
    const int bottom = cell.height - (s * cell.height) / segments;
    const int top = cell.height - ((s + 1) * cell.height) / segments;
    cell.dc().fillRect({0, top + 1, cell.width, bottom}, s < cell.index ? colours[std::size_t(s)] : unlit);
  }
}

void paintRing(Cell& cell) {
  const int leds = cell.recipe.integer("leds");
  const double cx = cell.width / 2.0, cy = cell.height / 2.0;
  const double r = std::min(cell.width, cell.height) / 2.0 - 4;
  const double dot = std::max(1.5, r * 0.11);
  const bool centred = cell.recipe.has("centre");
  const int centre = centred ? cell.recipe.integer("centre") : 0;
  for (int led = 0; led < leds; ++led) {
    // The first and last lamps sit on the two ends of the arc; a single one goes to its middle,
    // straight up.
    const double angle = kArcStart + kArcSweep * (leds > 1 ? double(led) / (leds - 1) : 0.5);
    bool on = led < cell.index;
    if (centred) {
      const int middle = leds / 2;
      // Lights the run between the middle lamp and the value, both included. With 11 lamps and
      // centre 5, cell 3 lights lamps 3 to 5, cell 5 only lamp 5 and cell 7 lamps 5 to 7.
      on = cell.index == centre ? led == middle
                                : (cell.index < centre ? led >= middle - (centre - cell.index) && led <= middle
                                                       : led >= middle && led <= middle + (cell.index - centre));
    }
    cairo_new_path(cell.cr());
    cairo_arc(cell.cr(), cx + std::cos(radians(angle)) * r, cy + std::sin(radians(angle)) * r, dot, 0, 2 * kPi);
    cell.source(on ? cell.recipe.colour("lit") : cell.recipe.colour("unlit"));
    cairo_fill(cell.cr());
  }
}

// Draws the named shape in proportion to the cell, within a margin of 22 percent of the shorter
// side except for the corners, the dot and the ring. The colour is set once and serves each part
// of the shape.
void glyph(Cell& cell, const std::string& name, draw::Colour colour) {
  cairo_t* cr = cell.cr();
  const double w = cell.width, h = cell.height;
  const double m = std::max(1.0, std::min(w, h) * 0.22);  // margin
  const double cx = w / 2, cy = h / 2;
  cell.source(colour);
  cairo_set_line_width(cr, std::max(1.5, std::min(w, h) * 0.12));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  const auto triangle = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, x3, y3);
    cairo_close_path(cr);
    cairo_fill(cr);
  };
  if (name == "triangle-up") {
    triangle(cx, m, w - m, h - m, m, h - m);
  } else if (name == "triangle-down") {
    triangle(m, m, w - m, m, cx, h - m);
  } else if (name == "triangle-left") {
    triangle(m, cy, w - m, m, w - m, h - m);
  } else if (name == "triangle-right") {
    triangle(m, m, w - m, cy, m, h - m);
  } else if (name.rfind("arrow-", 0) == 0) {
    // Whatever follows "arrow-" other than up, down or left is drawn pointing right.
    const std::string way = name.substr(6);
    const double head = std::min(w, h) * 0.28;
    if (way == "up" || way == "down") {
      const double tip = way == "up" ? m : h - m, back = way == "up" ? m + head : h - m - head;
      // Filling the head also clears the path, so the shaft starts a new one at the head's base
      // and is stroked at the end of this branch.
      triangle(cx, tip, cx + head, back, cx - head, back);
      cairo_move_to(cr, cx, back);
      cairo_line_to(cr, cx, way == "up" ? h - m : m);
    } else {
      const double tip = way == "left" ? m : w - m, back = way == "left" ? m + head : w - m - head;
      triangle(tip, cy, back, cy - head, back, cy + head);
      cairo_move_to(cr, back, cy);
      cairo_line_to(cr, way == "left" ? w - m : m, cy);
    }
    cairo_stroke(cr);
  } else if (name == "cross") {
    cairo_move_to(cr, m, m);
    cairo_line_to(cr, w - m, h - m);
    cairo_move_to(cr, w - m, m);
    cairo_line_to(cr, m, h - m);
    cairo_stroke(cr);
  } else if (name == "minus") {
    cairo_move_to(cr, m, cy);
    cairo_line_to(cr, w - m, cy);
    cairo_stroke(cr);
  } else if (name == "lock" || name == "padlock") {
    // The body takes the lower 55 percent of the height inside the margins; the shackle is a half
    // circle standing on its top edge.
    const double bw = w - 2 * m, bh = (h - 2 * m) * 0.55;
    cell.roundedRect(m, h - m - bh, bw, bh, std::min(bw, bh) * 0.15);
    cairo_fill(cr);
    const double shackle = bw * (name == "padlock" ? 0.32 : 0.28);
    cairo_arc(cr, cx, h - m - bh, shackle, radians(180), radians(360));
    cairo_stroke(cr);
  } else if (name == "link") {
    // Each link is 62 percent of the inner width, so the two overlap by 24 percent in the middle.
    const double lw = (w - 2 * m) * 0.62, lh = (h - 2 * m) * 0.45;
    cell.roundedRect(m, cy - lh / 2, lw, lh, lh / 2);
    cairo_stroke(cr);
    cell.roundedRect(w - m - lw, cy - lh / 2, lw, lh, lh / 2);
    cairo_stroke(cr);
  } else if (name == "corner") {
    triangle(0, 0, w * 0.75, 0, 0, h * 0.75);
  } else if (name == "corner-outline") {
    cairo_set_line_width(cr, 1.5);
    // Half the line width in from the edges, so that the outline is not cut by the cell's clip.
    cairo_move_to(cr, 0.75, 0.75);
    cairo_line_to(cr, w * 0.75, 0.75);
    cairo_line_to(cr, 0.75, h * 0.75);
    cairo_close_path(cr);
    cairo_stroke(cr);
  } else if (name == "dot") {
    cairo_arc(cr, cx, cy, std::min(w, h) / 2 - 1.5, 0, 2 * kPi);
    cairo_fill(cr);
  } else if (name == "ring") {
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, cx, cy, std::min(w, h) / 2 - 2, 0, 2 * kPi);
    cairo_stroke(cr);
  } else {
    throw RecipeError(cell.recipe.file + ": no glyph '" + name + "'");
  }
}

void paintGlyph(Cell& cell) {
  if (cell.recipe.has("face"))
    cell.face(0, 0, cell.width, cell.height, 5, cell.recipe.colour("face"), mix(cell.recipe.colour("face"), 0, 0.4));
  const std::string item = perCell(cell.recipe.items("cells"), cell.index, cell.recipe, "cells");
  // An empty entry leaves the cell without a glyph; the face, if there is one, is already painted.
  if (item.empty()) return;
  // Splits at the last colon: "cross:#FF0000" gives the glyph "cross" and the colour "#FF0000".
  const std::size_t colon = item.rfind(':');
  if (colon == std::string::npos) throw RecipeError(cell.recipe.file + ": a glyph cell is no glyph:#RRGGBB");
  glyph(cell, item.substr(0, colon), colourOf(item.substr(colon + 1)));
}

void paintText(Cell& cell) {
  cell.text(perCell(cell.recipe.items("texts"), cell.index, cell.recipe, "texts"), cell.recipe.font("font"),
            cell.recipe.colour("colour"), {0, 0, cell.width, cell.height});
}

void paintStripe(Cell& cell) {
  const std::vector<draw::Colour> colours = cell.recipe.colours("colours");
  if (colours.size() != 2) throw RecipeError(cell.recipe.file + ": a stripe takes two colours");
  // At least 1, because a step of zero would keep the loop below from ending.
  const int band = std::max(1, cell.recipe.integer("width"));
  // Each band leans right by the cell's height from bottom to top, so the first starts that far
  // left of the cell to cover its upper left corner. Counting starts anew in each cell, so all
  // cells look alike.
  for (int x = -cell.height, n = 0; x < cell.width + cell.height; x += band, ++n) {
    cairo_new_path(cell.cr());
    cairo_move_to(cell.cr(), x, cell.height);
    cairo_line_to(cell.cr(), x + cell.height, 0);
    cairo_line_to(cell.cr(), x + cell.height + band, 0);
    cairo_line_to(cell.cr(), x + band, cell.height);
    cairo_close_path(cell.cr());
    cell.source(colours[std::size_t(n % 2)]);
    cairo_fill(cell.cr());
  }
}

void paintFader(Cell& cell) {
  const draw::Colour background = perCell(cell.recipe.colours("backgrounds"), cell.index, cell.recipe, "backgrounds");
  const draw::Colour ticks = cell.recipe.colour("ticks");
  const std::string part = cell.recipe.text("part");
  if (part == "cap") {
    cell.face(1, 1, cell.width - 2, cell.height - 2, 3, background, mix(background, 0, 0.5));
    cell.dc().fillRect({3, cell.height / 2 - 1, cell.width - 3, cell.height / 2 + 1}, ticks);
    // The cap ends here, so a recipe for it needs no font, tracks or range.
    return;
  }
  if (part != "scale") throw RecipeError(cell.recipe.file + ": a fader part is 'scale' or 'cap'");
  cell.dc().fillRect({0, 0, cell.width, cell.height}, background);
  const draw::Font font = cell.recipe.font("font");
  // The marks from +10 dB down to -inf, the upper part finer as on a console.
  static const char* const labels[] = {"10", "5", "0", "5", "10", "20", "30", "40", "60", "\xE2\x88\x9E"};
  const int marks = int(std::size(labels));
  const int top = cell.recipe.integer("top", 8), bottom = cell.recipe.integer("bottom", cell.height - 8);
  // The tracks (x of each slot's middle); the labels left of a single track
  // at the default place, else right of the last one.
  std::vector<int> tracks;
  for (const std::string& x : cell.recipe.has("tracks") ? cell.recipe.items("tracks") : std::vector<std::string>{})
    tracks.push_back(std::stoi(x));
  // Has to be noted before the default track is added, after which the list is never empty.
  const bool labelsRight = !tracks.empty();
  if (tracks.empty()) tracks.push_back(cell.width * 3 / 4);
  for (const int track : tracks)
    cell.dc().fillRect({track - 2, top - 6, track + 2, bottom + 6}, mix(background, 0, 0.7));
  for (int i = 0; i < marks; ++i) {
    // The marks are evenly spaced whatever their labels: from 8 to 98 the nine gaps are 10 pixels
    // each, and the "0" mark, the third, is at 28. Its line is 21 pixels wide, the others 15.
    const int y = top + (bottom - top) * i / (marks - 1);
    const bool zero = i == 2;
    for (const int track : tracks)
      cell.dc().fillRect({track - (zero ? 10 : 7), y, track + (zero ? 11 : 8), y + 1}, ticks);
    // The box reaches 7 pixels above and below the mark's row, so the vertically centred label
    // lines up with it.
    const draw::Rect box = labelsRight ? draw::Rect{tracks.back() + 10, y - 7, cell.width, y + 8}
                                       : draw::Rect{0, y - 7, tracks.back() - 8, y + 8};
    cell.text(labels[i], font, ticks, box);
  }
}

void paintLogo(Cell& cell) {
  const int size = -std::max(9, cell.height * 11 / 20);
  const draw::Font font(L"Arial", size, cell.recipe.integer("weight", 700), false);
  const draw::Colour accent = cell.recipe.colour("accent");
  // Bar and caption share this unit and so never overlap: at a height of 48 it is 4, the caption
  // has rows 0 to 35 and the bar rows 36 to 39.
  const int bar = std::max(2, cell.height / 12);
  cell.dc().fillRect({cell.width / 6, cell.height - 3 * bar, cell.width - cell.width / 6, cell.height - 2 * bar},
                     accent);
  cell.text(cell.recipe.text("text"), font, cell.recipe.colour("colour"), {0, 0, cell.width, cell.height - 3 * bar});
}

// A clock's dial: a round face in its rim, sixty minute marks and twelve
// longer hour marks.
void paintDial(Cell& cell) {
  const double cx = cell.width / 2.0, cy = cell.height / 2.0;
  const double r = std::min(cell.width, cell.height) / 2.0 - 1.5;
  cairo_t* cr = cell.cr();
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cell.source(cell.recipe.colour("face"));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.0);
  cell.source(cell.recipe.colour("rim"));
  cairo_stroke(cr);
  cell.source(cell.recipe.colour("ticks"));
  for (int mark = 0; mark < 60; ++mark) {
    const bool hour = mark % 5 == 0;
    // Counted clockwise from the top, which is why x takes the sine and y the negative cosine:
    // mark 15 is at a quarter turn and points right.
    const double angle = 2 * kPi * mark / 60.0;
    const double outer = r - 4, inner = outer - (hour ? r * 0.14 : r * 0.05);
    cairo_set_line_width(cr, hour ? 3.0 : 1.0);
    cairo_move_to(cr, cx + std::sin(angle) * inner, cy - std::cos(angle) * inner);
    cairo_line_to(cr, cx + std::sin(angle) * outer, cy - std::cos(angle) * outer);
    cairo_stroke(cr);
  }
}

// The one table of styles, built on first use; both styles() and paint() read it, so a new painter
// becomes known to both by an entry here.
const std::map<std::string, std::function<void(Cell&)>>& painters() {
  static const std::map<std::string, std::function<void(Cell&)>> all{
      {"fill", paintFill},   {"texture", paintTexture}, {"key", paintKey},   {"emukey", paintEmulationKey},
      {"knob", paintKnob},   {"bar", paintBar},         {"led", paintLed},   {"segments", paintSegments},
      {"ring", paintRing},   {"glyph", paintGlyph},     {"text", paintText}, {"stripe", paintStripe},
      {"fader", paintFader}, {"logo", paintLogo},       {"dial", paintDial}};
  return all;
}

}  // namespace

// The names come in alphabetical order, as the map sorts them, and the list is built only once.
const std::vector<std::string>& styles() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& [name, painter] : painters())
      all.push_back(name);
    return all;
  }();
  return names;
}

draw::Surface paint(const Recipe& recipe) {
  const auto painter = painters().find(recipe.style);
  if (painter == painters().end()) throw RecipeError(recipe.file + ": no style '" + recipe.style + "'");
  draw::Surface strip(recipe.width * recipe.count, recipe.height);
  // The background shows wherever a painter leaves pixels alone: black for "opaque", magenta for
  // "masked". For another kind the strip stays as the surface was created.
  if (recipe.kind == "opaque") strip.fill(draw::rgb(0, 0, 0));
  if (recipe.kind == "masked") strip.fill(draw::rgb(255, 0, 255));
  for (int index = 0; index < recipe.count; ++index) {
    // A new Cell for each index gives every painter fresh contexts, so a line width, cap or colour
    // set in one cell cannot carry over to the next.
    Cell cell(strip, recipe, index);
    painter->second(cell);
  }
  strip.markDirty();
  return strip;
}

// Deletes every .png lying directly in a folder that a recipe writes to, whether or not a recipe
// made it, so keep no other pictures there; subfolders are not searched.
void paintAll(const std::vector<Recipe>& recipes, const std::filesystem::path& folder) {
  std::set<std::filesystem::path> folders;
  for (const Recipe& recipe : recipes)
    folders.insert((folder / recipe.file).parent_path());
  // All clearing is done before the first picture is written. Clearing folder by folder while
  // painting could delete new pictures of recipes that share a folder.
  for (const std::filesystem::path& each : folders) {
    if (!std::filesystem::is_directory(each)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(each))
      if (entry.is_regular_file() && entry.path().extension() == ".png") std::filesystem::remove(entry.path());
  }
  for (const Recipe& recipe : recipes) {
    const std::filesystem::path file = folder / recipe.file;
    std::filesystem::create_directories(file.parent_path());
    // A failure stops the run at once: the old pictures are gone, those painted so far stay and
    // the rest are missing.
    if (!paint(recipe).writePng(file)) throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace picturepainter
