#pragma once

// Every text a drawing context lays out, written down while a TextRecording
// of the drawing thread is held: what the control tests assert in place of
// glyph pixels (the text, its box in the context's logical coordinates, the
// layout flags, the font and the colours). drawText with CalcRect draws
// nothing and is not written down; textOut is, as the one-line box it draws
// in. Recordings nest: the innermost one of the thread is written to. Costs
// one thread-local look-up a text while none is held.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/font.h"
#include "platform/draw/types.h"

namespace plat::draw {

struct DrawnText {
    std::wstring text;
    Rect rect;             // logical coordinates of the context drawn into
    std::uint32_t format;  // the text:: flags
    Font font;
    Colour colour;  // the text colour
    BackgroundMode mode;
    Colour background;  // behind the text when the mode is opaque
};

class ZELK_EXPORT TextRecording {
public:
    TextRecording();
    ~TextRecording();
    TextRecording(const TextRecording&) = delete;
    TextRecording& operator=(const TextRecording&) = delete;

    const std::vector<DrawnText>& texts() const { return texts_; }
    void clear() { texts_.clear(); }

    // The thread's innermost recording; null while none is held.
    static TextRecording* current();
    void add(DrawnText text) { texts_.push_back(std::move(text)); }

private:
    std::vector<DrawnText> texts_;
    TextRecording* outer_;
};

}  // namespace plat::draw
