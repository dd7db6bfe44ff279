/*
 * Builds a font from a face, a signed height, a weight and a slant, and keeps the resulting Pango
 * description behind a shared pointer. The constructor turns the height into an em size in pixels,
 * measuring the face through Pango when the height is positive. Nothing here alters the Impl once
 * the constructor has stored it, and the getters only read from it.
 */
#include "platform/draw/font.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/text.h"

namespace plat::draw {

namespace {

constexpr int defaultHeight = -13;

// Metric of a face at the em size: the cell height (ascent + descent).
double cellHeightAt(PangoFontDescription* description, double emSize) {
    // This overwrites the size in the caller's description, so the constructor has to set the
    // final size after probing.
    pango_font_description_set_absolute_size(description, emSize * PANGO_SCALE);
    PangoFontMap* map = pango_cairo_font_map_get_default();  // one per thread
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
    const double cell = double(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) /
                        PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    g_object_unref(context);
    return cell;
}

}  // namespace

struct Font::Impl {
    std::wstring face;
    int height = 0;
    int weight = 400;
    bool italic = false;
    double pixelSize = 13;
    PangoFontDescription* description = nullptr;

    // Impl owns the description. A copied Impl would free it twice, so it is shared by pointer
    // instead.
    ~Impl() {
        if (description) pango_font_description_free(description);
    }
};

Font::Font(std::wstring face, int height, int weight, bool italic) {
    auto impl = std::make_shared<Impl>();
    impl->face = std::move(face);
    impl->height = height;
    // Zero or less means 400, and weight() then reports 400. Other values are kept as given and
    // clamped only for Pango.
    impl->weight = weight <= 0 ? 400 : weight;
    impl->italic = italic;
    impl->description = pango_font_description_new();
    // A face this machine lacks falls to DejaVu Sans, whatever fontconfig's
    // own default, so pictures look the same everywhere.
    pango_font_description_set_family(impl->description, (toUtf8(impl->face) + ",DejaVu Sans").c_str());
    pango_font_description_set_weight(impl->description, PangoWeight(std::clamp(impl->weight, 100, 1000)));
    pango_font_description_set_style(impl->description, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // A negative height is the em size itself: -13 gives 13 pixels.
    if (height < 0) {
        impl->pixelSize = -double(height);
    } else if (height > 0) {
        // Scale the em size so that ascent plus descent come to the height.
        const double probe = 100.0;
        // The cell is taken to grow in proportion to the em. If an em of 100 gives a cell of 116,
        // a height of 20 needs 17.24, rounded to the nearest quarter: 17.25.
        const double cell = cellHeightAt(impl->description, probe);
        impl->pixelSize = cell > 0 ? std::round(double(height) * probe / cell * 4) / 4 : double(height);
    } else {
        impl->pixelSize = -double(defaultHeight);
    }
    pango_font_description_set_absolute_size(impl->description, impl->pixelSize * PANGO_SCALE);
    impl_ = std::move(impl);
}

const Font& Font::defaultFont() {
    static const Font font(L"Arial", defaultHeight, 700, false);
    return font;
}

const std::wstring& Font::face() const { return impl_->face; }
int Font::height() const { return impl_->height; }
int Font::weight() const { return impl_->weight; }
bool Font::italic() const { return impl_->italic; }
double Font::pixelSize() const { return impl_->pixelSize; }
const PangoFontDescription* Font::description() const { return impl_->description; }

}  // namespace plat::draw
