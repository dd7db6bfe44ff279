/*
 * Holds the settings a DrawContext draws with. By default it has no clip and draws black text on
 * opaque white, aligned left.
 */
#pragma once

#include <optional>

#include "platform/draw/context.h"

namespace plat::draw {

struct DrawContext::State {
    Point origin;
    std::optional<Region> clip;  // device coordinates
    Pen pen;
    Brush brush;
    Font font = Font::defaultFont();
    Colour textColour = 0;
    Colour backgroundColour = 0xFFFFFF;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    TextAlign textAlign = TextAlign::Left;
    Point position;
};

}  // namespace plat::draw
