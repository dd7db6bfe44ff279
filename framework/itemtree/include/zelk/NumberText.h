#pragma once

// Numbers read from the front of a text the way a wide string stream reads
// them, with English number rules whatever the locale: leading white space
// skipped, an optional sign, decimal digits (for a double also a '.' fraction
// and an exponent); reading stops at the first character that cannot continue
// the number. No value when nothing can be read or the number does not fit
// its type (a long outside 32 bits, a double beyond the largest double); a
// double too small to tell from zero reads as zero.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zelk::detail {

std::optional<std::int32_t> readLeadingLong(std::wstring_view text);
std::optional<double> readLeadingDouble(std::wstring_view text);

// The unsigned form used for version numbers: white space, then digits only.
std::optional<std::uint32_t> readLeadingUnsigned(std::wstring_view text);

}  // namespace zelk::detail
