#pragma once

// The short form of a port's label on the touch pages: a local port
// "IP:LOC:LINE:A01" shows as "LINE|A01"; a stage-box port "IP:R01:MIC:A01"
// shows as "A01:MIC" (what follows the box, last part first); any other
// label as it is.

#include <string>

namespace zelk {
class Attribute;
}

namespace patch {

std::wstring pageLabel(const std::wstring& label);
// The page label of the point an item reference attribute refers to (its
// "Label"); empty for the empty reference or an item without a label.
std::wstring referencedPageLabel(const zelk::Attribute& reference);

}  // namespace patch
