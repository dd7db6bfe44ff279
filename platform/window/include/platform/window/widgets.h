#pragma once

// The standard widgets of the host's and the tools' windows, drawn by this
// layer: label, push button, status bar, progress bar, read-only scrolling
// text view, and a list with columns (widgets/list_view.h). Each is a child
// window; create them on the thread that owns the parent. Callbacks run on
// that thread.

#include <functional>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/window/window.h"

namespace plat::gui {

// Colours and font the widgets draw with unless told otherwise.
struct ZELK_EXPORT WidgetLook {
    draw::Font font{L"Arial", -12};
    draw::Colour text = draw::rgb(0, 0, 0);
    draw::Colour face = draw::rgb(240, 240, 240);
    draw::Colour field = draw::rgb(255, 255, 255);
    draw::Colour frame = draw::rgb(160, 160, 160);
    draw::Colour selection = draw::rgb(0, 120, 215);
    draw::Colour selectionText = draw::rgb(255, 255, 255);
    draw::Colour bar = draw::rgb(6, 176, 37);
};

class ZELK_EXPORT Label : public Window {
public:
    // format: draw::text flags; the default is one line, vertically centred,
    // without "&" prefixes.
    bool create(Hwnd parent, const draw::Rect& bounds, const std::wstring& text,
                std::uint32_t format = draw::text::SingleLine | draw::text::VCenter | draw::text::NoPrefix);
    void setText(const std::wstring& text);
    const std::wstring& text() const { return text_; }
    void setFont(const draw::Font& font);
    void setColours(draw::Colour text, draw::Colour background);

protected:
    void onPaint(draw::DrawContext& dc, const draw::Rect& invalid) override;

private:
    std::wstring text_;
    std::uint32_t format_ = 0;
    WidgetLook look_;
};

// A push button. A click (press and release inside) sends WM_COMMAND with
// the id and BN_CLICKED to the parent and then calls onClick.
class ZELK_EXPORT Button : public Window {
public:
    bool create(Hwnd parent, const draw::Rect& bounds, const std::wstring& caption, int id);
    void setCaption(const std::wstring& caption);
    bool pressed() const { return pressed_; }
    std::function<void()> onClick;

protected:
    std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void onPaint(draw::DrawContext& dc, const draw::Rect& invalid) override;

private:
    std::wstring caption_;
    int id_ = 0;
    bool pressed_ = false;
    bool tracking_ = false;
    WidgetLook look_;
};

// A bar along the bottom of its parent, with one line of text.
class ZELK_EXPORT StatusBar : public Window {
public:
    static constexpr int height = 22;
    bool create(Hwnd parent, const std::wstring& text);
    void setText(const std::wstring& text);
    const std::wstring& text() const { return text_; }
    // Docks the bar again after the parent changed size.
    void layout();

protected:
    void onPaint(draw::DrawContext& dc, const draw::Rect& invalid) override;

private:
    std::wstring text_;
    WidgetLook look_;
};

class ZELK_EXPORT ProgressBar : public Window {
public:
    bool create(Hwnd parent, const draw::Rect& bounds);
    // A range with max <= min is taken as 0..100; positions are clamped to it.
    void setRange(int min, int max);
    void setPosition(int position);
    int position() const { return position_; }

protected:
    void onPaint(draw::DrawContext& dc, const draw::Rect& invalid) override;

private:
    int min_ = 0, max_ = 100, position_ = 0;
    WidgetLook look_;
};

// Read-only lines of text that scroll with the wheel; it follows appended
// lines while its last line is in view.
class ZELK_EXPORT TextView : public Window {
public:
    bool create(Hwnd parent, const draw::Rect& bounds, const draw::Font& font = draw::Font(L"Courier New", -14));
    void appendLine(const std::wstring& line);
    // Replaces everything; the text is split at line feeds.
    void setText(const std::wstring& text);
    const std::vector<std::wstring>& lines() const { return lines_; }
    int firstVisibleLine() const { return first_; }
    int visibleLines() const;
    void scrollTo(int firstLine);

protected:
    std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void onPaint(draw::DrawContext& dc, const draw::Rect& invalid) override;

private:
    int lineHeight() const;
    int lastFirstLine() const;

    std::vector<std::wstring> lines_;
    int first_ = 0;
    WidgetLook look_;
};

}  // namespace plat::gui
