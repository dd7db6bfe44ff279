#pragma once

// The byte shapes of the two record layouts and the little-endian access the
// writer and the reader share. Records are not aligned (a string record may
// have any even length), so every field is copied, never cast in place.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace snapshots::detail {

static_assert(std::endian::native == std::endian::little, "the file's integers are copied as they lie");

struct Layout {
  std::size_t fixed;  // where the value starts
  std::size_t keyAt;
  std::size_t keySize;
  // Record lengths of the fixed-size values and of a string without its characters.
  std::size_t longRecord;
  std::size_t doubleRecord;
  std::size_t stringRecord;
  std::size_t referenceRecord;
};

inline constexpr Layout kLong{24, 16, 8, 32, 32, 32, 40};
inline constexpr Layout kShort{16, 12, 4, 20, 24, 20, 24};

template <class T>
void put(std::uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

template <class T>
T get(const std::uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The UTF-16 units of the text, as platform/text converts it: a code point
// beyond the BMP takes two, anything else one (a value that is no Unicode
// scalar becomes one U+FFFD).
inline std::size_t utf16Units(std::wstring_view text) {
  std::size_t units = text.size();
  for (const wchar_t c : text) {
    if (static_cast<std::uint32_t>(c) >= 0x10000 && static_cast<std::uint32_t>(c) <= 0x10FFFF) ++units;
  }
  return units;
}

// Writes the text's UTF-16LE units at out (the terminator is the zero the
// buffer already holds) and answers how many.
std::size_t putUtf16(std::uint8_t* out, std::wstring_view text);

}  // namespace snapshots::detail
