#pragma once

// The smoothing of drawn text, one option for the whole process: none, grey
// (the default) or subpixel. Every text drawn after a change uses the new
// option; the windows are redrawn by whoever changes it. The operating
// system's own setting is never touched. Any thread may read or set it. It
// lives in the platform library so that a module may set it without loading
// the drawing.

#include "platform/api.h"

namespace plat {

enum class FontSmoothing { None, Grey, Subpixel };

ZELK_EXPORT void setFontSmoothing(FontSmoothing smoothing);
ZELK_EXPORT FontSmoothing fontSmoothing();

}  // namespace plat
