#pragma once

// A font as the console's drawing code names one: face, height in pixels,
// weight and italic. A negative height is the character (em) height, a
// positive one the cell height (ascent plus descent), 0 a default size.
// "Arial" resolves to Liberation Sans through fontconfig, faces that are not
// installed to DejaVu. A Font is an immutable value and may be shared
// between threads.

#include <memory>
#include <string>

#include "platform/api.h"

using PangoFontDescription = struct _PangoFontDescription;

namespace plat::draw {

class ZELK_EXPORT Font {
public:
    Font(std::wstring face, int height, int weight = 400, bool italic = false);

    // The font a fresh drawing context draws with until another is selected.
    static const Font& defaultFont();

    const std::wstring& face() const;
    int height() const;
    int weight() const;
    bool italic() const;
    // The em size in pixels that the height resolved to.
    double pixelSize() const;

    const PangoFontDescription* description() const;

    friend bool operator==(const Font& a, const Font& b) { return a.impl_ == b.impl_; }

private:
    struct Impl;
    std::shared_ptr<const Impl> impl_;
};

}  // namespace plat::draw
