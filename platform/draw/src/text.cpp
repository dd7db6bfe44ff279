#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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

PangoLayout* newLayout(cairo_t* cr) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    applyFontOptions(layout, antialiasOf(fontSmoothing()));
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

// How a text is laid out: its shown characters, their underlined ranges,
// the font, the width it wraps or ends in an ellipsis at (-1: none) and the
// alignment of its lines.
struct LayoutKey {
    const std::string& utf8;
    const std::vector<std::pair<unsigned, unsigned>>& underlined;
    const PangoFontDescription* font;
    int width;
    bool ellipsis;
    PangoAlignment alignment;
};

// The texts laid out lately, kept between paints: a control draws the same
// few texts (its value, its unit, its labels) at every paint, and laying a
// text out (finding its runs and shaping them) is most of what drawing it
// costs. Per thread, as Pango's layouts are; when it is full the entry kept
// longest makes room.
class LayoutCache {
public:
    LayoutCache() = default;
    LayoutCache(const LayoutCache&) = delete;
    LayoutCache& operator=(const LayoutCache&) = delete;
    ~LayoutCache() {
        for (Entry& entry : entries_)
            release(entry);
        if (surfaceOptions_ != nullptr) cairo_font_options_destroy(surfaceOptions_);
    }

    // The layout of the key, fitted to the context; made and kept if it was
    // not there.
    PangoLayout* layout(const LayoutKey& key, cairo_t* cr) {
        std::string& text = scratch_;
        text.assign(key.utf8);
        text.push_back('\0');
        for (auto [from, to] : key.underlined)
            text += std::to_string(from) + '-' + std::to_string(to) + ',';
        text += std::to_string(key.width) + (key.ellipsis ? "e" : "") + std::to_string(int(key.alignment)) + '/' +
                std::to_string(pango_font_description_hash(key.font));
        if (const auto found = index_.find(text); found != index_.end()) {
            Entry& entry = entries_[found->second];
            if (pango_font_description_equal(entry.font, key.font)) {
                fit(entry, cr);
                return entry.layout;
            }
        }
        PangoLayout* made = newLayout(cr);
        configure(made, key);
        std::size_t at = entries_.size();
        if (at < kEntries) {
            entries_.emplace_back();
        } else {
            at = next_;
            next_ = (next_ + 1) % kEntries;
            if (const auto indexed = index_.find(entries_[at].text); indexed != index_.end() && indexed->second == at)
                index_.erase(indexed);
            release(entries_[at]);
        }
        entries_[at] = {text, pango_font_description_copy(key.font), made};
        index_[text] = at;
        fit(entries_[at], cr);
        return made;
    }

private:
    static constexpr std::size_t kEntries = 512;
    // An entry's layout remembers what it was last fitted to: the linear
    // part of the context's transformation (Pango's layout ignores the
    // offsets) and the font options of the target surface.
    struct Entry {
        std::string text;
        PangoFontDescription* font = nullptr;
        PangoLayout* layout = nullptr;
        double linear[4] = {};
        cairo_font_options_t* surfaceOptions = nullptr;
    };
    static void release(Entry& entry) {
        if (entry.layout != nullptr) g_object_unref(entry.layout);
        if (entry.font != nullptr) pango_font_description_free(entry.font);
        if (entry.surfaceOptions != nullptr) cairo_font_options_destroy(entry.surfaceOptions);
        entry = {};
    }
    // The layout brought to the context's transformation, target and the
    // smoothing in force. Pango's own update marks its context changed at
    // every call, whatever it finds, so that the layout is laid out again
    // (its runs found and shaped: most of what drawing a text costs): it is
    // called only when one of those differs from the entry's last fit.
    void fit(Entry& entry, cairo_t* cr) {
        bool changed = entry.surfaceOptions == nullptr;
        const cairo_antialias_t wanted = antialiasOf(fontSmoothing());
        const cairo_font_options_t* current =
            pango_cairo_context_get_font_options(pango_layout_get_context(entry.layout));
        if (current == nullptr || cairo_font_options_get_antialias(current) != wanted) {
            applyFontOptions(entry.layout, wanted);
            changed = true;
        }
        cairo_matrix_t matrix;
        cairo_get_matrix(cr, &matrix);
        const double linear[4] = {matrix.xx, matrix.yx, matrix.xy, matrix.yy};
        if (!std::equal(linear, linear + 4, entry.linear)) changed = true;
        if (surfaceOptions_ == nullptr) surfaceOptions_ = cairo_font_options_create();
        cairo_surface_get_font_options(cairo_get_target(cr), surfaceOptions_);
        if (entry.surfaceOptions == nullptr || !cairo_font_options_equal(entry.surfaceOptions, surfaceOptions_))
            changed = true;
        if (!changed) return;
        pango_cairo_update_layout(cr, entry.layout);
        std::copy(linear, linear + 4, entry.linear);
        if (entry.surfaceOptions != nullptr) cairo_font_options_destroy(entry.surfaceOptions);
        entry.surfaceOptions = cairo_font_options_copy(surfaceOptions_);
    }
    static void configure(PangoLayout* layout, const LayoutKey& key) {
        pango_layout_set_font_description(layout, key.font);
        pango_layout_set_width(layout, key.width);
        pango_layout_set_height(layout, -1);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_ellipsize(layout, key.ellipsis ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
        pango_layout_set_alignment(layout, key.alignment);
        pango_layout_set_single_paragraph_mode(layout, FALSE);
        setContent(layout, key.utf8, key.underlined);
    }

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    std::size_t next_ = 0;
    std::string scratch_;
    cairo_font_options_t* surfaceOptions_ = nullptr;  // the target's, read at each fit
};

thread_local LayoutCache layouts;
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
    const bool ellipsis = format & (text::EndEllipsis | text::WordEllipsis);
    const bool wraps = (format & text::WordBreak) && !singleLine;
    const int boxWidth = std::max(rect.width(), 0);
    const bool centre = format & text::Center, right = !centre && (format & text::Right);
    PangoLayout* layout = layouts.layout({prepared.utf8, prepared.underlined, state_->font.description(),
                                          wraps || ellipsis ? boxWidth * PANGO_SCALE : -1, ellipsis,
                                          centre  ? PANGO_ALIGN_CENTER
                                          : right ? PANGO_ALIGN_RIGHT
                                                  : PANGO_ALIGN_LEFT},
                                         cr_);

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
    PangoLayout* layout =
        layouts.layout({prepared.utf8, {}, state_->font.description(), -1, false, PANGO_ALIGN_LEFT}, cr_);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return {logical.width, logical.height};
}

}  // namespace plat::draw
