#include <cairo.h>
#include <pango/pangocairo.h>

#include "context_state.h"
#include "platform/draw/text_recording.h"
#include "platform/font_smoothing.h"
#include "platform/text.h"

namespace plat::draw {

// The text as it is shown: "&&" gives "&", "&x" gives x underlined (unless
// prefixes are off), and line breaks vanish from single-line text.
struct DrawContext::TextLayout {
    std::string utf8;
    std::vector<std::pair<unsigned, unsigned>> underlined;  // byte ranges
};

namespace {

cairo_antialias_t antialiasOf(FontSmoothing smoothing) {
    switch (smoothing) {
        case FontSmoothing::None: return CAIRO_ANTIALIAS_NONE;
        case FontSmoothing::Subpixel: return CAIRO_ANTIALIAS_SUBPIXEL;
        case FontSmoothing::Grey: break;
    }
    return CAIRO_ANTIALIAS_GRAY;
}

// Fixed options but the smoothing, so that a picture comes out the same on
// every machine.
void applyFontOptions(PangoLayout* layout, cairo_antialias_t antialias) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout);
}

PangoLayout* ensureLayout(void*& slot, cairo_t* cr) {
    const cairo_antialias_t wanted = antialiasOf(fontSmoothing());
    if (!slot) {
        PangoLayout* layout = pango_cairo_create_layout(cr);
        applyFontOptions(layout, wanted);
        slot = layout;
    }
    auto* layout = static_cast<PangoLayout*>(slot);
    const cairo_font_options_t* current = pango_cairo_context_get_font_options(pango_layout_get_context(layout));
    if (current == nullptr || cairo_font_options_get_antialias(current) != wanted) applyFontOptions(layout, wanted);
    pango_cairo_update_layout(cr, layout);
    return layout;
}

template <typename Layout>
Layout prepare(std::wstring_view text, bool prefixes, bool singleLine) {
    Layout out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (singleLine && (c == L'\r' || c == L'\n')) continue;
        bool underline = false;
        if (prefixes && c == L'&') {
            if (i + 1 >= text.size()) break;
            c = text[++i];
            underline = c != L'&';
        }
        const auto start = unsigned(out.utf8.size());
        out.utf8 += toUtf8(std::wstring_view(&c, 1));
        if (underline) out.underlined.emplace_back(start, unsigned(out.utf8.size()));
    }
    return out;
}

void setContent(PangoLayout* layout, const std::string& utf8,
                const std::vector<std::pair<unsigned, unsigned>>& underlined) {
    pango_layout_set_text(layout, utf8.c_str(), int(utf8.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    for (auto [from, to] : underlined) {
        PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        a->start_index = from;
        a->end_index = to;
        pango_attr_list_insert(attrs, a);
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
}

void resetLayout(PangoLayout* layout, const Font& font) {
    pango_layout_set_font_description(layout, font.description());
    pango_layout_set_width(layout, -1);
    pango_layout_set_height(layout, -1);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    pango_layout_set_single_paragraph_mode(layout, FALSE);
}

thread_local TextRecording* recording = nullptr;

}  // namespace

TextRecording::TextRecording() : outer_(recording) {
    recording = this;
}

TextRecording::~TextRecording() {
    recording = outer_;
}

TextRecording* TextRecording::current() {
    return recording;
}

int DrawContext::drawText(std::wstring_view textToDraw, Rect& rect, std::uint32_t format) {
    const bool singleLine = format & text::SingleLine;
    const auto prepared = prepare<TextLayout>(textToDraw, !(format & text::NoPrefix), singleLine);
    PangoLayout* layout = ensureLayout(layout_, cr_);
    resetLayout(layout, state_->font);
    setContent(layout, prepared.utf8, prepared.underlined);
    const bool ellipsis = format & (text::EndEllipsis | text::WordEllipsis);
    const bool wraps = (format & text::WordBreak) && !singleLine;
    const int boxWidth = std::max(rect.width(), 0);
    if (wraps || ellipsis) pango_layout_set_width(layout, boxWidth * PANGO_SCALE);
    if (ellipsis) pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    if (ellipsis && !wraps) pango_layout_set_height(layout, -1);
    const bool centre = format & text::Center, right = !centre && (format & text::Right);
    pango_layout_set_alignment(layout, centre ? PANGO_ALIGN_CENTER : right ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);

    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    if (format & text::CalcRect) {
        rect.right = rect.left + (wraps && logical.width > boxWidth ? boxWidth : logical.width);
        rect.bottom = rect.top + logical.height;
        return logical.height;
    }
    if (recording != nullptr) {
        recording->add({std::wstring(textToDraw), rect, format, state_->font, state_->textColour,
                        state_->backgroundMode, state_->backgroundColour});
    }
    // Place the block of lines; with a set width Pango aligns within it.
    const bool widthSet = wraps || ellipsis;
    int x = rect.left - (widthSet ? 0 : logical.x);
    if (!widthSet && centre) x += (rect.width() - logical.width) / 2;
    if (!widthSet && right) x += rect.width() - logical.width;
    int y = rect.top;
    if (singleLine && (format & text::VCenter)) y += (rect.height() - logical.height) / 2;
    if (singleLine && (format & text::Bottom)) y += rect.height() - logical.height;

    cairo_save(cr_);
    if (!(format & text::NoClip)) {
        cairo_new_path(cr_);
        cairo_rectangle(cr_, rect.left, rect.top, rect.width(), rect.height());
        cairo_clip(cr_);
    }
    if (state_->backgroundMode == BackgroundMode::Opaque) {
        setColour(state_->backgroundColour);
        cairo_new_path(cr_);
        cairo_rectangle(cr_, x + (widthSet ? logical.x : 0), y, logical.width, logical.height);
        cairo_fill(cr_);
    }
    setColour(state_->textColour);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    return logical.height;
}

void DrawContext::textOut(Point p, std::wstring_view textToDraw) {
    Size extent = textExtent(textToDraw);
    int x = p.x;
    if (state_->textAlign == TextAlign::Centre) x -= extent.cx / 2;
    if (state_->textAlign == TextAlign::Right) x -= extent.cx;
    Rect box{x, p.y, x + extent.cx, p.y + extent.cy};
    drawText(textToDraw, box, text::NoPrefix | text::NoClip | text::SingleLine);
}

Size DrawContext::textExtent(std::wstring_view textToDraw) {
    const auto prepared = prepare<TextLayout>(textToDraw, false, true);
    PangoLayout* layout = ensureLayout(layout_, cr_);
    resetLayout(layout, state_->font);
    setContent(layout, prepared.utf8, {});
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return {logical.width, logical.height};
}

}  // namespace plat::draw
