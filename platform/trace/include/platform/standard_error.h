#pragma once

// The program's own lines for its user on standard error ("StartZelk: ...",
// a plug-in's start, a failure it reports), as opposed to the developer trace
// (platform/debug_output.h): ZELK_TRACE and the trace's captures do not move
// them. Any thread may write; each line is written whole, in one piece and
// under the trace's lock, so it never runs into a trace text or another
// thread's line.

#include <string_view>

#include "platform/api.h"

namespace plat {

// Writes the line (UTF-8) and its line end.
ZELK_EXPORT void standardErrorLine(std::string_view line);

}  // namespace plat
