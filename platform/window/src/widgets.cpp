#include "platform/window/widgets.h"

#include <algorithm>

#include "widget_util.h"

namespace plat::gui {

using draw::DrawContext;
using draw::Rect;
namespace text = draw::text;

// Label -----------------------------------------------------------------------

bool Label::create(Hwnd parent, const Rect& bounds, const std::wstring& label, std::uint32_t format) {
    text_ = label;
    format_ = format;
    return Window::create(childStyle(look_.face), L"Label", bounds, parent);
}

void Label::setText(const std::wstring& label) {
    text_ = label;
    invalidate();
}

void Label::setFont(const draw::Font& font) {
    look_.font = font;
    invalidate();
}

void Label::setColours(draw::Colour textColour, draw::Colour background) {
    look_.text = textColour;
    look_.face = background;
    invalidate();
}

void Label::onPaint(DrawContext& dc, const Rect&) {
    const auto size = clientSize();
    Rect box{0, 0, size.cx, size.cy};
    dc.fillRect(box, look_.face);
    dc.selectFont(look_.font);
    dc.setTextColour(look_.text);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.drawText(text_, box, format_);
}

// Button ----------------------------------------------------------------------

bool Button::create(Hwnd parent, const Rect& bounds, const std::wstring& caption, int id) {
    caption_ = caption;
    id_ = id;
    return Window::create(childStyle(look_.face), caption, bounds, parent);
}

void Button::setCaption(const std::wstring& caption) {
    caption_ = caption;
    invalidate();
}

std::intptr_t Button::onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    const auto size = clientSize();
    const bool inside = Rect{0, 0, size.cx, size.cy}.contains(unpackPoint(lParam));
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            tracking_ = pressed_ = true;
            setCapture();
            invalidate();
            return 0;
        case WM_MOUSEMOVE:
            if (tracking_ && pressed_ != inside) {
                pressed_ = inside;
                invalidate();
            }
            return 0;
        case WM_LBUTTONUP: {
            if (!tracking_) return 0;
            const bool clicked = inside;
            tracking_ = pressed_ = false;
            releaseCapture();
            invalidate();
            if (clicked) {
                // The parent may destroy this button while handling the command.
                const Hwnd self = hwnd();
                const auto callback = onClick;
                if (parent() != 0)
                    sendMessage(parent(), WM_COMMAND, packWords(std::uint16_t(id_), BN_CLICKED), std::intptr_t(self));
                if (callback && isWindow(self)) callback();
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (tracking_ && std::uintptr_t(lParam) != hwnd()) {
                tracking_ = pressed_ = false;
                invalidate();
            }
            return 0;
        default: return Window::onMessage(message, wParam, lParam);
    }
}

void Button::onPaint(DrawContext& dc, const Rect&) {
    const auto size = clientSize();
    Rect box{0, 0, size.cx, size.cy};
    dc.fillRect(box, look_.face);
    dc.frameRect(box, look_.frame);
    drawEdge(dc, box.inflated(-1, -1), pressed_);
    dc.selectFont(look_.font);
    dc.setTextColour(look_.text);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    // The caption shifts with the face while pressed.
    Rect textBox = pressed_ ? box.offset(1, 1) : box;
    dc.drawText(caption_, textBox, text::Center | text::VCenter | text::SingleLine | text::EndEllipsis);
}

// StatusBar -------------------------------------------------------------------

namespace {

Rect bottomOf(Hwnd parent, int height) {
    auto* p = Window::fromHandle(parent);
    const auto size = p ? p->clientSize() : draw::Size{0, 0};
    return {0, size.cy - height, size.cx, size.cy};
}

}  // namespace

bool StatusBar::create(Hwnd parent, const std::wstring& status) {
    text_ = status;
    return Window::create(childStyle(look_.face), L"Status", bottomOf(parent, height), parent);
}

void StatusBar::setText(const std::wstring& status) {
    text_ = status;
    invalidate();
}

void StatusBar::layout() { move(bottomOf(parent(), height)); }

void StatusBar::onPaint(DrawContext& dc, const Rect&) {
    const auto size = clientSize();
    const Rect box{0, 0, size.cx, size.cy};
    dc.fillRect(box, look_.face);
    dc.fillRect({0, 0, size.cx, 1}, look_.frame);
    Rect textBox{6, 1, size.cx - 6, size.cy};
    dc.selectFont(look_.font);
    dc.setTextColour(look_.text);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.drawText(text_, textBox, text::SingleLine | text::VCenter | text::NoPrefix | text::EndEllipsis);
}

// ProgressBar -----------------------------------------------------------------

bool ProgressBar::create(Hwnd parent, const Rect& bounds) {
    return Window::create(childStyle(look_.field), L"Progress", bounds, parent);
}

void ProgressBar::setRange(int min, int max) {
    min_ = max > min ? min : 0;
    max_ = max > min ? max : 100;
    setPosition(position_);
}

void ProgressBar::setPosition(int position) {
    position_ = std::clamp(position, min_, max_);
    invalidate();
}

void ProgressBar::onPaint(DrawContext& dc, const Rect&) {
    const auto size = clientSize();
    const Rect box{0, 0, size.cx, size.cy};
    dc.fillRect(box, look_.field);
    dc.frameRect(box, look_.frame);
    const Rect inner = box.inflated(-2, -2);
    const long long filled = (long long)inner.width() * (position_ - min_) / (max_ - min_);
    dc.fillRect({inner.left, inner.top, inner.left + int(filled), inner.bottom}, look_.bar);
}

// TextView --------------------------------------------------------------------

bool TextView::create(Hwnd parent, const Rect& bounds, const draw::Font& font) {
    look_.font = font;
    return Window::create(childStyle(look_.field), L"Text", bounds, parent);
}

int TextView::lineHeight() const { return std::max(measureText(look_.font, L"Ag").cy, 1); }

int TextView::visibleLines() const { return std::max((clientSize().cy - 4) / lineHeight(), 1); }

int TextView::lastFirstLine() const { return std::max(int(lines_.size()) - visibleLines(), 0); }

void TextView::scrollTo(int firstLine) {
    const int clamped = std::clamp(firstLine, 0, lastFirstLine());
    if (clamped == first_) return;
    first_ = clamped;
    invalidate();
}

void TextView::appendLine(const std::wstring& line) {
    const bool following = first_ >= lastFirstLine();
    lines_.push_back(line);
    if (following) first_ = lastFirstLine();
    invalidate();
}

void TextView::setText(const std::wstring& all) {
    lines_.clear();
    std::wstring current;
    for (wchar_t c : all) {
        if (c == L'\n') {
            lines_.push_back(std::move(current));
            current.clear();
        } else if (c != L'\r') {
            current += c;
        }
    }
    if (!current.empty()) lines_.push_back(std::move(current));
    first_ = 0;
    invalidate();
}

std::intptr_t TextView::onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == WM_MOUSEWHEEL) {
        scrollTo(first_ - 3 * wheelDelta(wParam) / WHEEL_DELTA);
        return 0;
    }
    return Window::onMessage(message, wParam, lParam);
}

void TextView::onPaint(DrawContext& dc, const Rect&) {
    const auto size = clientSize();
    const Rect box{0, 0, size.cx, size.cy};
    dc.fillRect(box, look_.field);
    dc.frameRect(box, look_.frame);
    dc.selectFont(look_.font);
    dc.setTextColour(look_.text);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    const int height = lineHeight();
    const bool scrolls = int(lines_.size()) > visibleLines();
    const int textRight = size.cx - (scrolls ? 10 : 2);
    dc.save();
    dc.intersectClip(box.inflated(-1, -1));
    for (int i = first_, y = 2; i < int(lines_.size()) && y < size.cy; ++i, y += height) {
        Rect line{4, y, textRight, y + height};
        dc.drawText(lines_[std::size_t(i)], line, text::SingleLine | text::NoPrefix);
    }
    dc.restore();
    if (!scrolls) return;
    // A thumb that shows where the view lies in the whole text.
    const int track = size.cy - 4;
    const int thumb = std::max(track * visibleLines() / int(lines_.size()), 8);
    const int top = 2 + (track - thumb) * first_ / std::max(lastFirstLine(), 1);
    dc.fillRect({size.cx - 8, top, size.cx - 3, top + thumb}, look_.frame);
}

}  // namespace plat::gui
