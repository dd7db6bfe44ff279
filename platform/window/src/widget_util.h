#pragma once

#include "platform/window/widgets.h"

namespace plat::gui {

// Measures text in a font outside painting.
inline draw::Size measureText(const draw::Font& font, const std::wstring& text) {
    draw::Surface scratch(1, 1);
    draw::DrawContext dc(scratch);
    dc.selectFont(font);
    return dc.textExtent(text);
}

// Child windows of widgets: plain, visible.
inline WindowStyle childStyle(draw::Colour background) {
    WindowStyle style;
    style.frame = Frame::Plain;
    style.background = background;
    return style;
}

// A raised or sunken 1-pixel edge inside the rectangle.
inline void drawEdge(draw::DrawContext& dc, const draw::Rect& r, bool sunken) {
    const draw::Colour light = draw::rgb(255, 255, 255), dark = draw::rgb(130, 130, 130);
    dc.fillRect({r.left, r.top, r.right, r.top + 1}, sunken ? dark : light);
    dc.fillRect({r.left, r.top, r.left + 1, r.bottom}, sunken ? dark : light);
    dc.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, sunken ? light : dark);
    dc.fillRect({r.right - 1, r.top, r.right, r.bottom}, sunken ? light : dark);
}

}  // namespace plat::gui
