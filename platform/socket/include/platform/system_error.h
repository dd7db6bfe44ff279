#pragma once

// The system's own text for an error number, for messages and logs.

#include <string>

#include "platform/api.h"

namespace plat {

// The system's description of errno value `error` ("Connection refused"),
// converted from UTF-8; "Unknown error N" for a number it does not know.
ZELK_EXPORT std::wstring systemErrorText(int error);

}  // namespace plat
