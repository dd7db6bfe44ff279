#pragma once

// The 32-bit lookup2 hash of a byte string (three 32-bit state words, twelve
// bytes a round). Callers hashing a wide string pass its UTF-16 units as
// little-endian bytes (plat::toUtf16LeBytes) and 5381 when they have no start
// value of their own.

#include <cstddef>
#include <cstdint>

std::uint32_t hashBytes(const std::uint8_t* bytes, std::size_t length, std::uint32_t startValue);
