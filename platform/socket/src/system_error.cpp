#include "platform/system_error.h"

#include <string.h>

#include "platform/text.h"

namespace plat {

std::wstring systemErrorText(int error) {
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not be in buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return fromUtf8(text);
}

}  // namespace plat
